#ifndef GODOT_STANDIN_VARIANT_CALL_H
#define GODOT_STANDIN_VARIANT_CALL_H

#include <gdextension_interface.h>
#include <godot_cpp/variant/variant.hpp>

namespace godot::internal {

// Methods of the value types called by name ("abc".to_upper(), [1].append(2), Vector2.length()).
// False when the type has no method of that name; an argument count outside the method's range is
// reported through r_error.
bool variant_call_method(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error);

// Members of the value types by name (v.x, color.a, rect.size); false when the type has no such member.
bool variant_get_member(const Variant &p_self, const StringName &p_name, Variant &r_value);
bool variant_set_member(Variant &r_self, const StringName &p_name, const Variant &p_value);

} // namespace godot::internal

#endif // GODOT_STANDIN_VARIANT_CALL_H
