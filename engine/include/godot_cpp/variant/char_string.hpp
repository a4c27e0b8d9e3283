/*
 * Wraps a std::basic_string as the engine's null-terminated buffer of code units. length() counts
 * units without the terminator, while size() and resize() include it. For "abc", length is 3 and
 * size is 4, resize(4) leaves it as it is, and resize(0) or resize(1) both empty it.
 */
#ifndef GODOT_CHAR_STRING_HPP
#define GODOT_CHAR_STRING_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/core/defs.hpp>

#include <string>

namespace godot {

// A null-terminated buffer of code units, as returned by String::utf8() and friends.
template <class T>
class CharStringT {
	std::basic_string<T> _data;

public:
	CharStringT() {}
	CharStringT(const T *p_str) :
			_data(p_str ? p_str : std::basic_string<T>()) {}
	// Takes exactly p_length units, so embedded zeros are kept and p_str need not be terminated.
	CharStringT(const T *p_str, int64_t p_length) :
			_data(p_str, p_length) {}
	void operator=(const T *p_str) { _data = p_str ? p_str : std::basic_string<T>(); }
	explicit CharStringT(std::basic_string<T> p_data) :
			_data(std::move(p_data)) {}

	_FORCE_INLINE_ const T *ptr() const { return _data.c_str(); }
	// A writable pointer into the live buffer, valid only until the next change in length.
	_FORCE_INLINE_ T *ptrw() { return _data.data(); }
	_FORCE_INLINE_ const T *get_data() const { return _data.c_str(); }
	// Number of code units including the terminator, 0 when empty (as the engine reports).
	_FORCE_INLINE_ int64_t size() const { return _data.empty() ? 0 : int64_t(_data.size()) + 1; }
	_FORCE_INLINE_ int64_t length() const { return int64_t(_data.size()); }
	// Performs no range check; p_index equal to length() reads the terminator.
	_FORCE_INLINE_ const T &operator[](int64_t p_index) const { return _data[p_index]; }
	_FORCE_INLINE_ T get(int64_t p_index) const { return _data[p_index]; }
	_FORCE_INLINE_ void set(int64_t p_index, const T &p_elem) { _data[p_index] = p_elem; }
	// The size counts the terminator, as size() does.
	Error resize(int64_t p_size) {
		// Shrinking truncates and growing pads with zero units, so "abc" resized to 6 has length 5
		// and ends in two zero units.
		_data.resize(p_size > 0 ? size_t(p_size - 1) : 0);
		return OK;
	}
	CharStringT &operator+=(T p_char) {
		_data.push_back(p_char);
		return *this;
	}
	_FORCE_INLINE_ bool operator==(const CharStringT &p_other) const { return _data == p_other._data; }
	_FORCE_INLINE_ bool operator!=(const CharStringT &p_other) const { return _data != p_other._data; }
	_FORCE_INLINE_ bool operator<(const CharStringT &p_other) const { return _data < p_other._data; }
	const std::basic_string<T> &_get_std() const { return _data; }
};

typedef CharStringT<char> CharString;
typedef CharStringT<char16_t> Char16String;
typedef CharStringT<char32_t> Char32String;
typedef CharStringT<wchar_t> CharWideString;

} // namespace godot

#endif // GODOT_CHAR_STRING_HPP
