#ifndef GODOT_STANDIN_IO_FILE_ACCESS_ENCRYPTED_H
#define GODOT_STANDIN_IO_FILE_ACCESS_ENCRYPTED_H

#include "io/file_backend.h"

#include <memory>
#include <vector>

namespace godot::internal {

// An encrypted file over an open file: "GDEC", the MD5 of the plain text, its length (uint64), a
// 16-byte IV, then the text padded with zeros to 16 bytes and encrypted with AES-256-CFB.
// Reading decrypts everything at once and checks the MD5; writing keeps the text in memory and
// writes the file on close.
Error open_encrypted_backend(std::unique_ptr<FileBackend> p_base, const std::vector<uint8_t> &p_key, bool p_writing, std::unique_ptr<FileBackend> &r_backend);

} // namespace godot::internal

#endif // GODOT_STANDIN_IO_FILE_ACCESS_ENCRYPTED_H
