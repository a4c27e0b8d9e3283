#ifndef GODOT_STANDIN_GDSCRIPT_ANALYZER_H
#define GODOT_STANDIN_GDSCRIPT_ANALYZER_H

#include "gdscript/gdscript_ast.h"

#include <set>
#include <vector>

namespace godot::internal {

// The checks made before a script runs: every name that code uses is declared somewhere, and
// operators between two constants accept their operands.
class GDScriptAnalyzer {
public:
	bool analyze(const GDScriptClass &p_script);
	const String &get_error() const { return error; }
	int get_error_line() const { return error_line; }

private:
	const GDScriptClass *script = nullptr;
	std::vector<std::set<StringName>> scopes;
	bool check_names = true;
	// The call whose value may be a coroutine's: one that a statement makes alone, or one awaited.
	const GDScriptExpr *coroutine_call_allowed = nullptr;
	String error;
	int error_line = 0;

	bool fail(const String &p_message, int p_line);
	bool is_declared(const StringName &p_name) const;
	bool is_base_member(const StringName &p_name) const;
	bool is_callable(const StringName &p_name) const;

	bool analyze_block(const GDScriptBlock &p_block);
	bool analyze_statement(const GDScriptStmt &p_statement);
	bool analyze_match(const GDScriptStmt &p_statement);
	bool analyze_pattern(const GDScriptExpr &p_pattern);
	bool analyze_expression(const GDScriptExpr &p_expr);
	bool analyze_constant_operands(const GDScriptExpr &p_expr);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_ANALYZER_H
