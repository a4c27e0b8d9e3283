/*
 * Declares a reference-counted file handle registered with the engine's class system. Static
 * openers return a Ref<FileAccess>, and the instance then reads and writes typed values, buffers,
 * lines, CSV rows and Variants. One handle keeps its state in the owned backend, the two stored
 * paths and the endianness flag, so all reads and writes on it share that state. Static helpers
 * such as get_file_as_bytes, get_md5 and the attribute getters and setters take only a path and
 * need no open handle.
 */
#ifndef GODOT_FILE_ACCESS_HPP
#define GODOT_FILE_ACCESS_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include <memory>

namespace godot {

namespace internal {
// Only a forward declaration. The unique_ptr member below can still use it because the destructor
// is declared here and defined out of line, where the type can be complete.
class FileBackend;
}

class FileAccess : public RefCounted {
	GDEXTENSION_CLASS(FileAccess, RefCounted)

protected:
	static void _bind_methods() {}

public:
	// The flags combine bitwise. READ_WRITE is READ | WRITE (1 | 2 = 3), and WRITE_READ sets one
	// more bit on top of those (3 | 4 = 7).
	enum ModeFlags {
		READ = 1,
		WRITE = 2,
		READ_WRITE = 3,
		WRITE_READ = 7,
	};

	enum CompressionMode {
		COMPRESSION_FASTLZ = 0,
		COMPRESSION_DEFLATE = 1,
		COMPRESSION_ZSTD = 2,
		COMPRESSION_GZIP = 3,
		COMPRESSION_BROTLI = 4,
	};

	FileAccess();
	~FileAccess();

	static Ref<FileAccess> open(const String &path, FileAccess::ModeFlags flags);
	static Ref<FileAccess> open_encrypted(const String &path, FileAccess::ModeFlags mode_flags, const PackedByteArray &key);
	static Ref<FileAccess> open_encrypted_with_pass(const String &path, FileAccess::ModeFlags mode_flags, const String &pass);
	// The default argument casts 0, which is COMPRESSION_FASTLZ.
	static Ref<FileAccess> open_compressed(const String &path, FileAccess::ModeFlags mode_flags, FileAccess::CompressionMode compression_mode = (FileAccess::CompressionMode)0);
	static Error get_open_error();
	static PackedByteArray get_file_as_bytes(const String &path);
	static String get_file_as_string(const String &path);
	void flush();
	String get_path() const;
	String get_path_absolute() const;
	bool is_open() const;
	void seek(uint64_t position);
	// The offset defaults to 0. It is signed, unlike the unsigned position taken by seek.
	void seek_end(int64_t position = 0);
	uint64_t get_position() const;
	uint64_t get_length() const;
	bool eof_reached() const;
	uint8_t get_8() const;
	uint16_t get_16() const;
	uint32_t get_32() const;
	uint64_t get_64() const;
	double get_float() const;
	double get_double() const;
	double get_real() const;
	PackedByteArray get_buffer(int64_t length) const;
	String get_line() const;
	// The delimiter defaults to a single comma, and the same default applies to store_csv_line.
	PackedStringArray get_csv_line(const String &delim = ",") const;
	String get_as_text(bool skip_cr = false) const;
	static String get_md5(const String &path);
	static String get_sha256(const String &path);
	bool is_big_endian() const;
	void set_big_endian(bool big_endian);
	Error get_error() const;
	Variant get_var(bool allow_objects = false) const;
	void store_8(uint8_t value);
	void store_16(uint16_t value);
	void store_32(uint32_t value);
	void store_64(uint64_t value);
	void store_float(double value);
	void store_double(double value);
	void store_real(double value);
	void store_buffer(const PackedByteArray &buffer);
	void store_line(const String &line);
	void store_csv_line(const PackedStringArray &values, const String &delim = ",");
	void store_string(const String &string);
	void store_var(const Variant &value, bool full_objects = false);
	void store_pascal_string(const String &string);
	String get_pascal_string();
	void close();
	static bool file_exists(const String &path);
	static uint64_t get_modified_time(const String &file);
	static bool get_hidden_attribute(const String &file);
	static Error set_hidden_attribute(const String &file, bool hidden);
	static Error set_read_only_attribute(const String &file, bool ro);
	static bool get_read_only_attribute(const String &file);

	// These raw-memory overloads of get_buffer and store_buffer leave ownership with the caller.
	// The memory at p_dst or p_src must span at least p_length bytes.
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const;
	void store_buffer(const uint8_t *p_src, uint64_t p_length);

private:
	// This is the sole owner of the backend, which is destroyed together with the handle.
	std::unique_ptr<internal::FileBackend> _backend;
	String _path;
	String _path_absolute;
	// Starts false for every new handle; set_big_endian and is_big_endian are its accessors.
	bool _big_endian = false;

	// This private opener takes the key by pointer, whereas open_encrypted takes it by const
	// reference.
	static Ref<FileAccess> _open_with_key(const String &p_path, FileAccess::ModeFlags p_flags, const PackedByteArray *p_key);
	void _store_bytes(const uint8_t *p_src, uint64_t p_length);
};

} // namespace godot

#endif // GODOT_FILE_ACCESS_HPP
