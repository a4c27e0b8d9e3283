/*
 * Builds node paths from text and answers questions about their parts. A path is stored as a list
 * of names and a list of sub-names (both StringName), plus an absolute flag and an _empty flag
 * computed once at construction. The string constructor and _from_parts compute _empty by the same
 * rule, so any new way of building a path must set it as well. Text output, hashing and comparison
 * with a Variant all go through _to_string, which rebuilds "/a/b:c:d" from the parts.
 */
#include <godot_cpp/variant/node_path.hpp>

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "variant/variant_ops.h"

namespace godot {

NodePath::NodePath() {}
NodePath::NodePath(const NodePath &p_from) = default;
NodePath::~NodePath() {}
NodePath &NodePath::operator=(const NodePath &p_other) = default;

NodePath::NodePath(const char *p_from) :
		NodePath(String(p_from)) {}

NodePath::NodePath(const wchar_t *p_from) :
		NodePath(String(p_from)) {}
NodePath::NodePath(const char16_t *p_from) :
		NodePath(String(p_from)) {}
NodePath::NodePath(const char32_t *p_from) :
		NodePath(String(p_from)) {}

// Parses "[/]name/name...[:sub:sub]": names split on "/" (empty ones skipped), sub-names after the
// first ":" (a trailing ":" allowed, an empty sub-name in between makes the path invalid).
NodePath::NodePath(const String &p_from) {
	// Returns before any field is assigned, keeping the default-constructed state.
	if (p_from.is_empty()) {
		return;
	}
	String path = p_from;
	std::vector<StringName> subnames;
	// Sub-names are split off first, at the first ':', so later ':' characters only separate
	// sub-names and never reach the name split. For "a/b:c:d" the sub-names are c and d, and the
	// name part is "a/b".
	int64_t colon = path.find(":");
	if (colon >= 0) {
		PackedStringArray subs = path.substr(colon + 1).split(":");
		for (int64_t i = 0; i < subs.size(); i++) {
			if (subs[i].is_empty()) {
				// Only the last piece may be empty, which comes from a trailing ':' as in "a:b:".
				// An empty piece elsewhere, as in "a::b", logs an error and returns before any
				// field is assigned.
				if (i == subs.size() - 1) {
					continue;
				}
				ERR_FAIL_MSG(String("Invalid NodePath '") + p_from + String("'."));
			}
			subnames.push_back(StringName(subs[i]));
		}
		path = path.substr(0, colon);
	}
	_absolute = path.begins_with("/");
	// split with allow_empty set to false drops the empty pieces left by a leading '/' and by
	// doubled or trailing slashes, so "/a//b/" gives the names a and b.
	PackedStringArray names = path.split("/", false);
	for (int64_t i = 0; i < names.size(); i++) {
		_names.push_back(StringName(names[i]));
	}
	_subnames = subnames;
	// A path is empty only when it has no names, no sub-names and no leading '/'. "/" alone is
	// absolute and therefore not empty.
	_empty = _names.empty() && _subnames.empty() && !_absolute;
}

NodePath NodePath::_from_parts(const std::vector<StringName> &p_names, const std::vector<StringName> &p_subnames, bool p_absolute) {
	NodePath path;
	path._names = p_names;
	path._subnames = p_subnames;
	path._absolute = p_absolute;
	path._empty = p_names.empty() && p_subnames.empty() && !p_absolute;
	return path;
}

bool NodePath::is_absolute() const {
	return _absolute;
}

int64_t NodePath::get_name_count() const {
	return int64_t(_names.size());
}

// An out-of-range index returns an empty StringName instead of failing.
StringName NodePath::get_name(int64_t p_idx) const {
	if (p_idx < 0 || p_idx >= int64_t(_names.size())) {
		return StringName();
	}
	return _names[size_t(p_idx)];
}

int64_t NodePath::get_subname_count() const {
	return int64_t(_subnames.size());
}

StringName NodePath::get_subname(int64_t p_idx) const {
	if (p_idx < 0 || p_idx >= int64_t(_subnames.size())) {
		return StringName();
	}
	return _subnames[size_t(p_idx)];
}

StringName NodePath::get_concatenated_names() const {
	String s;
	for (size_t i = 0; i < _names.size(); i++) {
		if (i > 0) {
			s += "/";
		}
		s += String(_names[i]);
	}
	return StringName(s);
}

StringName NodePath::get_concatenated_subnames() const {
	String s;
	for (size_t i = 0; i < _subnames.size(); i++) {
		if (i > 0) {
			s += ":";
		}
		s += String(_subnames[i]);
	}
	return StringName(s);
}

NodePath NodePath::get_as_property_path() const {
	// With no names the path already is a property path and is returned as it is. Otherwise the
	// result is relative and has no names, so "a/b:c" becomes ":a/b:c".
	if (_names.empty()) {
		return *this;
	}
	// The names become one sub-name ("a/b"), ahead of the existing sub-names.
	String joined;
	for (size_t i = 0; i < _names.size(); i++) {
		joined += i > 0 ? String("/") + String(_names[i]) : String(_names[i]);
	}
	std::vector<StringName> subs = { StringName(joined) };
	subs.insert(subs.end(), _subnames.begin(), _subnames.end());
	return _from_parts({}, subs, false);
}

bool NodePath::is_empty() const {
	return _empty;
}

// Hashes the text form, so equal paths give equal hashes.
int64_t NodePath::hash() const {
	return _to_string().hash();
}

// An absolute path with no parts gives "/". Each sub-name is preceded by ':', including the first
// one when there are no names.
String NodePath::_to_string() const {
	if (_empty) {
		return String();
	}
	String s = _absolute ? String("/") : String();
	for (size_t i = 0; i < _names.size(); i++) {
		if (i > 0) {
			s += "/";
		}
		s += String(_names[i]);
	}
	for (size_t i = 0; i < _subnames.size(); i++) {
		s += ":";
		s += String(_subnames[i]);
	}
	return s;
}

bool NodePath::operator==(const NodePath &p_other) const {
	// Compares the parts rather than the text.
	return _absolute == p_other._absolute && _names == p_other._names && _subnames == p_other._subnames && _empty == p_other._empty;
}

bool NodePath::operator!=(const NodePath &p_other) const {
	return !(*this == p_other);
}

// Wraps this path in a Variant and defers to the shared Variant equality.
bool NodePath::operator==(const Variant &p_other) const {
	return internal::variant_equal(Variant(*this), p_other);
}

bool NodePath::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}

} // namespace godot
