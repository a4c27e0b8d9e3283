/*
 * Builds StreamPeer's typed reads and writes on three transport hooks, _stream_write, _stream_read
 * and _stream_available, which as defined here report ERR_UNAVAILABLE or zero bytes. Numbers are
 * turned into bytes and back in little- or big-endian order, as _big_endian selects. Strings
 * travel as a u32 length followed by their bytes, and variants as an int32 length followed by the
 * internal::encode_variant bytes. The put_* and get_* number calls pass through _write_exact and
 * _read_exact, which ask for blocking transfers and discard the byte counts.
 */
#include <godot_cpp/classes/stream_peer.hpp>

#include "variant/variant_binary.h"

#include <cstring>
#include <vector>

namespace godot {

StreamPeer::StreamPeer() {}
StreamPeer::~StreamPeer() {}

// As defined here, every write reports nothing sent and ERR_UNAVAILABLE, so each put call through
// this class fails at this hook.
Error StreamPeer::_stream_write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block) {
	r_sent = 0;
	return ERR_UNAVAILABLE;
}

Error StreamPeer::_stream_read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block) {
	r_received = 0;
	return ERR_UNAVAILABLE;
}

int32_t StreamPeer::_stream_available() const {
	return 0;
}

// Asks for a blocking read of all p_bytes; only the error is passed on, and the count received is
// dropped.
Error StreamPeer::_read_exact(uint8_t *p_buffer, int p_bytes) {
	int received = 0;
	return _stream_read(p_buffer, p_bytes, received, true);
}

void StreamPeer::_write_exact(const uint8_t *p_data, int p_bytes) {
	int sent = 0;
	_stream_write(p_data, p_bytes, sent, true);
}

Error StreamPeer::put_data(const PackedByteArray &data) {
	// An empty array succeeds without calling the hook.
	if (data.size() == 0) {
		return OK;
	}
	int sent = 0;
	return _stream_write(data.ptr(), int(data.size()), sent, true);
}

// Returns [error, bytes sent] from a nonblocking write; after an error the count is 0, whatever
// the hook reported.
Array StreamPeer::put_partial_data(const PackedByteArray &data) {
	Array result;
	if (data.size() == 0) {
		result.push_back(OK);
		result.push_back(0);
		return result;
	}
	int sent = 0;
	Error err = _stream_write(data.ptr(), int(data.size()), sent, false);
	result.push_back(err);
	result.push_back(err != OK ? 0 : sent);
	return result;
}

Array StreamPeer::get_data(int32_t bytes) {
	Array result;
	// A negative count returns [ERR_OUT_OF_MEMORY, empty array] without reading.
	if (bytes < 0) {
		result.push_back(ERR_OUT_OF_MEMORY);
		result.push_back(PackedByteArray());
		return result;
	}
	// The buffer is zero-filled at the requested size, and all of it is returned even if fewer
	// bytes arrived; get_partial_data trims it to the count received.
	std::vector<uint8_t> data(size_t(bytes), 0);
	int received = 0;
	Error err = bytes > 0 ? _stream_read(data.data(), bytes, received, true) : OK;
	result.push_back(err);
	result.push_back(PackedByteArray(std::move(data)));
	return result;
}

Array StreamPeer::get_partial_data(int32_t bytes) {
	Array result;
	if (bytes < 0) {
		result.push_back(ERR_OUT_OF_MEMORY);
		result.push_back(PackedByteArray());
		return result;
	}
	std::vector<uint8_t> data(size_t(bytes), 0);
	int received = 0;
	Error err = bytes > 0 ? _stream_read(data.data(), bytes, received, false) : OK;
	// On error the data is emptied; on success it is cut to the count received, so asking for 10
	// bytes with 4 available returns 4 bytes.
	if (err != OK) {
		data.clear();
	} else {
		data.resize(size_t(received));
	}
	result.push_back(err);
	result.push_back(PackedByteArray(std::move(data)));
	return result;
}

int32_t StreamPeer::get_available_bytes() const {
	return _stream_available();
}

void StreamPeer::set_big_endian(bool enable) {
	_big_endian = enable;
}

bool StreamPeer::is_big_endian_enabled() const {
	return _big_endian;
}

namespace {

// Copies the value's bits into a 64-bit integer and emits its bytes from low to high, filling the
// array from the end when big-endian: put_u16(0x1234) writes 34 12 little-endian and 12 34
// big-endian.
template <class T>
void to_bytes(T p_value, bool p_big_endian, uint8_t *r_bytes) {
	uint64_t bits = 0;
	memcpy(&bits, &p_value, sizeof(T));
	for (size_t i = 0; i < sizeof(T); i++) {
		r_bytes[p_big_endian ? sizeof(T) - 1 - i : i] = uint8_t(bits >> (8 * i));
	}
}

// Reverses to_bytes, taking the lowest byte from the front, or from the back when big-endian.
template <class T>
T from_bytes(const uint8_t *p_bytes, bool p_big_endian) {
	uint64_t bits = 0;
	for (size_t i = 0; i < sizeof(T); i++) {
		bits |= uint64_t(p_bytes[p_big_endian ? sizeof(T) - 1 - i : i]) << (8 * i);
	}
	T value;
	memcpy(&value, &bits, sizeof(T));
	return value;
}

} // namespace

// Both macros declare a local array named bytes, so each can appear once per function body, and
// GET_VALUE returns from the function that uses it.
#define PUT_VALUE(m_type, m_value)                 \
	uint8_t bytes[sizeof(m_type)];                 \
	to_bytes<m_type>(m_value, _big_endian, bytes); \
	_write_exact(bytes, sizeof(m_type));

#define GET_VALUE(m_type)               \
	uint8_t bytes[sizeof(m_type)] = {}; \
	_read_exact(bytes, sizeof(m_type)); \
	return from_bytes<m_type>(bytes, _big_endian);

void StreamPeer::put_8(int8_t value) {
	PUT_VALUE(int8_t, value)
}

void StreamPeer::put_u8(uint8_t value) {
	PUT_VALUE(uint8_t, value)
}

void StreamPeer::put_16(int16_t value) {
	PUT_VALUE(int16_t, value)
}

void StreamPeer::put_u16(uint16_t value) {
	PUT_VALUE(uint16_t, value)
}

void StreamPeer::put_32(int32_t value) {
	PUT_VALUE(int32_t, value)
}

void StreamPeer::put_u32(uint32_t value) {
	PUT_VALUE(uint32_t, value)
}

void StreamPeer::put_64(int64_t value) {
	PUT_VALUE(int64_t, value)
}

void StreamPeer::put_u64(uint64_t value) {
	PUT_VALUE(uint64_t, value)
}

// The value is narrowed to float, so 4 bytes are written and any precision beyond float is lost.
void StreamPeer::put_float(double value) {
	PUT_VALUE(float, float(value))
}

void StreamPeer::put_double(double value) {
	PUT_VALUE(double, value)
}

void StreamPeer::put_string(const String &value) {
	// The u32 length prefix counts the bytes of the converted text, in the current byte order.
	CharString text = value.ascii();
	put_u32(uint32_t(text.length()));
	_write_exact(reinterpret_cast<const uint8_t *>(text.get_data()), int(text.length()));
}

void StreamPeer::put_utf8_string(const String &value) {
	CharString text = value.utf8();
	put_u32(uint32_t(text.length()));
	_write_exact(reinterpret_cast<const uint8_t *>(text.get_data()), int(text.length()));
}

void StreamPeer::put_var(const Variant &value, bool full_objects) {
	std::vector<uint8_t> bytes;
	internal::encode_variant(value, bytes);
	// A variant's length prefix is a signed 32-bit value, while strings use an unsigned one.
	put_32(int32_t(bytes.size()));
	_write_exact(bytes.data(), int(bytes.size()));
}

int8_t StreamPeer::get_8(){
	GET_VALUE(int8_t)
}

uint8_t StreamPeer::get_u8(){
	GET_VALUE(uint8_t)
}

int16_t StreamPeer::get_16(){
	GET_VALUE(int16_t)
}

uint16_t StreamPeer::get_u16(){
	GET_VALUE(uint16_t)
}

int32_t StreamPeer::get_32(){
	GET_VALUE(int32_t)
}

uint32_t StreamPeer::get_u32(){
	GET_VALUE(uint32_t)
}

int64_t StreamPeer::get_64(){
	GET_VALUE(int64_t)
}

uint64_t StreamPeer::get_u64() {
	GET_VALUE(uint64_t)
}

// Reads the 4 bytes that put_float writes and widens the float to double.
double StreamPeer::get_float() {
	uint8_t bytes[4] = {};
	_read_exact(bytes, 4);
	return from_bytes<float>(bytes, _big_endian);
}

double StreamPeer::get_double(){
	GET_VALUE(double)
}

String StreamPeer::get_string(int32_t bytes) {
	// A negative argument means the length comes from a u32 prefix, as put_string writes it; a
	// prefix above 2147483647 turns negative in the cast and fails the check.
	if (bytes < 0) {
		bytes = int32_t(get_u32());
	}
	ERR_FAIL_COND_V(bytes < 0, String());
	// The extra zero byte ends the C string, so the text stops at the first zero byte read.
	std::vector<char> buffer(size_t(bytes) + 1, 0);
	Error err = bytes > 0 ? _read_exact(reinterpret_cast<uint8_t *>(buffer.data()), bytes) : OK;
	ERR_FAIL_COND_V(err != OK, String());
	return String(buffer.data());
}

String StreamPeer::get_utf8_string(int32_t bytes) {
	if (bytes < 0) {
		bytes = int32_t(get_u32());
	}
	ERR_FAIL_COND_V(bytes < 0, String());
	std::vector<uint8_t> buffer(size_t(bytes), 0);
	Error err = bytes > 0 ? _read_exact(buffer.data(), bytes) : OK;
	ERR_FAIL_COND_V(err != OK, String());
	// Decodes exactly that many bytes as UTF-8, without relying on a terminating zero.
	return String::utf8(reinterpret_cast<const char *>(buffer.data()), bytes);
}

Variant StreamPeer::get_var(bool allow_objects) {
	// Reads the int32 prefix written by put_var, then that many bytes; a negative prefix, a failed
	// read or a decode error each log an error and return a nil Variant.
	int32_t len = get_32();
	ERR_FAIL_COND_V(len < 0, Variant());
	std::vector<uint8_t> buffer(size_t(len), 0);
	Error err = len > 0 ? _read_exact(buffer.data(), len) : OK;
	ERR_FAIL_COND_V(err != OK, Variant());
	Variant value;
	err = internal::decode_variant(buffer.data(), buffer.size(), value);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

} // namespace godot
