/*
 * Maps Variant operators to the symbols GDScript source uses, for the analyzer's error messages.
 */
#include "gdscript/gdscript_ast.h"

namespace godot::internal {

String gdscript_operator_name(Variant::Operator p_op) {
	switch (p_op) {
		case Variant::OP_EQUAL:
			return "==";
		case Variant::OP_NOT_EQUAL:
			return "!=";
		case Variant::OP_LESS:
			return "<";
		case Variant::OP_LESS_EQUAL:
			return "<=";
		case Variant::OP_GREATER:
			return ">";
		case Variant::OP_GREATER_EQUAL:
			return ">=";
		case Variant::OP_ADD:
			return "+";
		case Variant::OP_SUBTRACT:
			return "-";
		case Variant::OP_MULTIPLY:
			return "*";
		case Variant::OP_DIVIDE:
			return "/";
		// The unary forms carry a prefix so that they read differently from OP_SUBTRACT and
		// OP_ADD.
		case Variant::OP_NEGATE:
			return "unary-";
		case Variant::OP_POSITIVE:
			return "unary+";
		case Variant::OP_MODULE:
			return "%";
		case Variant::OP_POWER:
			return "**";
		case Variant::OP_SHIFT_LEFT:
			return "<<";
		case Variant::OP_SHIFT_RIGHT:
			return ">>";
		case Variant::OP_BIT_AND:
			return "&";
		case Variant::OP_BIT_OR:
			return "|";
		case Variant::OP_BIT_XOR:
			return "^";
		case Variant::OP_BIT_NEGATE:
			return "~";
		case Variant::OP_IN:
			return "in";
		default:
			// Any operator not listed above, OP_MAX included, prints as "?".
			return "?";
	}
}

} // namespace godot::internal
