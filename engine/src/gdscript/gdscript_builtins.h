#ifndef GODOT_STANDIN_GDSCRIPT_BUILTINS_H
#define GODOT_STANDIN_GDSCRIPT_BUILTINS_H

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <vector>

namespace godot::internal {

// What GDScript offers without a declaration: utility functions, the constructors of the value
// types, global constants, the engine's singletons and the constants of the value types.
class GDScriptBuiltins {
public:
	static bool has_function(const StringName &p_name);
	// Runs a utility function; false with a message when the call fails.
	static bool call_function(const StringName &p_name, std::vector<Variant> &p_args, Variant &r_ret, String &r_error);

	// Variant::VARIANT_MAX when the name is not a value type.
	static Variant::Type type_from_name(const String &p_name);
	static bool construct(Variant::Type p_type, std::vector<Variant> &p_args, Variant &r_ret, String &r_error);
	// Vector2.ZERO, Color.RED, ...
	static bool type_constant(Variant::Type p_type, const StringName &p_name, Variant &r_value);

	// A singleton (EditorInterface, OS, ...) or a global constant (OK, TYPE_INT, ...).
	static bool global(const StringName &p_name, Variant &r_value);
	static Object *singleton(const StringName &p_name);
	// An integer constant of an engine class (FileAccess.READ, Node.PROCESS_MODE_ALWAYS, ...).
	static bool class_constant(const StringName &p_class, const StringName &p_name, Variant &r_value);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_BUILTINS_H
