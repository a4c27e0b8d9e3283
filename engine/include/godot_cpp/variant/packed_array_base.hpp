/*
 * Gives the packed array types one shared body. Elements live in a std::vector behind a
 * shared_ptr, so copying an array copies only the pointer and the copies share storage. Reads go
 * through _r, which substitutes a static empty vector when there is no storage. Writes go through
 * _w, which allocates on the first write and clones the vector while another array shares it, so a
 * change never shows in a copy. clear instead drops this array's reference. Derived is the
 * concrete class returned by slice, duplicate and operator+, and GODOT_PACKED_ARRAY_COMMON gives
 * it its constructors.
 */
#ifndef GODOT_PACKED_ARRAY_BASE_HPP
#define GODOT_PACKED_ARRAY_BASE_HPP

#include <godot_cpp/core/defs.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace godot {

// Declared ahead because the GODOT_PACKED_ARRAY_COMMON macro below names them in a constructor and
// in to_byte_array.
class Array;
class PackedByteArray;

// Shared implementation of the packed arrays: a copy-on-write vector of plain values.
template <class Derived, class T>
class PackedArrayBase {
protected:
	// Null until the first write and again after clear; _r reads null as empty.
	std::shared_ptr<std::vector<T>> _p;

	// Unshares before any write: a null pointer gets a new empty vector, and a use_count above 1
	// gets a private copy. Example: after b = a, b.set(0, 5) gives b a new vector and a keeps its
	// old value.
	std::vector<T> &_w() {
		if (!_p) {
			_p = std::make_shared<std::vector<T>>();
		} else if (_p.use_count() > 1) {
			_p = std::make_shared<std::vector<T>>(*_p);
		}
		return *_p;
	}
	// Do not keep the result across a _w call, which may point _p at a new vector.
	const std::vector<T> &_r() const {
		static const std::vector<T> empty;
		return _p ? *_p : empty;
	}

public:
	typedef T ValueType;

	PackedArrayBase() {}
	// Moves p_data into new storage, so the array starts unshared.
	explicit PackedArrayBase(std::vector<T> p_data) :
			_p(std::make_shared<std::vector<T>>(std::move(p_data))) {}

	int64_t size() const { return int64_t(_r().size()); }
	bool is_empty() const { return _r().empty(); }
	// An out-of-range index reports through ERR_FAIL_INDEX and leaves the array and its sharing
	// untouched.
	void set(int64_t p_index, const T &p_value) {
		ERR_FAIL_INDEX(p_index, size());
		_w()[p_index] = p_value;
	}
	// Always returns true.
	bool push_back(const T &p_value) {
		_w().push_back(p_value);
		return true;
	}
	bool append(const T &p_value) { return push_back(p_value); }
	void append_array(const Derived &p_array) {
		// When p_array uses the same storage (itself, or a copy not yet written to), the elements
		// are copied out first, because inserting a vector's own range into it is undefined.
		// Example: [1,2] appended to itself becomes [1,2,1,2].
		if (p_array._p == _p) {
			std::vector<T> copy = p_array._r();
			// After the first _w call _p is unshared, so the second call returns the same vector
			// and end() matches it.
			_w().insert(_w().end(), copy.begin(), copy.end());
			return;
		}
		const std::vector<T> &o = p_array._r();
		std::vector<T> &w = _w();
		w.insert(w.end(), o.begin(), o.end());
	}
	void remove_at(int64_t p_index) {
		ERR_FAIL_INDEX(p_index, size());
		_w().erase(_w().begin() + p_index);
	}
	// Valid positions are 0 to size() inclusive, and size() appends. Any other position returns 31
	// and changes nothing; success returns 0.
	int64_t insert(int64_t p_at_index, const T &p_value) {
		if (p_at_index < 0 || p_at_index > size()) {
			return 31; // ERR_INVALID_PARAMETER
		}
		_w().insert(_w().begin() + p_at_index, p_value);
		return 0;
	}
	void fill(const T &p_value) { std::fill(_w().begin(), _w().end(), p_value); }
	// Negative sizes return 31. Otherwise new elements are value-initialized (zero for numbers)
	// and 0 is returned.
	int64_t resize(int64_t p_new_size) {
		if (p_new_size < 0) {
			return 31;
		}
		_w().resize(size_t(p_new_size));
		return 0;
	}
	// Other copies keep their elements; the next write here allocates new storage.
	void clear() { _p.reset(); }
	bool has(const T &p_value) const { return std::find(_r().begin(), _r().end(), p_value) != _r().end(); }
	void reverse() { std::reverse(_w().begin(), _w().end()); }
	// Negative bounds count from the end and clamp at 0. Both bounds then clamp to size(), and an
	// empty or reversed range gives an empty array. Example: with 5 elements, slice(-2) covers
	// indices 3 and 4, and slice(1, -1) covers 1 to 3.
	Derived slice(int64_t p_begin, int64_t p_end = 2147483647) const {
		int64_t n = size();
		if (p_begin < 0) {
			p_begin = std::max<int64_t>(0, n + p_begin);
		}
		if (p_end < 0) {
			p_end = std::max<int64_t>(0, n + p_end);
		}
		p_begin = std::min(p_begin, n);
		p_end = std::min(p_end, n);
		Derived result;
		if (p_end > p_begin) {
			result._w().assign(_r().begin() + p_begin, _r().begin() + p_end);
		}
		return result;
	}
	void sort() { std::sort(_w().begin(), _w().end()); }
	// Expects ascending order, as sort leaves it, and returns an insertion index in 0..size(). It
	// gives the first element not below p_value, or with p_before false the first element above
	// it. Example: on [1,3,3,5], bsearch(3) is 1 and bsearch(3, false) is 3.
	int64_t bsearch(const T &p_value, bool p_before = true) {
		const std::vector<T> &items = _r();
		auto it = p_before ? std::lower_bound(items.begin(), items.end(), p_value) : std::upper_bound(items.begin(), items.end(), p_value);
		return int64_t(it - items.begin());
	}
	// Gives the result its own vector instead of sharing, so neither side later clones the other.
	// An empty source gives an array with no storage.
	Derived duplicate() {
		Derived result;
		if (!is_empty()) {
			result._w() = _r();
		}
		return result;
	}
	// A negative p_from returns -1 rather than counting from the end.
	int64_t find(const T &p_value, int64_t p_from = 0) const {
		if (p_from < 0) {
			return -1;
		}
		for (int64_t i = p_from; i < size(); i++) {
			if (_r()[i] == p_value) {
				return i;
			}
		}
		return -1;
	}
	// A negative p_from counts from the end, with -1 as the last index. A start that is still
	// negative, or past the end, becomes the last index. Example: with 4 elements, p_from -2
	// starts at 2 and p_from 10 starts at 3. An empty array returns -1 without looping.
	int64_t rfind(const T &p_value, int64_t p_from = -1) const {
		if (p_from < 0) {
			p_from = size() + p_from;
		}
		if (p_from < 0 || p_from >= size()) {
			p_from = size() - 1;
		}
		for (int64_t i = p_from; i >= 0; i--) {
			if (_r()[i] == p_value) {
				return i;
			}
		}
		return -1;
	}
	int64_t count(const T &p_value) const { return int64_t(std::count(_r().begin(), _r().end(), p_value)); }

	// No bounds check. The non-const form goes through _w, so even a read on a non-const array
	// unshares it.
	const T &operator[](int p_index) const { return _r()[p_index]; }
	T &operator[](int p_index) { return _w()[p_index]; }
	const T *ptr() const { return _r().data(); }
	// ptrw unshares first. Later writes through the pointer reach every array that shares that
	// vector by then.
	T *ptrw() { return _w().data(); }

	typename std::vector<T>::const_iterator begin() const { return _r().begin(); }
	typename std::vector<T>::const_iterator end() const { return _r().end(); }
	// Both non-const calls unshare, and only the first can copy, so the pair refers to one vector.
	// A range-for over a non-const array therefore unshares it.
	typename std::vector<T>::iterator begin() { return _w().begin(); }
	typename std::vector<T>::iterator end() { return _w().end(); }
	// Copies this array into fresh storage, then appends p_other, so a + a works and neither
	// operand changes.
	Derived operator+(const Derived &p_other) const {
		Derived result;
		result._w() = _r();
		result._w().insert(result._w().end(), p_other._r().begin(), p_other._r().end());
		return result;
	}

	// Compares elements, so an array with no storage equals one holding an empty vector.
	bool operator==(const Derived &p_other) const { return _r() == p_other._r(); }
	bool operator!=(const Derived &p_other) const { return _r() != p_other._r(); }

	const std::vector<T> &_get_std() const { return _r(); }
	std::vector<T> &_get_std_w() { return _w(); }

	// Lets each PackedArrayBase instantiation use the protected members of the others.
	template <class D, class U>
	friend class PackedArrayBase;
};

// Constructors and conversions that every packed array class declares.
#define GODOT_PACKED_ARRAY_COMMON(m_name, m_type) \
	m_name() {}                                   \
	explicit m_name(std::vector<m_type> p_data) : \
			PackedArrayBase(std::move(p_data)) {} \
	m_name(const Array &p_from);                  \
	PackedByteArray to_byte_array() const;

} // namespace godot

#endif // GODOT_PACKED_ARRAY_BASE_HPP
