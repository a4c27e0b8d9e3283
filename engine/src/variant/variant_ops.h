#ifndef GODOT_STANDIN_VARIANT_OPS_H
#define GODOT_STANDIN_VARIANT_OPS_H

#include <godot_cpp/variant/variant.hpp>

namespace godot::internal {

// The engine's == (Variant::evaluate with OP_EQUAL): numbers compare across int and float, String and
// StringName by text, null with objects; other mixed types are not comparable (r_valid false).
bool variant_evaluate_equal(const Variant &p_a, const Variant &p_b, bool &r_valid);
// The engine's < (OP_LESS) for the types that define it; r_valid false for the others.
bool variant_evaluate_less(const Variant &p_a, const Variant &p_b, bool &r_valid);
// == as above, false when not comparable.
bool variant_equal(const Variant &p_a, const Variant &p_b);
// The engine's ordering of values: by type first, then the type's own <.
bool variant_less(const Variant &p_a, const Variant &p_b);
// Same type and same value; with p_semantic, NaN equals NaN (how keys and hashes see values).
bool variant_hash_compare(const Variant &p_a, const Variant &p_b, bool p_semantic = true);
// Key identity of Dictionary and the element tests of Array (find, has, count, erase):
// hash_compare, plus String and StringName with the same text.
bool variant_string_like_equal(const Variant &p_a, const Variant &p_b);
// Consistent with variant_string_like_equal: equal keys hash alike.
uint32_t variant_hash(const Variant &p_v, int p_recursion_count);
bool variant_booleanize(const Variant &p_v);
// str(): the text the engine prints for a value.
String variant_stringify(const Variant &p_v, int p_recursion_count);
String variant_type_name(Variant::Type p_type);
bool variant_can_convert(Variant::Type p_from, Variant::Type p_to, bool p_strict);
// Converts a value to another type as the engine's type_convert does (the type's default when it cannot).
Variant variant_convert(const Variant &p_value, Variant::Type p_type);
void variant_evaluate(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid);
// Built-in methods of value types called by name (String.length(), Array.size(), ...).
void variant_call_builtin(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error);

} // namespace godot::internal

#endif // GODOT_STANDIN_VARIANT_OPS_H
