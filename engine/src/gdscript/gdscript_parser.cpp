/*
 * Turns GDScript source into a GDScriptClass by recursive descent over the tokenizer's output.
 * parse() tokenizes the source, then parse_class_body reads declarations; functions, lambdas and
 * blocks descend into statements, and statements descend into an expression chain. In that chain
 * each level calls the next, tighter one: ternary and as, or, and, not, in, comparisons, the six
 * binary levels, **, unary signs, is, await, postfix, primary. The first fail() wins, and every
 * caller returns false or null up to parse(). The functions stack names the function being parsed
 * so that await can mark it a coroutine.
 */
#include "gdscript/gdscript_parser.h"

#include <godot_cpp/variant/utility_functions.hpp>

namespace godot::internal {

namespace {

struct BinaryOperator {
	const char *text;
	Variant::Operator op;
};

// The binary operators from the lowest to the highest precedence; each row is one level.
const std::vector<std::vector<BinaryOperator>> &binary_levels() {
	static const std::vector<std::vector<BinaryOperator>> levels = {
		{ { "|", Variant::OP_BIT_OR } },
		{ { "^", Variant::OP_BIT_XOR } },
		{ { "&", Variant::OP_BIT_AND } },
		{ { "<<", Variant::OP_SHIFT_LEFT }, { ">>", Variant::OP_SHIFT_RIGHT } },
		{ { "+", Variant::OP_ADD }, { "-", Variant::OP_SUBTRACT } },
		{ { "*", Variant::OP_MULTIPLY }, { "/", Variant::OP_DIVIDE }, { "%", Variant::OP_MODULE } },
	};
	return levels;
}

// Comparisons share one level above the binary operators, so 1 + 2 < 4 compares 3 with 4.
const BinaryOperator COMPARISONS[] = {
	{ "==", Variant::OP_EQUAL },
	{ "!=", Variant::OP_NOT_EQUAL },
	{ "<", Variant::OP_LESS },
	{ "<=", Variant::OP_LESS_EQUAL },
	{ ">", Variant::OP_GREATER },
	{ ">=", Variant::OP_GREATER_EQUAL },
};

// Each compound assignment with the binary operator it applies; only parse_simple_statement reads
// these, after a whole expression.
const BinaryOperator COMPOUND_ASSIGNMENTS[] = {
	{ "+=", Variant::OP_ADD },
	{ "-=", Variant::OP_SUBTRACT },
	{ "*=", Variant::OP_MULTIPLY },
	{ "/=", Variant::OP_DIVIDE },
	{ "%=", Variant::OP_MODULE },
	{ "**=", Variant::OP_POWER },
	{ "<<=", Variant::OP_SHIFT_LEFT },
	{ ">>=", Variant::OP_SHIFT_RIGHT },
	{ "&=", Variant::OP_BIT_AND },
	{ "|=", Variant::OP_BIT_OR },
	{ "^=", Variant::OP_BIT_XOR },
};

bool is_assignable(const GDScriptExpr &p_expr) {
	return p_expr.kind == GDScriptExpr::IDENTIFIER || p_expr.kind == GDScriptExpr::ATTRIBUTE || p_expr.kind == GDScriptExpr::SUBSCRIPT;
}

} // namespace

std::unique_ptr<GDScriptClass> GDScriptParser::parse(const String &p_source) {
	// Each call starts from a clean state, so one parser can be reused for several sources.
	tokens.clear();
	index = 0;
	error = String();
	error_line = 0;
	GDScriptTokenizer tokenizer;
	if (!tokenizer.tokenize(p_source, tokens)) {
		error = tokenizer.get_error();
		error_line = tokenizer.get_error_line();
		return nullptr;
	}
	auto result = std::make_unique<GDScriptClass>();
	// script points into result while it is parsed; on failure result is freed and null is
	// returned, with error and error_line set.
	script = result.get();
	if (!parse_class_body()) {
		return nullptr;
	}
	return result;
}

// ---------------------------------------------------------------- token helpers

const GDScriptToken &GDScriptParser::current() const {
	// Reads past the end return the last token again, so lookahead at the end needs no bounds
	// checks.
	return tokens[std::min(index, tokens.size() - 1)];
}

const GDScriptToken &GDScriptParser::next() const {
	return tokens[std::min(index + 1, tokens.size() - 1)];
}

GDScriptToken GDScriptParser::advance() {
	GDScriptToken token = current();
	// advance never moves past the last token: repeated calls at the end keep returning it.
	if (index < tokens.size() - 1) {
		index++;
	}
	return token;
}

bool GDScriptParser::at_op(const char *p_op) const {
	return current().is_op(p_op);
}

bool GDScriptParser::at_keyword(const char *p_keyword) const {
	return current().is_keyword(p_keyword);
}

bool GDScriptParser::at_end_of_statement() const {
	GDScriptToken::Type type = current().type;
	return type == GDScriptToken::NEWLINE || type == GDScriptToken::END || type == GDScriptToken::DEDENT || at_op(";");
}

bool GDScriptParser::match_op(const char *p_op) {
	if (at_op(p_op)) {
		advance();
		return true;
	}
	return false;
}

bool GDScriptParser::match_keyword(const char *p_keyword) {
	if (at_keyword(p_keyword)) {
		advance();
		return true;
	}
	return false;
}

bool GDScriptParser::expect_op(const char *p_op, const String &p_message) {
	// fail returns false, so a missing operator makes the whole expression false with the error
	// recorded.
	return match_op(p_op) || fail(p_message);
}

bool GDScriptParser::fail(const String &p_message) {
	// Only the first error is kept: callers that unwind report their own messages too, and those
	// are dropped.
	if (error.is_empty()) {
		error = p_message;
		error_line = current().line;
	}
	return false;
}

String GDScriptParser::describe_current() const {
	const GDScriptToken &token = current();
	// Structural tokens are named by their kind; operators, keywords and the rest show their own
	// text.
	switch (token.type) {
		case GDScriptToken::IDENTIFIER:
			return "Identifier";
		case GDScriptToken::LITERAL:
			return "Literal";
		case GDScriptToken::NEWLINE:
			return "Newline";
		case GDScriptToken::INDENT:
			return "Indent";
		case GDScriptToken::DEDENT:
			return "Dedent";
		case GDScriptToken::END:
			return "end of file";
		case GDScriptToken::NODE_PATH:
			return "$";
		case GDScriptToken::ANNOTATION:
			return "@";
		default:
			return token.text;
	}
}

GDScriptParser::ExprPtr GDScriptParser::make_expr(GDScriptExpr::Kind p_kind, int p_line) const {
	auto expr = std::make_unique<GDScriptExpr>();
	expr->kind = p_kind;
	expr->line = p_line;
	return expr;
}

bool GDScriptParser::end_statement(const char *p_after) {
	// A lambda with an indented body has already consumed the newline and dedent that end its
	// line, so the statement holding it ends without a token.
	if (lambda_block_closed) {
		lambda_block_closed = false;
		return true;
	}
	// After ";" any run of newlines is skipped, so a line ending in ";" needs nothing more.
	if (match_op(";")) {
		while (current().type == GDScriptToken::NEWLINE) {
			advance();
		}
		return true;
	}
	if (current().type == GDScriptToken::NEWLINE) {
		advance();
		return true;
	}
	// END and DEDENT are left in place for the enclosing block or the class loop to consume.
	if (current().type == GDScriptToken::END || current().type == GDScriptToken::DEDENT) {
		return true;
	}
	return fail(vformat("Expected end of statement after %s, found \"%s\" instead.", p_after, describe_current()));
}

// ---------------------------------------------------------------- class level

bool GDScriptParser::parse_class_body() {
	// Set by an export annotation and passed to the next declaration. It is reset after each
	// declaration but not after annotations, so @export on its own line still marks the var below
	// it.
	bool exported = false;
	while (current().type != GDScriptToken::END) {
		const GDScriptToken &token = current();
		bool ok = true;
		if (token.type == GDScriptToken::NEWLINE) {
			advance();
			continue;
		}
		if (token.type == GDScriptToken::ANNOTATION) {
			ok = parse_annotation(exported);
			if (ok && current().type == GDScriptToken::NEWLINE) {
				advance();
			}
			if (!ok) {
				return false;
			}
			continue;
		}
		if (token.is_keyword("extends")) {
			ok = parse_extends();
		} else if (token.is_keyword("class_name")) {
			advance();
			if (current().type != GDScriptToken::IDENTIFIER) {
				return fail("Expected identifier for the global class name after \"class_name\".");
			}
			script->class_name = advance().text;
			ok = end_statement("class_name");
		} else if (token.is_keyword("var")) {
			ok = parse_member(exported);
		} else if (token.is_keyword("const")) {
			ok = parse_class_constant();
		} else if (token.is_keyword("func")) {
			ok = parse_function(false);
		} else if (token.is_keyword("static") && next().is_keyword("func")) {
			// "static" is accepted only before "func"; anything else after it ends up in the error
			// branch.
			advance();
			ok = parse_function(true);
		} else if (token.is_keyword("signal")) {
			ok = parse_signal();
		} else if (token.is_keyword("enum")) {
			ok = parse_enum();
		} else if (token.type == GDScriptToken::INDENT) {
			return fail("Unexpected \"Indent\" in class body.");
		} else {
			return fail(vformat("Unexpected \"%s\" in class body.", describe_current()));
		}
		if (!ok) {
			return false;
		}
		exported = false;
	}
	return true;
}

bool GDScriptParser::parse_annotation(bool &r_exported) {
	GDScriptToken annotation = advance();
	String name = annotation.text;
	// tool sets the script flag, and any name starting with export marks the next declaration. A
	// fixed list of other names is accepted with no effect, and every other name fails.
	if (name == "tool") {
		script->tool = true;
	} else if (name.begins_with("export")) {
		r_exported = true;
	} else if (name != "onready" && name != "icon" && name != "warning_ignore" && name != "static_unload" && name != "rpc") {
		error_line = annotation.line;
		return fail(vformat("Unrecognized annotation: \"@%s\".", name));
	}
	// Arguments, when present, must parse as a call's arguments, but their values are discarded.
	return at_op("(") ? parse_skipped_arguments() : true;
}

// Annotation arguments: parsed for their syntax, not kept.
bool GDScriptParser::parse_skipped_arguments() {
	GDScriptExpr unused;
	advance();
	return parse_call_arguments(unused);
}

bool GDScriptParser::parse_extends() {
	advance();
	// A string literal names a script path; a dotted name such as Outer.Inner is kept joined with
	// dots.
	if (current().type == GDScriptToken::LITERAL && current().value.get_type() == Variant::STRING) {
		script->extends_path = advance().value;
	} else if (current().type == GDScriptToken::IDENTIFIER) {
		script->extends_class = advance().text;
		while (match_op(".")) {
			if (current().type != GDScriptToken::IDENTIFIER) {
				return fail("Expected identifier after \".\".");
			}
			script->extends_class += String(".") + advance().text;
		}
	} else {
		return fail("Expected superclass name after \"extends\".");
	}
	return end_statement("superclass");
}

bool GDScriptParser::parse_type(String &r_type) {
	// void is accepted here, so return types can use it.
	if (current().type != GDScriptToken::IDENTIFIER && !at_keyword("void")) {
		return fail("Expected type after \":\".");
	}
	r_type = advance().text;
	while (match_op(".")) {
		if (current().type != GDScriptToken::IDENTIFIER) {
			return fail("Expected type after \".\".");
		}
		r_type += String(".") + advance().text;
	}
	// One bracketed element type may follow, parsed recursively: Array[Array[int]] yields the
	// string Array[Array[int]].
	if (match_op("[")) {
		String element;
		if (!parse_type(element) || !expect_op("]", "Expected closing \"]\" after collection type.")) {
			return false;
		}
		r_type += String("[") + element + String("]");
	}
	return true;
}

bool GDScriptParser::parse_member(bool p_exported) {
	int line = advance().line;
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected variable name after \"var\".");
	}
	GDScriptMember member;
	member.line = line;
	member.exported = p_exported;
	member.name = advance().text;
	// Checked against the members added so far, so the second declaration of a name is the one
	// that fails.
	if (script->find_member(member.name) != nullptr) {
		return fail(vformat("Variable \"%s\" has the same name as a previously declared variable.", String(member.name)));
	}
	// ":=" infers the type and so demands an initializer; a plain ":" is followed by a type and an
	// optional "=".
	bool inferred = match_op(":=");
	if (!inferred && match_op(":") && !parse_type(member.type_name)) {
		return false;
	}
	if (inferred || match_op("=")) {
		member.initializer = parse_expression();
		if (!member.initializer) {
			return fail("Expected expression for variable initial value after \"=\".");
		}
	}
	script->members.push_back(std::move(member));
	return end_statement("variable declaration");
}

bool GDScriptParser::parse_class_constant() {
	advance();
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected constant name after \"const\".");
	}
	StringName name = advance().text;
	String type;
	// A type after ":" is parsed for its syntax only and not stored; the value expression is kept
	// unevaluated, in declaration order.
	if (!match_op(":=") && match_op(":") && !parse_type(type)) {
		return false;
	}
	match_op("=");
	ExprPtr value = parse_expression();
	if (!value) {
		return fail("Expected initializer expression for constant.");
	}
	script->constant_exprs.emplace_back(name, std::move(value));
	return end_statement("constant declaration");
}

bool GDScriptParser::parse_function(bool p_static) {
	int line = advance().line;
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected function name after \"func\".");
	}
	auto function = std::make_unique<GDScriptFunction>();
	function->line = line;
	function->is_static = p_static;
	function->name = advance().text;
	if (script->find_function(function->name) != nullptr) {
		return fail(vformat("Function \"%s\" has the same name as a previously declared function.", String(function->name)));
	}
	// Pushed while the parameters and body are parsed, so an await inside marks this function as a
	// coroutine. It is popped before the result is checked, which keeps the stack balanced on
	// failure too.
	functions.push_back(function.get());
	bool parsed = parse_parameters(*function) && (!match_op("->") || parse_type(function->return_type)) &&
			parse_block(function->body, "function declaration");
	functions.pop_back();
	if (!parsed) {
		return false;
	}
	StringName name = function->name;
	// The function is stored only when its whole declaration parsed.
	script->functions[name] = std::move(function);
	return true;
}

bool GDScriptParser::parse_parameters(GDScriptFunction &r_function) {
	if (!expect_op("(", "Expected opening \"(\" after function name.")) {
		return false;
	}
	// An empty list and a trailing comma are both accepted, because after "," the loop checks for
	// ")" again.
	while (!at_op(")")) {
		GDScriptParameter parameter;
		if (current().type != GDScriptToken::IDENTIFIER) {
			return fail("Expected parameter name.");
		}
		parameter.name = advance().text;
		bool inferred = match_op(":=");
		if (!inferred && match_op(":") && !parse_type(parameter.type_name)) {
			return false;
		}
		if (inferred || match_op("=")) {
			parameter.default_value = parse_expression();
			if (!parameter.default_value) {
				return fail("Expected expression as the default parameter value.");
			}
		} else if (!r_function.parameters.empty() && r_function.parameters.back().default_value) {
			// Once a parameter has a default, every later one needs one: (a = 1, b) fails here at
			// b.
			return fail("Cannot have mandatory parameters after optional parameters.");
		}
		r_function.parameters.push_back(std::move(parameter));
		if (!match_op(",")) {
			break;
		}
	}
	return expect_op(")", "Expected closing \")\" after function parameters.");
}

bool GDScriptParser::parse_signal() {
	advance();
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected signal name after \"signal\".");
	}
	script->signals.push_back(advance().text);
	// Parameter names and types are checked for syntax only; the signal's name is all that is
	// stored.
	if (match_op("(")) {
		while (!at_op(")")) {
			String type;
			if (current().type != GDScriptToken::IDENTIFIER) {
				return fail("Expected signal parameter name.");
			}
			advance();
			if (match_op(":") && !parse_type(type)) {
				return false;
			}
			if (!match_op(",")) {
				break;
			}
		}
		if (!expect_op(")", "Expected closing \")\" after signal parameters.")) {
			return false;
		}
	}
	return end_statement("signal declaration");
}

bool GDScriptParser::parse_enum() {
	advance();
	String enum_name;
	if (current().type == GDScriptToken::IDENTIFIER) {
		enum_name = advance().text;
	}
	if (!expect_op("{", "Expected \"{\" after \"enum\".")) {
		return false;
	}
	Dictionary values;
	// Values count up from 0 and restart after each explicit value: enum {A, B = 5, C} gives A 0,
	// B 5, C 6.
	int64_t next_value = 0;
	while (!at_op("}")) {
		if (current().type != GDScriptToken::IDENTIFIER) {
			return fail("Expected identifier for enum key.");
		}
		GDScriptToken key = advance();
		if (match_op("=")) {
			if (current().type != GDScriptToken::LITERAL && !at_op("-")) {
				return fail("Expected constant value for enum key.");
			}
			// An explicit value is a literal with an optional leading minus, so B = -2 stores -2
			// and the next key gets -1.
			bool negative = match_op("-");
			next_value = int64_t(advance().value) * (negative ? -1 : 1);
		}
		values[key.text] = next_value;
		// Keys of an unnamed enum become class constants one by one; a named enum becomes a single
		// dictionary constant after the loop.
		if (enum_name.is_empty()) {
			auto literal = make_expr(GDScriptExpr::LITERAL, key.line);
			literal->value = next_value;
			script->constant_exprs.emplace_back(StringName(key.text), std::move(literal));
		}
		next_value++;
		if (!match_op(",")) {
			break;
		}
	}
	if (!expect_op("}", "Expected closing \"}\" for enum.")) {
		return false;
	}
	if (!enum_name.is_empty()) {
		// The dictionary maps each key's text to its value: enum E {A, B} gives E as {A: 0, B: 1}.
		auto literal = make_expr(GDScriptExpr::LITERAL, current().line);
		literal->value = values;
		script->constant_exprs.emplace_back(StringName(enum_name), std::move(literal));
	}
	return end_statement("enum");
}

// ---------------------------------------------------------------- statements

bool GDScriptParser::parse_block(GDScriptBlock &r_block, const char *p_after) {
	if (!expect_op(":", vformat("Expected \":\" after %s.", p_after))) {
		return false;
	}
	if (current().type != GDScriptToken::NEWLINE) {
		// A block on the same line: simple statements separated by ";".
		while (true) {
			if (!parse_simple_statement(r_block)) {
				return false;
			}
			// Stops when no ";" follows, or when ";" ends the line; end_statement then takes that
			// newline.
			if (!match_op(";") || current().type == GDScriptToken::NEWLINE) {
				break;
			}
		}
		return end_statement("statement");
	}
	// A multi-line block needs NEWLINE then INDENT, and runs until the matching DEDENT, which is
	// consumed, or until END.
	advance();
	if (current().type != GDScriptToken::INDENT) {
		return fail(vformat("Expected indented block after %s.", p_after));
	}
	advance();
	while (current().type != GDScriptToken::DEDENT && current().type != GDScriptToken::END) {
		if (!parse_statement(r_block)) {
			return false;
		}
	}
	if (current().type == GDScriptToken::DEDENT) {
		advance();
	}
	return true;
}

bool GDScriptParser::parse_statement(GDScriptBlock &r_block) {
	if (current().type == GDScriptToken::NEWLINE) {
		advance();
		return true;
	}
	// Compound statements parse their own blocks and need no end of statement.
	if (at_keyword("if")) {
		return parse_if(r_block);
	}
	if (at_keyword("while")) {
		return parse_while(r_block);
	}
	if (at_keyword("for")) {
		return parse_for(r_block);
	}
	if (at_keyword("match")) {
		return parse_match(r_block);
	}
	if (current().type == GDScriptToken::INDENT) {
		return fail("Unexpected \"Indent\".");
	}
	if (current().type == GDScriptToken::ANNOTATION) {
		// Annotations inside functions are parsed and ignored, so export has no effect here.
		bool exported = false;
		return parse_annotation(exported) && (current().type != GDScriptToken::NEWLINE || (advance(), true));
	}
	return parse_simple_statement(r_block) && end_statement("statement");
}

bool GDScriptParser::parse_simple_statement(GDScriptBlock &r_block) {
	const GDScriptToken &token = current();
	// var and const statements are finished by the caller's end_statement.
	if (token.is_keyword("var")) {
		return parse_var(r_block);
	}
	if (token.is_keyword("const")) {
		return parse_local_const(r_block);
	}
	auto statement = std::make_unique<GDScriptStmt>();
	statement->line = token.line;
	if (match_keyword("pass")) {
		statement->kind = GDScriptStmt::PASS;
	} else if (match_keyword("break")) {
		statement->kind = GDScriptStmt::BREAK;
	} else if (match_keyword("continue")) {
		statement->kind = GDScriptStmt::CONTINUE;
	} else if (match_keyword("breakpoint")) {
		statement->kind = GDScriptStmt::BREAKPOINT;
	} else if (match_keyword("return")) {
		statement->kind = GDScriptStmt::RETURN;
		if (!at_end_of_statement()) {
			statement->expr = parse_expression();
			if (!statement->expr) {
				return fail("Expected expression after \"return\".");
			}
		}
	} else {
		statement->kind = GDScriptStmt::EXPRESSION;
		statement->expr = parse_expression();
		if (!statement->expr) {
			return fail(vformat("Expected statement, found \"%s\" instead.", describe_current()));
		}
		// An assignment is recognized only after a whole expression is read: that expression
		// becomes the target and the right side is parsed anew. For x += 1 the target is x, op is
		// OP_ADD and expr is 1.
		bool assignment = false;
		if (match_op("=")) {
			assignment = true;
		} else {
			for (const BinaryOperator &compound : COMPOUND_ASSIGNMENTS) {
				if (match_op(compound.text)) {
					assignment = true;
					statement->op = compound.op;
					break;
				}
			}
		}
		if (assignment) {
			// The check runs on the target's kind, so 1 = 2 and f() = 2 both fail here.
			if (!is_assignable(*statement->expr)) {
				return fail("Cannot assign a new value to a constant.");
			}
			statement->kind = GDScriptStmt::ASSIGN;
			statement->target = std::move(statement->expr);
			statement->expr = parse_expression();
			if (!statement->expr) {
				return fail("Expected an expression after \"=\".");
			}
		}
	}
	r_block.push_back(std::move(statement));
	return true;
}

bool GDScriptParser::parse_if(GDScriptBlock &r_block) {
	auto statement = std::make_unique<GDScriptStmt>();
	statement->kind = GDScriptStmt::IF;
	statement->line = advance().line;
	// The error message's keyword is the text between the first pair of quotes: "elif" condition
	// gives elif.
	const char *after = "\"if\" condition";
	while (true) {
		ExprPtr condition = parse_expression();
		if (!condition) {
			return fail(vformat("Expected conditional expression after \"%s\".", String(after).get_slice("\"", 1)));
		}
		// conditions and blocks line up by index, and an else adds one block with no condition:
		// if/elif/else gives 2 conditions and 3 blocks.
		statement->conditions.push_back(std::move(condition));
		statement->blocks.emplace_back();
		if (!parse_block(statement->blocks.back(), after)) {
			return false;
		}
		if (match_keyword("elif")) {
			after = "\"elif\" condition";
			continue;
		}
		if (match_keyword("else")) {
			statement->blocks.emplace_back();
			if (!parse_block(statement->blocks.back(), "\"else\"")) {
				return false;
			}
		}
		break;
	}
	r_block.push_back(std::move(statement));
	return true;
}

bool GDScriptParser::parse_while(GDScriptBlock &r_block) {
	auto statement = std::make_unique<GDScriptStmt>();
	statement->kind = GDScriptStmt::WHILE;
	statement->line = advance().line;
	ExprPtr condition = parse_expression();
	if (!condition) {
		return fail("Expected conditional expression after \"while\".");
	}
	statement->conditions.push_back(std::move(condition));
	statement->blocks.emplace_back();
	if (!parse_block(statement->blocks.back(), "\"while\" condition")) {
		return false;
	}
	r_block.push_back(std::move(statement));
	return true;
}

bool GDScriptParser::parse_for(GDScriptBlock &r_block) {
	auto statement = std::make_unique<GDScriptStmt>();
	statement->kind = GDScriptStmt::FOR;
	statement->line = advance().line;
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected loop variable name after \"for\".");
	}
	// The loop variable is read as a plain name, not an expression, so the "in" after it is not
	// taken as an operator.
	statement->name = advance().text;
	if (match_op(":") && !parse_type(statement->type_name)) {
		return false;
	}
	if (!match_keyword("in")) {
		return fail("Expected \"in\" after \"for\" variable name.");
	}
	statement->expr = parse_expression();
	if (!statement->expr) {
		return fail("Expected iterable after \"in\".");
	}
	statement->blocks.emplace_back();
	if (!parse_block(statement->blocks.back(), "\"for\" condition")) {
		return false;
	}
	r_block.push_back(std::move(statement));
	return true;
}

bool GDScriptParser::parse_match(GDScriptBlock &r_block) {
	auto statement = std::make_unique<GDScriptStmt>();
	statement->kind = GDScriptStmt::MATCH;
	statement->line = advance().line;
	statement->expr = parse_expression();
	if (!statement->expr) {
		return fail("Expected expression to test after \"match\".");
	}
	if (!expect_op(":", "Expected \":\" after \"match\" expression.")) {
		return false;
	}
	// A match body must be an indented block; there is no same-line form.
	if (current().type != GDScriptToken::NEWLINE || next().type != GDScriptToken::INDENT) {
		return fail("Expected an indented block after \"match\" statement.");
	}
	advance();
	advance();
	while (current().type != GDScriptToken::DEDENT && current().type != GDScriptToken::END) {
		// Blank lines between branches are skipped.
		if (current().type == GDScriptToken::NEWLINE) {
			advance();
			continue;
		}
		// Comma-separated patterns share the branch's block: patterns[i] goes with blocks[i].
		std::vector<ExprPtr> patterns;
		do {
			ExprPtr pattern = parse_pattern();
			if (!pattern) {
				return fail("Expected pattern for \"match\" branch.");
			}
			patterns.push_back(std::move(pattern));
		} while (match_op(","));
		statement->patterns.push_back(std::move(patterns));
		statement->blocks.emplace_back();
		if (!parse_block(statement->blocks.back(), "\"match\" patterns")) {
			return false;
		}
	}
	if (current().type == GDScriptToken::DEDENT) {
		advance();
	}
	r_block.push_back(std::move(statement));
	return true;
}

GDScriptParser::ExprPtr GDScriptParser::parse_pattern() {
	const GDScriptToken token = current();
	// "_" matches anything, "var name" binds, and "[...]" matches arrays; any other pattern is
	// parsed as an expression.
	if (token.type == GDScriptToken::IDENTIFIER && token.text == "_") {
		advance();
		return make_expr(GDScriptExpr::PATTERN_WILDCARD, token.line);
	}
	if (token.is_keyword("var")) {
		advance();
		if (current().type != GDScriptToken::IDENTIFIER) {
			fail("Expected bind name after \"var\".");
			return nullptr;
		}
		auto bind = make_expr(GDScriptExpr::PATTERN_BIND, token.line);
		bind->name = advance().text;
		return bind;
	}
	if (token.is_op("[")) {
		advance();
		auto array = make_expr(GDScriptExpr::PATTERN_ARRAY, token.line);
		// value marks an open array: [1, var x, ..] has two element patterns and value true. ".."
		// is two "." tokens and must come last.
		array->value = false;
		while (!at_op("]")) {
			if (at_op(".") && next().is_op(".")) {
				advance();
				advance();
				array->value = true;
				break;
			}
			ExprPtr element = parse_pattern();
			if (!element) {
				return nullptr;
			}
			array->args.push_back(std::move(element));
			if (!match_op(",")) {
				break;
			}
		}
		if (!expect_op("]", "Expected \"]\" to close the array pattern.")) {
			return nullptr;
		}
		return array;
	}
	return parse_expression();
}

bool GDScriptParser::parse_var(GDScriptBlock &r_block) {
	auto statement = std::make_unique<GDScriptStmt>();
	statement->kind = GDScriptStmt::VAR;
	statement->line = advance().line;
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected variable name after \"var\".");
	}
	statement->name = advance().text;
	bool inferred = match_op(":=");
	if (!inferred && match_op(":") && !parse_type(statement->type_name)) {
		return false;
	}
	if (inferred || match_op("=")) {
		statement->expr = parse_expression();
		if (!statement->expr) {
			return fail("Expected expression for variable initial value after \"=\".");
		}
	}
	r_block.push_back(std::move(statement));
	return true;
}

bool GDScriptParser::parse_local_const(GDScriptBlock &r_block) {
	auto statement = std::make_unique<GDScriptStmt>();
	statement->kind = GDScriptStmt::CONST;
	statement->line = advance().line;
	if (current().type != GDScriptToken::IDENTIFIER) {
		return fail("Expected constant name after \"const\".");
	}
	statement->name = advance().text;
	// const A := v, const A: T = v and const A = v all reach the expression; with a type, the "="
	// is required.
	if (!match_op(":=") && match_op(":") && (!parse_type(statement->type_name) || !expect_op("=", "Expected initializer after constant type."))) {
		return false;
	}
	if (!statement->type_name.is_empty() || at_op("=")) {
		match_op("=");
	}
	statement->expr = parse_expression();
	if (!statement->expr) {
		return fail("Expected initializer expression for constant.");
	}
	r_block.push_back(std::move(statement));
	return true;
}

// ---------------------------------------------------------------- expressions

GDScriptParser::ExprPtr GDScriptParser::binary(Variant::Operator p_op, ExprPtr p_left, ExprPtr p_right, int p_line) const {
	auto expr = make_expr(GDScriptExpr::BINARY, p_line);
	expr->op = p_op;
	expr->args.push_back(std::move(p_left));
	expr->args.push_back(std::move(p_right));
	return expr;
}

// The operand is returned as given; when it is null, the error is recorded and the caller returns
// null.
GDScriptParser::ExprPtr GDScriptParser::operand_after(const String &p_operator, ExprPtr p_operand) {
	if (!p_operand) {
		fail(vformat("Expected expression after \"%s\" operator.", p_operator));
	}
	return p_operand;
}

GDScriptParser::ExprPtr GDScriptParser::parse_expression() {
	return parse_ternary();
}

GDScriptParser::ExprPtr GDScriptParser::parse_ternary() {
	ExprPtr value = parse_or();
	// Trailing if and as apply to everything parsed so far, and they repeat: a as B as C casts
	// twice.
	while (value) {
		if (at_keyword("if")) {
			auto ternary = make_expr(GDScriptExpr::TERNARY, advance().line);
			ExprPtr condition = parse_or();
			if (!condition) {
				fail("Expected expression as ternary condition after \"if\".");
				return nullptr;
			}
			if (!match_keyword("else")) {
				fail("Expected \"else\" after ternary operator condition.");
				return nullptr;
			}
			ExprPtr otherwise = parse_ternary();
			if (!otherwise) {
				fail("Expected expression after \"else\".");
				return nullptr;
			}
			// The args are value, condition and other: x if c else y keeps [x, c, y]. The else
			// side recurses, so chains nest to the right.
			ternary->args.push_back(std::move(value));
			ternary->args.push_back(std::move(condition));
			ternary->args.push_back(std::move(otherwise));
			value = std::move(ternary);
		} else if (at_keyword("as")) {
			auto cast = make_expr(GDScriptExpr::AS, advance().line);
			String type;
			if (!parse_type(type)) {
				return nullptr;
			}
			cast->name = type;
			cast->args.push_back(std::move(value));
			value = std::move(cast);
		} else {
			break;
		}
	}
	return value;
}

GDScriptParser::ExprPtr GDScriptParser::parse_or() {
	ExprPtr left = parse_and();
	// Left-associative: a or b or c builds OR(OR(a, b), c).
	while (left && (at_keyword("or") || at_op("||"))) {
		GDScriptToken token = advance();
		auto expr = make_expr(GDScriptExpr::OR, token.line);
		expr->args.push_back(std::move(left));
		expr->args.push_back(operand_after(token.text, parse_and()));
		if (!expr->args.back()) {
			return nullptr;
		}
		left = std::move(expr);
	}
	return left;
}

GDScriptParser::ExprPtr GDScriptParser::parse_and() {
	ExprPtr left = parse_not();
	while (left && (at_keyword("and") || at_op("&&"))) {
		GDScriptToken token = advance();
		auto expr = make_expr(GDScriptExpr::AND, token.line);
		expr->args.push_back(std::move(left));
		expr->args.push_back(operand_after(token.text, parse_not()));
		if (!expr->args.back()) {
			return nullptr;
		}
		left = std::move(expr);
	}
	return left;
}

GDScriptParser::ExprPtr GDScriptParser::parse_not() {
	// Prefix and recursive, so not not x nests twice. It binds looser than in and comparisons, so
	// not a == b negates the comparison.
	if (at_keyword("not") || at_op("!")) {
		GDScriptToken token = advance();
		auto expr = make_expr(GDScriptExpr::NOT, token.line);
		expr->args.push_back(operand_after(token.text, parse_not()));
		return expr->args.back() ? std::move(expr) : nullptr;
	}
	return parse_in();
}

GDScriptParser::ExprPtr GDScriptParser::parse_in() {
	ExprPtr left = parse_comparison();
	// not is taken here only when in follows, so a lone not is left alone; a not in b becomes
	// NOT(IN(a, b)).
	while (left && (at_keyword("in") || (at_keyword("not") && next().is_keyword("in")))) {
		bool negated = match_keyword("not");
		int line = advance().line;
		ExprPtr right = operand_after("in", parse_comparison());
		if (!right) {
			return nullptr;
		}
		left = binary(Variant::OP_IN, std::move(left), std::move(right), line);
		if (negated) {
			auto expr = make_expr(GDScriptExpr::NOT, line);
			expr->args.push_back(std::move(left));
			left = std::move(expr);
		}
	}
	return left;
}

GDScriptParser::ExprPtr GDScriptParser::parse_comparison() {
	ExprPtr left = parse_binary_level(0);
	// Comparisons chain left to right: a < b < c compares a with b first, then compares that
	// result with c.
	while (left) {
		const BinaryOperator *found = nullptr;
		for (const BinaryOperator &comparison : COMPARISONS) {
			if (at_op(comparison.text)) {
				found = &comparison;
			}
		}
		if (found == nullptr) {
			break;
		}
		int line = advance().line;
		ExprPtr right = operand_after(found->text, parse_binary_level(0));
		if (!right) {
			return nullptr;
		}
		left = binary(found->op, std::move(left), std::move(right), line);
	}
	return left;
}

GDScriptParser::ExprPtr GDScriptParser::parse_binary_level(int p_level) {
	const auto &levels = binary_levels();
	// Past the last level the operands come from **, and each level's operands come from the next,
	// tighter one. For 1 + 2 * 3, the + level reads 1, then takes 2 * 3 whole as its right side.
	if (p_level >= int(levels.size())) {
		return parse_power();
	}
	ExprPtr left = parse_binary_level(p_level + 1);
	while (left) {
		const BinaryOperator *found = nullptr;
		for (const BinaryOperator &candidate : levels[size_t(p_level)]) {
			if (at_op(candidate.text)) {
				found = &candidate;
			}
		}
		if (found == nullptr) {
			break;
		}
		int line = advance().line;
		ExprPtr right = operand_after(found->text, parse_binary_level(p_level + 1));
		if (!right) {
			return nullptr;
		}
		// Left-associative: 8 - 3 - 2 is (8 - 3) - 2, which is 3.
		left = binary(found->op, std::move(left), std::move(right), line);
	}
	return left;
}

// "**" binds looser than the signs and "~": -2 ** 2 is 4.
GDScriptParser::ExprPtr GDScriptParser::parse_power() {
	ExprPtr left = parse_unary();
	// Also left-associative: 2 ** 3 ** 2 builds (2 ** 3) ** 2, which is 64.
	while (left && at_op("**")) {
		int line = advance().line;
		ExprPtr right = operand_after("**", parse_unary());
		if (!right) {
			return nullptr;
		}
		left = binary(Variant::OP_POWER, std::move(left), std::move(right), line);
	}
	return left;
}

GDScriptParser::ExprPtr GDScriptParser::parse_unary() {
	// Signs and ~ nest by recursion, so - - x negates twice.
	if (at_op("-") || at_op("+") || at_op("~")) {
		GDScriptToken token = advance();
		auto expr = make_expr(GDScriptExpr::UNARY, token.line);
		expr->op = token.text == "-" ? Variant::OP_NEGATE : token.text == "+" ? Variant::OP_POSITIVE
																			  : Variant::OP_BIT_NEGATE;
		expr->args.push_back(operand_after(token.text, parse_unary()));
		return expr->args.back() ? std::move(expr) : nullptr;
	}
	return parse_is();
}

GDScriptParser::ExprPtr GDScriptParser::parse_is() {
	ExprPtr left = parse_await();
	while (left && at_keyword("is")) {
		int line = advance().line;
		// x is not T becomes NOT(IS(x, T)), and the type is kept as text in name.
		bool negated = match_keyword("not");
		auto test = make_expr(GDScriptExpr::IS, line);
		String type;
		if (!parse_type(type)) {
			return nullptr;
		}
		test->name = type;
		test->args.push_back(std::move(left));
		left = std::move(test);
		if (negated) {
			auto expr = make_expr(GDScriptExpr::NOT, line);
			expr->args.push_back(std::move(left));
			left = std::move(expr);
		}
	}
	return left;
}

// "await" binds tighter than "is" and the operators, looser than calls, attributes and subscripts.
GDScriptParser::ExprPtr GDScriptParser::parse_await() {
	if (!at_keyword("await")) {
		return parse_postfix();
	}
	GDScriptToken token = advance();
	// Outside any function, such as in a class variable's initializer, there is no function to
	// mark as a coroutine.
	if (functions.empty()) {
		fail("\"await\" can only be used inside a function.");
		return nullptr;
	}
	// Only the innermost function is marked: an await inside a lambda makes the lambda, not its
	// enclosing function, a coroutine.
	functions.back()->is_coroutine = true;
	auto expr = make_expr(GDScriptExpr::AWAIT, token.line);
	expr->args.push_back(parse_await());
	if (!expr->args.back()) {
		fail("Expected signal or coroutine after \"await\".");
		return nullptr;
	}
	return expr;
}

GDScriptParser::ExprPtr GDScriptParser::parse_postfix() {
	ExprPtr expr = parse_primary();
	while (expr) {
		if (at_op("(")) {
			if (expr->kind != GDScriptExpr::IDENTIFIER && expr->kind != GDScriptExpr::ATTRIBUTE) {
				fail("Only a function or a method can be called.");
				return nullptr;
			}
			auto call = make_expr(GDScriptExpr::CALL, advance().line);
			// The callee is args[0], and parse_call_arguments appends the arguments after it.
			call->args.push_back(std::move(expr));
			if (!parse_call_arguments(*call)) {
				return nullptr;
			}
			expr = std::move(call);
		} else if (at_op(".")) {
			int line = advance().line;
			// Keywords are allowed after a dot, so members named like keywords can be reached.
			if (current().type != GDScriptToken::IDENTIFIER && current().type != GDScriptToken::KEYWORD) {
				fail("Expected identifier after \".\" for attribute access.");
				return nullptr;
			}
			auto attribute = make_expr(GDScriptExpr::ATTRIBUTE, line);
			attribute->name = advance().text;
			attribute->args.push_back(std::move(expr));
			expr = std::move(attribute);
		} else if (at_op("[")) {
			auto subscript = make_expr(GDScriptExpr::SUBSCRIPT, advance().line);
			ExprPtr key = parse_expression();
			if (!key) {
				fail("Expected expression after \"[\".");
				return nullptr;
			}
			if (!expect_op("]", "Expected \"]\" after subscription index.")) {
				return nullptr;
			}
			subscript->args.push_back(std::move(expr));
			subscript->args.push_back(std::move(key));
			expr = std::move(subscript);
		} else {
			break;
		}
	}
	return expr;
}

bool GDScriptParser::parse_call_arguments(GDScriptExpr &r_call) {
	// As with parameters, a trailing comma before ")" is accepted.
	while (!at_op(")")) {
		ExprPtr argument = parse_expression();
		if (!argument) {
			return fail("Expected expression as the function argument.");
		}
		r_call.args.push_back(std::move(argument));
		if (!match_op(",")) {
			break;
		}
	}
	return expect_op(")", "Expected closing \")\" after call arguments.");
}

GDScriptParser::ExprPtr GDScriptParser::parse_primary() {
	const GDScriptToken token = current();
	switch (token.type) {
		case GDScriptToken::LITERAL: {
			advance();
			auto expr = make_expr(GDScriptExpr::LITERAL, token.line);
			expr->value = token.value;
			return expr;
		}
		case GDScriptToken::IDENTIFIER: {
			advance();
			auto expr = make_expr(GDScriptExpr::IDENTIFIER, token.line);
			expr->name = token.text;
			return expr;
		}
		case GDScriptToken::NODE_PATH: {
			advance();
			auto expr = make_expr(GDScriptExpr::GET_NODE, token.line);
			expr->value = token.text;
			return expr;
		}
		case GDScriptToken::KEYWORD:
			if (token.text == "self") {
				advance();
				return make_expr(GDScriptExpr::SELF, token.line);
			}
			// preload and assert are keywords but parse as names, so they are called like
			// functions.
			if (token.text == "preload" || token.text == "assert") {
				advance();
				auto expr = make_expr(GDScriptExpr::IDENTIFIER, token.line);
				expr->name = token.text;
				return expr;
			}
			if (token.text == "func") {
				return parse_lambda();
			}
			if (token.text == "super") {
				fail(vformat("\"%s\" is not supported.", token.text));
			}
			// Other keywords give null without an error, so the caller's message names what was
			// expected.
			return nullptr;
		case GDScriptToken::OPERATOR:
			// Parentheses leave no node of their own: the inner expression is returned.
			if (token.text == "(") {
				advance();
				ExprPtr inner = parse_expression();
				if (!inner) {
					fail("Expected grouping expression.");
					return nullptr;
				}
				if (!expect_op(")", "Expected closing \")\" after grouping expression.")) {
					return nullptr;
				}
				return inner;
			}
			if (token.text == "[") {
				advance();
				return parse_array(token.line);
			}
			if (token.text == "{") {
				advance();
				return parse_dictionary(token.line);
			}
			return nullptr;
		default:
			return nullptr;
	}
}

// func(params): statements on the same line, or an indented block when the lambda ends a line.
GDScriptParser::ExprPtr GDScriptParser::parse_lambda() {
	auto expr = make_expr(GDScriptExpr::LAMBDA, advance().line);
	// Held by a shared pointer, as GDScriptLambda keeps its function.
	auto function = std::make_shared<GDScriptFunction>();
	function->line = expr->line;
	// An optional name follows func; without one, the function gets a fixed placeholder name.
	function->name = current().type == GDScriptToken::IDENTIFIER ? StringName(advance().text) : StringName("<anonymous lambda>");
	// Pushed so that awaits inside mark the lambda itself.
	functions.push_back(function.get());
	bool parsed = parse_lambda_body(*function);
	functions.pop_back();
	if (!parsed) {
		return nullptr;
	}
	expr->function = function;
	return expr;
}

bool GDScriptParser::parse_lambda_body(GDScriptFunction &r_function) {
	if (!parse_parameters(r_function) || (match_op("->") && !parse_type(r_function.return_type))) {
		return false;
	}
	// A colon at the end of the line opens an indented body. parse_block consumes it through its
	// DEDENT, so the flag lets the enclosing statement end without a newline.
	if (at_op(":") && next().type == GDScriptToken::NEWLINE) {
		if (!parse_block(r_function.body, "lambda declaration")) {
			return false;
		}
		lambda_block_closed = true;
		return true;
	}
	if (!expect_op(":", "Expected \":\" after lambda declaration.")) {
		return false;
	}
	// Inline bodies take statements split by ";" and stop at ")" or at the end of the statement,
	// so func(): a(); b() can sit inside a call's arguments.
	do {
		if (!parse_simple_statement(r_function.body)) {
			return false;
		}
	} while (match_op(";") && !at_op(")") && !at_end_of_statement());
	return true;
}

GDScriptParser::ExprPtr GDScriptParser::parse_array(int p_line) {
	auto array = make_expr(GDScriptExpr::ARRAY, p_line);
	// A trailing comma is accepted, and [] gives an array node with no args.
	while (!at_op("]")) {
		ExprPtr element = parse_expression();
		if (!element) {
			fail("Expected expression as array element.");
			return nullptr;
		}
		array->args.push_back(std::move(element));
		if (!match_op(",")) {
			break;
		}
	}
	if (!expect_op("]", "Expected closing \"]\" after array elements.")) {
		return nullptr;
	}
	return array;
}

GDScriptParser::ExprPtr GDScriptParser::parse_dictionary(int p_line) {
	auto dictionary = make_expr(GDScriptExpr::DICTIONARY, p_line);
	while (!at_op("}")) {
		ExprPtr key;
		// Lua-style keys: in {a = 1} the identifier's text is stored as a string literal key;
		// other keys are any expression followed by ":".
		bool lua_style = current().type == GDScriptToken::IDENTIFIER && next().is_op("=");
		if (lua_style) {
			key = make_expr(GDScriptExpr::LITERAL, current().line);
			key->value = advance().text;
			advance();
		} else {
			key = parse_expression();
			if (!key) {
				fail("Expected expression as dictionary key.");
				return nullptr;
			}
			if (!expect_op(":", "Expected \":\" after dictionary key.")) {
				return nullptr;
			}
		}
		ExprPtr value = parse_expression();
		if (!value) {
			fail("Expected expression as dictionary value.");
			return nullptr;
		}
		// args alternate key and value: {k1: v1, k2: v2} gives [k1, v1, k2, v2].
		dictionary->args.push_back(std::move(key));
		dictionary->args.push_back(std::move(value));
		if (!match_op(",")) {
			break;
		}
	}
	if (!expect_op("}", "Expected closing \"}\" after dictionary elements.")) {
		return nullptr;
	}
	return dictionary;
}

} // namespace godot::internal
