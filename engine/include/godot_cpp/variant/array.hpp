/*
 * Declares the engine's list of Variants. Each Array holds its storage through a shared pointer,
 * so more than one handle can refer to the same elements and see each other's changes. _same_as
 * and _id test or expose that storage identity, not the contents. This tells two handles to one
 * list apart from two separate lists that hold equal values.
 */
#ifndef GODOT_ARRAY_HPP
#define GODOT_ARRAY_HPP

#include <godot_cpp/variant/string_name.hpp>

#include <memory>

namespace godot {

class Variant;
class Callable;
class PackedByteArray;
class PackedInt32Array;
class PackedInt64Array;
class PackedFloat32Array;
class PackedFloat64Array;
class PackedStringArray;
class PackedVector2Array;
class PackedVector3Array;
class PackedColorArray;

namespace internal {
struct ArrayData;
}

// A shared, growable list of Variants; copies share the same list (use duplicate() to copy).
class Array {
	// Shared ownership: the storage lives until the last Array handle pointing to it is destroyed.
	std::shared_ptr<internal::ArrayData> _p;

	internal::ArrayData &_data();
	const internal::ArrayData &_data() const;

public:
	Array();
	Array(const Array &p_from);
	Array(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script);
	Array(const PackedByteArray &p_from);
	Array(const PackedInt32Array &p_from);
	Array(const PackedInt64Array &p_from);
	Array(const PackedFloat32Array &p_from);
	Array(const PackedFloat64Array &p_from);
	Array(const PackedStringArray &p_from);
	Array(const PackedVector2Array &p_from);
	Array(const PackedVector3Array &p_from);
	Array(const PackedColorArray &p_from);
	~Array();

	Array &operator=(const Array &p_other);

	int64_t size() const;
	bool is_empty() const;
	void clear();
	int64_t hash() const;
	void assign(const Array &p_array);
	void push_back(const Variant &p_value);
	void push_front(const Variant &p_value);
	void append(const Variant &p_value);
	void append_array(const Array &p_array);
	int64_t resize(int64_t p_size);
	int64_t insert(int64_t p_position, const Variant &p_value);
	void remove_at(int64_t p_position);
	void fill(const Variant &p_value);
	void erase(const Variant &p_value);
	Variant front() const;
	Variant back() const;
	Variant pick_random() const;
	int64_t find(const Variant &p_what, int64_t p_from = 0) const;
	// p_from defaults to -1, which starts the backward search at the last element.
	int64_t rfind(const Variant &p_what, int64_t p_from = -1) const;
	int64_t count(const Variant &p_value) const;
	bool has(const Variant &p_value) const;
	Variant pop_back();
	Variant pop_front();
	Variant pop_at(int64_t p_position);
	void sort();
	void sort_custom(const Callable &p_func);
	void shuffle();
	// The array must already be sorted; p_before picks the first index where an equal value could
	// be inserted rather than the one after the last equal value.
	int64_t bsearch(const Variant &p_value, bool p_before = true) const;
	void reverse();
	Array duplicate(bool p_deep = false) const;
	// p_end defaults to 2147483647, the largest 32-bit int, so leaving it out slices to the end:
	// slice(2) on five elements gives elements 2, 3 and 4.
	Array slice(int64_t p_begin, int64_t p_end = 2147483647, int64_t p_step = 1, bool p_deep = false) const;
	Array filter(const Callable &p_method) const;
	Array map(const Callable &p_method) const;
	Variant reduce(const Callable &p_method, const Variant &p_accum) const;
	bool any(const Callable &p_method) const;
	bool all(const Callable &p_method) const;
	Variant max() const;
	Variant min() const;
	bool is_typed() const;
	bool is_same_typed(const Array &p_array) const;
	int64_t get_typed_builtin() const;
	StringName get_typed_class_name() const;
	Variant get_typed_script() const;
	void make_read_only();
	bool is_read_only() const;
	void set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	void _ref(const Array &p_from) const;

	// Indexing takes int, not int64_t, so positions past 2^31 - 1 cannot be reached through
	// operator[].
	const Variant &operator[](int p_index) const;
	Variant &operator[](int p_index);

	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	bool operator==(const Array &p_other) const;
	bool operator!=(const Array &p_other) const;
	bool operator<(const Array &p_other) const;
	bool operator<=(const Array &p_other) const;
	bool operator>(const Array &p_other) const;
	bool operator>=(const Array &p_other) const;
	Array operator+(const Array &p_other) const;

	template <class... Args>
	static Array make(Args... p_args);

	// Stand-in internals.
	bool _same_as(const Array &p_other) const { return _p == p_other._p; }
	// Returns the storage address. It is equal for two handles to one list and differs for two
	// separate lists, so it can key a set of containers already visited.
	const void *_id() const { return _p.get(); }
};

} // namespace godot

#endif // GODOT_ARRAY_HPP
