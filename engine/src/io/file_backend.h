#ifndef GODOT_STANDIN_IO_FILE_BACKEND_H
#define GODOT_STANDIN_IO_FILE_BACKEND_H

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>

namespace godot::internal {

// What a FileAccess reads from and writes to: a file on disk, or an encrypted file held in memory.
class FileBackend {
public:
	virtual ~FileBackend() {}
	virtual uint64_t read(uint8_t *p_dst, uint64_t p_length) = 0;
	// False when the bytes could not be written.
	virtual bool write(const uint8_t *p_src, uint64_t p_length) = 0;
	virtual void seek(uint64_t p_position) = 0;
	virtual void seek_end(int64_t p_position) = 0;
	virtual uint64_t position() const = 0;
	virtual uint64_t length() const = 0;
	virtual bool eof() const = 0;
	virtual Error error() const = 0;
	virtual void flush() = 0;
	virtual void close() = 0;
};

// The editor's safe save: a file opened for WRITE is written to "<path>-XXXXXX" in the same folder and
// renamed over the path when closed. Write errors before the rename are not checked, as in the engine.
void set_backup_save(bool p_enabled);
bool is_backup_save_enabled();

} // namespace godot::internal

#endif // GODOT_STANDIN_IO_FILE_BACKEND_H
