#include "variant/variant_ops.h"

#include <godot_cpp/classes/object.hpp>

#include "variant/containers_internal.h"

#include <cmath>
#include <cstring>

namespace godot::internal {

namespace {

bool is_number(Variant::Type p_type) {
	return p_type == Variant::INT || p_type == Variant::FLOAT || p_type == Variant::BOOL;
}

bool is_string_like(Variant::Type p_type) {
	return p_type == Variant::STRING || p_type == Variant::STRING_NAME;
}

template <class T>
const T &as(const Variant &p_v) {
	return *p_v._get_ptr<T>();
}

template <class P>
bool packed_less(const P &p_a, const P &p_b) {
	return p_a._get_std() < p_b._get_std();
}

uint32_t hash_combine(uint32_t p_hash, uint32_t p_in) {
	return p_hash * 31u + p_in;
}

uint32_t hash_bytes(const void *p_data, size_t p_len) {
	// FNV-1a.
	const uint8_t *d = static_cast<const uint8_t *>(p_data);
	uint32_t h = 2166136261u;
	for (size_t i = 0; i < p_len; i++) {
		h ^= d[i];
		h *= 16777619u;
	}
	return h;
}

uint32_t hash_double(double p_d) {
	if (p_d == 0.0) {
		p_d = 0.0; // +0 and -0 hash alike
	}
	if (std::isnan(p_d)) {
		return 0x7fc00000u;
	}
	return hash_bytes(&p_d, sizeof(p_d));
}

String quote(const String &p_text) {
	return String("\"") + p_text.c_escape() + String("\"");
}

// Elements of containers print strings quoted.
String stringify_clean(const Variant &p_v, int p_recursion_count) {
	switch (p_v.get_type()) {
		case Variant::STRING:
			return quote(as<String>(p_v));
		case Variant::STRING_NAME:
			return String("&") + quote(String(as<StringName>(p_v)));
		case Variant::NODE_PATH:
			return String("^") + quote(String(as<NodePath>(p_v)));
		default:
			return variant_stringify(p_v, p_recursion_count);
	}
}

template <class P>
String stringify_packed(const P &p_array, int p_recursion_count) {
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

bool variant_equal(const Variant &p_a, const Variant &p_b) {
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	if (ta != tb) {
		if ((ta == Variant::INT || ta == Variant::FLOAT) && (tb == Variant::INT || tb == Variant::FLOAT)) {
			return double(p_a) == double(p_b);
		}
		if (is_string_like(ta) && is_string_like(tb)) {
			return p_a.operator String() == p_b.operator String();
		}
		if (ta == Variant::OBJECT && tb == Variant::NIL) {
			return p_a.operator Object *() == nullptr;
		}
		if (tb == Variant::OBJECT && ta == Variant::NIL) {
			return p_b.operator Object *() == nullptr;
		}
		return false;
	}
	switch (ta) {
		case Variant::NIL:
			return true;
		case Variant::OBJECT:
			return p_a.operator Object *() == p_b.operator Object *();
		case Variant::ARRAY: {
			const Array &a = as<Array>(p_a);
			const Array &b = as<Array>(p_b);
			if (a._same_as(b)) {
				return true;
			}
			if (a.size() != b.size()) {
				return false;
			}
			for (int64_t i = 0; i < a.size(); i++) {
				if (!variant_equal(a[int(i)], b[int(i)])) {
					return false;
				}
			}
			return true;
		}
		case Variant::DICTIONARY: {
			const Dictionary &a = as<Dictionary>(p_a);
			const Dictionary &b = as<Dictionary>(p_b);
			if (a._same_as(b)) {
				return true;
			}
			if (a.size() != b.size()) {
				return false;
			}
			for (int64_t i = 0; i < a.size(); i++) {
				const Variant &key = a._key_at(i);
				if (!b.has(key) || !variant_equal(a._value_at(i), b[key])) {
					return false;
				}
			}
			return true;
		}
		default:
			return p_a._storage() == p_b._storage();
	}
}

bool variant_less(const Variant &p_a, const Variant &p_b) {
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	if (ta != tb) {
		return ta < tb;
	}
	switch (ta) {
		case Variant::NIL:
			return false;
		case Variant::BOOL:
			return !as<bool>(p_a) && as<bool>(p_b);
		case Variant::INT:
			return as<int64_t>(p_a) < as<int64_t>(p_b);
		case Variant::FLOAT:
			return as<double>(p_a) < as<double>(p_b);
		case Variant::STRING:
			return as<String>(p_a) < as<String>(p_b);
		case Variant::STRING_NAME:
			return as<StringName>(p_a) < as<StringName>(p_b);
		case Variant::NODE_PATH:
			return String(as<NodePath>(p_a)) < String(as<NodePath>(p_b));
		case Variant::VECTOR2:
			return as<Vector2>(p_a) < as<Vector2>(p_b);
		case Variant::VECTOR2I:
			return as<Vector2i>(p_a) < as<Vector2i>(p_b);
		case Variant::VECTOR3:
			return as<Vector3>(p_a) < as<Vector3>(p_b);
		case Variant::VECTOR3I:
			return as<Vector3i>(p_a) < as<Vector3i>(p_b);
		case Variant::COLOR:
			return as<Color>(p_a) < as<Color>(p_b);
		case Variant::RID:
			return as<RID>(p_a) < as<RID>(p_b);
		case Variant::OBJECT:
			return p_a.operator Object *() < p_b.operator Object *();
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
		case Variant::PACKED_BYTE_ARRAY:
			return packed_less(as<PackedByteArray>(p_a), as<PackedByteArray>(p_b));
		case Variant::PACKED_INT32_ARRAY:
			return packed_less(as<PackedInt32Array>(p_a), as<PackedInt32Array>(p_b));
		case Variant::PACKED_INT64_ARRAY:
			return packed_less(as<PackedInt64Array>(p_a), as<PackedInt64Array>(p_b));
		case Variant::PACKED_FLOAT32_ARRAY:
			return packed_less(as<PackedFloat32Array>(p_a), as<PackedFloat32Array>(p_b));
		case Variant::PACKED_FLOAT64_ARRAY:
			return packed_less(as<PackedFloat64Array>(p_a), as<PackedFloat64Array>(p_b));
		case Variant::PACKED_STRING_ARRAY:
			return packed_less(as<PackedStringArray>(p_a), as<PackedStringArray>(p_b));
		default:
			return false;
	}
}

bool variant_hash_compare(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::FLOAT: {
			double a = as<double>(p_a);
			double b = as<double>(p_b);
			return a == b || (std::isnan(a) && std::isnan(b));
		}
		case Variant::ARRAY: {
			const Array &a = as<Array>(p_a);
			const Array &b = as<Array>(p_b);
			if (a.size() != b.size()) {
				return false;
			}
			for (int64_t i = 0; i < a.size(); i++) {
				if (!variant_hash_compare(a[int(i)], b[int(i)])) {
					return false;
				}
			}
			return true;
		}
		default:
			return variant_equal(p_a, p_b);
	}
}

uint32_t variant_hash(const Variant &p_v, int p_recursion_count) {
	if (p_recursion_count > 1024) {
		return 0;
	}
	switch (p_v.get_type()) {
		case Variant::NIL:
			return 0;
		case Variant::BOOL:
			return as<bool>(p_v) ? 1 : 0;
		case Variant::INT:
			return hash_bytes(p_v._get_ptr<int64_t>(), sizeof(int64_t));
		case Variant::FLOAT:
			return hash_double(as<double>(p_v));
		case Variant::STRING:
			return uint32_t(as<String>(p_v).hash());
		case Variant::STRING_NAME:
			return uint32_t(as<StringName>(p_v).hash());
		case Variant::NODE_PATH:
			return uint32_t(as<NodePath>(p_v).hash());
		case Variant::OBJECT: {
			Object *obj = p_v.operator Object *();
			return hash_bytes(&obj, sizeof(obj));
		}
		case Variant::ARRAY: {
			const Array &a = as<Array>(p_v);
			uint32_t h = 1;
			for (int64_t i = 0; i < a.size(); i++) {
				h = hash_combine(h, variant_hash(a[int(i)], p_recursion_count + 1));
			}
			return h;
		}
		case Variant::DICTIONARY: {
			const Dictionary &d = as<Dictionary>(p_v);
			uint32_t h = 2;
			for (int64_t i = 0; i < d.size(); i++) {
				h = hash_combine(h, variant_hash(d._key_at(i), p_recursion_count + 1));
				h = hash_combine(h, variant_hash(d._value_at(i), p_recursion_count + 1));
			}
			return h;
		}
		default: {
			// Value types: hash their printed form.
			return uint32_t(variant_stringify(p_v, p_recursion_count).hash()) ^ uint32_t(p_v.get_type());
		}
	}
}

bool variant_booleanize(const Variant &p_v) {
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
		case Variant::OBJECT:
			return p_v.operator Object *() != nullptr;
		case Variant::ARRAY:
			return !as<Array>(p_v).is_empty();
		case Variant::DICTIONARY:
			return !as<Dictionary>(p_v).is_empty();
		case Variant::CALLABLE:
			return !as<Callable>(p_v).is_null();
		case Variant::SIGNAL:
			return !as<Signal>(p_v).is_null();
		case Variant::RID:
			return as<RID>(p_v).is_valid();
		default: {
			// Math values are true when not all zero; packed arrays when not empty.
			Variant zero;
			switch (p_v.get_type()) {
				case Variant::VECTOR2:
					return as<Vector2>(p_v) != Vector2();
				case Variant::VECTOR2I:
					return as<Vector2i>(p_v) != Vector2i();
				case Variant::VECTOR3:
					return as<Vector3>(p_v) != Vector3();
				case Variant::VECTOR3I:
					return as<Vector3i>(p_v) != Vector3i();
				case Variant::COLOR:
					return as<Color>(p_v) != Color();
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
					return true;
			}
		}
	}
}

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
			if (c.is_custom()) {
				return c.get_custom()->get_as_text();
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
			if (p_recursion_count > 100) {
				return "{ ... }";
			}
			String str("{ ");
			for (int64_t i = 0; i < d.size(); i++) {
				if (i > 0) {
					str += ", ";
				}
				str += stringify_clean(d._key_at(i), p_recursion_count + 1) + String(": ") + stringify_clean(d._value_at(i), p_recursion_count + 1);
			}
			str += " }";
			return str;
		}
		case Variant::ARRAY: {
			const Array &a = as<Array>(p_v);
			if (p_recursion_count > 100) {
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
	if (p_from == p_to || p_to == Variant::NIL) {
		return true;
	}
	if (p_from == Variant::NIL) {
		return p_to == Variant::OBJECT || !p_strict;
	}
	switch (p_to) {
		case Variant::BOOL:
			return p_from == Variant::INT || p_from == Variant::FLOAT || (!p_strict && p_from == Variant::STRING);
		case Variant::INT:
			return p_from == Variant::BOOL || p_from == Variant::FLOAT || (!p_strict && p_from == Variant::STRING);
		case Variant::FLOAT:
			return p_from == Variant::BOOL || p_from == Variant::INT || (!p_strict && p_from == Variant::STRING);
		case Variant::STRING:
			return p_strict ? (p_from == Variant::STRING_NAME || p_from == Variant::NODE_PATH) : p_from != Variant::OBJECT;
		case Variant::STRING_NAME:
			return p_from == Variant::STRING;
		case Variant::NODE_PATH:
			return p_from == Variant::STRING;
		case Variant::VECTOR2:
			return p_from == Variant::VECTOR2I;
		case Variant::VECTOR2I:
			return p_from == Variant::VECTOR2;
		case Variant::VECTOR3:
			return p_from == Variant::VECTOR3I;
		case Variant::VECTOR3I:
			return p_from == Variant::VECTOR3;
		case Variant::RECT2:
			return p_from == Variant::RECT2I;
		case Variant::RECT2I:
			return p_from == Variant::RECT2;
		case Variant::VECTOR4:
			return p_from == Variant::VECTOR4I;
		case Variant::VECTOR4I:
			return p_from == Variant::VECTOR4;
		case Variant::TRANSFORM2D:
			return p_from == Variant::TRANSFORM3D;
		case Variant::BASIS:
			return p_from == Variant::QUATERNION;
		case Variant::TRANSFORM3D:
			return p_from == Variant::TRANSFORM2D || p_from == Variant::BASIS || p_from == Variant::PROJECTION;
		case Variant::COLOR:
			return p_from == Variant::STRING || p_from == Variant::INT;
		case Variant::ARRAY:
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

void variant_evaluate(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	r_valid = true;
	Variant::Type ta = p_a.get_type();
	Variant::Type tb = p_b.get_type();
	switch (p_op) {
		case Variant::OP_EQUAL:
			r_ret = variant_equal(p_a, p_b);
			return;
		case Variant::OP_NOT_EQUAL:
			r_ret = !variant_equal(p_a, p_b);
			return;
		case Variant::OP_LESS:
		case Variant::OP_GREATER:
		case Variant::OP_LESS_EQUAL:
		case Variant::OP_GREATER_EQUAL: {
			bool lt;
			bool gt;
			if (is_number(ta) && is_number(tb)) {
				lt = double(p_a) < double(p_b);
				gt = double(p_a) > double(p_b);
			} else if (ta == tb) {
				lt = variant_less(p_a, p_b);
				gt = variant_less(p_b, p_a);
			} else {
				r_valid = false;
				r_ret = Variant();
				return;
			}
			bool eq = !lt && !gt;
			r_ret = p_op == Variant::OP_LESS ? lt : p_op == Variant::OP_GREATER ? gt
					: p_op == Variant::OP_LESS_EQUAL							? (lt || eq)
																				: (gt || eq);
			return;
		}
		case Variant::OP_ADD:
			if (ta == Variant::INT && tb == Variant::INT) {
				r_ret = int64_t(p_a) + int64_t(p_b);
			} else if (is_number(ta) && is_number(tb)) {
				r_ret = double(p_a) + double(p_b);
			} else if (is_string_like(ta) && is_string_like(tb)) {
				r_ret = p_a.operator String() + p_b.operator String();
			} else if (ta == Variant::ARRAY && tb == Variant::ARRAY) {
				r_ret = as<Array>(p_a) + as<Array>(p_b);
			} else if (ta == Variant::VECTOR2 && tb == Variant::VECTOR2) {
				r_ret = as<Vector2>(p_a) + as<Vector2>(p_b);
			} else if (ta == Variant::VECTOR3 && tb == Variant::VECTOR3) {
				r_ret = as<Vector3>(p_a) + as<Vector3>(p_b);
			} else {
				r_valid = false;
			}
			return;
		case Variant::OP_SUBTRACT:
			if (ta == Variant::INT && tb == Variant::INT) {
				r_ret = int64_t(p_a) - int64_t(p_b);
			} else if (is_number(ta) && is_number(tb)) {
				r_ret = double(p_a) - double(p_b);
			} else if (ta == Variant::VECTOR2 && tb == Variant::VECTOR2) {
				r_ret = as<Vector2>(p_a) - as<Vector2>(p_b);
			} else {
				r_valid = false;
			}
			return;
		case Variant::OP_MULTIPLY:
			if (ta == Variant::INT && tb == Variant::INT) {
				r_ret = int64_t(p_a) * int64_t(p_b);
			} else if (is_number(ta) && is_number(tb)) {
				r_ret = double(p_a) * double(p_b);
			} else {
				r_valid = false;
			}
			return;
		case Variant::OP_DIVIDE:
			if (ta == Variant::INT && tb == Variant::INT) {
				if (int64_t(p_b) == 0) {
					r_valid = false;
					return;
				}
				r_ret = int64_t(p_a) / int64_t(p_b);
			} else if (is_number(ta) && is_number(tb)) {
				r_ret = double(p_a) / double(p_b);
			} else {
				r_valid = false;
			}
			return;
		case Variant::OP_NEGATE:
			if (ta == Variant::INT) {
				r_ret = -int64_t(p_a);
			} else if (ta == Variant::FLOAT) {
				r_ret = -double(p_a);
			} else {
				r_valid = false;
			}
			return;
		case Variant::OP_NOT:
			r_ret = !variant_booleanize(p_a);
			return;
		case Variant::OP_AND:
			r_ret = variant_booleanize(p_a) && variant_booleanize(p_b);
			return;
		case Variant::OP_OR:
			r_ret = variant_booleanize(p_a) || variant_booleanize(p_b);
			return;
		case Variant::OP_IN:
			if (tb == Variant::ARRAY) {
				r_ret = as<Array>(p_b).has(p_a);
			} else if (tb == Variant::DICTIONARY) {
				r_ret = as<Dictionary>(p_b).has(p_a);
			} else if (is_string_like(tb) && is_string_like(ta)) {
				r_ret = p_b.operator String().contains(p_a.operator String());
			} else {
				r_valid = false;
			}
			return;
		default:
			r_valid = false;
			r_ret = Variant();
			return;
	}
}

void variant_call_builtin(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	r_error.error = GDEXTENSION_CALL_OK;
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
