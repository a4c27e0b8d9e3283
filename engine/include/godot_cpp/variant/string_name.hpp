/*
 * Declares StringName, whose value is a pointer to an interned std::u32string, with null standing
 * for the empty name. Equality between two StringNames compares those pointers, while ordering and
 * comparison with String, C strings and Variant are declared separately. std::hash is specialized
 * for StringName, hashing the pointer, and for String, hashing the code points, so both can key
 * unordered containers.
 */
#ifndef GODOT_STRING_NAME_HPP
#define GODOT_STRING_NAME_HPP

#include <godot_cpp/variant/string.hpp>

#include <memory>

namespace godot {

// An interned name: equal names share one entry, so comparison is a pointer test.
class StringName {
	const std::u32string *_name = nullptr; // interned; nullptr is the empty name

public:
	StringName();
	StringName(const StringName &p_from);
	StringName(const String &p_from);
	StringName(const char *p_from, bool p_static = false);
	StringName(const wchar_t *p_from);
	StringName(const char16_t *p_from);
	StringName(const char32_t *p_from);
	~StringName();

	StringName &operator=(const StringName &p_other);

	// Correct only while interning maps equal text to one entry.
	bool operator==(const StringName &p_other) const { return _name == p_other._name; }
	bool operator!=(const StringName &p_other) const { return _name != p_other._name; }
	bool operator==(const String &p_other) const;
	bool operator!=(const String &p_other) const;
	bool operator==(const char *p_other) const;
	bool operator!=(const char *p_other) const;
	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	// Orders by text.
	bool operator<(const StringName &p_other) const;
	bool operator<=(const StringName &p_other) const;
	bool operator>(const StringName &p_other) const;
	bool operator>=(const StringName &p_other) const;
	String operator+(const String &p_other) const;
	String operator+(const StringName &p_other) const;
	String operator%(const Variant &p_other) const;

	// Tests the pointer alone, with no text lookup.
	bool is_empty() const { return _name == nullptr; }
	int64_t length() const;
	int64_t hash() const;
	bool begins_with(const String &p_text) const;
	bool ends_with(const String &p_text) const;
	CharString utf8() const;

	// Exposes the entry pointer so the std::hash below hashes the same identity that operator==
	// compares.
	const std::u32string *_get_interned() const { return _name; }
	String _to_string() const;
};

} // namespace godot

namespace std {
template <>
struct hash<godot::StringName> {
	// Hashing the pointer keeps the hash consistent with operator==, since equal names share one
	// pointer.
	size_t operator()(const godot::StringName &p_name) const { return std::hash<const void *>()(p_name._get_interned()); }
};
template <>
struct hash<godot::String> {
	// Hashes the code points, so Strings with the same text hash equally whatever buffer holds
	// them.
	size_t operator()(const godot::String &p_str) const { return std::hash<std::u32string>()(p_str._get_std()); }
};
} // namespace std

#endif // GODOT_STRING_NAME_HPP
