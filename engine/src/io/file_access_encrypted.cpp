/*
 * Wraps an opened FileBackend so that a file in the GDEC layout is read or written as plain bytes
 * held entirely in memory. open_encrypted_backend checks the 32-byte key and, for reading, runs
 * parse, which decrypts the whole body, checks its MD5 and releases the underlying file. Reads,
 * writes and seeks then act only on the in-memory buffer. For writing, nothing reaches the
 * underlying file until close, which the destructor also calls; it encrypts the buffer under a
 * fresh random IV and writes header and body in one pass.
 */
#include "io/file_access_encrypted.h"

#include "core/print.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

namespace godot::internal {

namespace {

// Every encrypted file starts with these four bytes; parse rejects anything else as unrecognized.
const uint8_t MAGIC[4] = { 'G', 'D', 'E', 'C' };

// Fills r_digest and returns true only when OpenSSL succeeds and yields exactly 16 bytes, the MD5
// size.
bool md5(const uint8_t *p_data, size_t p_size, uint8_t r_digest[16]) {
	unsigned int len = 0;
	return EVP_Digest(p_data, p_size, r_digest, &len, EVP_md5(), nullptr) == 1 && len == 16;
}

// AES-256 in CFB mode with 128-bit feedback; encrypts or decrypts in place.
bool aes_cfb(const std::vector<uint8_t> &p_key, const uint8_t p_iv[16], std::vector<uint8_t> &r_data, bool p_encrypt) {
	// Empty input skips OpenSSL and counts as success, so a zero-length file needs no cipher
	// context.
	if (r_data.empty()) {
		return true;
	}
	EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
	if (!ctx) {
		return false;
	}
	bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cfb128(), nullptr, p_key.data(), p_iv, p_encrypt ? 1 : 0) == 1;
	int out_len = 0;
	// CFB is a stream mode, so the output is as long as the input; the 16 spare bytes only give
	// EVP_CipherFinal_ex room, and it adds nothing in this mode.
	std::vector<uint8_t> out(r_data.size() + 16);
	ok = ok && EVP_CipherUpdate(ctx, out.data(), &out_len, r_data.data(), int(r_data.size())) == 1;
	int final_len = 0;
	ok = ok && EVP_CipherFinal_ex(ctx, out.data() + out_len, &final_len) == 1;
	EVP_CIPHER_CTX_free(ctx);
	// r_data is replaced only on success; on failure the caller's bytes are left as they were.
	if (ok) {
		out.resize(size_t(out_len + final_len));
		r_data = out;
	}
	return ok;
}

void report(int p_line, const char *p_error, const String &p_message) {
	print_error_report("open_and_parse", "./core/io/file_access_encrypted.cpp", p_line, p_error, p_message, false, false);
}

class EncryptedFileBackend : public FileBackend {
	std::unique_ptr<FileBackend> base;
	std::vector<uint8_t> key;
	// The whole plain text: filled by parse when reading, grown by write when writing.
	std::vector<uint8_t> data;
	// Cursor into data; seek keeps it between 0 and data.size().
	uint64_t pos = 0;
	bool writing = false;
	// Set when a read returns fewer bytes than asked for, and cleared by any seek.
	bool eofed = false;
	// Makes close run once, so the destructor after an explicit close does not write the file a
	// second time.
	bool closed = false;

public:
	EncryptedFileBackend(std::unique_ptr<FileBackend> p_base, const std::vector<uint8_t> &p_key, bool p_writing) :
			base(std::move(p_base)), key(p_key), writing(p_writing) {}

	~EncryptedFileBackend() override { close(); }

	Error parse() {
		// Sized for the full 44-byte header (4 magic, 16 MD5, 8 length, 16 IV), though only the
		// magic is read into it.
		uint8_t header[44];
		if (base->read(header, 4) != 4 || memcmp(header, MAGIC, 4) != 0) {
			report(52, "Condition \"magic != ENCRYPTED_HEADER_MAGIC\" is true. Returning: ERR_FILE_UNRECOGNIZED", String());
			return ERR_FILE_UNRECOGNIZED;
		}
		uint8_t digest[16];
		uint8_t length_bytes[8];
		uint8_t iv[16];
		if (base->read(digest, 16) != 16 || base->read(length_bytes, 8) != 8 || base->read(iv, 16) != 16) {
			return ERR_FILE_CORRUPT;
		}
		uint64_t length = 0;
		// The length is stored little-endian: bytes 14 01 00 00 00 00 00 00 give 0x114 = 276.
		for (int i = 0; i < 8; i++) {
			length |= uint64_t(length_bytes[i]) << (8 * i);
		}
		uint64_t start = base->position();
		// The declared body must fit in what is left of the underlying file after the 44-byte
		// header.
		if (base->length() < start + length) {
			report(71, "Condition \"p_base->get_length() < base + length\" is true. Returning: ERR_FILE_CORRUPT", String());
			return ERR_FILE_CORRUPT;
		}
		// Rounds up to a multiple of 16 to match the zero padding written by close: 20 gives 32,
		// 32 stays 32, 0 stays 0.
		uint64_t padded = length % 16 ? length + 16 - length % 16 : length;
		data.resize(size_t(padded));
		if (base->read(data.data(), padded) != padded) {
			report(80, "Condition \"blen != ds\" is true. Returning: ERR_FILE_CORRUPT", String());
			return ERR_FILE_CORRUPT;
		}
		if (!aes_cfb(key, iv, data, false)) {
			return ERR_FILE_CORRUPT;
		}
		// Drops the zero padding, because the stored MD5 covers only the unpadded text.
		data.resize(size_t(length));
		uint8_t check[16];
		if (!md5(data.data(), data.size(), check) || memcmp(check, digest, 16) != 0) {
			report(94, "Method/function failed. Returning: ERR_FILE_CORRUPT", "The MD5 sum of the decrypted file does not match the expected value. It could be that the file is corrupt, or that the provided decryption key is invalid.");
			return ERR_FILE_CORRUPT;
		}
		// The underlying file is not needed once the text is in memory.
		base.reset();
		return OK;
	}

	uint64_t read(uint8_t *p_dst, uint64_t p_length) override {
		if (writing) {
			print_error_report("get_buffer", "core/io/file_access_encrypted.cpp", 220, "Condition \"writing\" is true. Returning: -1", "File has not been opened in read mode.", false, false);
			return 0;
		}
		// pos can equal data.size(), in which case nothing is available and the read returns 0.
		uint64_t available = pos < data.size() ? data.size() - pos : 0;
		uint64_t count = std::min(p_length, available);
		if (count > 0) {
			memcpy(p_dst, data.data() + pos, size_t(count));
		}
		pos += count;
		// Any short read, including one at the very end, makes eof true and error report
		// ERR_FILE_EOF until the next seek.
		if (count < p_length) {
			eofed = true;
		}
		return count;
	}

	bool write(const uint8_t *p_src, uint64_t p_length) override {
		if (!writing) {
			print_error_report("store_buffer", "core/io/file_access_encrypted.cpp", 240, "Condition \"!writing\" is true.", "File has not been opened in write mode.", false, false);
			return false;
		}
		// Writing inside the buffer overwrites bytes, and writing past its end grows it: with size
		// 10 and pos 8, a 5-byte write leaves size 13.
		if (pos + p_length > data.size()) {
			data.resize(size_t(pos + p_length));
		}
		memcpy(data.data() + pos, p_src, size_t(p_length));
		pos += p_length;
		return true;
	}

	void seek(uint64_t p_position) override {
		// Positions past the end land on the end, so a write can never leave a gap.
		pos = std::min<uint64_t>(p_position, data.size());
		eofed = false;
	}

	void seek_end(int64_t p_position) override {
		// The offset counts from the end; with size 10, -3 gives 7, and an offset that reaches
		// before the start clamps to 0.
		int64_t target = int64_t(data.size()) + p_position;
		seek(target < 0 ? 0 : uint64_t(target));
	}

	uint64_t position() const override { return pos; }
	uint64_t length() const override { return data.size(); }
	bool eof() const override { return eofed; }
	Error error() const override { return eofed ? ERR_FILE_EOF : OK; }
	void flush() override {}

	void close() override {
		if (closed) {
			return;
		}
		closed = true;
		// Read mode, or a backend whose file was already released, has nothing to write.
		if (!writing || !base) {
			base.reset();
			return;
		}
		uint8_t digest[16];
		md5(data.data(), data.size(), digest);
		std::vector<uint8_t> encrypted = data;
		// Zero padding to 16 bytes is applied only to the copy; the length field still records the
		// unpadded size.
		if (encrypted.size() % 16) {
			encrypted.resize(encrypted.size() + 16 - encrypted.size() % 16, 0);
		}
		uint8_t iv[16];
		// Every close draws a new IV, so rewriting the same text gives different ciphertext.
		RAND_bytes(iv, 16);
		aes_cfb(key, iv, encrypted, true);
		uint8_t length_bytes[8];
		for (int i = 0; i < 8; i++) {
			length_bytes[i] = uint8_t(uint64_t(data.size()) >> (8 * i));
		}
		// The order must match what parse reads: magic, digest, length, IV, then the body.
		base->write(MAGIC, 4);
		base->write(digest, 16);
		base->write(length_bytes, 8);
		base->write(iv, 16);
		if (!encrypted.empty()) {
			base->write(encrypted.data(), encrypted.size());
		}
		base->close();
		base.reset();
	}
};

} // namespace

Error open_encrypted_backend(std::unique_ptr<FileBackend> p_base, const std::vector<uint8_t> &p_key, bool p_writing, std::unique_ptr<FileBackend> &r_backend) {
	// AES-256 needs a 32-byte key.
	if (p_key.size() != 32) {
		print_error_report("open_and_parse", "./core/io/file_access_encrypted.cpp", 41, "Condition \"p_key.size() != 32\" is true. Returning: ERR_INVALID_PARAMETER", String(), false, false);
		return ERR_INVALID_PARAMETER;
	}
	std::unique_ptr<EncryptedFileBackend> backend = std::make_unique<EncryptedFileBackend>(std::move(p_base), p_key, p_writing);
	// A backend opened for writing starts empty; only reading parses. On failure the backend is
	// destroyed and r_backend is left untouched.
	if (!p_writing) {
		Error err = backend->parse();
		if (err != OK) {
			return err;
		}
	}
	r_backend = std::move(backend);
	return OK;
}

} // namespace godot::internal
