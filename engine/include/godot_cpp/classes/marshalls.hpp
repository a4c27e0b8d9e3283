/*
 * Declares a singleton object, reached through get_singleton, whose instance methods convert
 * Variants, raw bytes and UTF-8 strings to and from Base64 text.
 */
#ifndef GODOT_MARSHALLS_HPP
#define GODOT_MARSHALLS_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>

namespace godot {

class Marshalls : public Object {
	GDEXTENSION_CLASS(Marshalls, Object)

protected:
	static void _bind_methods() {}

public:
	Marshalls();
	~Marshalls();

	static Marshalls *get_singleton();

	// full_objects and allow_objects both default to false.
	String variant_to_base64(const Variant &variant, bool full_objects = false);
	Variant base64_to_variant(const String &base64_str, bool allow_objects = false);
	String raw_to_base64(const PackedByteArray &array);
	PackedByteArray base64_to_raw(const String &base64_str);
	String utf8_to_base64(const String &utf8_str);
	String base64_to_utf8(const String &base64_str);
};

} // namespace godot

#endif // GODOT_MARSHALLS_HPP
