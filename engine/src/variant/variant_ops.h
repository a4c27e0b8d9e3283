#ifndef GODOT_STANDIN_VARIANT_OPS_H
#define GODOT_STANDIN_VARIANT_OPS_H

#include <godot_cpp/variant/variant.hpp>

namespace godot::internal {

bool variant_equal(const Variant &p_a, const Variant &p_b);
// Orders values of different types by type, values of one type by the type's own order.
bool variant_less(const Variant &p_a, const Variant &p_b);
bool variant_hash_compare(const Variant &p_a, const Variant &p_b);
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
