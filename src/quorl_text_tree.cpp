#include "quorl_text_tree.h"

namespace godot {

// Written as UTF-32: a plain C string is read as Latin-1.
String tree_connector(bool p_last) {
	return String(p_last ? U"└── " : U"├── ");
}

String tree_branch_indent(bool p_last) {
	return String(p_last ? U"    " : U"│   ");
}

} // namespace godot
