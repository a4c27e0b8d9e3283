#ifndef GODOT_STANDIN_GDSCRIPT_AST_H
#define GODOT_STANDIN_GDSCRIPT_AST_H

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <map>
#include <memory>
#include <vector>

namespace godot::internal {

struct GDScriptFunction;

// An operator as GDScript writes it ("**", "in", "~"), for error messages.
String gdscript_operator_name(Variant::Operator p_op);

struct GDScriptExpr {
	enum Kind {
		LITERAL, // value
		IDENTIFIER, // name
		SELF,
		ARRAY, // args: the elements
		DICTIONARY, // args: key, value, key, value, ...
		UNARY, // op; args[0]
		BINARY, // op; args[0], args[1]
		AND, // args[0], args[1]
		OR, // args[0], args[1]
		NOT, // args[0]
		TERNARY, // args: value if true, condition, value if false
		CALL, // args[0]: the callee (IDENTIFIER or ATTRIBUTE); the rest are the arguments
		ATTRIBUTE, // args[0].name
		SUBSCRIPT, // args[0][args[1]]
		GET_NODE, // $path: value holds the path text
		IS, // args[0] is name
		AS, // args[0] as name
		LAMBDA, // function
		AWAIT, // await args[0]
		// Patterns of a match statement; any other expression is a value to compare with.
		PATTERN_WILDCARD, // _
		PATTERN_BIND, // var name
		PATTERN_ARRAY, // [patterns]; value is true when it ends with ".." (more elements may follow)
	};
	Kind kind = LITERAL;
	int line = 0;
	Variant value;
	StringName name;
	Variant::Operator op = Variant::OP_MAX;
	std::vector<std::unique_ptr<GDScriptExpr>> args;
	std::shared_ptr<const GDScriptFunction> function;
};

struct GDScriptStmt;
using GDScriptBlock = std::vector<std::unique_ptr<GDScriptStmt>>;

struct GDScriptStmt {
	enum Kind {
		EXPRESSION, // expr
		VAR, // name, type_name, expr (may be null)
		CONST, // name, expr
		ASSIGN, // target = expr, or target op= expr
		IF, // conditions[i] guards blocks[i]; a last block without condition is the else
		WHILE, // conditions[0], blocks[0]
		FOR, // name in expr: blocks[0]
		BREAK,
		CONTINUE,
		PASS,
		RETURN, // expr (may be null)
		BREAKPOINT,
		MATCH, // expr is the value; patterns[i] lead to blocks[i]
	};
	Kind kind = PASS;
	int line = 0;
	StringName name;
	String type_name;
	std::unique_ptr<GDScriptExpr> target;
	std::unique_ptr<GDScriptExpr> expr;
	Variant::Operator op = Variant::OP_MAX; // OP_MAX for plain assignment
	std::vector<std::unique_ptr<GDScriptExpr>> conditions;
	std::vector<GDScriptBlock> blocks;
	std::vector<std::vector<std::unique_ptr<GDScriptExpr>>> patterns;
};

struct GDScriptParameter {
	StringName name;
	String type_name;
	std::unique_ptr<GDScriptExpr> default_value;
};

struct GDScriptFunction {
	StringName name;
	int line = 0;
	bool is_static = false;
	// Its body awaits: a call runs on a stack of its own and may return before the body ends.
	bool is_coroutine = false;
	String return_type;
	std::vector<GDScriptParameter> parameters;
	GDScriptBlock body;
};

struct GDScriptMember {
	StringName name;
	int line = 0;
	String type_name;
	std::unique_ptr<GDScriptExpr> initializer;
	bool exported = false;
};

// One compiled script: what its source declares.
struct GDScriptClass {
	bool tool = false;
	String extends_class; // a class name, or empty
	String extends_path; // a script path, or empty
	String class_name;
	String path; // the script's path as errors name it
	std::vector<GDScriptMember> members;
	std::vector<std::pair<StringName, std::unique_ptr<GDScriptExpr>>> constant_exprs;
	std::map<StringName, Variant> constants;
	std::map<StringName, std::unique_ptr<GDScriptFunction>> functions;
	std::vector<StringName> signals;

	const GDScriptFunction *find_function(const StringName &p_name) const {
		auto it = functions.find(p_name);
		return it == functions.end() ? nullptr : it->second.get();
	}
	const GDScriptMember *find_member(const StringName &p_name) const {
		for (const GDScriptMember &member : members) {
			if (member.name == p_name) {
				return &member;
			}
		}
		return nullptr;
	}
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_AST_H
