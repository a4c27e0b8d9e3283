/*
 * Declares RegExMatch, the result of a RegEx run. It holds the subject it ran on, one Range per
 * group and a name table, which RegEx fills directly as a friend. Getters take a group as a
 * Variant, by default index 0.
 */
#ifndef GODOT_REG_EX_MATCH_HPP
#define GODOT_REG_EX_MATCH_HPP

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <vector>

namespace godot {

class RegEx;

class RegExMatch : public RefCounted {
	GDEXTENSION_CLASS(RegExMatch, RefCounted)

	friend class RegEx;

	struct Range {
		// A start and end of -1 mark a range that was never filled.
		int64_t start = -1;
		int64_t end = -1;
	};

	String _subject;
	std::vector<Range> _data;
	Dictionary _names;

	// Maps a group given by number or name to an int used with the ranges.
	int _find(const Variant &p_name) const;

protected:
	static void _bind_methods() {}

public:
	String get_subject() const;
	int32_t get_group_count() const;
	Dictionary get_names() const;
	PackedStringArray get_strings() const;
	String get_string(const Variant &name = 0) const;
	int32_t get_start(const Variant &name = 0) const;
	int32_t get_end(const Variant &name = 0) const;
};

} // namespace godot

#endif // GODOT_REG_EX_MATCH_HPP
