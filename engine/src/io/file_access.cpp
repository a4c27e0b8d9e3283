/*
 * Implements FileAccess over C stdio files on the real file system. Opening globalizes the path,
 * open_unix picks an fopen mode from the flags, and the FILE is wrapped in a UnixFileBackend. With
 * a key, that backend is wrapped again by an encrypting backend, and all reads and writes go
 * through whichever backend the FileAccess holds. Multi-byte values are built from single bytes,
 * little-endian unless _big_endian is set, and strings and Variants are stored after a 32-bit
 * length. With backup save enabled, WRITE goes to a temporary file that is renamed over the target
 * on close.
 */
#include <godot_cpp/classes/file_access.hpp>

#include <godot_cpp/classes/project_settings.hpp>

#include "io/file_access_encrypted.h"
#include "io/file_backend.h"
#include "variant/variant_binary.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace godot {

namespace {

// Per-thread status of the latest open attempt; get_file_as_string reads it to tell a failed open
// from an empty file.
thread_local Error last_open_error = OK;

// Process-wide switch read at open time; changing it leaves files that are already open as they
// are.
bool backup_save_enabled = false;

// Owns the FILE and closes it on close() or on destruction. The only error it records is end of
// file, and each seek resets that.
class UnixFileBackend : public internal::FileBackend {
	FILE *f = nullptr;
	Error last_error = OK;
	// With the backup save: the temporary file being written and the path it replaces when closed.
	String temp_path;
	String save_path;

	void check_errors() {
		// Sets ERR_FILE_EOF once stdio reports end of file; it stays set until the next seek.
		if (feof(f)) {
			last_error = ERR_FILE_EOF;
		}
	}

public:
	explicit UnixFileBackend(FILE *p_file, const String &p_temp_path = String(), const String &p_save_path = String()) :
			f(p_file), temp_path(p_temp_path), save_path(p_save_path) {}
	~UnixFileBackend() override { close(); }

	uint64_t read(uint8_t *p_dst, uint64_t p_length) override {
		if (!f) {
			return 0;
		}
		uint64_t count = fread(p_dst, 1, size_t(p_length), f);
		check_errors();
		return count;
	}

	bool write(const uint8_t *p_src, uint64_t p_length) override {
		if (!f) {
			return false;
		}
		// True only when every byte was written.
		return fwrite(p_src, 1, size_t(p_length), f) == p_length;
	}

	void seek(uint64_t p_position) override {
		// Clears the error first, so seeking back from the end makes eof() false again.
		last_error = OK;
		if (f && fseeko(f, off_t(p_position), SEEK_SET)) {
			check_errors();
		}
	}

	void seek_end(int64_t p_position) override {
		last_error = OK;
		if (f && fseeko(f, off_t(p_position), SEEK_END)) {
			check_errors();
		}
	}

	uint64_t position() const override {
		if (!f) {
			return 0;
		}
		off_t pos = ftello(f);
		return pos < 0 ? 0 : uint64_t(pos);
	}

	uint64_t length() const override {
		if (!f) {
			return 0;
		}
		// Seeks to the end and back to the saved position, so the read position is the same after
		// the call.
		off_t pos = ftello(f);
		fseeko(f, 0, SEEK_END);
		off_t size = ftello(f);
		fseeko(f, pos, SEEK_SET);
		return size < 0 ? 0 : uint64_t(size);
	}

	bool eof() const override { return last_error == ERR_FILE_EOF; }
	Error error() const override { return last_error; }

	void flush() override {
		if (f) {
			fflush(f);
		}
	}

	void close() override {
		if (f) {
			fclose(f);
			f = nullptr;
		}
		// For a backup save the temporary file is renamed over the real path only after fclose, so
		// the target is replaced by a complete file. save_path is cleared even if the rename
		// fails, so a later close from the destructor does not rename again.
		if (!save_path.is_empty()) {
			const int rename_error = rename(temp_path.utf8().get_data(), save_path.utf8().get_data());
			save_path = String();
			ERR_FAIL_COND(rename_error != 0);
		}
	}
};

// Opens "<path>-XXXXXX" next to the path for the backup save.
Error open_backup_save(const String &p_path, const char *p_mode, std::unique_ptr<internal::FileBackend> &r_backend) {
	CharString temp = (p_path + String("-XXXXXX")).utf8();
	// mkstemp overwrites the six X characters in place, so it needs a writable NUL-terminated copy
	// of the name.
	std::vector<char> name(temp.get_data(), temp.get_data() + temp.length() + 1);
	const int fd = mkstemp(name.data());
	if (fd == -1) {
		return ERR_FILE_CANT_OPEN;
	}
	// mkstemp creates the file owner-only; fchmod sets 0666 directly, with no umask applied, so
	// the file that replaces the target can be read by others.
	fchmod(fd, 0666);
	FILE *f = fdopen(fd, p_mode);
	// If fdopen fails, the descriptor is closed and the temporary file deleted so nothing is left
	// behind.
	if (!f) {
		::close(fd);
		unlink(name.data());
		return ERR_FILE_CANT_OPEN;
	}
	r_backend = std::make_unique<UnixFileBackend>(f, String::utf8(name.data()), p_path);
	return OK;
}

// Opens a file of the real file system with the engine's mode rules.
Error open_unix(const String &p_path, FileAccess::ModeFlags p_flags, std::unique_ptr<internal::FileBackend> &r_backend) {
	const char *mode;
	// READ needs an existing file, WRITE truncates or creates it, READ_WRITE updates an existing
	// file and WRITE_READ truncates or creates it for update; any other flag value is refused.
	switch (p_flags) {
		case FileAccess::READ:
			mode = "rb";
			break;
		case FileAccess::WRITE:
			mode = "wb";
			break;
		case FileAccess::READ_WRITE:
			mode = "rb+";
			break;
		case FileAccess::WRITE_READ:
			mode = "wb+";
			break;
		default:
			return ERR_INVALID_PARAMETER;
	}
	CharString path = p_path.utf8();
	struct stat st = {};
	// An existing path that is not a regular file, such as a directory, is refused; a missing path
	// goes on to fopen, which decides by mode.
	if (stat(path.get_data(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
		return ERR_FILE_CANT_OPEN;
	}
	// Only plain WRITE uses the backup save; WRITE_READ writes to the target directly.
	if (backup_save_enabled && p_flags == FileAccess::WRITE) {
		return open_backup_save(p_path, mode, r_backend);
	}
	FILE *f = fopen(path.get_data(), mode);
	if (!f) {
		// A missing file maps to ERR_FILE_NOT_FOUND; any other fopen failure, e.g. permission
		// denied, maps to ERR_FILE_CANT_OPEN.
		return errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
	}
	r_backend = std::make_unique<UnixFileBackend>(f);
	return OK;
}

// As the engine's file access: a backslash is read as "/" before the path is made absolute.
String fix_path(const String &p_path) {
	return ProjectSettings::get_singleton()->globalize_path(p_path.replace("\\", "/"));
}

// Hashes the file in 4 KiB chunks with the given OpenSSL digest and returns lowercase hex, two
// characters per byte: 32 for MD5, 64 for SHA-256. A short read ends the loop, and a file that
// cannot be opened gives an empty string.
String digest_of_file(const String &p_path, const EVP_MD *p_md) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return String();
	}
	EVP_MD_CTX *ctx = EVP_MD_CTX_new();
	EVP_DigestInit_ex(ctx, p_md, nullptr);
	uint8_t buffer[4096];
	while (true) {
		uint64_t n = f->get_buffer(buffer, sizeof(buffer));
		if (n > 0) {
			EVP_DigestUpdate(ctx, buffer, size_t(n));
		}
		if (n < sizeof(buffer)) {
			break;
		}
	}
	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int len = 0;
	EVP_DigestFinal_ex(ctx, digest, &len);
	EVP_MD_CTX_free(ctx);
	static const char *hex = "0123456789abcdef";
	String text;
	for (unsigned int i = 0; i < len; i++) {
		// High nibble first, e.g. byte 0x3a gives "3a".
		text += char32_t(hex[digest[i] >> 4]);
		text += char32_t(hex[digest[i] & 15]);
	}
	return text;
}

} // namespace

namespace internal {

void set_backup_save(bool p_enabled) {
	backup_save_enabled = p_enabled;
}

bool is_backup_save_enabled() {
	return backup_save_enabled;
}

} // namespace internal

// Logs an error and returns the given value when no backend is open.
#define FILE_MUST_BE_OPEN(m_retval) ERR_FAIL_COND_V_MSG(!_backend, m_retval, "File must be opened before use.")
#define FILE_MUST_BE_OPEN_VOID() ERR_FAIL_COND_MSG(!_backend, "File must be opened before use.")

FileAccess::FileAccess() {}

FileAccess::~FileAccess() {
	close();
}

// Shared by all open variants. The plain backend is opened first; with a key it is handed to the
// encrypting backend, which takes ownership, and the flag passed is true only for WRITE. The
// status is stored before returning, so get_open_error reflects this call even when it succeeds.
Ref<FileAccess> FileAccess::_open_with_key(const String &p_path, FileAccess::ModeFlags p_flags, const PackedByteArray *p_key) {
	String absolute = fix_path(p_path);
	std::unique_ptr<internal::FileBackend> backend;
	Error err = open_unix(absolute, p_flags, backend);
	if (err == OK && p_key) {
		std::vector<uint8_t> key(size_t(p_key->size()));
		for (int64_t i = 0; i < p_key->size(); i++) {
			key[size_t(i)] = (*p_key)[int(i)];
		}
		std::unique_ptr<internal::FileBackend> encrypted;
		err = internal::open_encrypted_backend(std::move(backend), key, p_flags == WRITE, encrypted);
		backend = std::move(encrypted);
	}
	last_open_error = err;
	if (err != OK) {
		return Ref<FileAccess>();
	}
	Ref<FileAccess> file;
	file.instantiate();
	file->_backend = std::move(backend);
	file->_path = p_path;
	file->_path_absolute = absolute;
	return file;
}

Ref<FileAccess> FileAccess::open(const String &path, FileAccess::ModeFlags flags) {
	return _open_with_key(path, flags, nullptr);
}

Ref<FileAccess> FileAccess::open_encrypted(const String &path, FileAccess::ModeFlags mode_flags, const PackedByteArray &key) {
	return _open_with_key(path, mode_flags, &key);
}

Ref<FileAccess> FileAccess::open_encrypted_with_pass(const String &path, FileAccess::ModeFlags mode_flags, const String &pass) {
	// The key is the UTF-8 bytes of the password's MD5 hex text, so it is always 32 bytes long.
	PackedByteArray key = pass.md5_text().to_utf8_buffer();
	return _open_with_key(path, mode_flags, &key);
}

Ref<FileAccess> FileAccess::open_compressed(const String &path, FileAccess::ModeFlags mode_flags, FileAccess::CompressionMode compression_mode) {
	// Always fails: sets ERR_UNAVAILABLE as the open error and returns null.
	ERR_PRINT("Compressed files are not supported by this engine build.");
	last_open_error = ERR_UNAVAILABLE;
	return Ref<FileAccess>();
}

Error FileAccess::get_open_error() {
	return last_open_error;
}

PackedByteArray FileAccess::get_file_as_bytes(const String &path) {
	Ref<FileAccess> f = open(path, READ);
	if (f.is_null()) {
		return PackedByteArray();
	}
	// Reads the whole file in one call from its start; a short read gives a shorter array.
	return f->get_buffer(int64_t(f->get_length()));
}

String FileAccess::get_file_as_string(const String &path) {
	PackedByteArray bytes = get_file_as_bytes(path);
	// Checking the open error first means a file that cannot be opened gives "" without any
	// decoding.
	if (last_open_error != OK) {
		return String();
	}
	return bytes.get_string_from_utf8();
}

void FileAccess::flush() {
	FILE_MUST_BE_OPEN_VOID();
	_backend->flush();
}

String FileAccess::get_path() const {
	return _path;
}

String FileAccess::get_path_absolute() const {
	return _path_absolute;
}

bool FileAccess::is_open() const {
	return _backend != nullptr;
}

void FileAccess::seek(uint64_t position) {
	FILE_MUST_BE_OPEN_VOID();
	_backend->seek(position);
}

void FileAccess::seek_end(int64_t position) {
	FILE_MUST_BE_OPEN_VOID();
	_backend->seek_end(position);
}

uint64_t FileAccess::get_position() const {
	FILE_MUST_BE_OPEN(0);
	return _backend->position();
}

uint64_t FileAccess::get_length() const {
	FILE_MUST_BE_OPEN(0);
	return _backend->length();
}

bool FileAccess::eof_reached() const {
	// A closed file reports end of file, so read loops stop.
	FILE_MUST_BE_OPEN(true);
	return _backend->eof();
}

uint64_t FileAccess::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	FILE_MUST_BE_OPEN(0);
	return _backend->read(p_dst, p_length);
}

uint8_t FileAccess::get_8() const {
	uint8_t b = 0;
	// A failed or short read gives 0, the same as a stored zero byte; eof_reached tells the two
	// apart.
	if (get_buffer(&b, 1) != 1) {
		return 0;
	}
	return b;
}

uint16_t FileAccess::get_16() const {
	uint8_t b[2] = { 0, 0 };
	get_buffer(b, 2);
	if (_big_endian) {
		std::swap(b[0], b[1]);
	}
	// Little-endian by default; with _big_endian the bytes are swapped first, e.g. bytes 12 34
	// read as 0x3412, or as 0x1234 big-endian.
	return uint16_t(b[0] | (b[1] << 8));
}

uint32_t FileAccess::get_32() const {
	// Built from two 16-bit halves, each already in the right byte order; swapping the halves as
	// well completes big-endian order. E.g. bytes 00 01 02 03 give 0x03020100, or 0x00010203
	// big-endian.
	uint32_t a = get_16();
	uint32_t b = get_16();
	if (_big_endian) {
		std::swap(a, b);
	}
	return a | (b << 16);
}

uint64_t FileAccess::get_64() const {
	uint64_t a = get_32();
	uint64_t b = get_32();
	if (_big_endian) {
		std::swap(a, b);
	}
	return a | (b << 32);
}

double FileAccess::get_float() const {
	uint32_t bits = get_32();
	float f;
	// Reinterprets the 32 bits as an IEEE float and widens it to double.
	memcpy(&f, &bits, 4);
	return f;
}

double FileAccess::get_double() const {
	uint64_t bits = get_64();
	double d;
	memcpy(&d, &bits, 8);
	return d;
}

double FileAccess::get_real() const {
	// Reals are 32-bit floats here, matching store_real.
	return get_float();
}

PackedByteArray FileAccess::get_buffer(int64_t length) const {
	PackedByteArray data;
	ERR_FAIL_COND_V_MSG(length < 0, data, "Length of buffer cannot be smaller than 0.");
	if (length == 0) {
		return data;
	}
	// Allocates the full length, then trims to the byte count actually read, so reading past the
	// end returns fewer bytes instead of padding.
	std::vector<uint8_t> bytes(static_cast<size_t>(length));
	uint64_t count = get_buffer(bytes.data(), uint64_t(length));
	bytes.resize(size_t(count));
	return PackedByteArray(std::move(bytes));
}

// Collects bytes up to '\n' or a zero byte, drops every '\r' and decodes the result as UTF-8. The
// failed read that sets end of file adds nothing, so a last line without '\n' still comes back
// whole.
String FileAccess::get_line() const {
	std::string line;
	uint8_t c = get_8();
	while (!eof_reached()) {
		if (c == '\n' || c == '\0') {
			return String::utf8(line.data(), int(line.size()));
		} else if (c != '\r') {
			line.push_back(char(c));
		}
		c = get_8();
	}
	return String::utf8(line.data(), int(line.size()));
}

PackedStringArray FileAccess::get_csv_line(const String &delim) const {
	ERR_FAIL_COND_V_MSG(delim.length() != 1, PackedStringArray(), "Only single character delimiters are supported to parse CSV lines.");
	String line;
	int64_t quotes = 0;
	// Keeps adding lines while the count of '"' is odd, so a quoted field can span lines; the last
	// added newline is removed afterwards.
	do {
		if (eof_reached()) {
			break;
		}
		line += get_line() + String("\n");
		quotes = line.count("\"");
	} while (quotes % 2);
	line = line.substr(0, line.length() - 1);

	PackedStringArray strings;
	bool in_quote = false;
	String current;
	for (int64_t i = 0; i < line.length(); i++) {
		char32_t c = line[int(i)];
		// Delimiters split only outside quotes, and a doubled quote inside quotes becomes one,
		// e.g. a,"b,""c""" gives a and b,"c".
		if (!in_quote && c == delim[0]) {
			strings.push_back(current);
			current = String();
		} else if (c == '"') {
			if (i + 1 < line.length() && line[int(i + 1)] == '"' && in_quote) {
				current += char32_t('"');
				i++;
			} else {
				in_quote = !in_quote;
			}
		} else {
			current += c;
		}
	}
	if (in_quote) {
		WARN_PRINT(String("Reached end of file before closing '\"' in CSV file '") + _path + String("'."));
	}
	strings.push_back(current);
	return strings;
}

String FileAccess::get_as_text(bool skip_cr) const {
	FILE_MUST_BE_OPEN(String());
	// Reads the whole file from offset 0 and then restores the earlier position, so the caller's
	// read position is unchanged; a short read logs an error and gives an empty string.
	uint64_t original = get_position();
	const_cast<FileAccess *>(this)->seek(0);
	uint64_t len = get_length();
	std::string bytes(size_t(len), '\0');
	uint64_t count = len > 0 ? get_buffer(reinterpret_cast<uint8_t *>(bytes.data()), len) : 0;
	const_cast<FileAccess *>(this)->seek(original);
	ERR_FAIL_COND_V(count != len, String());
	// Text ends at the first zero byte, as a C string does.
	size_t end = bytes.find('\0');
	if (end != std::string::npos) {
		bytes.resize(end);
	}
	if (skip_cr) {
		bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
	}
	return String::utf8(bytes.data(), int(bytes.size()));
}

String FileAccess::get_md5(const String &path) {
	return digest_of_file(path, EVP_md5());
}

String FileAccess::get_sha256(const String &path) {
	return digest_of_file(path, EVP_sha256());
}

bool FileAccess::is_big_endian() const {
	return _big_endian;
}

void FileAccess::set_big_endian(bool big_endian) {
	_big_endian = big_endian;
}

Error FileAccess::get_error() const {
	FILE_MUST_BE_OPEN(ERR_UNCONFIGURED);
	return _backend->error();
}

Variant FileAccess::get_var(bool allow_objects) const {
	// Reads a 32-bit length and then that many bytes, and decodes them, matching what store_var
	// writes; a short read or a decoding error gives a null Variant.
	uint32_t len = get_32();
	PackedByteArray buffer = get_buffer(int64_t(len));
	ERR_FAIL_COND_V(uint32_t(buffer.size()) != len, Variant());
	std::vector<uint8_t> bytes(buffer.ptr(), buffer.ptr() + buffer.size());
	Variant value;
	Error err = internal::decode_variant(bytes.data(), bytes.size(), value);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

// Every store passes through here: zero-length writes are skipped, and a short write logs an
// error.
void FileAccess::_store_bytes(const uint8_t *p_src, uint64_t p_length) {
	FILE_MUST_BE_OPEN_VOID();
	if (p_length == 0) {
		return;
	}
	ERR_FAIL_COND(!_backend->write(p_src, p_length));
}

void FileAccess::store_8(uint8_t value) {
	_store_bytes(&value, 1);
}

void FileAccess::store_16(uint16_t value) {
	uint8_t b[2] = { uint8_t(value), uint8_t(value >> 8) };
	if (_big_endian) {
		std::swap(b[0], b[1]);
	}
	_store_bytes(b, 2);
}

void FileAccess::store_32(uint32_t value) {
	uint8_t b[4];
	for (int i = 0; i < 4; i++) {
		// Byte i of the value goes to slot i, or slot 3 - i for big-endian, e.g. 0x01020304 is
		// written as 04 03 02 01 by default.
		b[_big_endian ? 3 - i : i] = uint8_t(value >> (8 * i));
	}
	_store_bytes(b, 4);
}

void FileAccess::store_64(uint64_t value) {
	uint8_t b[8];
	for (int i = 0; i < 8; i++) {
		b[_big_endian ? 7 - i : i] = uint8_t(value >> (8 * i));
	}
	_store_bytes(b, 8);
}

void FileAccess::store_float(double value) {
	// Narrowed to a 32-bit float before storing, so any precision beyond a float is lost.
	float f = float(value);
	uint32_t bits;
	memcpy(&bits, &f, 4);
	store_32(bits);
}

void FileAccess::store_double(double value) {
	uint64_t bits;
	memcpy(&bits, &value, 8);
	store_64(bits);
}

void FileAccess::store_real(double value) {
	store_float(value);
}

void FileAccess::store_buffer(const PackedByteArray &buffer) {
	// An empty buffer returns before the open check, so it logs nothing even on a closed file.
	if (buffer.size() == 0) {
		return;
	}
	_store_bytes(buffer.ptr(), uint64_t(buffer.size()));
}

void FileAccess::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND(!p_src && p_length > 0);
	_store_bytes(p_src, p_length);
}

void FileAccess::store_line(const String &line) {
	store_string(line);
	store_8('\n');
}

void FileAccess::store_csv_line(const PackedStringArray &values, const String &delim) {
	ERR_FAIL_COND(delim.length() != 1);
	String line;
	for (int64_t i = 0; i < values.size(); i++) {
		String value = values[int(i)];
		// A value that holds a quote, the delimiter or a newline is wrapped in quotes with inner
		// quotes doubled, e.g. say "hi" becomes "say ""hi""", which get_csv_line reads back.
		if (value.contains("\"") || value.contains(delim) || value.contains("\n")) {
			value = String("\"") + value.replace("\"", "\"\"") + String("\"");
		}
		if (i < values.size() - 1) {
			value += delim;
		}
		line += value;
	}
	store_line(line);
}

void FileAccess::store_string(const String &string) {
	CharString utf8 = string.utf8();
	// Writes the UTF-8 bytes with no terminator and no length.
	_store_bytes(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()));
}

void FileAccess::store_var(const Variant &value, bool full_objects) {
	std::vector<uint8_t> bytes;
	internal::encode_variant(value, bytes);
	// The 32-bit byte count goes first so get_var knows how many bytes to read.
	store_32(uint32_t(bytes.size()));
	_store_bytes(bytes.data(), bytes.size());
}

void FileAccess::store_pascal_string(const String &string) {
	CharString utf8 = string.utf8();
	// The length counts UTF-8 bytes, not characters, e.g. "é" stores a length of 2.
	store_32(uint32_t(utf8.length()));
	_store_bytes(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()));
}

String FileAccess::get_pascal_string() {
	uint32_t len = get_32();
	PackedByteArray bytes = get_buffer(int64_t(len));
	return bytes.get_string_from_utf8();
}

void FileAccess::close() {
	// The backend closes before it is released, so a backup save renames its temporary file; once
	// _backend is reset, further calls do nothing.
	if (_backend) {
		_backend->close();
		_backend.reset();
	}
}

bool FileAccess::file_exists(const String &path) {
	// As in Godot 4.2: a file exists when it opens for reading, so one that cannot be read does not.
	// The last open error stays as it was.
	std::unique_ptr<internal::FileBackend> backend;
	// The probe backend is destroyed on return, which closes the file again.
	return open_unix(fix_path(path), READ, backend) == OK;
}

uint64_t FileAccess::get_modified_time(const String &file) {
	struct stat st = {};
	if (stat(fix_path(file).utf8().get_data(), &st) != 0) {
		return 0;
	}
	// Modification time in whole seconds since the epoch, or 0 when the path cannot be stat'ed.
	return uint64_t(st.st_mtime);
}

bool FileAccess::get_hidden_attribute(const String &file) {
	// Hidden means the file name starts with a dot; the file does not have to exist.
	return fix_path(file).get_file().begins_with(".");
}

Error FileAccess::set_hidden_attribute(const String &file, bool hidden) {
	// Attributes cannot be changed here, and no file is ever reported as read-only.
	return ERR_UNAVAILABLE;
}

Error FileAccess::set_read_only_attribute(const String &file, bool ro) {
	return ERR_UNAVAILABLE;
}

bool FileAccess::get_read_only_attribute(const String &file) {
	return false;
}

} // namespace godot
