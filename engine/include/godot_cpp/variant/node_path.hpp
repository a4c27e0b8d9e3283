/*
 * Holds a node path already split into node names and trailing subnames, with flags for a leading
 * slash and for emptiness. For example, "/root/Player:position:x" is absolute, has the names root
 * and Player, and has the subnames position and x. _from_parts builds a path from such parts and
 * _to_string joins them back into text, so the split form and the text can be converted in both
 * directions.
 */
#ifndef GODOT_NODE_PATH_HPP
#define GODOT_NODE_PATH_HPP

#include <godot_cpp/variant/string_name.hpp>

#include <vector>

namespace godot {

// A parsed node path: "/abs/path", "rel/path", "../sibling", with optional ":sub:names".
class NodePath {
	std::vector<StringName> _names;
	std::vector<StringName> _subnames;
	bool _absolute = false;
	bool _empty = true;

public:
	NodePath();
	NodePath(const NodePath &p_from);
	NodePath(const String &p_from);
	NodePath(const char *p_from);
	NodePath(const wchar_t *p_from);
	NodePath(const char16_t *p_from);
	NodePath(const char32_t *p_from);
	~NodePath();

	NodePath &operator=(const NodePath &p_other);

	bool is_absolute() const;
	int64_t get_name_count() const;
	StringName get_name(int64_t p_idx) const;
	int64_t get_subname_count() const;
	StringName get_subname(int64_t p_idx) const;
	StringName get_concatenated_names() const;
	StringName get_concatenated_subnames() const;
	NodePath get_as_property_path() const;
	bool is_empty() const;
	int64_t hash() const;

	bool operator==(const NodePath &p_other) const;
	bool operator!=(const NodePath &p_other) const;
	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;

	// Stand-in internals.
	String _to_string() const;
	static NodePath _from_parts(const std::vector<StringName> &p_names, const std::vector<StringName> &p_subnames, bool p_absolute);
};

} // namespace godot

#endif // GODOT_NODE_PATH_HPP
