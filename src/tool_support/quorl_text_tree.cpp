#include "tool_support/quorl_text_tree.h"

namespace godot {

// Written as UTF-32: a plain C string is read as Latin-1.

const char32_t *tree_connector_text(bool p_last) {
	return p_last ? U"└── " : U"├── ";
}

const char32_t *tree_branch_indent_text(bool p_last) {
	return p_last ? U"    " : U"│   ";
}

String tree_connector(bool p_last) {
	return String(tree_connector_text(p_last));
}

String tree_branch_indent(bool p_last) {
	return String(tree_branch_indent_text(p_last));
}

} // namespace godot
