#ifndef GODOT_STANDIN_GDSCRIPT_EXECUTOR_H
#define GODOT_STANDIN_GDSCRIPT_EXECUTOR_H

#include "gdscript/gdscript_ast.h"
#include "gdscript/gdscript_runtime.h"

#include <vector>

namespace godot {
class Object;
}

namespace godot::internal {

// Runs one call of a script function, or evaluates the initial values of a script's variables and
// constants. A runtime error stops the run; the caller reads it with has_error.
class GDScriptExecutor {
public:
	GDScriptExecutor(Object *p_self, const GDScriptClass &p_script, GDScriptInstanceState *p_state);

	Variant run_function(const GDScriptFunction &p_function, const Variant **p_args, int p_argcount);
	// Runs a lambda with the local variables it captured in scope.
	Variant run_lambda(const GDScriptFunction &p_function, const std::vector<std::pair<StringName, Variant>> &p_captures, const Variant **p_args, int p_argcount);
	bool evaluate(const GDScriptExpr &p_expr, Variant &r_value);

	bool has_error() const { return !error.is_empty(); }
	const String &get_error() const { return error; }
	int get_error_line() const { return error_line; }

	// Converts a value for a variable of a declared built-in type; false when it cannot be.
	static bool convert_to_declared(const String &p_type, Variant &r_value);
	// The value a variable of a declared type starts with (null for classes and untyped variables).
	static Variant default_value(const String &p_type);

private:
	enum class Flow {
		NORMAL,
		BREAK,
		CONTINUE,
		RETURN,
		ERROR,
	};
	struct Local {
		StringName name;
		String type;
		Variant value;
		bool constant = false;
	};

	Object *self = nullptr;
	const GDScriptClass &script;
	GDScriptInstanceState *state = nullptr;
	std::vector<Local> locals;
	std::vector<size_t> scope_starts;
	Variant return_value;
	String error;
	int error_line = 0;
	int line = 0;

	bool fail(const String &p_message);
	Local *find_local(const StringName &p_name);
	void push_scope();
	void pop_scope();

	Flow run_block(const GDScriptBlock &p_block);
	Flow run_statement(const GDScriptStmt &p_statement);
	Flow run_var(const GDScriptStmt &p_statement);
	Flow run_if(const GDScriptStmt &p_statement);
	Flow run_while(const GDScriptStmt &p_statement);
	Flow run_for(const GDScriptStmt &p_statement);
	Flow run_match(const GDScriptStmt &p_statement);
	bool match_pattern(const GDScriptExpr &p_pattern, const Variant &p_value, bool &r_matched);
	Flow run_loop_body(const GDScriptStmt &p_statement, const Variant &p_value, bool &r_stop);
	bool iteration_values(const Variant &p_iterable, Array &r_values);

	bool evaluate_identifier(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_operator(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_value);
	bool evaluate_unary(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_binary(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_array(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_dictionary(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_arguments(const GDScriptExpr &p_call, std::vector<Variant> &r_args);
	bool evaluate_call(const GDScriptExpr &p_expr, Variant &r_value);
	bool call_function(const StringName &p_name, std::vector<Variant> &p_args, Variant &r_value);
	bool call_method(const Variant &p_base, const StringName &p_method, std::vector<Variant> &p_args, Variant &r_value);
	bool call_static(const StringName &p_class, const StringName &p_method, std::vector<Variant> &p_args, Variant &r_value);
	bool evaluate_attribute(const GDScriptExpr &p_expr, Variant &r_value);
	bool get_attribute(const Variant &p_base, const StringName &p_name, Variant &r_value);
	bool evaluate_subscript(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_get_node(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_is(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_as(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_lambda(const GDScriptExpr &p_expr, Variant &r_value);
	bool evaluate_await(const GDScriptExpr &p_expr, Variant &r_value);

	bool assign(const GDScriptExpr &p_target, const Variant &p_value);
	bool assign_identifier(const StringName &p_name, const Variant &p_value);
	bool assign_attribute(const GDScriptExpr &p_target, const Variant &p_value);
	bool assign_subscript(const GDScriptExpr &p_target, const Variant &p_value);
	bool write_back(const GDScriptExpr &p_base, const Variant &p_value);

	// A name that code uses as a class or singleton: resolves only when nothing in scope has it.
	bool is_shadowed(const StringName &p_name);
	bool check_call_error(const GDExtensionCallError &p_error, const StringName &p_method, const String &p_base);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_EXECUTOR_H
