/*
 * Wraps Array so that it carries an element type. The generic template tags the array as holding
 * objects of T's class, and the macro-made specialisations tag it with one builtin Variant type.
 * Each constructor sets the tag with set_typed first, then either hands a matching source to _ref
 * or fills itself from a non-matching one through assign. Assignment from an Array only goes ahead
 * when the source's type already matches. Several C++ integer and float types share one tag.
 */
#ifndef GODOT_TYPED_ARRAY_HPP
#define GODOT_TYPED_ARRAY_HPP

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

// An Array whose elements are objects of class T (or, in the specialisations, one builtin type).
template <class T>
class TypedArray : public Array {
public:
	// On a type mismatch the error macro reports and returns early, so this array keeps its
	// previous contents and type; only a matching source reaches _ref.
	_FORCE_INLINE_ void operator=(const Array &p_array) {
		ERR_FAIL_COND_MSG(!is_same_typed(p_array), "Cannot assign an array with a different element type.");
		_ref(p_array);
	}
	// The Variant is turned into a plain Array first and then goes through the Array constructor
	// below, so the same match-or-assign choice applies.
	_FORCE_INLINE_ TypedArray(const Variant &p_variant) :
			TypedArray(p_variant.operator Array()) {}
	_FORCE_INLINE_ TypedArray(const Array &p_array) {
		// The tag has to be set before is_same_typed runs, because that test compares the source
		// against this array's own type. T must provide a static get_class_static() for the class
		// name.
		set_typed(Variant::OBJECT, T::get_class_static(), Variant());
		if (is_same_typed(p_array)) {
			_ref(p_array);
		} else {
			// A source with a different or absent element type is not rejected here; assign fills
			// this already-typed array from its elements.
			assign(p_array);
		}
	}
	// Even an empty array gets the tag at construction, so its element type is fixed from the
	// start.
	_FORCE_INLINE_ TypedArray() {
		set_typed(Variant::OBJECT, T::get_class_static(), Variant());
	}
};

// Generates a full specialisation for one builtin element type with the same constructor and
// assignment logic. The tag is the given Variant::Type with a default StringName in place of a
// class name.
#define GODOT_TYPED_ARRAY_BUILTIN(m_type, m_variant_type)                                                        \
	template <>                                                                                                  \
	class TypedArray<m_type> : public Array {                                                                    \
	public:                                                                                                      \
		_FORCE_INLINE_ void operator=(const Array &p_array) {                                                    \
			ERR_FAIL_COND_MSG(!is_same_typed(p_array), "Cannot assign an array with a different element type."); \
			_ref(p_array);                                                                                       \
		}                                                                                                        \
		_FORCE_INLINE_ TypedArray(const Variant &p_variant) :                                                    \
				TypedArray(p_variant.operator Array()) {}                                                        \
		_FORCE_INLINE_ TypedArray(const Array &p_array) {                                                        \
			set_typed(m_variant_type, StringName(), Variant());                                                  \
			if (is_same_typed(p_array)) {                                                                        \
				_ref(p_array);                                                                                   \
			} else {                                                                                             \
				assign(p_array);                                                                                 \
			}                                                                                                    \
		}                                                                                                        \
		_FORCE_INLINE_ TypedArray() {                                                                            \
			set_typed(m_variant_type, StringName(), Variant());                                                  \
		}                                                                                                        \
	};

// Every integer width from int8_t to uint64_t maps to INT, and float and double both map to FLOAT.
// So TypedArray<uint8_t> and TypedArray<int64_t>, for example, carry the same INT tag.
GODOT_TYPED_ARRAY_BUILTIN(bool, Variant::BOOL)
GODOT_TYPED_ARRAY_BUILTIN(uint8_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(int8_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(uint16_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(int16_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(uint32_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(int32_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(uint64_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(int64_t, Variant::INT)
GODOT_TYPED_ARRAY_BUILTIN(float, Variant::FLOAT)
GODOT_TYPED_ARRAY_BUILTIN(double, Variant::FLOAT)
GODOT_TYPED_ARRAY_BUILTIN(String, Variant::STRING)
GODOT_TYPED_ARRAY_BUILTIN(Vector2, Variant::VECTOR2)
GODOT_TYPED_ARRAY_BUILTIN(Vector2i, Variant::VECTOR2I)
GODOT_TYPED_ARRAY_BUILTIN(Rect2, Variant::RECT2)
GODOT_TYPED_ARRAY_BUILTIN(Rect2i, Variant::RECT2I)
GODOT_TYPED_ARRAY_BUILTIN(Vector3, Variant::VECTOR3)
GODOT_TYPED_ARRAY_BUILTIN(Vector3i, Variant::VECTOR3I)
GODOT_TYPED_ARRAY_BUILTIN(Transform2D, Variant::TRANSFORM2D)
GODOT_TYPED_ARRAY_BUILTIN(Vector4, Variant::VECTOR4)
GODOT_TYPED_ARRAY_BUILTIN(Vector4i, Variant::VECTOR4I)
GODOT_TYPED_ARRAY_BUILTIN(Plane, Variant::PLANE)
GODOT_TYPED_ARRAY_BUILTIN(Quaternion, Variant::QUATERNION)
GODOT_TYPED_ARRAY_BUILTIN(AABB, Variant::AABB)
GODOT_TYPED_ARRAY_BUILTIN(Basis, Variant::BASIS)
GODOT_TYPED_ARRAY_BUILTIN(Transform3D, Variant::TRANSFORM3D)
GODOT_TYPED_ARRAY_BUILTIN(Projection, Variant::PROJECTION)
GODOT_TYPED_ARRAY_BUILTIN(Color, Variant::COLOR)
GODOT_TYPED_ARRAY_BUILTIN(StringName, Variant::STRING_NAME)
GODOT_TYPED_ARRAY_BUILTIN(NodePath, Variant::NODE_PATH)
GODOT_TYPED_ARRAY_BUILTIN(RID, Variant::RID)
GODOT_TYPED_ARRAY_BUILTIN(Callable, Variant::CALLABLE)
GODOT_TYPED_ARRAY_BUILTIN(Signal, Variant::SIGNAL)
GODOT_TYPED_ARRAY_BUILTIN(Dictionary, Variant::DICTIONARY)
GODOT_TYPED_ARRAY_BUILTIN(Array, Variant::ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedByteArray, Variant::PACKED_BYTE_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedInt32Array, Variant::PACKED_INT32_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedInt64Array, Variant::PACKED_INT64_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedFloat32Array, Variant::PACKED_FLOAT32_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedFloat64Array, Variant::PACKED_FLOAT64_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedStringArray, Variant::PACKED_STRING_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedVector2Array, Variant::PACKED_VECTOR2_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedVector3Array, Variant::PACKED_VECTOR3_ARRAY)
GODOT_TYPED_ARRAY_BUILTIN(PackedColorArray, Variant::PACKED_COLOR_ARRAY)

#undef GODOT_TYPED_ARRAY_BUILTIN

} // namespace godot

#endif // GODOT_TYPED_ARRAY_HPP
