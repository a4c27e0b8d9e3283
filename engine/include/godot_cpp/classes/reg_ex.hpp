/*
 * Declares RegEx, a reference-counted regular-expression object. A pattern is compiled first. Then
 * search, search_all and sub run it over a subject between offset and end, handing back RegExMatch
 * objects or the replaced text.
 */
#ifndef GODOT_REG_EX_HPP
#define GODOT_REG_EX_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/classes/reg_ex_match.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class RegEx : public RefCounted {
	GDEXTENSION_CLASS(RegEx, RefCounted)

	String _pattern;
	// The compiled form, held behind an untyped pointer; it starts null before any compile.
	void *_code = nullptr;

protected:
	static void _bind_methods() {}

public:
	RegEx();
	~RegEx();

	static Ref<RegEx> create_from_string(const String &pattern);
	void clear();
	Error compile(const String &pattern);
	Ref<RegExMatch> search(const String &subject, int32_t offset = 0, int32_t end = -1) const;
	TypedArray<RegExMatch> search_all(const String &subject, int32_t offset = 0, int32_t end = -1) const;
	String sub(const String &subject, const String &replacement, bool all = false, int32_t offset = 0, int32_t end = -1) const;
	bool is_valid() const;
	String get_pattern() const;
	int32_t get_group_count() const;
	PackedStringArray get_names() const;
};

} // namespace godot

#endif // GODOT_REG_EX_HPP
