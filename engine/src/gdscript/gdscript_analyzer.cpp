/*
 * Walks a parsed GDScriptClass and stops at the first problem, recording its message and line
 * through fail. analyze seeds the outer scope with the class's members, constants and signals. It
 * then checks constant and member initializers, followed by each function inside a scope holding
 * its parameters. The block, statement, match, pattern and expression walkers recurse down the
 * tree, pushing and popping sets on the scopes vector, and resolve names through is_declared and
 * is_callable. Apart from unknown names, it rejects coroutine calls made without await and binary
 * operators between two literals that variant_evaluate refuses.
 */
#include "gdscript/gdscript_analyzer.h"

#include "core/class_registry.h"
#include "gdscript/gdscript_builtins.h"
#include "variant/variant_ops.h"

namespace godot::internal {

bool GDScriptAnalyzer::fail(const String &p_message, int p_line) {
	// Only the first error is kept; later calls return false without overwriting it.
	if (error.is_empty()) {
		error = p_message;
		error_line = p_line;
	}
	return false;
}

bool GDScriptAnalyzer::analyze(const GDScriptClass &p_script) {
	script = &p_script;
	// Names inherited from a script file or from a class the engine does not know cannot be listed.
	check_names = p_script.extends_path.is_empty() && (p_script.extends_class.is_empty() || ClassRegistry::exists(p_script.extends_class));
	// Scopes are reset to a single outer set. With check_names false, identifiers and call names
	// go unchecked, but the coroutine and constant-operand checks still run.
	scopes.assign(1, {});
	// All class-level names are added before any initializer is checked, so an initializer may use
	// a member declared further down.
	for (const GDScriptMember &member : p_script.members) {
		scopes[0].insert(member.name);
	}
	for (const auto &constant : p_script.constant_exprs) {
		scopes[0].insert(constant.first);
	}
	for (const StringName &signal : p_script.signals) {
		scopes[0].insert(signal);
	}
	for (const auto &constant : p_script.constant_exprs) {
		if (!analyze_expression(*constant.second)) {
			return false;
		}
	}
	for (const GDScriptMember &member : p_script.members) {
		if (member.initializer && !analyze_expression(*member.initializer)) {
			return false;
		}
	}
	// Functions are visited in name order. Each parameter is added only after its default is
	// checked, so func f(a, b = a) passes, while a default that names a later parameter fails
	// unless that name is declared elsewhere.
	for (const auto &entry : p_script.functions) {
		const GDScriptFunction &function = *entry.second;
		scopes.emplace_back();
		for (const GDScriptParameter &parameter : function.parameters) {
			if (parameter.default_value && !analyze_expression(*parameter.default_value)) {
				return false;
			}
			scopes.back().insert(parameter.name);
		}
		bool ok = analyze_block(function.body);
		scopes.pop_back();
		if (!ok) {
			return false;
		}
	}
	return true;
}

bool GDScriptAnalyzer::is_base_member(const StringName &p_name) const {
	// A script with no extends is checked against RefCounted.
	StringName base = script->extends_class.is_empty() ? StringName("RefCounted") : StringName(script->extends_class);
	Variant ignored;
	return ClassRegistry::find_property(base, p_name) != nullptr || ClassRegistry::find_method(base, p_name) != nullptr ||
			ClassRegistry::find_signal(base, p_name) != nullptr || GDScriptBuiltins::class_constant(base, p_name, ignored);
}

bool GDScriptAnalyzer::is_declared(const StringName &p_name) const {
	// Only presence matters here, so the order in which scopes are searched makes no difference.
	for (const std::set<StringName> &scope : scopes) {
		if (scope.count(p_name)) {
			return true;
		}
	}
	Variant ignored;
	// Beyond local scopes, a name is accepted if it is a script function, a base-class property,
	// method, signal or constant, a global, a registered class or a built-in type name.
	return script->find_function(p_name) != nullptr || is_base_member(p_name) || GDScriptBuiltins::global(p_name, ignored) ||
			ClassRegistry::exists(p_name) || GDScriptBuiltins::type_from_name(p_name) != Variant::VARIANT_MAX;
}

bool GDScriptAnalyzer::is_callable(const StringName &p_name) const {
	for (const std::set<StringName> &scope : scopes) {
		if (scope.count(p_name)) {
			return true;
		}
	}
	// Narrower than is_declared: besides local names and script functions, only built-in
	// functions, type names used as constructors such as Vector2(1, 2), and base-class methods
	// count.
	return script->find_function(p_name) != nullptr || GDScriptBuiltins::has_function(p_name) ||
			GDScriptBuiltins::type_from_name(p_name) != Variant::VARIANT_MAX || ClassRegistry::find_method(script->extends_class.is_empty() ? StringName("RefCounted") : StringName(script->extends_class), p_name) != nullptr;
}

bool GDScriptAnalyzer::analyze_block(const GDScriptBlock &p_block) {
	// Each block has its own scope, so a var declared inside an if body is not visible after it.
	scopes.emplace_back();
	for (const auto &statement : p_block) {
		if (!analyze_statement(*statement)) {
			return false;
		}
	}
	scopes.pop_back();
	return true;
}

bool GDScriptAnalyzer::analyze_match(const GDScriptStmt &p_statement) {
	if (!analyze_expression(*p_statement.expr)) {
		return false;
	}
	for (size_t i = 0; i < p_statement.blocks.size(); i++) {
		// Each branch gets a scope of its own, so names bound by its patterns are visible only in
		// its block. Once ok is false, the remaining patterns and the block are skipped.
		scopes.emplace_back();
		bool ok = true;
		for (const auto &pattern : p_statement.patterns[i]) {
			ok = ok && analyze_pattern(*pattern);
		}
		ok = ok && analyze_block(p_statement.blocks[i]);
		scopes.pop_back();
		if (!ok) {
			return false;
		}
	}
	return true;
}

bool GDScriptAnalyzer::analyze_pattern(const GDScriptExpr &p_pattern) {
	switch (p_pattern.kind) {
		case GDScriptExpr::PATTERN_WILDCARD:
			return true;
		case GDScriptExpr::PATTERN_BIND:
			// Binds the name into the branch scope pushed by analyze_match.
			scopes.back().insert(p_pattern.name);
			return true;
		case GDScriptExpr::PATTERN_ARRAY:
			for (const auto &element : p_pattern.args) {
				if (!analyze_pattern(*element)) {
					return false;
				}
			}
			return true;
		default:
			// Any other pattern is a value to compare with and is checked as an ordinary
			// expression.
			return analyze_expression(p_pattern);
	}
}

bool GDScriptAnalyzer::analyze_statement(const GDScriptStmt &p_statement) {
	if (p_statement.kind == GDScriptStmt::MATCH) {
		return analyze_match(p_statement);
	}
	// An assignment's target is checked before its value.
	if (p_statement.target && !analyze_expression(*p_statement.target)) {
		return false;
	}
	if (p_statement.kind == GDScriptStmt::EXPRESSION) {
		// A call that stands alone as a statement may be a coroutine's, so foo() on its own line
		// passes, while var x = foo() fails when foo awaits.
		coroutine_call_allowed = p_statement.expr.get();
	}
	if (p_statement.expr && !analyze_expression(*p_statement.expr)) {
		return false;
	}
	for (const auto &condition : p_statement.conditions) {
		if (!analyze_expression(*condition)) {
			return false;
		}
	}
	// The name is declared only after its value is checked, so var x = x fails unless x exists in
	// an outer scope.
	if (p_statement.kind == GDScriptStmt::VAR || p_statement.kind == GDScriptStmt::CONST) {
		scopes.back().insert(p_statement.name);
	}
	for (const GDScriptBlock &block : p_statement.blocks) {
		// A loop's variable gets its own scope around the body.
		if (p_statement.kind == GDScriptStmt::FOR) {
			scopes.emplace_back();
			scopes.back().insert(p_statement.name);
		}
		bool ok = analyze_block(block);
		if (p_statement.kind == GDScriptStmt::FOR) {
			scopes.pop_back();
		}
		if (!ok) {
			return false;
		}
	}
	return true;
}

bool GDScriptAnalyzer::analyze_expression(const GDScriptExpr &p_expr) {
	// A lambda pushes a scope for its parameters onto the same stack, so its body can see the
	// enclosing function's names.
	if (p_expr.kind == GDScriptExpr::LAMBDA) {
		scopes.emplace_back();
		for (const GDScriptParameter &parameter : p_expr.function->parameters) {
			if (parameter.default_value && !analyze_expression(*parameter.default_value)) {
				return false;
			}
			scopes.back().insert(parameter.name);
		}
		bool ok = analyze_block(p_expr.function->body);
		scopes.pop_back();
		return ok;
	}
	if (p_expr.kind == GDScriptExpr::IDENTIFIER && check_names && !is_declared(p_expr.name)) {
		return fail(vformat("Identifier \"%s\" not declared in the current scope.", String(p_expr.name)), p_expr.line);
	}
	if (p_expr.kind == GDScriptExpr::AWAIT) {
		// The awaited operand is the one call allowed to be a coroutine's.
		coroutine_call_allowed = p_expr.args[0].get();
		return analyze_expression(*p_expr.args[0]);
	}
	size_t first = 0;
	// A callee given by name is checked with is_callable instead of as an identifier, and the
	// arguments start at index 1. An attribute callee such as obj.foo() keeps first at 0 and is
	// analyzed as an expression.
	if (p_expr.kind == GDScriptExpr::CALL && p_expr.args[0]->kind == GDScriptExpr::IDENTIFIER) {
		const StringName &name = p_expr.args[0]->name;
		if (check_names && !is_callable(name)) {
			return fail(vformat("Function \"%s()\" not found in base self.", String(name)), p_expr.line);
		}
		const GDScriptFunction *function = script->find_function(name);
		bool in_scope = false;
		for (const std::set<StringName> &scope : scopes) {
			in_scope = in_scope || scope.count(name);
		}
		// A local or parameter with the coroutine's name shadows it, and only the script's own
		// functions can be flagged.
		if (function != nullptr && function->is_coroutine && !in_scope && coroutine_call_allowed != &p_expr) {
			return fail(vformat("Function \"%s()\" is a coroutine, so it must be called with \"await\".", String(name)), p_expr.line);
		}
		first = 1;
	}
	for (size_t i = first; i < p_expr.args.size(); i++) {
		if (!analyze_expression(*p_expr.args[i])) {
			return false;
		}
	}
	return analyze_constant_operands(p_expr);
}

bool GDScriptAnalyzer::analyze_constant_operands(const GDScriptExpr &p_expr) {
	// Only a binary operator whose two operands are both literals is evaluated here.
	if (p_expr.kind != GDScriptExpr::BINARY || p_expr.args[0]->kind != GDScriptExpr::LITERAL || p_expr.args[1]->kind != GDScriptExpr::LITERAL) {
		return true;
	}
	const Variant &a = p_expr.args[0]->value;
	const Variant &b = p_expr.args[1]->value;
	// Dividing by the int literal 0, as in 1 / 0, passes. A float divisor such as 1 / 0.0 is
	// evaluated instead.
	if ((p_expr.op == Variant::OP_DIVIDE || p_expr.op == Variant::OP_MODULE) && b.get_type() == Variant::INT && int64_t(b) == 0) {
		return true; // reported when it runs
	}
	Variant result;
	bool valid = true;
	// For example, "a" - 1 is invalid and fails with "Invalid operands to operator -, String and
	// int."
	variant_evaluate(p_expr.op, a, b, result, valid);
	if (!valid) {
		return fail(vformat("Invalid operands to operator %s, %s and %s.", gdscript_operator_name(p_expr.op), Variant::get_type_name(a.get_type()), Variant::get_type_name(b.get_type())), p_expr.line);
	}
	return true;
}

} // namespace godot::internal
