/*
 * Implements the generic operations on Variant values: structural equality and hashing, the
 * script-level comparison and arithmetic operators, conversion checks and conversion, text
 * rendering, and a fallback for calling builtin methods by name. The math types are flattened by
 * components() into lists of doubles, so comparison, hashing and component-wise arithmetic share
 * one path, and from_components rebuilds vectors, colors and quaternions from such a list.
 * variant_hash_compare and variant_hash work as a pair: values equal under the first must hash
 * alike under the second, which is why -0 and NaN are normalized before hashing. variant_evaluate
 * dispatches every operator, trying operator-specific cases first and then falling back to int,
 * float and vector arithmetic, clearing r_valid when nothing applies. Nested containers are
 * bounded by MAX_RECURSION in hashing and stringification.
 */
#include "variant/variant_ops.h"

#include "variant/variant_call.h"

#include <godot_cpp/classes/object.hpp>

#include "variant/containers_internal.h"
#include "variant/string_internal.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace godot::internal {

namespace {

// Depth limit shared by variant_hash and variant_stringify for nested Arrays and Dictionaries;
// past it hashing contributes 0 and stringification logs an error and prints a placeholder, so
// self-containing containers still terminate.
const int MAX_RECURSION = 100;

bool is_number(Variant::Type p_type) {
	return p_type == Variant::INT || p_type == Variant::FLOAT;
}

// String and StringName are treated as one kind by equality, ordering, `in`, `+` and `%`, so "a"
// == &"a" holds in variant_evaluate_equal.
bool is_string_like(Variant::Type p_type) {
	return p_type == Variant::STRING || p_type == Variant::STRING_NAME;
}

// Reads the stored payload as T without checking the Variant's type; every caller must already
// have matched get_type() against T, or the read reinterprets the wrong storage.
template <class T>
const T &as(const Variant &p_v) {
	return *p_v._get_ptr<T>();
}

// The components of a math value, in the order the type's constructor takes them.
bool components(const Variant &p_v, std::vector<double> &r_out) {
	// Integer types widen to double, Basis goes row by row (9 values), Transform3D appends its
	// origin after its basis (12), Projection goes column by column (16). Two values of the same
	// type yield lists of the same length, which the comparison and arithmetic loops depend on. On
	// false, r_out is left as it was.
	switch (p_v.get_type()) {
		case Variant::VECTOR2: {
			const Vector2 &v = as<Vector2>(p_v);
			r_out = { v.x, v.y };
		} break;
		case Variant::VECTOR2I: {
			const Vector2i &v = as<Vector2i>(p_v);
			r_out = { double(v.x), double(v.y) };
		} break;
		case Variant::RECT2: {
			const Rect2 &r = as<Rect2>(p_v);
			r_out = { r.position.x, r.position.y, r.size.x, r.size.y };
		} break;
		case Variant::RECT2I: {
			const Rect2i &r = as<Rect2i>(p_v);
			r_out = { double(r.position.x), double(r.position.y), double(r.size.x), double(r.size.y) };
		} break;
		case Variant::VECTOR3: {
			const Vector3 &v = as<Vector3>(p_v);
			r_out = { v.x, v.y, v.z };
		} break;
		case Variant::VECTOR3I: {
			const Vector3i &v = as<Vector3i>(p_v);
			r_out = { double(v.x), double(v.y), double(v.z) };
		} break;
		case Variant::TRANSFORM2D: {
			const Transform2D &t = as<Transform2D>(p_v);
			r_out = { t.columns[0].x, t.columns[0].y, t.columns[1].x, t.columns[1].y, t.columns[2].x, t.columns[2].y };
		} break;
		case Variant::VECTOR4: {
			const Vector4 &v = as<Vector4>(p_v);
			r_out = { v.x, v.y, v.z, v.w };
		} break;
		case Variant::VECTOR4I: {
			const Vector4i &v = as<Vector4i>(p_v);
			r_out = { double(v.x), double(v.y), double(v.z), double(v.w) };
		} break;
		case Variant::PLANE: {
			const Plane &p = as<Plane>(p_v);
			r_out = { p.normal.x, p.normal.y, p.normal.z, p.d };
		} break;
		case Variant::QUATERNION: {
			const Quaternion &q = as<Quaternion>(p_v);
			r_out = { q.x, q.y, q.z, q.w };
		} break;
		case Variant::AABB: {
			const ::godot::AABB &b = as<::godot::AABB>(p_v);
			r_out = { b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z };
		} break;
		case Variant::BASIS: {
			const Basis &b = as<Basis>(p_v);
			r_out.clear();
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					r_out.push_back(b.rows[i][j]);
				}
			}
		} break;
		case Variant::TRANSFORM3D: {
			const Transform3D &t = as<Transform3D>(p_v);
			r_out.clear();
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					r_out.push_back(t.basis.rows[i][j]);
				}
			}
			r_out.insert(r_out.end(), { t.origin.x, t.origin.y, t.origin.z });
		} break;
		case Variant::PROJECTION: {
			const Projection &p = as<Projection>(p_v);
			r_out.clear();
			for (int i = 0; i < 4; i++) {
				for (int j = 0; j < 4; j++) {
					r_out.push_back(p.columns[i][j]);
				}
			}
		} break;
		case Variant::COLOR: {
			const Color &c = as<Color>(p_v);
			r_out = { c.r, c.g, c.b, c.a };
		} break;
		default:
			return false;
	}
	return true;
}

// A math value of a type from its components.
Variant from_components(Variant::Type p_type, const std::vector<double> &c) {
	// Only vector, integer-vector, Color and Quaternion types are rebuilt; any other type gives
	// Nil. c must hold at least as many entries as the type has components. Integer types truncate
	// toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
	switch (p_type) {
		case Variant::VECTOR2:
			return Vector2(c[0], c[1]);
		case Variant::VECTOR2I:
			return Vector2i(int32_t(c[0]), int32_t(c[1]));
		case Variant::VECTOR3:
			return Vector3(c[0], c[1], c[2]);
		case Variant::VECTOR3I:
			return Vector3i(int32_t(c[0]), int32_t(c[1]), int32_t(c[2]));
		case Variant::VECTOR4:
			return Vector4(c[0], c[1], c[2], c[3]);
		case Variant::VECTOR4I:
			return Vector4i(int32_t(c[0]), int32_t(c[1]), int32_t(c[2]), int32_t(c[3]));
		case Variant::COLOR:
			return Color(c[0], c[1], c[2], c[3]);
		case Variant::QUATERNION:
			return Quaternion(c[0], c[1], c[2], c[3]);
		default:
			return Variant();
	}
}

// With p_semantic set, NaN matches NaN so a value holding NaN equals itself; otherwise plain ==
// applies, under which NaN never matches and -0.0 matches +0.0.
bool same_real(double p_a, double p_b, bool p_semantic) {
	return p_a == p_b || (p_semantic && std::isnan(p_a) && std::isnan(p_b));
}

// Folds one 32-bit input into the running hash by xor then multiply, so in general the result
// depends on input order: mixing 1 then 2 differs from 2 then 1.
uint32_t hash_mix(uint32_t p_hash, uint32_t p_in) {
	return (p_hash ^ p_in) * 16777619u;
}

uint32_t hash_real(double p_d) {
	// Normalizing -0 to +0 before taking the bits keeps the hash consistent with same_real, where
	// -0.0 == 0.0.
	if (p_d == 0.0) {
		p_d = 0.0; // +0 and -0 compare equal
	}
	// Every NaN, whatever its payload bits, gets one fixed hash, so semantic equality (NaN matches
	// NaN) never meets two equal values with different hashes.
	if (std::isnan(p_d)) {
		return 0x7fc00000u;
	}
	uint64_t bits;
	std::memcpy(&bits, &p_d, sizeof(bits));
	// The 64-bit pattern is folded to 32 bits by xoring its high half into its low half.
	return uint32_t(bits ^ (bits >> 32));
}

uint32_t hash_text(const String &p_text) {
	// Truncates String::hash() to the 32 bits the rest of the hashing uses.
	return uint32_t(p_text.hash());
}

template <class P>
bool packed_equal(const Variant &p_a, const Variant &p_b, bool p_semantic) {
	// Elements are boxed into Variants and compared with variant_hash_compare, so p_semantic
	// reaches the elements of the float arrays and the components of packed vectors and colors.
	// Sizes are checked first; two empty arrays are equal.
	const P &a = as<P>(p_a);
	const P &b = as<P>(p_b);
	if (a.size() != b.size()) {
		return false;
	}
	for (int64_t i = 0; i < a.size(); i++) {
		if (!variant_hash_compare(Variant(a[int(i)]), Variant(b[int(i)]), p_semantic)) {
			return false;
		}
	}
	return true;
}

template <class P>
uint32_t packed_hash(const Variant &p_v) {
	const P &a = as<P>(p_v);
	// Mixes each element's hash in order, so [1, 2] and [2, 1] hash differently; the recursion
	// count restarts at 0 because packed elements cannot nest.
	uint32_t h = 2166136261u;
	for (int64_t i = 0; i < a.size(); i++) {
		h = hash_mix(h, variant_hash(Variant(a[int(i)]), 0));
	}
	return h;
}

bool array_equal(const Array &p_a, const Array &p_b, int p_depth) {
	// When _same_as reports both as the same Array, they are equal without any element check.
	if (p_a._same_as(p_b)) {
		return true;
	}
	if (p_a.size() != p_b.size() || p_depth > MAX_RECURSION) {
		return false;
	}
	// Elements are compared in order without semantic NaN matching, so an Array holding NaN equals
	// only an Array that _same_as accepts.
	for (int64_t i = 0; i < p_a.size(); i++) {
		if (!variant_hash_compare(p_a[int(i)], p_b[int(i)], false)) {
			return false;
		}
	}
	return true;
}

bool dictionary_equal(const Dictionary &p_a, const Dictionary &p_b) {
	if (p_a._same_as(p_b)) {
		return true;
	}
	if (p_a.size() != p_b.size()) {
		return false;
	}
	// Each key of p_a is looked up in p_b rather than walked in parallel, so insertion order does
	// not matter: {a: 1, b: 2} equals {b: 2, a: 1}. Equal sizes plus every key of p_a present in
	// p_b mean the key sets match.
	for (int64_t i = 0; i < p_a.size(); i++) {
		const Variant &key = p_a._key_at(i);
		if (!p_b.has(key) || !variant_hash_compare(p_a._value_at(i), p_b[key], false)) {
			return false;
		}
	}
	return true;
}

// Lexicographic < over components, as the vector types order themselves.
bool components_less(const std::vector<double> &p_a, const std::vector<double> &p_b, bool p_or_equal) {
	// Both lists must have the same length, since p_b is indexed by p_a's size. The scan stops at
	// the first differing component or at the last one, and only there does p_or_equal allow <=.
	// Example: (1, 2) vs (1, 3) ties at index 0, then 2 < 3 gives true; (1, 5) vs (2, 0) stops at
	// index 0 with true. Empty lists give false.
	for (size_t i = 0; i < p_a.size(); i++) {
		if (p_a[i] != p_b[i] || i + 1 == p_a.size()) {
			return p_or_equal && i + 1 == p_a.size() ? p_a[i] <= p_b[i] : p_a[i] < p_b[i];
		}
	}
	return false;
}

} // namespace

// ---------------------------------------------------------------- comparison and hashing

bool variant_hash_compare(const Variant &p_a, const Variant &p_b, bool p_semantic) {
	// Types must match exactly, so 1 and 1.0, or "a" and &"a", are unequal here;
	// variant_evaluate_equal and variant_string_like_equal loosen this.
	Variant::Type type = p_a.get_type();
	if (type != p_b.get_type()) {
		return false;
	}
	std::vector<double> ca;
	std::vector<double> cb;
	// Math types are compared component by component through components(), so only non-math types
	// reach the switch below.
	if (components(p_a, ca) && components(p_b, cb)) {
		for (size_t i = 0; i < ca.size(); i++) {
			if (!same_real(ca[i], cb[i], p_semantic)) {
				return false;
			}
		}
		return true;
	}
	switch (type) {
		case Variant::NIL:
			return true;
		case Variant::BOOL:
			return as<bool>(p_a) == as<bool>(p_b);
		case Variant::INT:
			return as<int64_t>(p_a) == as<int64_t>(p_b);
		case Variant::FLOAT:
			return same_real(as<double>(p_a), as<double>(p_b), p_semantic);
		case Variant::STRING:
			return as<String>(p_a) == as<String>(p_b);
		case Variant::STRING_NAME:
			return as<StringName>(p_a) == as<StringName>(p_b);
		case Variant::NODE_PATH:
			return as<NodePath>(p_a) == as<NodePath>(p_b);
		case Variant::RID:
			return as<::godot::RID>(p_a) == as<::godot::RID>(p_b);
		case Variant::OBJECT:
			// Objects compare by stored id rather than by pointer, matching variant_hash, which
			// hashes the same id.
			return as<VariantObject>(p_a).id() == as<VariantObject>(p_b).id();
		case Variant::CALLABLE:
			return as<Callable>(p_a) == as<Callable>(p_b);
		case Variant::SIGNAL:
			return as<Signal>(p_a) == as<Signal>(p_b);
		case Variant::ARRAY:
			return array_equal(as<Array>(p_a), as<Array>(p_b), 0);
		case Variant::DICTIONARY:
			return dictionary_equal(as<Dictionary>(p_a), as<Dictionary>(p_b));
		case Variant::PACKED_BYTE_ARRAY:
			return packed_equal<PackedByteArray>(p_a, p_b, p_semantic);
		case Variant::PACKED_INT32_ARRAY:
			return packed_equal<PackedInt32Array>(p_a, p_b, p_semantic);
		case Variant::PACKED_INT64_ARRAY:
			return packed_equal<PackedInt64Array>(p_a, p_b, p_semantic);
		case Variant::PACKED_FLOAT32_ARRAY:
			return packed_equal<PackedFloat32Array>(p_a, p_b, p_semantic);
		case Variant::PACKED_FLOAT64_ARRAY:
			return packed_equal<PackedFloat64Array>(p_a, p_b, p_semantic);
		case Variant::PACKED_STRING_ARRAY:
			return packed_equal<PackedStringArray>(p_a, p_b, p_semantic);
		case Variant::PACKED_VECTOR2_ARRAY:
			return packed_equal<PackedVector2Array>(p_a, p_b, p_semantic);
		case Variant::PACKED_VECTOR3_ARRAY:
			return packed_equal<PackedVector3Array>(p_a, p_b, p_semantic);
		case Variant::PACKED_COLOR_ARRAY:
			return packed_equal<PackedColorArray>(p_a, p_b, p_semantic);
		default:
			return false;
	}
}

bool variant_string_like_equal(const Variant &p_a, const Variant &p_b) {
	// Same-type values use exact comparison; only a String/StringName pair falls back to comparing
	// text, so "a" matches &"a" but 1 never matches 1.0.
	if (variant_hash_compare(p_a, p_b)) {
		return true;
	}
	if (is_string_like(p_a.get_type()) && is_string_like(p_b.get_type()) && p_a.get_type() != p_b.get_type()) {
		return p_a.operator String() == p_b.operator String();
	}
	return false;
}

bool variant_evaluate_equal(const Variant &p_a, const Variant &p_b, bool &r_valid) {
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	r_valid = true;
	// Same types use structural comparison, except Objects, which compare the pointers they
	// resolve to.
	if (ta == tb) {
		if (ta == Variant::OBJECT) {
			return p_a.operator Object *() == p_b.operator Object *();
		}
		return variant_hash_compare(p_a, p_b, false);
	}
	if (is_number(ta) && is_number(tb)) {
		// Mixed int and float compare as doubles: 1 == 1.0 is true.
		return double(p_a) == double(p_b);
	}
	if (is_string_like(ta) && is_string_like(tb)) {
		return p_a.operator String() == p_b.operator String();
	}
	if (ta == Variant::NIL || tb == Variant::NIL) {
		// null equals a null or freed object, and nothing else.
		const Variant &other = ta == Variant::NIL ? p_b : p_a;
		return other.get_type() == Variant::OBJECT && other.operator Object *() == nullptr;
	}
	// Any other mixed pair, such as int with String, is not comparable: r_valid is cleared and the
	// result is false, which variant_evaluate turns into Nil.
	r_valid = false;
	return false;
}

bool variant_equal(const Variant &p_a, const Variant &p_b) {
	// The validity flag is dropped, so incomparable pairs simply count as unequal.
	bool valid = false;
	return variant_evaluate_equal(p_a, p_b, valid);
}

bool variant_evaluate_less(const Variant &p_a, const Variant &p_b, bool &r_valid) {
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	r_valid = true;
	// Two ints compare exactly because doubles lose precision past 2^53: 9007199254740993 and
	// 9007199254740992 would compare equal as doubles.
	if (is_number(ta) && is_number(tb)) {
		if (ta == Variant::INT && tb == Variant::INT) {
			return as<int64_t>(p_a) < as<int64_t>(p_b);
		}
		return double(p_a) < double(p_b);
	}
	if (is_string_like(ta) && is_string_like(tb)) {
		// Text compares with String's own operator<; a String and a StringName compare by their
		// text.
		return p_a.operator String() < p_b.operator String();
	}
	if (ta == tb) {
		switch (ta) {
			case Variant::BOOL:
				// false orders before true.
				return !as<bool>(p_a) && as<bool>(p_b);
			case Variant::VECTOR2:
			case Variant::VECTOR2I:
			case Variant::VECTOR3:
			case Variant::VECTOR3I:
			case Variant::VECTOR4:
			case Variant::VECTOR4I: {
				// Vectors order lexicographically: Vector2(1, 9) < Vector2(2, 0).
				std::vector<double> ca;
				std::vector<double> cb;
				components(p_a, ca);
				components(p_b, cb);
				return components_less(ca, cb, false);
			}
			case Variant::RID:
				return as<::godot::RID>(p_a) < as<::godot::RID>(p_b);
			// Elements are compared with variant_less, which orders mixed types by type id, so
			// arrays of any contents compare; when one is a prefix of the other the shorter is
			// less, e.g. [1, 2] < [1, 2, 3].
			case Variant::ARRAY: {
				const Array &a = as<Array>(p_a);
				const Array &b = as<Array>(p_b);
				int64_t n = std::min(a.size(), b.size());
				for (int64_t i = 0; i < n; i++) {
					if (variant_less(a[int(i)], b[int(i)])) {
						return true;
					}
					if (variant_less(b[int(i)], a[int(i)])) {
						return false;
					}
				}
				return a.size() < b.size();
			}
			default:
				break;
		}
	}
	// Other types, and mixed non-number, non-text pairs, cannot be ordered: r_valid is cleared.
	r_valid = false;
	return false;
}

bool variant_less(const Variant &p_a, const Variant &p_b) {
	// Values of different types order by type id before value, so variant_less(5, 0.5) is true
	// because INT precedes FLOAT, unlike the numeric < of variant_evaluate_less.
	if (p_a.get_type() != p_b.get_type()) {
		return p_a.get_type() < p_b.get_type();
	}
	// Same-type pairs that cannot be ordered, such as two Dictionaries, give false both ways.
	bool valid = false;
	return variant_evaluate_less(p_a, p_b, valid);
}

uint32_t variant_hash(const Variant &p_v, int p_recursion_count) {
	// Past MAX_RECURSION a nested container contributes 0, so self-referencing Arrays and
	// Dictionaries still finish hashing.
	if (p_recursion_count > MAX_RECURSION) {
		return 0;
	}
	std::vector<double> c;
	if (components(p_v, c)) {
		// The type is mixed in first, so Vector2(1, 2) and Vector2i(1, 2), whose components are
		// the same doubles, hash differently.
		uint32_t h = hash_mix(2166136261u, uint32_t(p_v.get_type()));
		for (double d : c) {
			h = hash_mix(h, hash_real(d));
		}
		return h;
	}
	switch (p_v.get_type()) {
		case Variant::NIL:
			return 0;
		case Variant::BOOL:
			return as<bool>(p_v) ? 1 : 0;
		case Variant::INT: {
			// The 64-bit value is folded to 32 bits by xoring its halves, then multiplied by a
			// constant.
			uint64_t bits = uint64_t(as<int64_t>(p_v));
			return uint32_t(bits ^ (bits >> 32)) * 2654435761u;
		}
		case Variant::FLOAT:
			return hash_real(as<double>(p_v));
		// String and StringName hash alike: they are the same Dictionary key.
		case Variant::STRING:
			return hash_text(as<String>(p_v));
		case Variant::STRING_NAME:
			return hash_text(String(as<StringName>(p_v)));
		case Variant::NODE_PATH:
			// Mixed with a constant so that, in general, a NodePath hashes differently from a
			// String of the same text.
			return hash_mix(hash_text(String(as<NodePath>(p_v))), 22);
		case Variant::RID:
			return uint32_t(as<::godot::RID>(p_v).get_id());
		case Variant::OBJECT: {
			uint64_t id = as<VariantObject>(p_v).id();
			// Hashes the stored object id, consistent with variant_hash_compare's id comparison.
			return uint32_t(id ^ (id >> 32));
		}
		case Variant::CALLABLE:
			return uint32_t(as<Callable>(p_v).hash());
		case Variant::SIGNAL: {
			const Signal &s = as<Signal>(p_v);
			return hash_mix(uint32_t(s.get_object_id()), hash_text(String(s.get_name())));
		}
		case Variant::ARRAY: {
			const Array &a = as<Array>(p_v);
			// Unlike the Dictionary case this is order-dependent: each element's hash is mixed in
			// sequence with hash_mix.
			uint32_t h = 28;
			for (int64_t i = 0; i < a.size(); i++) {
				h = hash_mix(h, variant_hash(a[int(i)], p_recursion_count + 1));
			}
			return h;
		}
		case Variant::DICTIONARY: {
			// Order-independent: equal dictionaries hash alike whatever their insertion order.
			const Dictionary &d = as<Dictionary>(p_v);
			// Each entry contributes one key/value mix, and the entries are summed; addition gives
			// the same total in any order.
			uint32_t h = 27;
			for (int64_t i = 0; i < d.size(); i++) {
				h += hash_mix(variant_hash(d._key_at(i), p_recursion_count + 1), variant_hash(d._value_at(i), p_recursion_count + 1));
			}
			return h;
		}
		case Variant::PACKED_BYTE_ARRAY:
			return packed_hash<PackedByteArray>(p_v);
		case Variant::PACKED_INT32_ARRAY:
			return packed_hash<PackedInt32Array>(p_v);
		case Variant::PACKED_INT64_ARRAY:
			return packed_hash<PackedInt64Array>(p_v);
		case Variant::PACKED_FLOAT32_ARRAY:
			return packed_hash<PackedFloat32Array>(p_v);
		case Variant::PACKED_FLOAT64_ARRAY:
			return packed_hash<PackedFloat64Array>(p_v);
		case Variant::PACKED_STRING_ARRAY:
			return packed_hash<PackedStringArray>(p_v);
		case Variant::PACKED_VECTOR2_ARRAY:
			return packed_hash<PackedVector2Array>(p_v);
		case Variant::PACKED_VECTOR3_ARRAY:
			return packed_hash<PackedVector3Array>(p_v);
		case Variant::PACKED_COLOR_ARRAY:
			return packed_hash<PackedColorArray>(p_v);
		default:
			return 0;
	}
}

bool variant_booleanize(const Variant &p_v) {
	// A value is true unless it is its type's default (identity transforms, opaque black included).
	switch (p_v.get_type()) {
		case Variant::NIL:
			return false;
		case Variant::BOOL:
			return as<bool>(p_v);
		case Variant::INT:
			return as<int64_t>(p_v) != 0;
		case Variant::FLOAT:
			return as<double>(p_v) != 0.0;
		case Variant::STRING:
			return !as<String>(p_v).is_empty();
		case Variant::STRING_NAME:
			return !as<StringName>(p_v).is_empty();
		case Variant::NODE_PATH:
			return !as<NodePath>(p_v).is_empty();
		case Variant::RID:
			return as<::godot::RID>(p_v).is_valid();
		case Variant::OBJECT:
			return p_v.operator Object *() != nullptr;
		case Variant::CALLABLE:
			return !as<Callable>(p_v).is_null();
		case Variant::SIGNAL:
			return !as<Signal>(p_v).is_null();
		case Variant::ARRAY:
			return !as<Array>(p_v).is_empty();
		case Variant::DICTIONARY:
			return !as<Dictionary>(p_v).is_empty();
		case Variant::PACKED_BYTE_ARRAY:
			return !as<PackedByteArray>(p_v).is_empty();
		case Variant::PACKED_INT32_ARRAY:
			return !as<PackedInt32Array>(p_v).is_empty();
		case Variant::PACKED_INT64_ARRAY:
			return !as<PackedInt64Array>(p_v).is_empty();
		case Variant::PACKED_FLOAT32_ARRAY:
			return !as<PackedFloat32Array>(p_v).is_empty();
		case Variant::PACKED_FLOAT64_ARRAY:
			return !as<PackedFloat64Array>(p_v).is_empty();
		case Variant::PACKED_STRING_ARRAY:
			return !as<PackedStringArray>(p_v).is_empty();
		case Variant::PACKED_VECTOR2_ARRAY:
			return !as<PackedVector2Array>(p_v).is_empty();
		case Variant::PACKED_VECTOR3_ARRAY:
			return !as<PackedVector3Array>(p_v).is_empty();
		case Variant::PACKED_COLOR_ARRAY:
			return !as<PackedColorArray>(p_v).is_empty();
		default:
			// Every remaining type (the math types) is compared with what converting Nil to that
			// type yields: a value equal to it is false, any other is true.
			return !variant_hash_compare(p_v, variant_convert(Variant(), p_v.get_type()), false);
	}
}

// ---------------------------------------------------------------- text

namespace {

// Inside containers, strings print quoted (StringName with &, NodePath with ^).
String stringify_clean(const Variant &p_v, int p_recursion_count) {
	// The count is passed unchanged, since the containers already add one before calling here.
	String s = variant_stringify(p_v, p_recursion_count);
	switch (p_v.get_type()) {
		case Variant::STRING:
			// c_escape escapes quotes and control characters so the quoted form stays unambiguous:
			// a"b prints as "a\"b".
			return String("\"") + s.c_escape() + String("\"");
		case Variant::STRING_NAME:
			return String("&\"") + s.c_escape() + String("\"");
		case Variant::NODE_PATH:
			return String("^\"") + s.c_escape() + String("\"");
		default:
			return s;
	}
}

template <class P>
String stringify_packed(const P &p_array, int p_recursion_count) {
	// Packed arrays print like Arrays, and a PackedStringArray's elements get quoted through
	// stringify_clean, e.g. ["x", "y"]. The count is not raised because packed elements cannot
	// contain containers.
	String s = "[";
	for (int64_t i = 0; i < p_array.size(); i++) {
		if (i > 0) {
			s += ", ";
		}
		s += stringify_clean(Variant(p_array[int(i)]), p_recursion_count);
	}
	s += "]";
	return s;
}

} // namespace

String variant_stringify(const Variant &p_v, int p_recursion_count) {
	switch (p_v.get_type()) {
		case Variant::NIL:
			return "<null>";
		case Variant::BOOL:
			return as<bool>(p_v) ? "true" : "false";
		case Variant::INT:
			return String::num_int64(as<int64_t>(p_v));
		case Variant::FLOAT:
			return String::num(as<double>(p_v));
		case Variant::STRING:
			// At top level a String prints as its raw text; only stringify_clean quotes it inside
			// containers.
			return as<String>(p_v);
		case Variant::VECTOR2:
			return String(as<Vector2>(p_v));
		case Variant::VECTOR2I:
			return String(as<Vector2i>(p_v));
		case Variant::RECT2:
			return String(as<Rect2>(p_v));
		case Variant::RECT2I:
			return String(as<Rect2i>(p_v));
		case Variant::VECTOR3:
			return String(as<Vector3>(p_v));
		case Variant::VECTOR3I:
			return String(as<Vector3i>(p_v));
		case Variant::TRANSFORM2D:
			return String(as<Transform2D>(p_v));
		case Variant::VECTOR4:
			return String(as<Vector4>(p_v));
		case Variant::VECTOR4I:
			return String(as<Vector4i>(p_v));
		case Variant::PLANE:
			return String(as<Plane>(p_v));
		case Variant::QUATERNION:
			return String(as<Quaternion>(p_v));
		case Variant::AABB:
			return String(as<AABB>(p_v));
		case Variant::BASIS:
			return String(as<Basis>(p_v));
		case Variant::TRANSFORM3D:
			return String(as<Transform3D>(p_v));
		case Variant::PROJECTION:
			return String(as<Projection>(p_v));
		case Variant::COLOR:
			return String(as<Color>(p_v));
		case Variant::STRING_NAME:
			return String(as<StringName>(p_v));
		case Variant::NODE_PATH:
			return String(as<NodePath>(p_v));
		case Variant::RID:
			return String("RID(") + String::num_int64(as<RID>(p_v).get_id()) + String(")");
		case Variant::OBJECT: {
			const internal::VariantObject &holder = *p_v._get_ptr<internal::VariantObject>();
			// A holder with no object prints <Object#null>, while one whose object no longer
			// resolves prints <Freed Object>, which tells an unset reference apart from a freed
			// one.
			if (holder.raw() == nullptr) {
				return "<Object#null>";
			}
			Object *obj = holder.get();
			if (obj == nullptr) {
				return "<Freed Object>";
			}
			return obj->to_string();
		}
		case Variant::CALLABLE: {
			const Callable &c = as<Callable>(p_v);
			// Custom callables supply their own text; standard ones print as Class::method, with
			// null for the class when the object is gone. Signals below follow the same shape with
			// ::[signal].
			if (c.is_custom()) {
				return c.get_custom()->get_as_text();
			}
			if (c.is_null()) {
				return "null::null";
			}
			Object *obj = c.get_object();
			return (obj ? obj->get_class() : String("null")) + String("::") + String(c.get_method());
		}
		case Variant::SIGNAL: {
			const Signal &s = as<Signal>(p_v);
			Object *obj = s.get_object();
			return (obj ? obj->get_class() : String("null")) + String("::[signal]") + String(s.get_name());
		}
		case Variant::DICTIONARY: {
			const Dictionary &d = as<Dictionary>(p_v);
			// Checked before any output, so at depth 101 the whole nested container collapses to a
			// placeholder and an error is logged.
			if (p_recursion_count > MAX_RECURSION) {
				ERR_PRINT("Maximum dictionary recursion reached!");
				return "{ ... }";
			}
			String str("{ ");
			for (int64_t i = 0; i < d.size(); i++) {
				if (i > 0) {
					str += ", ";
				}
				// Keys and values go one level deeper and are quoted as needed, e.g. { "a": 1,
				// &"b": [2] }.
				str += stringify_clean(d._key_at(i), p_recursion_count + 1) + String(": ") + stringify_clean(d._value_at(i), p_recursion_count + 1);
			}
			str += " }";
			return str;
		}
		case Variant::ARRAY: {
			const Array &a = as<Array>(p_v);
			if (p_recursion_count > MAX_RECURSION) {
				ERR_PRINT("Maximum array recursion reached!");
				return "[...]";
			}
			String str("[");
			for (int64_t i = 0; i < a.size(); i++) {
				if (i > 0) {
					str += ", ";
				}
				str += stringify_clean(a[int(i)], p_recursion_count + 1);
			}
			str += "]";
			return str;
		}
		case Variant::PACKED_BYTE_ARRAY:
			return stringify_packed(as<PackedByteArray>(p_v), p_recursion_count);
		case Variant::PACKED_INT32_ARRAY:
			return stringify_packed(as<PackedInt32Array>(p_v), p_recursion_count);
		case Variant::PACKED_INT64_ARRAY:
			return stringify_packed(as<PackedInt64Array>(p_v), p_recursion_count);
		case Variant::PACKED_FLOAT32_ARRAY:
			return stringify_packed(as<PackedFloat32Array>(p_v), p_recursion_count);
		case Variant::PACKED_FLOAT64_ARRAY:
			return stringify_packed(as<PackedFloat64Array>(p_v), p_recursion_count);
		case Variant::PACKED_STRING_ARRAY:
			return stringify_packed(as<PackedStringArray>(p_v), p_recursion_count);
		case Variant::PACKED_VECTOR2_ARRAY:
			return stringify_packed(as<PackedVector2Array>(p_v), p_recursion_count);
		case Variant::PACKED_VECTOR3_ARRAY:
			return stringify_packed(as<PackedVector3Array>(p_v), p_recursion_count);
		case Variant::PACKED_COLOR_ARRAY:
			return stringify_packed(as<PackedColorArray>(p_v), p_recursion_count);
		default:
			return String();
	}
}

String variant_type_name(Variant::Type p_type) {
	// Indexed directly by Variant::Type, so the entries must stay in the enum's order.
	// Out-of-range types give an empty String.
	static const char *names[] = { "Nil", "bool", "int", "float", "String", "Vector2", "Vector2i", "Rect2", "Rect2i", "Vector3",
		"Vector3i", "Transform2D", "Vector4", "Vector4i", "Plane", "Quaternion", "AABB", "Basis", "Transform3D", "Projection", "Color",
		"StringName", "NodePath", "RID", "Object", "Callable", "Signal", "Dictionary", "Array", "PackedByteArray", "PackedInt32Array",
		"PackedInt64Array", "PackedFloat32Array", "PackedFloat64Array", "PackedStringArray", "PackedVector2Array", "PackedVector3Array",
		"PackedColorArray" };
	if (p_type < 0 || p_type >= Variant::VARIANT_MAX) {
		return String();
	}
	return names[p_type];
}

bool variant_can_convert(Variant::Type p_from, Variant::Type p_to, bool p_strict) {
	// Every type converts to itself and to Nil; Nil converts only to Object, which variant_convert
	// makes a null Object.
	if (p_from == p_to || p_to == Variant::NIL) {
		return true;
	}
	if (p_from == Variant::NIL) {
		return p_to == Variant::OBJECT;
	}
	auto one_of = [p_from](std::initializer_list<Variant::Type> p_types) {
		for (Variant::Type t : p_types) {
			if (t == p_from) {
				return true;
			}
		}
		return false;
	};
	switch (p_to) {
		case Variant::BOOL:
			// Strict mode drops the conversions that parse text, so String converts to bool, int
			// and float only when p_strict is false.
			return p_strict ? one_of({ Variant::INT, Variant::FLOAT }) : one_of({ Variant::INT, Variant::FLOAT, Variant::STRING });
		case Variant::INT:
			return p_strict ? one_of({ Variant::BOOL, Variant::FLOAT }) : one_of({ Variant::BOOL, Variant::FLOAT, Variant::STRING });
		case Variant::FLOAT:
			return p_strict ? one_of({ Variant::BOOL, Variant::INT }) : one_of({ Variant::BOOL, Variant::INT, Variant::STRING });
		case Variant::STRING:
			// Non-strict, every type except Object converts to String; strict, only StringName and
			// NodePath do.
			return p_strict ? one_of({ Variant::NODE_PATH, Variant::STRING_NAME }) : p_from != Variant::OBJECT;
		case Variant::VECTOR2:
			return p_from == Variant::VECTOR2I;
		case Variant::VECTOR2I:
			return p_from == Variant::VECTOR2;
		case Variant::RECT2:
			return p_from == Variant::RECT2I;
		case Variant::RECT2I:
			return p_from == Variant::RECT2;
		case Variant::VECTOR3:
			return p_from == Variant::VECTOR3I;
		case Variant::VECTOR3I:
			return p_from == Variant::VECTOR3;
		case Variant::VECTOR4:
			return p_from == Variant::VECTOR4I;
		case Variant::VECTOR4I:
			return p_from == Variant::VECTOR4;
		case Variant::TRANSFORM2D:
			return p_from == Variant::TRANSFORM3D;
		case Variant::QUATERNION:
			return p_from == Variant::BASIS;
		case Variant::BASIS:
			return p_from == Variant::QUATERNION;
		case Variant::TRANSFORM3D:
			// Transform3D accepts four source types, while the other math types convert only from
			// their integer or float twin or one related type.
			return one_of({ Variant::TRANSFORM2D, Variant::QUATERNION, Variant::BASIS, Variant::PROJECTION });
		case Variant::PROJECTION:
			return p_from == Variant::TRANSFORM3D;
		case Variant::COLOR:
			return one_of({ Variant::STRING, Variant::INT });
		case Variant::RID:
			return p_from == Variant::OBJECT;
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
			return p_from == Variant::STRING;
		case Variant::ARRAY:
			// Treats every type from PACKED_BYTE_ARRAY upward as packed, so this relies on the
			// packed types being the enum's last values. Any of them converts to Array, and each
			// packed type converts back only from Array.
			return p_from >= Variant::PACKED_BYTE_ARRAY;
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
		case Variant::PACKED_VECTOR2_ARRAY:
		case Variant::PACKED_VECTOR3_ARRAY:
		case Variant::PACKED_COLOR_ARRAY:
			return p_from == Variant::ARRAY;
		default:
			return false;
	}
}

Variant variant_convert(const Variant &p_value, Variant::Type p_type) {
	// The work is done by Variant's own conversion operators; this switch only picks the one for
	// p_type.
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return p_value.booleanize();
		case Variant::INT:
			return int64_t(p_value);
		case Variant::FLOAT:
			return double(p_value);
		case Variant::STRING:
			return p_value.operator String();
		case Variant::VECTOR2:
			return p_value.operator Vector2();
		case Variant::VECTOR2I:
			return p_value.operator Vector2i();
		case Variant::RECT2:
			return p_value.operator Rect2();
		case Variant::RECT2I:
			return p_value.operator Rect2i();
		case Variant::VECTOR3:
			return p_value.operator Vector3();
		case Variant::VECTOR3I:
			return p_value.operator Vector3i();
		case Variant::TRANSFORM2D:
			return p_value.operator Transform2D();
		case Variant::VECTOR4:
			return p_value.operator Vector4();
		case Variant::VECTOR4I:
			return p_value.operator Vector4i();
		case Variant::PLANE:
			return p_value.operator Plane();
		case Variant::QUATERNION:
			return p_value.operator Quaternion();
		case Variant::AABB:
			return p_value.operator ::godot::AABB();
		case Variant::BASIS:
			return p_value.operator Basis();
		case Variant::TRANSFORM3D:
			return p_value.operator Transform3D();
		case Variant::PROJECTION:
			return p_value.operator Projection();
		case Variant::COLOR:
			return p_value.operator Color();
		case Variant::STRING_NAME:
			return p_value.operator StringName();
		case Variant::NODE_PATH:
			return p_value.operator NodePath();
		case Variant::RID:
			return p_value.operator ::godot::RID();
		case Variant::OBJECT:
			// Only an Object passes through; any other value becomes a null Object rather than a
			// conversion of its contents.
			return p_value.get_type() == Variant::OBJECT ? p_value : Variant((Object *)nullptr);
		case Variant::CALLABLE:
			return p_value.operator Callable();
		case Variant::SIGNAL:
			return p_value.operator Signal();
		case Variant::DICTIONARY:
			return p_value.operator Dictionary();
		case Variant::ARRAY:
			return p_value.operator Array();
		case Variant::PACKED_BYTE_ARRAY:
			return p_value.operator PackedByteArray();
		case Variant::PACKED_INT32_ARRAY:
			return p_value.operator PackedInt32Array();
		case Variant::PACKED_INT64_ARRAY:
			return p_value.operator PackedInt64Array();
		case Variant::PACKED_FLOAT32_ARRAY:
			return p_value.operator PackedFloat32Array();
		case Variant::PACKED_FLOAT64_ARRAY:
			return p_value.operator PackedFloat64Array();
		case Variant::PACKED_STRING_ARRAY:
			return p_value.operator PackedStringArray();
		case Variant::PACKED_VECTOR2_ARRAY:
			return p_value.operator PackedVector2Array();
		case Variant::PACKED_VECTOR3_ARRAY:
			return p_value.operator PackedVector3Array();
		case Variant::PACKED_COLOR_ARRAY:
			return p_value.operator PackedColorArray();
		default:
			return Variant();
	}
}

// ---------------------------------------------------------------- operators

namespace {

// Color counts as a float vector for arithmetic, so Color * 2 works channel by channel and stays a
// Color.
bool is_float_vector(Variant::Type p_type) {
	return p_type == Variant::VECTOR2 || p_type == Variant::VECTOR3 || p_type == Variant::VECTOR4 || p_type == Variant::COLOR;
}

bool is_int_vector(Variant::Type p_type) {
	return p_type == Variant::VECTOR2I || p_type == Variant::VECTOR3I || p_type == Variant::VECTOR4I;
}

// Maps an integer vector type to its float twin and leaves other types as they are; used when an
// integer vector meets a float scalar.
Variant::Type float_vector_of(Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2I:
			return Variant::VECTOR2;
		case Variant::VECTOR3I:
			return Variant::VECTOR3;
		case Variant::VECTOR4I:
			return Variant::VECTOR4;
		default:
			return p_type;
	}
}

// Plain IEEE double arithmetic: dividing by 0 yields inf or NaN instead of failing, and % uses
// fmod, whose result has the dividend's sign (-7 % 3 gives -1.0). Only the six arithmetic
// operators are handled; any other returns false.
bool arithmetic(Variant::Operator p_op, double p_a, double p_b, double &r_out) {
	switch (p_op) {
		case Variant::OP_ADD:
			r_out = p_a + p_b;
			return true;
		case Variant::OP_SUBTRACT:
			r_out = p_a - p_b;
			return true;
		case Variant::OP_MULTIPLY:
			r_out = p_a * p_b;
			return true;
		case Variant::OP_DIVIDE:
			r_out = p_a / p_b;
			return true;
		case Variant::OP_MODULE:
			r_out = std::fmod(p_a, p_b);
			return true;
		case Variant::OP_POWER:
			r_out = std::pow(p_a, p_b);
			return true;
		default:
			return false;
	}
}

bool int_arithmetic(Variant::Operator p_op, int64_t p_a, int64_t p_b, int64_t &r_out) {
	// Add, subtract and multiply run on uint64 so overflow wraps rather than being undefined:
	// INT64_MAX + 1 gives INT64_MIN.
	uint64_t a = uint64_t(p_a);
	uint64_t b = uint64_t(p_b);
	switch (p_op) {
		case Variant::OP_ADD:
			r_out = int64_t(a + b);
			return true;
		case Variant::OP_SUBTRACT:
			r_out = int64_t(a - b);
			return true;
		case Variant::OP_MULTIPLY:
			r_out = int64_t(a * b);
			return true;
		case Variant::OP_DIVIDE:
		case Variant::OP_MODULE:
			// Zero divisors and INT64_MIN / -1, whose true result does not fit in int64, are
			// refused with an error and a false return.
			if (p_b == 0 || (p_a == INT64_MIN && p_b == -1)) {
				ERR_PRINT(p_b == 0 ? (p_op == Variant::OP_DIVIDE ? "Division by zero error" : "Modulo by zero error") : "Integer overflow");
				return false;
			}
			// C++ division truncates toward zero and % keeps the dividend's sign: -7 / 2 is -3 and
			// -7 % 2 is -1.
			r_out = p_op == Variant::OP_DIVIDE ? p_a / p_b : p_a % p_b;
			return true;
		case Variant::OP_POWER: {
			// Computed in double and truncated, so 2 ** 10 is 1024 and 2 ** -1 is 0 (0.5
			// truncated).
			double p = std::pow(double(p_a), double(p_b));
			r_out = int64_t(p);
			return true;
		}
		case Variant::OP_SHIFT_LEFT:
		case Variant::OP_SHIFT_RIGHT:
			// Shift counts outside 0..63 are refused; left shifts run unsigned, so shifting into
			// the sign bit wraps, while right shifts run on the signed value.
			if (p_b < 0 || p_b > 63) {
				ERR_PRINT("Invalid operand for bit shift");
				return false;
			}
			r_out = p_op == Variant::OP_SHIFT_LEFT ? int64_t(a << p_b) : (p_a >> p_b);
			return true;
		case Variant::OP_BIT_AND:
			r_out = p_a & p_b;
			return true;
		case Variant::OP_BIT_OR:
			r_out = p_a | p_b;
			return true;
		case Variant::OP_BIT_XOR:
			r_out = p_a ^ p_b;
			return true;
		default:
			return false;
	}
}

// Component-wise arithmetic of vectors and colors, with a vector or a number on either side.
bool vector_arithmetic(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret) {
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	bool va = is_float_vector(ta) || is_int_vector(ta);
	bool vb = is_float_vector(tb) || is_int_vector(tb);
	// At least one side must be a vector type, and two vectors must be the same type: Vector2 +
	// Vector3 and Vector2 + Vector2i are rejected.
	if (!(va || vb) || (va && vb && ta != tb)) {
		return false;
	}
	// Only +, -, *, / and % apply component-wise; the bitwise and shift operators are refused
	// here.
	if (p_op != Variant::OP_ADD && p_op != Variant::OP_SUBTRACT && p_op != Variant::OP_MULTIPLY && p_op != Variant::OP_DIVIDE && p_op != Variant::OP_MODULE) {
		return false;
	}
	// The non-vector side must be an int or a float.
	if ((va && !vb && !is_number(tb)) || (vb && !va && !is_number(ta))) {
		return false;
	}
	// Adding or subtracting needs two vectors: Vector2(1, 2) + 1 is rejected.
	if ((!va || !vb) && (p_op == Variant::OP_ADD || p_op == Variant::OP_SUBTRACT)) {
		return false;
	}
	// A number may stand on the left only for multiply: 2 * v works, 2 / v does not.
	if (!va && (p_op == Variant::OP_DIVIDE || p_op == Variant::OP_MODULE)) {
		return false;
	}
	Variant::Type vector_type = va ? ta : tb;
	bool scalar_is_float = (!va && ta == Variant::FLOAT) || (!vb && tb == Variant::FLOAT);
	// An integer vector with a float scalar promotes to the float twin: Vector2i(3, 4) * 0.5 gives
	// Vector2(1.5, 2). With an int scalar it stays integer: Vector2i(7, 2) / 2 gives Vector2i(3,
	// 1).
	Variant::Type result_type = is_int_vector(vector_type) && scalar_is_float ? float_vector_of(vector_type) : vector_type;
	std::vector<double> ca;
	std::vector<double> cb;
	if (va) {
		components(p_a, ca);
	}
	if (vb) {
		components(p_b, cb);
	}
	// The scalar is broadcast to the vector's length so both lists have n entries.
	size_t n = va ? ca.size() : cb.size();
	if (!va) {
		ca.assign(n, double(p_a));
	}
	if (!vb) {
		cb.assign(n, double(p_b));
	}
	std::vector<double> out(n);
	bool integer = is_int_vector(result_type);
	for (size_t i = 0; i < n; i++) {
		if (integer) {
			int64_t v = 0;
			// Integer components go through int_arithmetic, so a zero divisor in any component
			// fails the whole operation instead of yielding inf: Vector2i(1, 2) / Vector2i(1, 0)
			// is invalid. Each result is cut to int32.
			if (!int_arithmetic(p_op, int64_t(ca[i]), int64_t(cb[i]), v)) {
				return false;
			}
			out[i] = double(int32_t(v));
		} else if (!arithmetic(p_op, ca[i], cb[i], out[i])) {
			return false;
		}
	}
	r_ret = from_components(result_type, out);
	return true;
}

} // namespace

// Every path sets both r_ret and r_valid, and an invalid operation leaves r_ret as Nil.
// Operator-specific cases run first; whatever breaks out of the switch falls to int, float and
// vector arithmetic at the end.
void variant_evaluate(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	r_valid = true;
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	switch (p_op) {
		case Variant::OP_EQUAL:
		case Variant::OP_NOT_EQUAL: {
			bool equal = variant_evaluate_equal(p_a, p_b, r_valid);
			// Incomparable types make == and != invalid rather than false.
			r_ret = r_valid ? Variant(p_op == Variant::OP_EQUAL ? equal : !equal) : Variant();
			return;
		}
		case Variant::OP_LESS:
		case Variant::OP_GREATER:
		case Variant::OP_LESS_EQUAL:
		case Variant::OP_GREATER_EQUAL: {
			// Swapping lets one "less than" test serve all four: a > b is tested as b < a, and a
			// >= b as !(a < b).
			bool swap = p_op == Variant::OP_GREATER || p_op == Variant::OP_LESS_EQUAL;
			const Variant &l = swap ? p_b : p_a;
			const Variant &r = swap ? p_a : p_b;
			// a <= b is !(b < a) except for numbers, where NaN compares false both ways.
			bool less = variant_evaluate_less(l, r, r_valid);
			if (!r_valid) {
				r_ret = Variant();
				return;
			}
			bool result = less;
			if (p_op == Variant::OP_LESS_EQUAL || p_op == Variant::OP_GREATER_EQUAL) {
				result = !less;
				if (is_number(ta) && is_number(tb)) {
					// Example: NaN <= 1.0 gives false here, while !(1.0 < NaN) would have given
					// true.
					double a = p_a;
					double b = p_b;
					result = p_op == Variant::OP_LESS_EQUAL ? a <= b : a >= b;
				}
			}
			r_ret = result;
			return;
		}
		case Variant::OP_AND:
			// The logical operators accept any types through variant_booleanize, return a bool and
			// are always valid.
			r_ret = variant_booleanize(p_a) && variant_booleanize(p_b);
			return;
		case Variant::OP_OR:
			r_ret = variant_booleanize(p_a) || variant_booleanize(p_b);
			return;
		case Variant::OP_XOR:
			r_ret = variant_booleanize(p_a) != variant_booleanize(p_b);
			return;
		case Variant::OP_NOT:
			r_ret = !variant_booleanize(p_a);
			return;
		case Variant::OP_NEGATE:
		case Variant::OP_POSITIVE:
			if (ta == Variant::INT) {
				// Negation runs on uint64 so that negating INT64_MIN wraps back to INT64_MIN
				// instead of overflowing.
				r_ret = p_op == Variant::OP_NEGATE ? int64_t(0 - uint64_t(as<int64_t>(p_a))) : as<int64_t>(p_a);
			} else if (ta == Variant::FLOAT) {
				r_ret = p_op == Variant::OP_NEGATE ? -as<double>(p_a) : as<double>(p_a);
			} else if (ta == Variant::COLOR && p_op == Variant::OP_NEGATE) {
				const Color &c = as<Color>(p_a);
				// Negating a Color inverts every channel, alpha included: (1, 0.25, 0, 1) becomes
				// (0, 0.75, 1, 0).
				r_ret = Color(1.0f - c.r, 1.0f - c.g, 1.0f - c.b, 1.0f - c.a);
			} else if (is_float_vector(ta) || is_int_vector(ta)) {
				r_ret = p_a;
				if (p_op == Variant::OP_NEGATE) {
					// Negation multiplies by int -1, which keeps integer vectors integer:
					// Vector2i(1, -2) becomes Vector2i(-1, 2). Unary + returns the vector
					// unchanged.
					vector_arithmetic(Variant::OP_MULTIPLY, p_a, int64_t(-1), r_ret);
				}
			} else {
				r_valid = false;
				r_ret = Variant();
			}
			return;
		case Variant::OP_BIT_NEGATE:
			if (ta == Variant::INT) {
				r_ret = ~as<int64_t>(p_a);
			} else {
				r_valid = false;
				r_ret = Variant();
			}
			return;
		case Variant::OP_IN:
			switch (tb) {
				case Variant::ARRAY:
					// `a in b` searches b: Array and Dictionary use has(), and text on both sides
					// tests substring containment.
					r_ret = as<Array>(p_b).has(p_a);
					return;
				case Variant::DICTIONARY:
					r_ret = as<Dictionary>(p_b).has(p_a);
					return;
				case Variant::STRING:
				case Variant::STRING_NAME:
					if (is_string_like(ta)) {
						r_ret = p_b.operator String().contains(p_a.operator String());
						return;
					}
					break;
				case Variant::OBJECT: {
					Object *obj = p_b;
					// For an Object, the left side must be text and is matched against the name of
					// each entry of get_property_list(), stopping at the first match.
					if (obj != nullptr && is_string_like(ta)) {
						String name = p_a;
						bool found = false;
						TypedArray<Dictionary> props = obj->get_property_list();
						for (int64_t i = 0; i < props.size() && !found; i++) {
							found = String(Dictionary(props[int(i)]).get("name", String()).operator String()) == name;
						}
						r_ret = found;
						return;
					}
				} break;
				default:
					break;
			}
			r_valid = false;
			r_ret = Variant();
			return;
		case Variant::OP_MODULE:
			if (ta == Variant::STRING || ta == Variant::STRING_NAME) {
				bool error = false;
				// A String or StringName on the left formats through format_percent, and a
				// formatting error makes the result invalid.
				r_ret = format_percent(p_a.operator String(), p_b, &error);
				r_valid = !error;
				return;
			}
			break;
		case Variant::OP_ADD:
			// + on two text values concatenates and gives a String, even for two StringNames.
			if (is_string_like(ta) && is_string_like(tb)) {
				r_ret = p_a.operator String() + p_b.operator String();
				return;
			}
			if (ta == Variant::ARRAY && tb == Variant::ARRAY) {
				r_ret = as<Array>(p_a) + as<Array>(p_b);
				return;
			}
			// Two packed arrays of the same type are joined through Array and converted back, so
			// the result keeps the packed type.
			if (ta == tb && ta >= Variant::PACKED_BYTE_ARRAY) {
				Array joined = p_a.operator Array() + p_b.operator Array();
				r_ret = variant_convert(joined, ta);
				return;
			}
			break;
		default:
			break;
	}
	// Fallback arithmetic: int with int stays int, and a float with any number gives a float (1 +
	// 0.5 is 1.5); anything else tries vector arithmetic. An int failure such as division by zero
	// ends invalid rather than retrying as float.
	if (ta == Variant::INT && tb == Variant::INT) {
		int64_t out = 0;
		if (int_arithmetic(p_op, as<int64_t>(p_a), as<int64_t>(p_b), out)) {
			r_ret = out;
			return;
		}
	} else if ((ta == Variant::FLOAT || tb == Variant::FLOAT) && is_number(ta) && is_number(tb)) {
		double out = 0;
		if (arithmetic(p_op, double(p_a), double(p_b), out)) {
			r_ret = out;
			return;
		}
	} else if (vector_arithmetic(p_op, p_a, p_b, r_ret)) {
		return;
	}
	r_valid = false;
	r_ret = Variant();
}

void variant_call_builtin(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	// Reset first, so a successful call reports OK unless variant_call_method itself sets an
	// argument-count error.
	r_error.error = GDEXTENSION_CALL_OK;
	if (variant_call_method(p_self, p_method, p_args, p_argcount, r_ret, r_error)) {
		return;
	}
	// When the method table has no such name, only Array and Dictionary size and String length are
	// handled here; any other name yields INVALID_METHOD and Nil.
	String method = p_method;
	Variant::Type t = p_self.get_type();
	if (method == "size" && t == Variant::ARRAY) {
		r_ret = as<Array>(p_self).size();
	} else if (method == "size" && t == Variant::DICTIONARY) {
		r_ret = as<Dictionary>(p_self).size();
	} else if (method == "length" && t == Variant::STRING) {
		r_ret = as<String>(p_self).length();
	} else {
		r_error.error = GDEXTENSION_CALL_ERROR_INVALID_METHOD;
		r_ret = Variant();
	}
}

} // namespace godot::internal
