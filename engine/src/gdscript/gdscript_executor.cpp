/*
 * Runs parsed GDScript by walking its syntax tree. Statements return a Flow (NORMAL, BREAK,
 * CONTINUE, RETURN or ERROR) that block, loop and function runners pass upward. Expressions write
 * into a Variant and return false on error. fail() keeps only the first error message, together
 * with the line being run, which every evaluation step updates. Local variables live in one flat
 * vector; scope_starts records where each scope begins, and popping a scope truncates the vector.
 * Name lookup goes from locals to instance members, script constants, script functions, properties
 * and signals of self, constants of the extended class, and then globals. Value-type changes made
 * through a member or index are written back to where they came from.
 */
#include "gdscript/gdscript_executor.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/signal.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "gdscript/gdscript_builtins.h"
#include "gdscript/gdscript_function_state.h"
#include "gdscript/gdscript_lambda.h"
#include "variant/variant_call.h"
#include "variant/variant_ops.h"

namespace godot::internal {

namespace {

String type_name(const Variant &p_value) {
	return Variant::get_type_name(p_value.get_type());
}

// How an error names the value that an index or a call was made on.
String base_name(const Variant &p_value) {
	// Non-objects are named by their type. A null object gives "null instance", and any other
	// object gives its class name.
	if (p_value.get_type() != Variant::OBJECT) {
		return type_name(p_value);
	}
	Object *object = p_value;
	return object == nullptr ? String("null instance") : object->get_class();
}

// Entries flagged as category, group or subgroup appear in the property list but are only
// headings, so they are never matched as properties.
bool object_has_property(Object *p_object, const StringName &p_name) {
	TypedArray<Dictionary> properties = p_object->get_property_list();
	for (int64_t i = 0; i < properties.size(); i++) {
		Dictionary property = properties[i];
		int64_t usage = property.get("usage", int64_t(0));
		bool heading = usage & (PROPERTY_USAGE_CATEGORY | PROPERTY_USAGE_GROUP | PROPERTY_USAGE_SUBGROUP);
		if (!heading && StringName(property.get("name", String()).operator String()) == p_name) {
			return true;
		}
	}
	return false;
}

bool is_sequence(const Variant &p_value) {
	Variant::Type type = p_value.get_type();
	// Packed arrays are covered by the comparison because they all come after PACKED_BYTE_ARRAY in
	// Variant::Type.
	return type == Variant::ARRAY || type == Variant::STRING || type >= Variant::PACKED_BYTE_ARRAY;
}

// Turns a negative index into one from the end; false when the index is out of bounds.
bool sequence_index(const Variant &p_sequence, int64_t &r_index) {
	// For size 3, index -1 becomes 2 and is valid, index -4 becomes -1 and is rejected, and index
	// 3 is rejected.
	int64_t size = p_sequence.get_type() == Variant::STRING ? p_sequence.operator String().length() : p_sequence.get_type() == Variant::ARRAY ? Array(p_sequence).size()
																																			  : p_sequence.operator Array().size();
	if (r_index < 0) {
		r_index += size;
	}
	return r_index >= 0 && r_index < size;
}

bool is_value_type(const Variant &p_value) {
	Variant::Type type = p_value.get_type();
	// Arrays, dictionaries and objects are shared by reference. Every other type is copied, so a
	// change to it must be stored back.
	return type != Variant::OBJECT && type != Variant::ARRAY && type != Variant::DICTIONARY;
}

} // namespace

GDScriptExecutor::GDScriptExecutor(Object *p_self, const GDScriptClass &p_script, GDScriptInstanceState *p_state) :
		self(p_self), script(p_script), state(p_state) {}

// Only the first message and its line are kept, because callers that unwind afterwards may call
// fail again with less precise text. The method always returns false so a caller can return
// fail(...) directly.
bool GDScriptExecutor::fail(const String &p_message) {
	if (error.is_empty()) {
		error = p_message;
		error_line = line;
	}
	return false;
}

Variant GDScriptExecutor::default_value(const String &p_type) {
	// A typed-collection suffix is cut off, so "Array[int]" is looked up as "Array". Unknown
	// names, Nil and Object default to null; any other type gets its no-argument constructor
	// value, such as 0 for int.
	Variant::Type type = GDScriptBuiltins::type_from_name(p_type.get_slice("[", 0));
	if (type == Variant::VARIANT_MAX || type == Variant::NIL || type == Variant::OBJECT) {
		return Variant();
	}
	std::vector<Variant> none;
	Variant value;
	String ignored;
	GDScriptBuiltins::construct(type, none, value, ignored);
	return value;
}

bool GDScriptExecutor::convert_to_declared(const String &p_type, Variant &r_value) {
	// An untyped or Variant declaration accepts any value as it is.
	if (p_type.is_empty() || p_type == "Variant") {
		return true;
	}
	Variant::Type type = GDScriptBuiltins::type_from_name(p_type.get_slice("[", 0));
	if (type == Variant::VARIANT_MAX) {
		// A class: objects and null only.
		if (r_value.get_type() == Variant::NIL) {
			return true;
		}
		if (r_value.get_type() != Variant::OBJECT) {
			return false;
		}
		Object *object = r_value;
		// An object is accepted if it is null, if it is of the class, or if the name is not a
		// registered class. Types the registry does not know are therefore not checked.
		return object == nullptr || object->is_class(p_type) || !ClassRegistry::exists(p_type);
	}
	if (r_value.get_type() == type) {
		return true;
	}
	// Only strict conversions are applied, so an int assigned to a float variable becomes a float,
	// while a String given to an int variable is rejected.
	if (!Variant::can_convert_strict(r_value.get_type(), type)) {
		return false;
	}
	r_value = variant_convert(r_value, type);
	return true;
}

// ---------------------------------------------------------------- scopes

GDScriptExecutor::Local *GDScriptExecutor::find_local(const StringName &p_name) {
	// Searches from the newest entry backwards, so an inner or later declaration hides an earlier
	// one with the same name. The returned pointer points into locals and stays valid only while
	// locals does not grow or shrink.
	for (size_t i = locals.size(); i > 0; i--) {
		if (locals[i - 1].name == p_name) {
			return &locals[i - 1];
		}
	}
	return nullptr;
}

void GDScriptExecutor::push_scope() {
	// Every push must be matched by a pop_scope, which drops the locals declared since.
	scope_starts.push_back(locals.size());
}

void GDScriptExecutor::pop_scope() {
	locals.resize(scope_starts.back());
	scope_starts.pop_back();
}

bool GDScriptExecutor::is_shadowed(const StringName &p_name) {
	// Decides whether a name such as Vector2 or Node in Foo.bar refers to a variable instead of a
	// type or class. A local, a member or a script constant with that name takes priority.
	return find_local(p_name) != nullptr || (state && state->members.count(p_name)) || script.constants.count(p_name);
}

// ---------------------------------------------------------------- statements

Variant GDScriptExecutor::run_function(const GDScriptFunction &p_function, const Variant **p_args, int p_argcount) {
	// Parameters go into a new scope. A missing argument uses its default expression, which is
	// evaluated after earlier parameters are pushed and can therefore read them. Otherwise it is
	// null. Each value is then checked against the declared parameter type.
	line = p_function.line;
	push_scope();
	for (size_t i = 0; i < p_function.parameters.size(); i++) {
		const GDScriptParameter &parameter = p_function.parameters[i];
		Variant value;
		if (int(i) < p_argcount) {
			value = *p_args[i];
		} else if (parameter.default_value && !evaluate(*parameter.default_value, value)) {
			return Variant();
		}
		if (!convert_to_declared(parameter.type_name, value)) {
			fail(vformat("Invalid type in function '%s'. The argument %d is of type '%s' but '%s' is expected.", String(p_function.name), int64_t(i + 1), type_name(value), parameter.type_name));
			return Variant();
		}
		locals.push_back({ parameter.name, parameter.type_name, value, false });
	}
	Flow flow = run_block(p_function.body);
	pop_scope();
	if (flow == Flow::ERROR) {
		return Variant();
	}
	// Falling off the end of the body returns null. An empty or "void" return type skips the
	// return type check.
	Variant result = flow == Flow::RETURN ? return_value : Variant();
	if (!p_function.return_type.is_empty() && p_function.return_type != "void" && !convert_to_declared(p_function.return_type, result)) {
		fail(vformat("Trying to return value of type \"%s\" from a function whose return type is \"%s\".", type_name(result), p_function.return_type));
		return Variant();
	}
	return result;
}

Variant GDScriptExecutor::run_lambda(const GDScriptFunction &p_function, const std::vector<std::pair<StringName, Variant>> &p_captures, const Variant **p_args, int p_argcount) {
	// Captured values go into an outer scope, so a parameter with the same name, pushed later by
	// run_function, hides the capture.
	push_scope();
	for (const auto &capture : p_captures) {
		locals.push_back({ capture.first, String(), capture.second, false });
	}
	Variant result = run_function(p_function, p_args, p_argcount);
	pop_scope();
	return result;
}

GDScriptExecutor::Flow GDScriptExecutor::run_block(const GDScriptBlock &p_block) {
	// Each block has its own scope, so a var declared inside it ends at the block's end. The first
	// non-NORMAL flow stops the block and is passed to the caller; BREAK and CONTINUE reach the
	// enclosing loop this way.
	push_scope();
	Flow flow = Flow::NORMAL;
	for (const auto &statement : p_block) {
		flow = run_statement(*statement);
		if (flow != Flow::NORMAL) {
			break;
		}
	}
	pop_scope();
	return flow;
}

GDScriptExecutor::Flow GDScriptExecutor::run_statement(const GDScriptStmt &p_statement) {
	line = p_statement.line;
	Variant value;
	switch (p_statement.kind) {
		case GDScriptStmt::EXPRESSION:
			return evaluate(*p_statement.expr, value) ? Flow::NORMAL : Flow::ERROR;
		case GDScriptStmt::VAR:
		case GDScriptStmt::CONST:
			return run_var(p_statement);
		case GDScriptStmt::ASSIGN: {
			if (!evaluate(*p_statement.expr, value)) {
				return Flow::ERROR;
			}
			// OP_MAX marks a plain assignment, and any other operator marks a compound one. The
			// right side is evaluated first, then the target is read and placed on the left: with
			// x = 5, x -= 2 computes 5 - 2 = 3.
			if (p_statement.op != Variant::OP_MAX) {
				Variant current;
				Variant right = value;
				if (!evaluate(*p_statement.target, current) || !evaluate_operator(p_statement.op, current, right, value)) {
					return Flow::ERROR;
				}
			}
			// The line is set back to the statement's line because evaluating the operands moved
			// it.
			line = p_statement.line;
			return assign(*p_statement.target, value) ? Flow::NORMAL : Flow::ERROR;
		}
		case GDScriptStmt::IF:
			return run_if(p_statement);
		case GDScriptStmt::WHILE:
			return run_while(p_statement);
		case GDScriptStmt::FOR:
			return run_for(p_statement);
		case GDScriptStmt::MATCH:
			return run_match(p_statement);
		case GDScriptStmt::BREAK:
			return Flow::BREAK;
		case GDScriptStmt::CONTINUE:
			return Flow::CONTINUE;
		case GDScriptStmt::RETURN:
			return_value = Variant();
			if (p_statement.expr && !evaluate(*p_statement.expr, return_value)) {
				return Flow::ERROR;
			}
			return Flow::RETURN;
		// Statement kinds without a case do nothing and let the block go on.
		default:
			return Flow::NORMAL;
	}
}

GDScriptExecutor::Flow GDScriptExecutor::run_var(const GDScriptStmt &p_statement) {
	// Starting from the type's default means that "var n: int" with no initializer holds 0 and not
	// null.
	Variant value = default_value(p_statement.type_name);
	if (p_statement.expr && !evaluate(*p_statement.expr, value)) {
		return Flow::ERROR;
	}
	if (!convert_to_declared(p_statement.type_name, value)) {
		fail(vformat("Trying to assign value of type '%s' to a variable of type '%s'.", type_name(value), p_statement.type_name));
		return Flow::ERROR;
	}
	// The local goes into the scope of the enclosing block, and const declarations are marked so
	// assign_identifier rejects later writes.
	locals.push_back({ p_statement.name, p_statement.type_name, value, p_statement.kind == GDScriptStmt::CONST });
	return Flow::NORMAL;
}

GDScriptExecutor::Flow GDScriptExecutor::run_if(const GDScriptStmt &p_statement) {
	// There may be one more block than conditions, and that last block runs as the else. For
	// if/elif/else there are 2 conditions and 3 blocks. Only the first block whose condition
	// booleanizes to true runs.
	for (size_t i = 0; i < p_statement.blocks.size(); i++) {
		if (i < p_statement.conditions.size()) {
			Variant condition;
			if (!evaluate(*p_statement.conditions[i], condition)) {
				return Flow::ERROR;
			}
			if (!condition.booleanize()) {
				continue;
			}
		}
		return run_block(p_statement.blocks[i]);
	}
	return Flow::NORMAL;
}

GDScriptExecutor::Flow GDScriptExecutor::run_while(const GDScriptStmt &p_statement) {
	while (true) {
		Variant condition;
		// The line is reset on each pass so an error in the condition is reported at the while and
		// not at the last line of the body.
		line = p_statement.line;
		if (!evaluate(*p_statement.conditions[0], condition)) {
			return Flow::ERROR;
		}
		if (!condition.booleanize()) {
			return Flow::NORMAL;
		}
		Flow flow = run_block(p_statement.blocks[0]);
		if (flow == Flow::BREAK) {
			return Flow::NORMAL;
		}
		// CONTINUE and NORMAL both fall through to test the condition again.
		if (flow == Flow::RETURN || flow == Flow::ERROR) {
			return flow;
		}
	}
}

GDScriptExecutor::Flow GDScriptExecutor::run_for(const GDScriptStmt &p_statement) {
	Variant iterable;
	if (!evaluate(*p_statement.expr, iterable)) {
		return Flow::ERROR;
	}
	if (iterable.get_type() == Variant::ARRAY) {
		// Arrays are walked live, by index, as the engine does.
		Array array = iterable;
		// The size is read again on every pass, so elements appended inside the loop are visited
		// too.
		for (int64_t i = 0; i < array.size(); i++) {
			bool stop = false;
			Flow flow = run_loop_body(p_statement, array[i], stop);
			if (stop) {
				return flow;
			}
		}
		return Flow::NORMAL;
	}
	Array values;
	// Other iterables are turned into a snapshot Array first, so changes made during the loop do
	// not affect the values visited.
	if (!iteration_values(iterable, values)) {
		return Flow::ERROR;
	}
	for (int64_t i = 0; i < values.size(); i++) {
		bool stop = false;
		Flow flow = run_loop_body(p_statement, values[i], stop);
		if (stop) {
			return flow;
		}
	}
	return Flow::NORMAL;
}

// The first branch with a pattern that matches runs; break and continue reach the enclosing loop.
GDScriptExecutor::Flow GDScriptExecutor::run_match(const GDScriptStmt &p_statement) {
	// Each pattern is tried in its own scope, so names bound by a pattern that fails are dropped
	// before the next one is tried. When a pattern matches, the branch's block runs nested inside
	// that scope and can read its bindings. The block's flow is returned unchanged.
	Variant value;
	if (!evaluate(*p_statement.expr, value)) {
		return Flow::ERROR;
	}
	for (size_t i = 0; i < p_statement.blocks.size(); i++) {
		for (const auto &pattern : p_statement.patterns[i]) {
			push_scope();
			bool matched = false;
			if (!match_pattern(*pattern, value, matched)) {
				pop_scope();
				return Flow::ERROR;
			}
			if (matched) {
				Flow flow = run_block(p_statement.blocks[i]);
				pop_scope();
				return flow;
			}
			pop_scope();
		}
	}
	return Flow::NORMAL;
}

bool GDScriptExecutor::match_pattern(const GDScriptExpr &p_pattern, const Variant &p_value, bool &r_matched) {
	// The return value reports whether evaluation worked, and r_matched reports the match. A false
	// return always means an error was recorded.
	r_matched = false;
	switch (p_pattern.kind) {
		case GDScriptExpr::PATTERN_WILDCARD:
			r_matched = true;
			return true;
		case GDScriptExpr::PATTERN_BIND:
			// Binding always matches. The bound local lives in the scope that run_match opened for
			// this pattern.
			locals.push_back({ p_pattern.name, String(), p_value, false });
			r_matched = true;
			return true;
		case GDScriptExpr::PATTERN_ARRAY: {
			if (p_value.get_type() != Variant::ARRAY) {
				return true;
			}
			Array array = p_value;
			int64_t count = int64_t(p_pattern.args.size());
			// The array needs at least as many elements as the pattern has; extra elements are
			// allowed only when the pattern's value booleanizes to true. For [1, _], [1, 2]
			// matches and [1] does not.
			if (array.size() < count || (array.size() > count && !p_pattern.value.booleanize())) {
				return true;
			}
			for (int64_t i = 0; i < count; i++) {
				bool element_matched = false;
				// Elements are matched left to right and the first failing element stops the
				// check. An evaluation error inside an element is passed upward as false.
				if (!match_pattern(*p_pattern.args[size_t(i)], array[i], element_matched)) {
					return false;
				}
				if (!element_matched) {
					return true;
				}
			}
			r_matched = true;
			return true;
		}
		default: {
			Variant expected;
			if (!evaluate(p_pattern, expected)) {
				return false;
			}
			bool string_like = (expected.get_type() == Variant::STRING || expected.get_type() == Variant::STRING_NAME) &&
					(p_value.get_type() == Variant::STRING || p_value.get_type() == Variant::STRING_NAME);
			// The types must be equal as well as the values, so 1 does not match 1.0. The
			// exception is String and StringName, which match each other.
			r_matched = (expected.get_type() == p_value.get_type() || string_like) && variant_equal(expected, p_value);
			return true;
		}
	}
}

GDScriptExecutor::Flow GDScriptExecutor::run_loop_body(const GDScriptStmt &p_statement, const Variant &p_value, bool &r_stop) {
	// The loop variable is checked against its declared type on every pass and lives in its own
	// scope around the body block.
	Variant value = p_value;
	if (!convert_to_declared(p_statement.type_name, value)) {
		r_stop = true;
		fail(vformat("Trying to assign value of type '%s' to a variable of type '%s'.", type_name(value), p_statement.type_name));
		return Flow::ERROR;
	}
	push_scope();
	locals.push_back({ p_statement.name, p_statement.type_name, value, false });
	Flow flow = run_block(p_statement.blocks[0]);
	pop_scope();
	// BREAK, RETURN and ERROR end the loop, and BREAK is turned into NORMAL for the statement. A
	// CONTINUE flow does not set r_stop, so the loop goes on.
	r_stop = flow == Flow::BREAK || flow == Flow::RETURN || flow == Flow::ERROR;
	return flow == Flow::BREAK ? Flow::NORMAL : flow;
}

bool GDScriptExecutor::iteration_values(const Variant &p_iterable, Array &r_values) {
	switch (p_iterable.get_type()) {
		case Variant::INT:
		case Variant::FLOAT: {
			// A number n yields 0 to n-1, with floats truncated, so 3.7 yields 0, 1 and 2. Zero or
			// a negative number yields no passes.
			int64_t count = int64_t(double(p_iterable));
			for (int64_t i = 0; i < count; i++) {
				r_values.push_back(i);
			}
			return true;
		}
		case Variant::DICTIONARY:
			// Only the keys are visited, taken from a copy made when the loop starts.
			r_values = Dictionary(p_iterable).keys();
			return true;
		case Variant::STRING:
		case Variant::STRING_NAME: {
			String text = p_iterable;
			for (int64_t i = 0; i < text.length(); i++) {
				// Each character becomes a one-character String.
				r_values.push_back(text.substr(i, 1));
			}
			return true;
		}
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
			// These vector types end in the error below instead of being iterated.
			break;
		default:
			if (p_iterable.get_type() >= Variant::PACKED_BYTE_ARRAY) {
				r_values = p_iterable.operator Array();
				return true;
			}
			break;
	}
	return fail(vformat("Unable to iterate on object of type '%s'.", type_name(p_iterable)));
}

// ---------------------------------------------------------------- expressions

bool GDScriptExecutor::evaluate(const GDScriptExpr &p_expr, Variant &r_value) {
	// The line is updated for each expression, so fail() reports the deepest expression being
	// evaluated.
	line = p_expr.line;
	switch (p_expr.kind) {
		case GDScriptExpr::LITERAL:
			r_value = p_expr.value;
			// A literal array or dictionary is a new one each time it is evaluated.
			if (r_value.get_type() == Variant::DICTIONARY) {
				// Dictionary literals are deep-copied so that one run cannot change the constant
				// stored in the tree.
				r_value = Dictionary(r_value).duplicate(true);
			}
			return true;
		case GDScriptExpr::IDENTIFIER:
			return evaluate_identifier(p_expr, r_value);
		case GDScriptExpr::SELF:
			r_value = Variant(self);
			return true;
		case GDScriptExpr::ARRAY:
			return evaluate_array(p_expr, r_value);
		case GDScriptExpr::DICTIONARY:
			return evaluate_dictionary(p_expr, r_value);
		case GDScriptExpr::UNARY:
			return evaluate_unary(p_expr, r_value);
		case GDScriptExpr::BINARY:
			return evaluate_binary(p_expr, r_value);
		case GDScriptExpr::AND:
		case GDScriptExpr::OR: {
			Variant left;
			if (!evaluate(*p_expr.args[0], left)) {
				return false;
			}
			bool is_and = p_expr.kind == GDScriptExpr::AND;
			// For and, a false left side gives false without evaluating the right side. For or, a
			// true left side gives true. The result is always a bool, never an operand.
			if (left.booleanize() != is_and) {
				r_value = !is_and;
				return true;
			}
			Variant right;
			if (!evaluate(*p_expr.args[1], right)) {
				return false;
			}
			r_value = right.booleanize();
			return true;
		}
		case GDScriptExpr::NOT: {
			Variant operand;
			if (!evaluate(*p_expr.args[0], operand)) {
				return false;
			}
			r_value = !operand.booleanize();
			return true;
		}
		case GDScriptExpr::TERNARY: {
			Variant condition;
			// Operands are stored in source order a if c else b, so the condition is args[1], the
			// true value args[0] and the false value args[2]. Only the chosen branch is evaluated.
			if (!evaluate(*p_expr.args[1], condition)) {
				return false;
			}
			return evaluate(*p_expr.args[condition.booleanize() ? 0 : 2], r_value);
		}
		case GDScriptExpr::CALL:
			return evaluate_call(p_expr, r_value);
		case GDScriptExpr::ATTRIBUTE:
			return evaluate_attribute(p_expr, r_value);
		case GDScriptExpr::SUBSCRIPT:
			return evaluate_subscript(p_expr, r_value);
		case GDScriptExpr::GET_NODE:
			return evaluate_get_node(p_expr, r_value);
		case GDScriptExpr::IS:
			return evaluate_is(p_expr, r_value);
		case GDScriptExpr::AS:
			return evaluate_as(p_expr, r_value);
		case GDScriptExpr::LAMBDA:
			return evaluate_lambda(p_expr, r_value);
		case GDScriptExpr::AWAIT:
			return evaluate_await(p_expr, r_value);
		case GDScriptExpr::PATTERN_WILDCARD:
		case GDScriptExpr::PATTERN_BIND:
		case GDScriptExpr::PATTERN_ARRAY:
			break; // only a match statement reads these
	}
	return fail("Unknown expression.");
}

bool GDScriptExecutor::evaluate_identifier(const GDScriptExpr &p_expr, Variant &r_value) {
	const StringName &name = p_expr.name;
	if (Local *local = find_local(name)) {
		r_value = local->value;
		return true;
	}
	if (state) {
		auto member = state->members.find(name);
		if (member != state->members.end()) {
			r_value = member->second;
			return true;
		}
	}
	auto constant = script.constants.find(name);
	if (constant != script.constants.end()) {
		r_value = constant->second;
		return true;
	}
	// A script function used as a value becomes a Callable bound to self, which requires an
	// instance.
	if (script.find_function(name) != nullptr && self != nullptr) {
		r_value = Callable(self, name);
		return true;
	}
	if (self != nullptr && object_has_property(self, name)) {
		r_value = self->get(name);
		return true;
	}
	if (self != nullptr && self->has_signal(name)) {
		r_value = Signal(self, name);
		return true;
	}
	// The constants of the class the script extends and its ancestors (CONNECT_ONE_SHOT, NOTIFICATION_READY).
	if (GDScriptBuiltins::class_constant(script.extends_class.is_empty() ? StringName("RefCounted") : StringName(script.extends_class), name, r_value)) {
		return true;
	}
	if (GDScriptBuiltins::global(name, r_value)) {
		return true;
	}
	return fail(vformat("Identifier \"%s\" not declared in the current scope.", String(name)));
}

bool GDScriptExecutor::evaluate_operator(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_value) {
	// Integer division or modulo by an int zero is caught before the operator runs, including
	// Vector2i and Vector3i. Float division by zero goes through to variant_evaluate.
	if ((p_op == Variant::OP_DIVIDE || p_op == Variant::OP_MODULE) && p_b.get_type() == Variant::INT && int64_t(p_b) == 0 &&
			(p_a.get_type() == Variant::INT || p_a.get_type() == Variant::VECTOR2I || p_a.get_type() == Variant::VECTOR3I)) {
		return fail(vformat("Division by zero error in operator '%s'.", gdscript_operator_name(p_op)));
	}
	bool valid = true;
	variant_evaluate(p_op, p_a, p_b, r_value, valid);
	if (!valid) {
		return fail(vformat("Invalid operands '%s' and '%s' in operator '%s'.", type_name(p_a), type_name(p_b), gdscript_operator_name(p_op)));
	}
	return true;
}

bool GDScriptExecutor::evaluate_unary(const GDScriptExpr &p_expr, Variant &r_value) {
	Variant operand;
	if (!evaluate(*p_expr.args[0], operand)) {
		return false;
	}
	bool valid = true;
	variant_evaluate(p_expr.op, operand, Variant(), r_value, valid);
	if (!valid) {
		return fail(vformat("Invalid operand of type '%s' for unary operator '%s'.", type_name(operand), gdscript_operator_name(p_expr.op)));
	}
	return true;
}

bool GDScriptExecutor::evaluate_binary(const GDScriptExpr &p_expr, Variant &r_value) {
	Variant left;
	Variant right;
	if (!evaluate(*p_expr.args[0], left) || !evaluate(*p_expr.args[1], right)) {
		return false;
	}
	// The line is reset because evaluating the operands moved it to their own lines.
	line = p_expr.line;
	return evaluate_operator(p_expr.op, left, right, r_value);
}

bool GDScriptExecutor::evaluate_array(const GDScriptExpr &p_expr, Variant &r_value) {
	Array array;
	for (const auto &element : p_expr.args) {
		Variant value;
		if (!evaluate(*element, value)) {
			return false;
		}
		array.push_back(value);
	}
	r_value = array;
	return true;
}

bool GDScriptExecutor::evaluate_dictionary(const GDScriptExpr &p_expr, Variant &r_value) {
	Dictionary dictionary;
	// Arguments alternate key and value. A repeated key keeps the later value, and an unpaired
	// trailing argument is skipped.
	for (size_t i = 0; i + 1 < p_expr.args.size(); i += 2) {
		Variant key;
		Variant value;
		if (!evaluate(*p_expr.args[i], key) || !evaluate(*p_expr.args[i + 1], value)) {
			return false;
		}
		dictionary[key] = value;
	}
	r_value = dictionary;
	return true;
}

bool GDScriptExecutor::evaluate_arguments(const GDScriptExpr &p_call, std::vector<Variant> &r_args) {
	// args[0] of a call is the callee expression, so the arguments start at index 1.
	for (size_t i = 1; i < p_call.args.size(); i++) {
		Variant value;
		if (!evaluate(*p_call.args[i], value)) {
			return false;
		}
		r_args.push_back(value);
	}
	line = p_call.line;
	return true;
}

bool GDScriptExecutor::evaluate_call(const GDScriptExpr &p_expr, Variant &r_value) {
	const GDScriptExpr &callee = *p_expr.args[0];
	std::vector<Variant> args;
	if (callee.kind == GDScriptExpr::IDENTIFIER) {
		// A bare name such as foo(1) is resolved by call_function.
		return evaluate_arguments(p_expr, args) && call_function(callee.name, args, r_value);
	}
	const GDScriptExpr &base = *callee.args[0];
	// For Foo.bar(...), Foo is treated as a type or class only when no local, member, constant or
	// property of self has that name. A class that is also a singleton, such as ResourceLoader, is
	// instead evaluated as an object and gets a method call.
	if (base.kind == GDScriptExpr::IDENTIFIER && !is_shadowed(base.name) && (self == nullptr || !object_has_property(self, base.name))) {
		Variant::Type type = GDScriptBuiltins::type_from_name(base.name);
		bool is_class = ClassRegistry::exists(base.name) && GDScriptBuiltins::singleton(base.name) == nullptr;
		if (is_class || type != Variant::VARIANT_MAX) {
			return evaluate_arguments(p_expr, args) && call_static(base.name, callee.name, args, r_value);
		}
	}
	Variant base_value;
	if (!evaluate(base, base_value)) {
		return false;
	}
	return evaluate_arguments(p_expr, args) && call_method(base_value, callee.name, args, r_value);
}

bool GDScriptExecutor::call_function(const StringName &p_name, std::vector<Variant> &p_args, Variant &r_value) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	// A local holding a Callable, such as a lambda, is called in preference to any function with
	// the same name.
	if (Local *local = find_local(p_name)) {
		if (local->value.get_type() == Variant::CALLABLE) {
			GDExtensionCallError call_error;
			Callable(local->value).callp(pointers.data(), int(pointers.size()), r_value, call_error);
			return check_call_error(call_error, p_name, "Callable");
		}
	}
	if (script.find_function(p_name) != nullptr && self != nullptr) {
		return call_method(Variant(self), p_name, p_args, r_value);
	}
	// Type constructors come before utility functions, so float("1.5") is a construction.
	Variant::Type type = GDScriptBuiltins::type_from_name(p_name);
	if (type != Variant::VARIANT_MAX) {
		String message;
		return GDScriptBuiltins::construct(type, p_args, r_value, message) || fail(message);
	}
	if (GDScriptBuiltins::has_function(p_name)) {
		String message;
		// print_stack, get_stack and assert are handled here because they need the executor; the
		// remaining utilities go to the table.
		if (p_name == StringName("print_stack") || p_name == StringName("get_stack")) {
			r_value = Variant();
			return true;
		}
		if (p_name == StringName("assert")) {
			if (!p_args.empty() && !p_args[0].booleanize()) {
				// A false condition fails the run. A second argument is appended to the message,
				// e.g. assert(false, "x") gives "Assertion failed: x".
				return fail(p_args.size() > 1 ? String("Assertion failed: ") + String(p_args[1]) : String("Assertion failed."));
			}
			return true;
		}
		return GDScriptBuiltins::call_function(p_name, p_args, r_value, message) || fail(message);
	}
	// Methods of self that the script does not define, such as engine methods of Node, are called
	// last.
	if (self != nullptr && self->has_method(p_name)) {
		return call_method(Variant(self), p_name, p_args, r_value);
	}
	return fail(vformat("Function \"%s()\" not found in base self.", String(p_name)));
}

bool GDScriptExecutor::check_call_error(const GDExtensionCallError &p_error, const StringName &p_method, const String &p_base) {
	switch (p_error.error) {
		case GDEXTENSION_CALL_OK:
			return true;
		case GDEXTENSION_CALL_ERROR_INVALID_METHOD:
			return fail(vformat("Invalid call. Nonexistent function '%s' in base '%s'.", String(p_method), p_base));
		case GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS:
		case GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS:
			return fail(vformat("Invalid call to function '%s' in base '%s'. Expected %d arguments.", String(p_method), p_base, int64_t(p_error.expected)));
		case GDEXTENSION_CALL_ERROR_INVALID_ARGUMENT:
			// The engine reports a 0-based argument index, and the message shows it 1-based.
			return fail(vformat("Invalid type in function '%s' in base '%s'. The argument %d has the wrong type.", String(p_method), p_base, int64_t(p_error.argument + 1)));
		case GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL:
			return fail(vformat("Attempt to call function '%s' in base 'null instance' on a null instance.", String(p_method)));
		default:
			return fail(vformat("Invalid call to function '%s' in base '%s'.", String(p_method), p_base));
	}
}

bool GDScriptExecutor::call_method(const Variant &p_base, const StringName &p_method, std::vector<Variant> &p_args, Variant &r_value) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	GDExtensionCallError call_error;
	call_error.error = GDEXTENSION_CALL_OK;
	if (p_base.get_type() == Variant::OBJECT) {
		Object *object = p_base;
		if (object == nullptr) {
			return fail(vformat("Attempt to call function '%s' in base 'null instance' on a null instance.", String(p_method)));
		}
		// The call may free the object (free()): its class is read first.
		String base = object->get_class();
		r_value = object->_callp(p_method, pointers.data(), int(pointers.size()), call_error);
		// free() refused because a call on the object is still running (its own script's, for one).
		if (call_error.error == GDEXTENSION_CALL_ERROR_INVALID_METHOD && p_method == StringName("free")) {
			return fail("Attempted to free a locked object (calling or emitting).");
		}
		return check_call_error(call_error, p_method, base);
	}
	Variant base = p_base;
	// Values that are not objects are called through the builtin method table on a copy of the
	// base.
	variant_call_builtin(base, p_method, pointers.data(), int(pointers.size()), r_value, call_error);
	return check_call_error(call_error, p_method, type_name(p_base));
}

bool GDScriptExecutor::call_static(const StringName &p_class, const StringName &p_method, std::vector<Variant> &p_args, Variant &r_value) {
	Variant::Type type = GDScriptBuiltins::type_from_name(p_class);
	// Value types have no static functions reachable here, so Vector2.foo() is always an error.
	if (type != Variant::VARIANT_MAX) {
		return fail(vformat("Static function \"%s()\" not found in base \"%s\".", String(p_method), String(p_class)));
	}
	if (p_method == StringName("new")) {
		// new() is checked against the registry first, so abstract classes give a clear message
		// instead of a null object.
		if (!ClassRegistry::can_instantiate(p_class)) {
			return fail(vformat("Native class \"%s\" cannot be constructed as it is abstract.", String(p_class)));
		}
		Object *object = ClassRegistry::instantiate(p_class);
		r_value = Variant(object);
		return object != nullptr || fail(vformat("Cannot construct \"%s\".", String(p_class)));
	}
	const MethodRecord *method = ClassRegistry::find_method(p_class, p_method);
	if (method == nullptr || !method->is_static) {
		return fail(vformat("Static function \"%s()\" not found in base \"%s\".", String(p_method), String(p_class)));
	}
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	GDExtensionCallError call_error;
	call_error.error = GDEXTENSION_CALL_OK;
	// A negative max_args means no upper limit. With min 1 and max 2, three arguments report
	// TOO_MANY with expected 2, and the method is not called. A static method is called with a
	// null instance.
	if (int(p_args.size()) < method->min_args || (method->max_args >= 0 && int(p_args.size()) > method->max_args)) {
		call_error.error = int(p_args.size()) < method->min_args ? GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS : GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		call_error.expected = int(p_args.size()) < method->min_args ? method->min_args : method->max_args;
	} else {
		r_value = method->call(nullptr, pointers.data(), int(pointers.size()), call_error);
	}
	return check_call_error(call_error, p_method, p_class);
}

bool GDScriptExecutor::evaluate_attribute(const GDScriptExpr &p_expr, Variant &r_value) {
	const GDScriptExpr &base = *p_expr.args[0];
	// Foo.NAME is read as a type constant or class constant under the same shadowing rule as
	// static calls, for example Vector2.ZERO or Node.PROCESS_MODE_ALWAYS. Otherwise the base is
	// evaluated as a value.
	if (base.kind == GDScriptExpr::IDENTIFIER && !is_shadowed(base.name) && (self == nullptr || !object_has_property(self, base.name))) {
		Variant::Type type = GDScriptBuiltins::type_from_name(base.name);
		if (type != Variant::VARIANT_MAX) {
			return GDScriptBuiltins::type_constant(type, p_expr.name, r_value) ||
					fail(vformat("Cannot find member \"%s\" in base \"%s\".", String(p_expr.name), String(base.name)));
		}
		if (ClassRegistry::exists(base.name) && GDScriptBuiltins::singleton(base.name) == nullptr) {
			return GDScriptBuiltins::class_constant(base.name, p_expr.name, r_value) ||
					fail(vformat("Cannot find member \"%s\" in base \"%s\".", String(p_expr.name), String(base.name)));
		}
	}
	Variant base_value;
	if (!evaluate(base, base_value)) {
		return false;
	}
	line = p_expr.line;
	return get_attribute(base_value, p_expr.name, r_value);
}

bool GDScriptExecutor::get_attribute(const Variant &p_base, const StringName &p_name, Variant &r_value) {
	if (p_base.get_type() == Variant::OBJECT) {
		Object *object = p_base;
		if (object == nullptr) {
			return fail(vformat("Invalid get index '%s' (on base: 'null instance').", String(p_name)));
		}
		// For self the executor's own state is used, and for another object its script instance
		// state, if any. Script members are checked before engine properties.
		GDScriptInstanceState *other = object == self ? state : GDScriptRuntime::get_instance(object);
		if (other != nullptr && other->members.count(p_name)) {
			r_value = other->members[p_name];
			return true;
		}
		if (object_has_property(object, p_name)) {
			r_value = object->get(p_name);
			return true;
		}
		// Methods and signals can be read as values, giving a Callable or a Signal bound to the
		// object.
		if (object->has_method(p_name) || GDScriptRuntime::has_function(object, p_name)) {
			r_value = Callable(object, p_name);
			return true;
		}
		if (object->has_signal(p_name)) {
			r_value = Signal(object, p_name);
			return true;
		}
		return fail(vformat("Invalid get index '%s' (on base: '%s').", String(p_name), base_name(p_base)));
	}
	// Other values try builtin members first, such as Vector2.x, and then a named get.
	if (variant_get_member(p_base, p_name, r_value)) {
		return true;
	}
	bool valid = false;
	r_value = p_base.get_named(p_name, valid);
	if (!valid) {
		return fail(vformat("Invalid get index '%s' (on base: '%s').", String(p_name), base_name(p_base)));
	}
	return true;
}

bool GDScriptExecutor::evaluate_subscript(const GDScriptExpr &p_expr, Variant &r_value) {
	Variant base;
	Variant key;
	if (!evaluate(*p_expr.args[0], base) || !evaluate(*p_expr.args[1], key)) {
		return false;
	}
	line = p_expr.line;
	// obj["name"] on an object reads the attribute with the same lookup as obj.name.
	if (base.get_type() == Variant::OBJECT && (key.get_type() == Variant::STRING || key.get_type() == Variant::STRING_NAME)) {
		return get_attribute(base, StringName(key.operator String()), r_value);
	}
	if (is_sequence(base) && key.get_type() == Variant::INT) {
		int64_t index = int64_t(key);
		if (!sequence_index(base, index)) {
			return fail(vformat("Invalid get index '%s' (on base: '%s').", variant_stringify(key, 0), base_name(base)));
		}
		if (base.get_type() == Variant::STRING) {
			// Indexing a String yields a one-character String, after negative indices are turned
			// into indices from the end.
			r_value = base.operator String().substr(index, 1);
		} else {
			r_value = base.get_type() == Variant::ARRAY ? Array(base)[int(index)] : base.operator Array()[int(index)];
		}
		return true;
	}
	bool valid = false;
	r_value = base.get(key, &valid);
	if (valid) {
		return true;
	}
	return fail(vformat("Invalid get index '%s' (on base: '%s').", variant_stringify(key, 0), base_name(base)));
}

bool GDScriptExecutor::evaluate_get_node(const GDScriptExpr &p_expr, Variant &r_value) {
	Node *node = Object::cast_to<Node>(self);
	if (node == nullptr) {
		return fail("Cannot use shorthand \"get_node()\" notation (\"$\") on a class that isn't a node.");
	}
	// A missing node is logged as an error, but the expression yields null and evaluation goes on.
	r_value = Variant(node->get_node_or_null(NodePath(p_expr.value.operator String())));
	if (r_value.operator Object *() == nullptr) {
		ERR_PRINT(vformat("Node not found: \"%s\" (relative to \"%s\").", p_expr.value.operator String(), String(node->get_path())));
	}
	return true;
}

bool GDScriptExecutor::evaluate_is(const GDScriptExpr &p_expr, Variant &r_value) {
	Variant value;
	if (!evaluate(*p_expr.args[0], value)) {
		return false;
	}
	// The typed suffix is dropped, so "x is Array[int]" only tests that x is an Array.
	String type = String(p_expr.name).get_slice("[", 0);
	Variant::Type builtin = GDScriptBuiltins::type_from_name(type);
	if (builtin != Variant::VARIANT_MAX && builtin != Variant::OBJECT) {
		// Value types are compared exactly, so 1 is float gives false.
		r_value = value.get_type() == builtin;
		return true;
	}
	Object *object = value.get_type() == Variant::OBJECT ? value.operator Object *() : nullptr;
	// "is Object" is true for any non-null object.
	if (builtin == Variant::OBJECT) {
		r_value = object != nullptr;
		return true;
	}
	// An unregistered class name in is fails the run. A mismatched object just gives false.
	if (!ClassRegistry::exists(type)) {
		return fail(vformat("Could not find type \"%s\" in the current scope.", type));
	}
	r_value = object != nullptr && object->is_class(type);
	return true;
}

bool GDScriptExecutor::evaluate_as(const GDScriptExpr &p_expr, Variant &r_value) {
	Variant value;
	if (!evaluate(*p_expr.args[0], value)) {
		return false;
	}
	String type = p_expr.name;
	Variant::Type builtin = GDScriptBuiltins::type_from_name(type.get_slice("[", 0));
	if (builtin != Variant::VARIANT_MAX && builtin != Variant::OBJECT) {
		// Casting to a value type uses the same strict conversion as typed assignment, and a value
		// that cannot convert fails the run.
		if (!convert_to_declared(type, value)) {
			return fail(vformat("Invalid cast: could not convert value to '%s'.", type));
		}
		r_value = value;
		return true;
	}
	Object *object = value.get_type() == Variant::OBJECT ? value.operator Object *() : nullptr;
	// A cast to a class the object does not belong to gives null instead of an error.
	r_value = object != nullptr && (builtin == Variant::OBJECT || object->is_class(type)) ? value : Variant();
	return true;
}

// A lambda captures the values that the local variables in scope hold now.
bool GDScriptExecutor::evaluate_await(const GDScriptExpr &p_expr, Variant &r_value) {
	Variant awaited;
	if (!evaluate(*p_expr.args[0], awaited)) {
		return false;
	}
	// The line is set again after the wait so that anything reported afterwards points at the
	// await.
	line = p_expr.line;
	String message;
	if (!GDScriptFunctionState::await(awaited, r_value, message)) {
		// An abandoned call ends without a report: the message only stops the run.
		return fail(message.is_empty() ? String("The call was abandoned while it awaited.") : message);
	}
	line = p_expr.line;
	return true;
}

bool GDScriptExecutor::evaluate_lambda(const GDScriptExpr &p_expr, Variant &r_value) {
	if (state == nullptr) {
		return fail("A lambda can only be made inside a function of a script instance.");
	}
	GDScriptLambda::Captures captures;
	// Every local in scope is captured by value, with no copy of arrays beyond the Variant itself.
	// Later changes to a plain local are not seen by the lambda. Where a name is repeated, the
	// newer entry comes later in the list and hides the older one when the lambda runs.
	for (const Local &local : locals) {
		captures.emplace_back(local.name, local.value);
	}
	r_value = Callable(new GDScriptLambda(state->script, p_expr.function, self, std::move(captures)));
	return true;
}

// ---------------------------------------------------------------- assignment

bool GDScriptExecutor::assign(const GDScriptExpr &p_target, const Variant &p_value) {
	// Only names, attributes and subscripts can be assigned. Anything else, such as a call, fails
	// the run.
	switch (p_target.kind) {
		case GDScriptExpr::IDENTIFIER:
			return assign_identifier(p_target.name, p_value);
		case GDScriptExpr::ATTRIBUTE:
			return assign_attribute(p_target, p_value);
		case GDScriptExpr::SUBSCRIPT:
			return assign_subscript(p_target, p_value);
		default:
			return fail("Cannot assign a new value to this expression.");
	}
}

bool GDScriptExecutor::assign_identifier(const StringName &p_name, const Variant &p_value) {
	Variant value = p_value;
	// Lookup follows the same order as reading: locals, then instance members, then script
	// constants, then properties of self. A typed local or member converts the value to its
	// declared type or fails.
	if (Local *local = find_local(p_name)) {
		if (local->constant) {
			return fail("Cannot assign a new value to a constant.");
		}
		if (!convert_to_declared(local->type, value)) {
			return fail(vformat("Trying to assign value of type '%s' to a variable of type '%s'.", type_name(value), local->type));
		}
		local->value = value;
		return true;
	}
	if (state && state->members.count(p_name)) {
		const GDScriptMember *member = script.find_member(p_name);
		if (member && !convert_to_declared(member->type_name, value)) {
			return fail(vformat("Trying to assign value of type '%s' to a variable of type '%s'.", type_name(value), member->type_name));
		}
		state->members[p_name] = value;
		return true;
	}
	if (script.constants.count(p_name)) {
		return fail("Cannot assign a new value to a constant.");
	}
	if (self != nullptr && object_has_property(self, p_name)) {
		self->set(p_name, value);
		return true;
	}
	return fail(vformat("Identifier \"%s\" not declared in the current scope.", String(p_name)));
}

bool GDScriptExecutor::assign_attribute(const GDScriptExpr &p_target, const Variant &p_value) {
	const GDScriptExpr &base_expr = *p_target.args[0];
	Variant base;
	if (!evaluate(base_expr, base)) {
		return false;
	}
	line = p_target.line;
	const StringName &name = p_target.name;
	if (base.get_type() == Variant::OBJECT) {
		Object *object = base;
		if (object == nullptr) {
			return fail(vformat("Invalid set index '%s' (on base: 'null instance') with value of type '%s'.", String(name), type_name(p_value)));
		}
		GDScriptInstanceState *other = object == self ? state : GDScriptRuntime::get_instance(object);
		if (other != nullptr && other->members.count(name)) {
			// Script members of an object are written directly, without the declared-type check
			// that assign_identifier applies.
			other->members[name] = p_value;
			return true;
		}
		if (!object_has_property(object, name)) {
			return fail(vformat("Invalid set index '%s' (on base: '%s') with value of type '%s'.", String(name), base_name(base), type_name(p_value)));
		}
		object->set(name, p_value);
		return true;
	}
	// On a value type the member is set on the local copy, and a dictionary also accepts d.key =
	// v. write_back then stores the changed copy into the base expression.
	bool valid = variant_set_member(base, name, p_value);
	if (!valid && base.get_type() == Variant::DICTIONARY) {
		base.set_named(name, p_value, valid);
	}
	if (!valid) {
		return fail(vformat("Invalid set index '%s' (on base: '%s') with value of type '%s'.", String(name), base_name(base), type_name(p_value)));
	}
	return write_back(base_expr, base);
}

bool GDScriptExecutor::assign_subscript(const GDScriptExpr &p_target, const Variant &p_value) {
	const GDScriptExpr &base_expr = *p_target.args[0];
	Variant base;
	Variant key;
	if (!evaluate(base_expr, base) || !evaluate(*p_target.args[1], key)) {
		return false;
	}
	line = p_target.line;
	// obj[key] on an object sets the property named by the key's text.
	if (base.get_type() == Variant::OBJECT) {
		Object *object = base;
		if (object == nullptr) {
			return fail(vformat("Invalid set index '%s' (on base: 'null instance') with value of type '%s'.", variant_stringify(key, 0), type_name(p_value)));
		}
		object->set(StringName(key.operator String()), p_value);
		return true;
	}
	bool valid = false;
	if (is_sequence(base) && key.get_type() == Variant::INT) {
		int64_t index = int64_t(key);
		// Strings cannot be changed by index. For other sequences a negative index is turned into
		// one from the end before the set.
		if (base.get_type() == Variant::STRING || !sequence_index(base, index)) {
			return fail(vformat("Invalid set index '%s' (on base: '%s') with value of type '%s'", variant_stringify(key, 0), base_name(base), type_name(p_value)));
		}
		key = index;
	}
	base.set(key, p_value, &valid);
	if (!valid) {
		return fail(vformat("Invalid set index '%s' (on base: '%s') with value of type '%s'.", variant_stringify(key, 0), base_name(base), type_name(p_value)));
	}
	return write_back(base_expr, base);
}

// A value type changed through one of its members (position.x = 1) is stored back where it came from.
bool GDScriptExecutor::write_back(const GDScriptExpr &p_base, const Variant &p_value) {
	// Objects, arrays and dictionaries were changed in place through the shared reference, so
	// there is nothing to store back.
	if (!is_value_type(p_value) && p_value.get_type() < Variant::PACKED_BYTE_ARRAY) {
		return true;
	}
	bool assignable = p_base.kind == GDScriptExpr::IDENTIFIER || p_base.kind == GDScriptExpr::ATTRIBUTE || p_base.kind == GDScriptExpr::SUBSCRIPT;
	// For position.x = 1 the changed Vector2 is assigned back to position, which recurses through
	// nested bases such as a.b.c = 1. A base that cannot be assigned, such as a call result, drops
	// the change without an error.
	return !assignable || assign(p_base, p_value);
}

} // namespace godot::internal
