#ifndef GODOT_STANDIN_VARIANT_VARIANT_BINARY_H
#define GODOT_STANDIN_VARIANT_VARIANT_BINARY_H

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <cstdint>
#include <vector>

namespace godot::internal {

// The engine's binary value encoding (var_to_bytes, store_var, put_var, variant_to_base64), for plain
// values and containers; objects are written by id.
void encode_variant(const Variant &p_value, std::vector<uint8_t> &r_out);
// Decodes one value; r_used (when given) receives the bytes read. ERR_INVALID_DATA on a bad buffer.
Error decode_variant(const uint8_t *p_data, size_t p_size, Variant &r_value, size_t *r_used = nullptr);

std::vector<uint8_t> base64_decode(const String &p_text, bool &r_ok);
String base64_encode(const uint8_t *p_data, size_t p_size);

} // namespace godot::internal

#endif // GODOT_STANDIN_VARIANT_VARIANT_BINARY_H
