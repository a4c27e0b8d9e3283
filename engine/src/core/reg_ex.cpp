/*
 * Wraps PCRE2's 32-bit library for RegEx and RegExMatch: compile turns a pattern into PCRE2 code
 * kept in _code, which search, search_all and sub then run over a String. A successful search
 * copies the subject, the start and end of each group, and a map from group name to group number
 * into a new RegExMatch, whose getters accept either a group number or a name. At the end the
 * classes are registered and a few methods are bound by name.
 */
#include <godot_cpp/classes/reg_ex.hpp>

#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <vector>

// Regular expressions on PCRE2 with 32-bit code units, so offsets count characters as String does.

namespace godot {

namespace {

pcre2_code_32 *as_code(void *p_code) {
	return static_cast<pcre2_code_32 *>(p_code);
}

// PCRE2 reads String's own storage, so the String must outlive the call; every call passes an
// explicit length.
PCRE2_SPTR32 as_subject(const String &p_text) {
	return reinterpret_cast<PCRE2_SPTR32>(p_text.ptr());
}

// A negative length means PCRE2 has no message for the code or it does not fit 256 units; an empty
// String is returned then.
String error_text(int p_code) {
	PCRE2_UCHAR32 buffer[256];
	int length = pcre2_get_error_message_32(p_code, buffer, 256);
	if (length < 0) {
		return String();
	}
	std::u32string text(reinterpret_cast<const char32_t *>(buffer), size_t(length));
	return String(text.c_str());
}

} // namespace

// Integers pick a group if in range, strings and StringNames go through the name map; anything
// else gives -1, which the getters turn into an empty string or -1.
int RegExMatch::_find(const Variant &p_name) const {
	if (p_name.get_type() == Variant::INT) {
		int64_t index = p_name;
		return index >= 0 && index < int64_t(_data.size()) ? int(index) : -1;
	}
	if (p_name.get_type() == Variant::STRING || p_name.get_type() == Variant::STRING_NAME) {
		String name = p_name;
		if (_names.has(name)) {
			return int(int64_t(_names[name]));
		}
	}
	return -1;
}

String RegExMatch::get_subject() const {
	return _subject;
}

// Entry 0 is the whole match, so two capture groups give three ranges and a count of 2.
int32_t RegExMatch::get_group_count() const {
	return _data.empty() ? 0 : int32_t(_data.size() - 1);
}

Dictionary RegExMatch::get_names() const {
	return _names.duplicate();
}

PackedStringArray RegExMatch::get_strings() const {
	PackedStringArray strings;
	for (const Range &range : _data) {
		// A group with a negative start gives an empty string, so entries stay aligned with group
		// numbers.
		strings.push_back(range.start < 0 ? String() : _subject.substr(range.start, range.end - range.start));
	}
	return strings;
}

String RegExMatch::get_string(const Variant &name) const {
	int index = _find(name);
	if (index < 0 || _data[size_t(index)].start < 0) {
		return String();
	}
	const Range &range = _data[size_t(index)];
	return _subject.substr(range.start, range.end - range.start);
}

int32_t RegExMatch::get_start(const Variant &name) const {
	int index = _find(name);
	return index < 0 ? -1 : int32_t(_data[size_t(index)].start);
}

int32_t RegExMatch::get_end(const Variant &name) const {
	int index = _find(name);
	return index < 0 ? -1 : int32_t(_data[size_t(index)].end);
}

RegEx::RegEx() {}

RegEx::~RegEx() {
	clear();
}

// The Ref is returned even when compile fails; callers check is_valid.
Ref<RegEx> RegEx::create_from_string(const String &pattern) {
	Ref<RegEx> regex;
	regex.instantiate();
	regex->compile(pattern);
	return regex;
}

void RegEx::clear() {
	if (_code != nullptr) {
		pcre2_code_free_32(as_code(_code));
		_code = nullptr;
	}
	_pattern = String();
}

Error RegEx::compile(const String &pattern) {
	// Clearing first means a failed compile leaves no code and an empty pattern, not the previous
	// one.
	clear();
	int error_code = 0;
	PCRE2_SIZE error_offset = 0;
	pcre2_code_32 *code = pcre2_compile_32(as_subject(pattern), PCRE2_SIZE(pattern.length()), PCRE2_UTF, &error_code, &error_offset, nullptr);
	if (code == nullptr) {
		ERR_PRINT(String::num_int64(int64_t(error_offset)) + String(": ") + error_text(error_code));
		return FAILED;
	}
	_code = code;
	_pattern = pattern;
	return OK;
}

Ref<RegExMatch> RegEx::search(const String &subject, int32_t offset, int32_t end) const {
	ERR_FAIL_COND_V(!is_valid(), Ref<RegExMatch>());
	ERR_FAIL_COND_V_MSG(offset < 0, Ref<RegExMatch>(), "RegEx search offset must be >= 0");
	PCRE2_SIZE length = PCRE2_SIZE(subject.length());
	// A negative end, or one past the subject, means the whole subject; otherwise PCRE2 sees only
	// the first end characters.
	if (end >= 0 && PCRE2_SIZE(end) < length) {
		length = PCRE2_SIZE(end);
	}
	// Sized from the pattern, the match data holds one start/end pair per group plus the whole
	// match; it is freed on both paths.
	pcre2_match_data_32 *match = pcre2_match_data_create_from_pattern_32(as_code(_code), nullptr);
	int result = pcre2_match_32(as_code(_code), as_subject(subject), length, PCRE2_SIZE(offset), 0, match, nullptr);
	if (result < 0) {
		pcre2_match_data_free_32(match);
		return Ref<RegExMatch>();
	}
	uint32_t size = pcre2_get_ovector_count_32(match);
	PCRE2_SIZE *ovector = pcre2_get_ovector_pointer_32(match);

	Ref<RegExMatch> found;
	found.instantiate();
	found->_subject = subject;
	for (uint32_t i = 0; i < size; i++) {
		RegExMatch::Range range;
		if (ovector[i * 2] != PCRE2_UNSET) {
			range.start = int64_t(ovector[i * 2]);
			range.end = int64_t(ovector[i * 2 + 1]);
		}
		found->_data.push_back(range);
	}
	pcre2_match_data_free_32(match);

	uint32_t name_count = 0;
	uint32_t entry_size = 0;
	PCRE2_SPTR32 table = nullptr;
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_NAMECOUNT, &name_count);
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_NAMETABLE, &table);
	// In the 32-bit library each name-table entry holds the group number in its first unit
	// followed by the zero-terminated name, entries being entry_size units apart.
	for (uint32_t i = 0; i < name_count; i++) {
		PCRE2_SPTR32 entry = table + i * entry_size;
		found->_names[String(reinterpret_cast<const char32_t *>(entry + 1))] = int64_t(entry[0]);
	}
	return found;
}

TypedArray<RegExMatch> RegEx::search_all(const String &subject, int32_t offset, int32_t end) const {
	ERR_FAIL_COND_V_MSG(offset < 0, TypedArray<RegExMatch>(), "RegEx search offset must be >= 0");
	int32_t last_end = 0;
	TypedArray<RegExMatch> result;
	Ref<RegExMatch> match = search(subject, offset, end);
	while (match.is_valid()) {
		last_end = match->get_end(0);
		// An empty match would be found again at the same place forever, so the next search starts
		// one character later. For "a*" on "ba": empty at 0, next from 1; "a" at 1-2, next from 2;
		// empty at 2, next from 3, where search fails and the loop stops.
		if (match->get_start(0) == last_end) {
			last_end += 1;
		}
		result.push_back(match);
		match = search(subject, last_end, end);
	}
	return result;
}

String RegEx::sub(const String &subject, const String &replacement, bool all, int32_t offset, int32_t end) const {
	ERR_FAIL_COND_V(!is_valid(), String());
	ERR_FAIL_COND_V_MSG(offset < 0, String(), "RegEx sub offset must be >= 0");
	PCRE2_SIZE length = PCRE2_SIZE(subject.length());
	if (end >= 0 && PCRE2_SIZE(end) < length) {
		length = PCRE2_SIZE(end);
	}
	// With OVERFLOW_LENGTH a too-small buffer reports the size it needs, so one retry at that size
	// suffices.
	uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
	if (all) {
		flags |= PCRE2_SUBSTITUTE_GLOBAL;
	}
	// PCRE2 is told one unit less than the buffer holds, keeping a slot for the terminator written
	// at output_length.
	std::vector<char32_t> output(size_t(subject.length()) + 2);
	PCRE2_SIZE output_length = output.size() - 1;
	pcre2_match_data_32 *match = pcre2_match_data_create_from_pattern_32(as_code(_code), nullptr);
	int result = pcre2_substitute_32(as_code(_code), as_subject(subject), length, PCRE2_SIZE(offset), flags, match, nullptr,
			as_subject(replacement), PCRE2_SIZE(replacement.length()), reinterpret_cast<PCRE2_UCHAR32 *>(output.data()), &output_length);
	if (result == PCRE2_ERROR_NOMEMORY) {
		output.resize(output_length + 2);
		output_length = output.size() - 1;
		result = pcre2_substitute_32(as_code(_code), as_subject(subject), length, PCRE2_SIZE(offset), flags, match, nullptr,
				as_subject(replacement), PCRE2_SIZE(replacement.length()), reinterpret_cast<PCRE2_UCHAR32 *>(output.data()), &output_length);
	}
	pcre2_match_data_free_32(match);
	// A negative result is a PCRE2 error and gives an empty String; finding no match is not an
	// error and yields the subject unchanged.
	if (result < 0) {
		return String();
	}
	// Example: subject "abcabc", end 3, pattern a, replacement x, all: PCRE2 turns "abc" into
	// "xbc" and the untouched "abc" is appended, giving "xbcabc".
	output[output_length] = 0;
	// What lies past `end` is kept as it is.
	return String(output.data()) + subject.substr(int64_t(length));
}

bool RegEx::is_valid() const {
	return _code != nullptr;
}

String RegEx::get_pattern() const {
	return _pattern;
}

int32_t RegEx::get_group_count() const {
	ERR_FAIL_COND_V(!is_valid(), 0);
	uint32_t count = 0;
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_CAPTURECOUNT, &count);
	return int32_t(count);
}

PackedStringArray RegEx::get_names() const {
	PackedStringArray names;
	ERR_FAIL_COND_V(!is_valid(), names);
	uint32_t name_count = 0;
	uint32_t entry_size = 0;
	PCRE2_SPTR32 table = nullptr;
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_NAMECOUNT, &name_count);
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
	pcre2_pattern_info_32(as_code(_code), PCRE2_INFO_NAMETABLE, &table);
	for (uint32_t i = 0; i < name_count; i++) {
		names.push_back(String(reinterpret_cast<const char32_t *>(table + i * entry_size + 1)));
	}
	return names;
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_reg_ex_types, 60) {
	ClassRegistry::register_engine_class<RegExMatch>();
	ClassRegistry::register_engine_class<RegEx>();
	ClassRegistry::bind_method("RegEx", "compile", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		return Variant(int64_t(Object::cast_to<RegEx>(p_self)->compile(p_args[0]->operator String())));
	});
	// Between 2 and 5 arguments are accepted; missing trailing ones become false, 0 and -1, the
	// last meaning up to the subject's end.
	ClassRegistry::bind_method("RegEx", "sub", 2, 5, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		bool all = p_argcount > 2 ? p_args[2]->booleanize() : false;
		int32_t offset = p_argcount > 3 ? int32_t(int64_t(*p_args[3])) : 0;
		int32_t end = p_argcount > 4 ? int32_t(int64_t(*p_args[4])) : -1;
		return Variant(Object::cast_to<RegEx>(p_self)->sub(p_args[0]->operator String(), p_args[1]->operator String(), all, offset, end));
	});
	ClassRegistry::bind_method("RegEx", "is_valid", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) {
		return Variant(Object::cast_to<RegEx>(p_self)->is_valid());
	});
}

} // namespace internal

} // namespace godot
