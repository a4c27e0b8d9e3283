#ifndef QUORL_TEXT_TREE_H
#define QUORL_TEXT_TREE_H

#include <godot_cpp/variant/string.hpp>

namespace godot {

// The box-drawing pieces with which the inspection tools draw a tree as text, one entry a line.

// What stands before an entry's label: a branch, or the last branch of its folder or parent.
String tree_connector(bool p_last);
// What the lines below an entry are indented by: a continuing trunk, or blank space after the last entry.
String tree_branch_indent(bool p_last);

// The same pieces as UTF-32 text, for a long tree built in one buffer.
const char32_t *tree_connector_text(bool p_last);
const char32_t *tree_branch_indent_text(bool p_last);

} // namespace godot

#endif // QUORL_TEXT_TREE_H
