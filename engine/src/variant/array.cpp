/*
 * Implements Array as a handle onto shared ArrayData. Copying or assigning an Array shares one
 * item vector, typing and read-only flag, so changes through any handle show through all of them;
 * duplicate, slice and the callable helpers build new data instead. Most mutating methods first
 * check the read-only flag. push_back and insert pass each value through typed_accept, so a typed
 * array keeps to its type, with int-to-float and String/StringName conversion. Searching uses a
 * string-like equality, while sort and bsearch share one less-than order.
 */
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "variant/containers_internal.h"
#include "variant/engine_sort.h"
#include "variant/variant_ops.h"

#include <algorithm>
#include <random>
#include <utility>

namespace godot {

using internal::ArrayData;

// Each default-constructed Array gets its own fresh data.
Array::Array() :
		_p(std::make_shared<ArrayData>()) {}
// Shares the source's data rather than copying items, so a later push_back through either handle
// is seen by both.
Array::Array(const Array &p_from) :
		_p(p_from._p) {}
Array::~Array() {}

// set_typed only succeeds on empty data, so the type is set first and assign then converts or
// checks p_base's items against it.
Array::Array(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script) :
		_p(std::make_shared<ArrayData>()) {
	set_typed(uint32_t(p_type), p_class_name, p_script);
	assign(p_base);
}

// Pushes each packed element in order, wrapped in a Variant.
template <class P>
static void fill_from_packed(Array &r_array, const P &p_from) {
	for (int64_t i = 0; i < p_from.size(); i++) {
		r_array.push_back(Variant(p_from[int(i)]));
	}
}

Array::Array(const PackedByteArray &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedInt32Array &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedInt64Array &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedFloat32Array &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedFloat64Array &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedStringArray &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedVector2Array &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedVector3Array &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}
Array::Array(const PackedColorArray &p_from) :
		Array() {
	fill_from_packed(*this, p_from);
}

// Rebinds this handle to p_other's data; the old data is released only when no other handle still
// holds it.
Array &Array::operator=(const Array &p_other) {
	_p = p_other._p;
	return *this;
}

ArrayData &Array::_data() {
	return *_p;
}

const ArrayData &Array::_data() const {
	return *_p;
}

// Casts away const so a const handle can be rebound; only the handle changes, and the data becomes
// shared with p_from.
void Array::_ref(const Array &p_from) const {
	const_cast<Array *>(this)->_p = p_from._p;
}

// Checks a value for storage in a typed array, converting int to float and String to StringName (and back);
// reports and returns false when it cannot be stored.
static bool typed_accept(const ArrayData &p_data, const Variant &p_value, Variant &r_value, const char *p_operation) {
	// r_value starts as a copy, so every accepting path that does not convert hands back the value
	// unchanged.
	r_value = p_value;
	Variant::Type type = Variant::Type(p_data.typed_builtin);
	// An untyped array accepts any value.
	if (type == Variant::NIL) {
		return true;
	}
	Variant::Type value_type = p_value.get_type();
	if (type != value_type) {
		// A nil Variant is accepted into an object-typed array.
		if (value_type == Variant::NIL && type == Variant::OBJECT) {
			return true;
		}
		if (type == Variant::STRING && value_type == Variant::STRING_NAME) {
			r_value = p_value.operator String();
			return true;
		}
		if (type == Variant::STRING_NAME && value_type == Variant::STRING) {
			r_value = p_value.operator StringName();
			return true;
		}
		// Ints pass through float before widening to double, so 16777217 is stored as 16777216.0.
		if (type == Variant::FLOAT && value_type == Variant::INT) {
			r_value = double(float(int64_t(p_value)));
			return true;
		}
		ERR_FAIL_V_MSG(false, String("Attempted to ") + String(p_operation) + String(" a variable of type '") + Variant::get_type_name(value_type) + String("' into a TypedArray of type '") + Variant::get_type_name(type) + String("'."));
	}
	// Only object arrays with a class name get a class check; every other matching type is
	// accepted here.
	if (type != Variant::OBJECT || p_data.typed_class_name.is_empty()) {
		return true;
	}
	Object *obj = p_value;
	// A null pointer is accepted unless the Variant still carries a valid ObjectID, which is
	// rejected with an error.
	if (obj == nullptr) {
		ERR_FAIL_COND_V_MSG(p_value.operator ObjectID().is_valid(), false, String("Attempted to ") + String(p_operation) + String(" an invalid (previously freed?) object instance into a 'TypedArray'."));
		return true;
	}
	ERR_FAIL_COND_V_MSG(!obj->is_class(p_data.typed_class_name), false, String("Attempted to ") + String(p_operation) + String(" an object of type '") + obj->get_class() + String("' into a TypedArray, which does not inherit from '") + String(p_data.typed_class_name) + String("'."));
	return true;
}

// Array::sort's order: the value's own <, and false for values that cannot be compared (no order by type).
static bool array_less(const Variant &p_a, const Variant &p_b) {
	// The validity flag is discarded, so callers cannot tell an incomparable pair from an ordered
	// one.
	bool valid = false;
	return internal::variant_evaluate_less(p_a, p_b, valid);
}

// Prints an error and returns early; m_ret is empty for void methods and the error value
// otherwise.
#define ARRAY_CHECK_WRITABLE(m_ret)                \
	if (_p->read_only) {                           \
		ERR_PRINT("Array is in read-only state."); \
		return m_ret;                              \
	}

int64_t Array::size() const {
	return int64_t(_p->items.size());
}

bool Array::is_empty() const {
	return _p->items.empty();
}

void Array::clear() {
	ARRAY_CHECK_WRITABLE();
	_p->items.clear();
}

int64_t Array::hash() const {
	// Hashes by wrapping the array in a Variant, so the result follows Variant's array hashing.
	return int64_t(Variant(*this).hash());
}

void Array::assign(const Array &p_array) {
	ARRAY_CHECK_WRITABLE();
	// Elements of a typed array are converted where the engine converts strictly (float to int included).
	Variant::Type type = Variant::Type(_p->typed_builtin);
	// Builds into a separate vector, so a rejected element leaves the current items untouched, and
	// assigning an array to itself still reads the old items.
	std::vector<Variant> items;
	const std::vector<Variant> &source = p_array._p->items;
	for (size_t i = 0; i < source.size(); i++) {
		const Variant &v = source[i];
		Variant stored;
		// A builtin-typed target converts mismatched elements, e.g. a FLOAT into an INT array,
		// when can_convert_strict allows it; object and untyped targets go through typed_accept
		// instead.
		if (type != Variant::NIL && type != Variant::OBJECT && v.get_type() != type) {
			ERR_FAIL_COND_MSG(!Variant::can_convert_strict(v.get_type(), type), String("Unable to convert array index ") + String::num_int64(int64_t(i)) + String(" from '") + Variant::get_type_name(v.get_type()) + String("' to '") + Variant::get_type_name(type) + String("'."));
			stored = internal::variant_convert(v, type);
		} else if (!typed_accept(*_p, v, stored, "assign")) {
			// The first rejected element abandons the whole assign.
			return;
		}
		items.push_back(std::move(stored));
	}
	_p->items = std::move(items);
}

void Array::push_back(const Variant &p_value) {
	ARRAY_CHECK_WRITABLE();
	Variant stored;
	if (!typed_accept(*_p, p_value, stored, "push_back")) {
		return;
	}
	_p->items.push_back(std::move(stored));
}

void Array::push_front(const Variant &p_value) {
	insert(0, p_value);
}

void Array::append(const Variant &p_value) {
	push_back(p_value);
}

void Array::append_array(const Array &p_array) {
	// Copies the source items first, since p_array may share this array's data and push_back would
	// otherwise grow the vector being iterated.
	std::vector<Variant> copy = p_array._p->items;
	for (const Variant &v : copy) {
		push_back(v);
	}
}

// Returns ERR_LOCKED when read-only, ERR_INVALID_PARAMETER for a negative size, otherwise OK;
// shrinking drops items from the end.
int64_t Array::resize(int64_t p_size) {
	ARRAY_CHECK_WRITABLE(ERR_LOCKED);
	if (p_size < 0) {
		return ERR_INVALID_PARAMETER;
	}
	Variant fill;
	// Only INT, FLOAT, STRING and BOOL get a typed default; other builtin types, object arrays and
	// untyped arrays grow with nil.
	if (_p->typed_builtin != Variant::NIL && _p->typed_builtin != Variant::OBJECT) {
		Variant tmp;
		// Typed arrays grow with the type's default value.
		switch (_p->typed_builtin) {
			case Variant::INT:
				fill = int64_t(0);
				break;
			case Variant::FLOAT:
				fill = 0.0;
				break;
			case Variant::STRING:
				fill = String();
				break;
			case Variant::BOOL:
				fill = false;
				break;
			default:
				break;
		}
	}
	_p->items.resize(size_t(p_size), fill);
	return OK;
}

int64_t Array::insert(int64_t p_position, const Variant &p_value) {
	ARRAY_CHECK_WRITABLE(ERR_LOCKED);
	// Negative positions count from the end, e.g. -1 on a 4-item array becomes 3, inserting before
	// the last item; position size() appends.
	if (p_position < 0) {
		p_position += size();
	}
	if (p_position < 0 || p_position > size()) {
		ERR_PRINT("Index out of bounds in Array::insert.");
		return ERR_INVALID_PARAMETER;
	}
	Variant stored;
	if (!typed_accept(*_p, p_value, stored, "insert")) {
		return ERR_INVALID_PARAMETER;
	}
	_p->items.insert(_p->items.begin() + p_position, std::move(stored));
	return OK;
}

void Array::remove_at(int64_t p_position) {
	ARRAY_CHECK_WRITABLE();
	// -1 removes the last item; an index still out of range prints an error and changes nothing.
	if (p_position < 0) {
		p_position += size();
	}
	ERR_FAIL_INDEX(p_position, size());
	_p->items.erase(_p->items.begin() + p_position);
}

void Array::fill(const Variant &p_value) {
	ARRAY_CHECK_WRITABLE();
	// Assigns p_value to every slot directly, without the typed check that push_back applies.
	for (Variant &v : _p->items) {
		v = p_value;
	}
}

void Array::erase(const Variant &p_value) {
	ARRAY_CHECK_WRITABLE();
	// Removes only the first match, using find's string-like equality.
	int64_t idx = find(p_value);
	if (idx >= 0) {
		_p->items.erase(_p->items.begin() + idx);
	}
}

Variant Array::front() const {
	// Prints an error and returns nil on an empty array; back does the same.
	ERR_FAIL_COND_V_MSG(is_empty(), Variant(), "Can't take value from empty array.");
	return _p->items.front();
}

Variant Array::back() const {
	ERR_FAIL_COND_V_MSG(is_empty(), Variant(), "Can't take value from empty array.");
	return _p->items.back();
}

Variant Array::pick_random() const {
	if (is_empty()) {
		return Variant();
	}
	// Seeded once from random_device on the first call and kept for later calls; the index is the
	// draw modulo the size.
	static std::mt19937_64 rng{ std::random_device{}() };
	return _p->items[rng() % _p->items.size()];
}

int64_t Array::find(const Variant &p_what, int64_t p_from) const {
	if (p_from < 0) {
		// A negative p_from counts from the end and is clamped at 0, e.g. -10 on a 3-item array
		// starts at 0.
		p_from = std::max<int64_t>(0, size() + p_from);
	}
	for (int64_t i = p_from; i < size(); i++) {
		if (internal::variant_string_like_equal(_p->items[size_t(i)], p_what)) {
			return i;
		}
	}
	return -1;
}

int64_t Array::rfind(const Variant &p_what, int64_t p_from) const {
	if (p_from < 0) {
		// A negative p_from counts from the end without clamping, so a result below 0 finds
		// nothing; a large one is lowered to the last index, e.g. 10 on 3 items starts at 2.
		p_from = size() + p_from;
	}
	for (int64_t i = std::min(p_from, size() - 1); i >= 0; i--) {
		if (internal::variant_string_like_equal(_p->items[size_t(i)], p_what)) {
			return i;
		}
	}
	return -1;
}

int64_t Array::count(const Variant &p_value) const {
	int64_t c = 0;
	for (const Variant &v : _p->items) {
		if (internal::variant_string_like_equal(v, p_value)) {
			c++;
		}
	}
	return c;
}

bool Array::has(const Variant &p_value) const {
	return find(p_value) >= 0;
}

Variant Array::pop_back() {
	ARRAY_CHECK_WRITABLE(Variant());
	// An empty array gives nil without an error message, unlike front and back.
	if (is_empty()) {
		return Variant();
	}
	Variant v = _p->items.back();
	_p->items.pop_back();
	return v;
}

Variant Array::pop_front() {
	ARRAY_CHECK_WRITABLE(Variant());
	if (is_empty()) {
		return Variant();
	}
	Variant v = _p->items.front();
	// Erasing the first element shifts every remaining item down by one.
	_p->items.erase(_p->items.begin());
	return v;
}

Variant Array::pop_at(int64_t p_position) {
	ARRAY_CHECK_WRITABLE(Variant());
	if (p_position < 0) {
		p_position += size();
	}
	ERR_FAIL_INDEX_V(p_position, size(), Variant());
	Variant v = _p->items[size_t(p_position)];
	_p->items.erase(_p->items.begin() + p_position);
	return v;
}

void Array::sort() {
	ARRAY_CHECK_WRITABLE();
	internal::engine_sort(_p->items, array_less);
}

void Array::sort_custom(const Callable &p_func) {
	ARRAY_CHECK_WRITABLE();
	// The callable's result is converted to bool and used as the less-than order, true meaning a
	// goes before b.
	internal::engine_sort(_p->items, [&p_func](const Variant &a, const Variant &b) { return bool(p_func.call(a, b)); });
}

void Array::shuffle() {
	ARRAY_CHECK_WRITABLE();
	// A separate generator from pick_random's, also seeded once on first use.
	static std::mt19937_64 rng{ std::random_device{}() };
	std::shuffle(_p->items.begin(), _p->items.end(), rng);
}

int64_t Array::bsearch(const Variant &p_value, bool p_before) const {
	const std::vector<Variant> &items = _p->items;
	// Assumes items sorted by array_less: p_before gives the first position not less than p_value,
	// otherwise the first position greater, e.g. searching 2 in [1,2,2,3] gives 1 or 3.
	auto it = p_before ? std::lower_bound(items.begin(), items.end(), p_value, array_less)
					   : std::upper_bound(items.begin(), items.end(), p_value, array_less);
	return int64_t(it - items.begin());
}

void Array::reverse() {
	ARRAY_CHECK_WRITABLE();
	std::reverse(_p->items.begin(), _p->items.end());
}

Array Array::duplicate(bool p_deep) const {
	// Copies the typing fields but not read_only; a deep copy duplicates each item recursively.
	Array copy;
	copy._p->typed_builtin = _p->typed_builtin;
	copy._p->typed_class_name = _p->typed_class_name;
	copy._p->typed_script = _p->typed_script;
	for (const Variant &v : _p->items) {
		copy._p->items.push_back(p_deep ? v.duplicate(true) : v);
	}
	return copy;
}

Array Array::slice(int64_t p_begin, int64_t p_end, int64_t p_step, bool p_deep) const {
	Array result;
	// Copies the builtin type and class name but not typed_script.
	result._p->typed_builtin = _p->typed_builtin;
	result._p->typed_class_name = _p->typed_class_name;
	int64_t n = size();
	// An empty array or a zero step returns an empty result.
	if (n == 0 || p_step == 0) {
		return result;
	}
	if (p_begin < 0) {
		p_begin += n;
	}
	if (p_end < 0) {
		p_end += n;
	}
	// A positive step clamps bounds to [0, n] and excludes p_end, e.g. slice(1, 3) on [a,b,c,d]
	// gives [b,c].
	if (p_step > 0) {
		p_begin = std::clamp<int64_t>(p_begin, 0, n);
		p_end = std::clamp<int64_t>(p_end, 0, n);
		for (int64_t i = p_begin; i < p_end; i += p_step) {
			const Variant &v = _p->items[size_t(i)];
			result._p->items.push_back(p_deep ? v.duplicate(true) : v);
		}
	} else {
		// A negative step clamps to [-1, n-1] and walks down, e.g. begin -1 and end -5 with step
		// -1 on 4 items become 3 and -1, giving all items reversed.
		p_begin = std::clamp<int64_t>(p_begin, -1, n - 1);
		p_end = std::clamp<int64_t>(p_end, -1, n - 1);
		for (int64_t i = p_begin; i > p_end; i += p_step) {
			const Variant &v = _p->items[size_t(i)];
			result._p->items.push_back(p_deep ? v.duplicate(true) : v);
		}
	}
	return result;
}

Array Array::filter(const Callable &p_method) const {
	// The result does not take this array's typing.
	Array result;
	for (const Variant &v : _p->items) {
		if (bool(p_method.call(v))) {
			result.push_back(v);
		}
	}
	return result;
}

Array Array::map(const Callable &p_method) const {
	Array result;
	for (const Variant &v : _p->items) {
		result.push_back(p_method.call(v));
	}
	return result;
}

Variant Array::reduce(const Callable &p_method, const Variant &p_accum) const {
	Variant acc = p_accum;
	size_t start = 0;
	// A nil accumulator takes the first item as its start, e.g. summing [1,2,3] makes two calls
	// and gives 6; an empty array returns p_accum as given.
	if (acc.get_type() == Variant::NIL && !_p->items.empty()) {
		acc = _p->items[0];
		start = 1;
	}
	for (size_t i = start; i < _p->items.size(); i++) {
		acc = p_method.call(acc, _p->items[i]);
	}
	return acc;
}

bool Array::any(const Callable &p_method) const {
	for (const Variant &v : _p->items) {
		if (bool(p_method.call(v))) {
			return true;
		}
	}
	return false;
}

bool Array::all(const Callable &p_method) const {
	for (const Variant &v : _p->items) {
		if (!bool(p_method.call(v))) {
			return false;
		}
	}
	return true;
}

Variant Array::max() const {
	if (is_empty()) {
		return Variant();
	}
	Variant m = _p->items[0];
	for (const Variant &v : _p->items) {
		// Only a strictly greater item replaces m, so ties keep the earliest; min works the same
		// way.
		if (m < v) {
			m = v;
		}
	}
	return m;
}

Variant Array::min() const {
	if (is_empty()) {
		return Variant();
	}
	Variant m = _p->items[0];
	for (const Variant &v : _p->items) {
		if (v < m) {
			m = v;
		}
	}
	return m;
}

bool Array::is_typed() const {
	return _p->typed_builtin != Variant::NIL;
}

bool Array::is_same_typed(const Array &p_array) const {
	// Two arrays count as same-typed only if builtin type, class name and script all match.
	return _p->typed_builtin == p_array._p->typed_builtin && _p->typed_class_name == p_array._p->typed_class_name && _p->typed_script == p_array._p->typed_script;
}

int64_t Array::get_typed_builtin() const {
	return _p->typed_builtin;
}

StringName Array::get_typed_class_name() const {
	return _p->typed_class_name;
}

Variant Array::get_typed_script() const {
	return _p->typed_script;
}

void Array::make_read_only() {
	_p->read_only = true;
}

bool Array::is_read_only() const {
	return _p->read_only;
}

void Array::set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script) {
	// Fails with an error if items exist; the read-only flag is not checked here.
	ERR_FAIL_COND_MSG(!_p->items.empty(), "Type can only be set when array is empty.");
	_p->typed_builtin = int(p_type);
	_p->typed_class_name = p_class_name;
	_p->typed_script = p_script;
}

const Variant &Array::operator[](int p_index) const {
	static const Variant nil;
	// Negative indices are not wrapped; an out-of-range read prints an error and returns a shared
	// static nil.
	if (p_index < 0 || p_index >= int(_p->items.size())) {
		ERR_PRINT("Array index out of bounds.");
		return nil;
	}
	return _p->items[size_t(p_index)];
}

Variant &Array::operator[](int p_index) {
	static Variant nil;
	// A miss returns one shared static Variant, reset to nil each time, so writes through it never
	// reach the array.
	if (p_index < 0 || p_index >= int(_p->items.size())) {
		ERR_PRINT("Array index out of bounds.");
		nil = Variant();
		return nil;
	}
	return _p->items[size_t(p_index)];
}

bool Array::operator==(const Variant &p_other) const {
	return internal::variant_equal(Variant(*this), p_other);
}
bool Array::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}
bool Array::operator==(const Array &p_other) const {
	return Variant(*this) == Variant(p_other);
}
bool Array::operator!=(const Array &p_other) const {
	return !(*this == p_other);
}
bool Array::operator<(const Array &p_other) const {
	return Variant(*this) < Variant(p_other);
}
// <=, > and >= are all derived from operator<.
bool Array::operator<=(const Array &p_other) const {
	return !(p_other < *this);
}
bool Array::operator>(const Array &p_other) const {
	return p_other < *this;
}
bool Array::operator>=(const Array &p_other) const {
	return !(*this < p_other);
}
Array Array::operator+(const Array &p_other) const {
	// Duplicates shallowly, keeping this array's typing, then pushes p_other's items through the
	// typed check.
	Array result = duplicate();
	result.append_array(p_other);
	return result;
}

} // namespace godot
