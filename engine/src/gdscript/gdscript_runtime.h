#ifndef GODOT_STANDIN_GDSCRIPT_RUNTIME_H
#define GODOT_STANDIN_GDSCRIPT_RUNTIME_H

#include "gdscript/gdscript_ast.h"

#include <gdextension_interface.h>

#include <map>
#include <memory>
#include <vector>

namespace godot {
class Object;
class Script;
} // namespace godot

namespace godot::internal {

// The state a script keeps in one object: its compiled class and the values of its variables.
struct GDScriptInstanceState {
	std::shared_ptr<const GDScriptClass> script;
	std::map<StringName, Variant> members;
	// The coroutine calls on the object that wait at an await (ids of their GDScriptFunctionState).
	std::vector<uint64_t> pending_calls;

	GDScriptInstanceState() = default;
	GDScriptInstanceState(const GDScriptInstanceState &) = delete;
	GDScriptInstanceState &operator=(const GDScriptInstanceState &) = delete;
	// Abandons the calls that still wait.
	~GDScriptInstanceState();
};

// Runs GDScript code in objects: compiling, instance state, calls and script errors.
class GDScriptRuntime {
public:
	// Compiles a source; on a parse error returns null and prints the error as the engine does.
	static std::shared_ptr<const GDScriptClass> compile(const String &p_source, const String &p_path, int &r_error_line, String &r_error);
	// The state of an object whose script runs here, created on first use; null when its script
	// does not run (no GDScript, does not compile, or not a tool script inside the editor).
	static GDScriptInstanceState *get_instance(Object *p_object);
	// Calls a script function; false when the object's script has none of that name.
	static bool call(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error);
	static bool has_function(const Object *p_object, const StringName &p_method);
	// Prints a script error: the message, then the function, the script's path and the line.
	static void print_script_error(const String &p_message, const String &p_function, const String &p_path, int p_line);
	// Installs the hooks through which objects reach their scripts' functions.
	static void install();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_RUNTIME_H
