/*
 * Declares a parser that turns GDScript source into a GDScriptClass tree and keeps the error
 * message and line that stopped it. It walks a token vector with a cursor, and its methods fall
 * into three layers: class-level declarations, statements inside function blocks, and expressions.
 * The expression methods descend one precedence level at a time, lowest first.
 */
#ifndef GODOT_STANDIN_GDSCRIPT_PARSER_H
#define GODOT_STANDIN_GDSCRIPT_PARSER_H

#include "gdscript/gdscript_ast.h"
#include "gdscript/gdscript_tokenizer.h"

#include <memory>
#include <vector>

namespace godot::internal {

// Builds the class that a GDScript source declares. The first error stops the parse.
class GDScriptParser {
public:
	// Hands the built class to the caller; get_error and get_error_line describe the failure that
	// ended the parse.
	std::unique_ptr<GDScriptClass> parse(const String &p_source);
	const String &get_error() const { return error; }
	int get_error_line() const { return error_line; }

private:
	using ExprPtr = std::unique_ptr<GDScriptExpr>;

	// The token stream and the cursor into it; current and next read at the cursor, and advance
	// moves it forward.
	std::vector<GDScriptToken> tokens;
	size_t index = 0;
	String error;
	int error_line = 0;
	// The class that class-level parsing fills in.
	GDScriptClass *script = nullptr;
	// A lambda whose body was an indented block has already ended its statement.
	bool lambda_block_closed = false;
	// The functions being parsed, innermost (a lambda) last: an await makes the innermost a coroutine.
	std::vector<GDScriptFunction *> functions;

	const GDScriptToken &current() const;
	const GDScriptToken &next() const;
	GDScriptToken advance();
	bool at_op(const char *p_op) const;
	bool at_keyword(const char *p_keyword) const;
	bool at_end_of_statement() const;
	bool match_op(const char *p_op);
	bool match_keyword(const char *p_keyword);
	bool expect_op(const char *p_op, const String &p_message);
	bool fail(const String &p_message);
	String describe_current() const;
	ExprPtr make_expr(GDScriptExpr::Kind p_kind, int p_line) const;

	// Class level.
	bool parse_class_body();
	// Sets r_exported when the annotation marks the next member as exported; parse_member then
	// takes it as p_exported.
	bool parse_annotation(bool &r_exported);
	bool parse_skipped_arguments();
	bool parse_extends();
	bool parse_member(bool p_exported);
	bool parse_class_constant();
	bool parse_function(bool p_static);
	bool parse_parameters(GDScriptFunction &r_function);
	bool parse_signal();
	bool parse_enum();
	bool parse_type(String &r_type);
	bool end_statement(const char *p_after);

	// Function level.
	bool parse_block(GDScriptBlock &r_block, const char *p_after);
	bool parse_statement(GDScriptBlock &r_block);
	bool parse_simple_statement(GDScriptBlock &r_block);
	bool parse_if(GDScriptBlock &r_block);
	bool parse_while(GDScriptBlock &r_block);
	bool parse_for(GDScriptBlock &r_block);
	bool parse_match(GDScriptBlock &r_block);
	ExprPtr parse_pattern();
	bool parse_var(GDScriptBlock &r_block);
	bool parse_local_const(GDScriptBlock &r_block);

	// Expressions, lowest precedence first.
	ExprPtr parse_expression();
	ExprPtr parse_ternary();
	ExprPtr parse_or();
	ExprPtr parse_and();
	ExprPtr parse_not();
	ExprPtr parse_in();
	ExprPtr parse_comparison();
	// One method serves several binary precedence tiers, chosen by p_level.
	ExprPtr parse_binary_level(int p_level);
	ExprPtr parse_power();
	ExprPtr parse_unary();
	ExprPtr parse_is();
	ExprPtr parse_await();
	ExprPtr parse_postfix();
	ExprPtr parse_primary();
	ExprPtr parse_lambda();
	// An indented body sets lambda_block_closed, so the statement that contains the lambda does
	// not need its own end.
	bool parse_lambda_body(GDScriptFunction &r_function);
	ExprPtr parse_array(int p_line);
	ExprPtr parse_dictionary(int p_line);
	bool parse_call_arguments(GDScriptExpr &r_call);
	ExprPtr binary(Variant::Operator p_op, ExprPtr p_left, ExprPtr p_right, int p_line) const;
	ExprPtr operand_after(const String &p_operator, ExprPtr p_operand);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_PARSER_H
