/*
 * Declares StreamPeer, a reference-counted byte stream whose typed put_ and get_ calls sit on
 * three virtual transport hooks that subclasses override. The private _read_exact and _write_exact
 * helpers move a fixed number of bytes. _big_endian holds the byte-order setting that
 * set_big_endian changes and is_big_endian_enabled reports.
 */
#ifndef GODOT_STREAM_PEER_HPP
#define GODOT_STREAM_PEER_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>

namespace godot {

class StreamPeer : public RefCounted {
	GDEXTENSION_CLASS(StreamPeer, RefCounted)

	bool _big_endian = false;

	// Reading an exact count reports an Error, while writing one returns nothing, so only the read
	// side tells the caller about failure.
	Error _read_exact(uint8_t *p_buffer, int p_bytes);
	void _write_exact(const uint8_t *p_data, int p_bytes);

protected:
	static void _bind_methods() {}

public:
	StreamPeer();
	~StreamPeer();

	// put_data returns a plain Error. put_partial_data, get_data and get_partial_data return an
	// Array instead, so that a status and the data or count can travel together.
	Error put_data(const PackedByteArray &data);
	Array put_partial_data(const PackedByteArray &data);
	Array get_data(int32_t bytes);
	Array get_partial_data(int32_t bytes);
	int32_t get_available_bytes() const;
	void set_big_endian(bool enable);
	bool is_big_endian_enabled() const;
	void put_8(int8_t value);
	void put_u8(uint8_t value);
	void put_16(int16_t value);
	void put_u16(uint16_t value);
	void put_32(int32_t value);
	void put_u32(uint32_t value);
	void put_64(int64_t value);
	void put_u64(uint64_t value);
	void put_float(double value);
	void put_double(double value);
	void put_string(const String &value);
	void put_utf8_string(const String &value);
	void put_var(const Variant &value, bool full_objects = false);
	int8_t get_8();
	uint8_t get_u8();
	int16_t get_16();
	uint16_t get_u16();
	int32_t get_32();
	uint32_t get_u32();
	int64_t get_64();
	uint64_t get_u64();
	double get_float();
	double get_double();
	String get_string(int32_t bytes = -1);
	String get_utf8_string(int32_t bytes = -1);
	Variant get_var(bool allow_objects = false);

	// Stand-in internals: the transport behind the public calls. A blocking call moves every byte or fails.
	virtual Error _stream_write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block);
	virtual Error _stream_read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block);
	// Reports how many bytes can be read, without consuming any; it is const, so calling it cannot
	// change the stream's state.
	virtual int32_t _stream_available() const;
};

} // namespace godot

#endif // GODOT_STREAM_PEER_HPP
