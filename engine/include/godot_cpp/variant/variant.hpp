/*
 * Defines Variant, a value that holds one of the engine's builtin types or nothing. The value
 * lives in a std::variant whose alternative index is its Type number, with VariantObject for
 * object references and VariantBox for large values kept on the heap. Constructors pick the
 * alternative from the C++ argument type, widening the listed integer types to int64_t and float
 * to double. Conversion operators, comparison, calls and keyed access are declared for the other
 * direction. Templates at the end pack variadic arguments into Variants or an Array for call,
 * Callable, Signal, vformat and Array::make.
 */
#ifndef GODOT_VARIANT_HPP
#define GODOT_VARIANT_HPP

#include <godot_cpp/core/object_id.hpp>
#include <godot_cpp/variant/builtin_types.hpp>

#include <array>
#include <memory>
#include <type_traits>
#include <variant>

namespace godot {

class Object;

namespace internal {
// An object held by a Variant: the pointer and its instance id; holds a reference when the object is ref-counted.
class VariantObject {
	// An empty holder has a null pointer and id 0.
	Object *_obj = nullptr;
	uint64_t _id = 0;
	bool _ref = false;

	void _acquire();
	void _release();

public:
	VariantObject() {}
	explicit VariantObject(const Object *p_obj);
	VariantObject(const VariantObject &p_other);
	VariantObject(VariantObject &&p_other) noexcept;
	VariantObject &operator=(const VariantObject &p_other);
	VariantObject &operator=(VariantObject &&p_other) noexcept;
	~VariantObject();

	// The object, or nullptr once it has been freed.
	Object *get() const;
	// Returns the stored pointer as it is, unlike get, so it is not nulled once the object has
	// been freed.
	Object *raw() const { return _obj; }
	uint64_t id() const { return _id; }
	// Compares instance ids only. Two holders of the same object are equal whatever their _ref
	// flag, and two empty holders (id 0) are equal.
	bool operator==(const VariantObject &p_other) const { return _id == p_other._id; }
};

// A value that a Variant keeps in an allocation of its own, as the engine does for its large types, so
// that a Variant stays small. Copies are deep; a moved-from box reads as the type's default value.
template <class T>
class VariantBox {
	// Non-null from every constructor; it becomes null only when the box is moved from.
	std::unique_ptr<T> _value;

public:
	VariantBox(const T &p_value) :
			_value(std::make_unique<T>(p_value)) {}
	// A copy reads through get, so copying a moved-from box yields a fresh default T rather than
	// another empty box.
	VariantBox(const VariantBox &p_other) :
			_value(std::make_unique<T>(p_other.get())) {}
	VariantBox(VariantBox &&p_other) noexcept = default;
	VariantBox &operator=(const VariantBox &p_other) {
		// Self-assignment skips the new allocation; any other source replaces the old value with a
		// new deep copy.
		if (this != &p_other) {
			_value = std::make_unique<T>(p_other.get());
		}
		return *this;
	}
	VariantBox &operator=(VariantBox &&p_other) noexcept = default;
	~VariantBox() = default;

	// An empty box returns a function-local static default T, built on first use and shared by
	// every empty box of that T. T must therefore be default-constructible.
	const T &get() const {
		static const T empty;
		return _value ? *_value : empty;
	}
};

// The large types kept boxed.
template <class T>
struct IsVariantBoxed : std::false_type {};
template <>
struct IsVariantBoxed<Basis> : std::true_type {};
template <>
struct IsVariantBoxed<Transform3D> : std::true_type {};
template <>
struct IsVariantBoxed<Projection> : std::true_type {};
template <>
struct IsVariantBoxed<NodePath> : std::true_type {};

// How a Variant stores a T.
template <class T>
using VariantSlot = std::conditional_t<IsVariantBoxed<T>::value, VariantBox<T>, T>;
} // namespace internal

class Variant {
public:
	// The order must match the Storage alternatives, because get_type casts _v.index() straight to
	// Type. For example, index 4 holds String and reads as STRING.
	enum Type {
		NIL,
		BOOL,
		INT,
		FLOAT,
		STRING,
		VECTOR2,
		VECTOR2I,
		RECT2,
		RECT2I,
		VECTOR3,
		VECTOR3I,
		TRANSFORM2D,
		VECTOR4,
		VECTOR4I,
		PLANE,
		QUATERNION,
		AABB,
		BASIS,
		TRANSFORM3D,
		PROJECTION,
		COLOR,
		STRING_NAME,
		NODE_PATH,
		RID,
		OBJECT,
		CALLABLE,
		SIGNAL,
		DICTIONARY,
		ARRAY,
		PACKED_BYTE_ARRAY,
		PACKED_INT32_ARRAY,
		PACKED_INT64_ARRAY,
		PACKED_FLOAT32_ARRAY,
		PACKED_FLOAT64_ARRAY,
		PACKED_STRING_ARRAY,
		PACKED_VECTOR2_ARRAY,
		PACKED_VECTOR3_ARRAY,
		PACKED_COLOR_ARRAY,
		VARIANT_MAX
	};

	enum Operator {
		OP_EQUAL,
		OP_NOT_EQUAL,
		OP_LESS,
		OP_LESS_EQUAL,
		OP_GREATER,
		OP_GREATER_EQUAL,
		OP_ADD,
		OP_SUBTRACT,
		OP_MULTIPLY,
		OP_DIVIDE,
		OP_NEGATE,
		OP_POSITIVE,
		OP_MODULE,
		OP_POWER,
		OP_SHIFT_LEFT,
		OP_SHIFT_RIGHT,
		OP_BIT_AND,
		OP_BIT_OR,
		OP_BIT_XOR,
		OP_BIT_NEGATE,
		OP_AND,
		OP_OR,
		OP_XOR,
		OP_NOT,
		OP_IN,
		OP_MAX
	};

	// Storage; the alternative index equals the Type value. The large types are boxed.
	typedef std::variant<std::monostate, bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3, Vector3i,
			Transform2D, Vector4, Vector4i, Plane, Quaternion, ::godot::AABB, internal::VariantBox<Basis>,
			internal::VariantBox<Transform3D>, internal::VariantBox<Projection>, Color, StringName,
			internal::VariantBox<NodePath>, ::godot::RID, internal::VariantObject, Callable, Signal, Dictionary, Array, PackedByteArray, PackedInt32Array,
			PackedInt64Array, PackedFloat32Array, PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array,
			PackedColorArray>
			Storage;

private:
	// A default-constructed Storage holds std::monostate at index 0, which reads as NIL.
	Storage _v;

public:
	Variant() {}
	// Lets nullptr build a NIL Variant like the default constructor.
	Variant(std::nullptr_t) {}
	Variant(const Variant &p_other) = default;
	Variant(Variant &&p_other) = default;
	Variant(bool p_v) :
			_v(p_v) {}
	Variant(int64_t p_v) :
			_v(p_v) {}
	Variant(int32_t p_v) :
			_v(int64_t(p_v)) {}
	Variant(int16_t p_v) :
			_v(int64_t(p_v)) {}
	Variant(int8_t p_v) :
			_v(int64_t(p_v)) {}
	// The unsigned constructors store through int64_t, so a uint64_t above INT64_MAX comes out
	// negative. For example, UINT64_MAX is stored as -1.
	Variant(uint64_t p_v) :
			_v(int64_t(p_v)) {}
	Variant(uint32_t p_v) :
			_v(int64_t(p_v)) {}
	Variant(uint16_t p_v) :
			_v(int64_t(p_v)) {}
	Variant(uint8_t p_v) :
			_v(int64_t(p_v)) {}
	Variant(double p_v) :
			_v(p_v) {}
	// Floats are widened to double, the one floating-point alternative in Storage.
	Variant(float p_v) :
			_v(double(p_v)) {}
	Variant(const String &p_v) :
			_v(p_v) {}
	// Each string-literal form builds a String, so all of them end up as the STRING alternative.
	Variant(const char *p_v) :
			_v(String(p_v)) {}
	Variant(const char16_t *p_v) :
			_v(String(p_v)) {}
	Variant(const char32_t *p_v) :
			_v(String(p_v)) {}
	Variant(const wchar_t *p_v) :
			_v(String(p_v)) {}
	Variant(const Vector2 &p_v) :
			_v(p_v) {}
	Variant(const Vector2i &p_v) :
			_v(p_v) {}
	Variant(const Rect2 &p_v) :
			_v(p_v) {}
	Variant(const Rect2i &p_v) :
			_v(p_v) {}
	Variant(const Vector3 &p_v) :
			_v(p_v) {}
	Variant(const Vector3i &p_v) :
			_v(p_v) {}
	Variant(const Transform2D &p_v) :
			_v(p_v) {}
	Variant(const Vector4 &p_v) :
			_v(p_v) {}
	Variant(const Vector4i &p_v) :
			_v(p_v) {}
	Variant(const Plane &p_v) :
			_v(p_v) {}
	Variant(const Quaternion &p_v) :
			_v(p_v) {}
	Variant(const ::godot::AABB &p_v) :
			_v(p_v) {}
	// Boxed types allocate their copy on the heap, so building a Basis, Transform3D, Projection or
	// NodePath Variant costs an allocation.
	Variant(const Basis &p_v) :
			_v(internal::VariantBox<Basis>(p_v)) {}
	Variant(const Transform3D &p_v) :
			_v(internal::VariantBox<Transform3D>(p_v)) {}
	Variant(const Projection &p_v) :
			_v(internal::VariantBox<Projection>(p_v)) {}
	Variant(const Color &p_v) :
			_v(p_v) {}
	Variant(const StringName &p_v) :
			_v(p_v) {}
	Variant(const NodePath &p_v) :
			_v(internal::VariantBox<NodePath>(p_v)) {}
	Variant(const ::godot::RID &p_v) :
			_v(p_v) {}
	Variant(const Object *p_v);
	Variant(const ObjectID &p_id);
	Variant(const Callable &p_v) :
			_v(p_v) {}
	Variant(const Signal &p_v) :
			_v(p_v) {}
	Variant(const Dictionary &p_v) :
			_v(p_v) {}
	Variant(const Array &p_v) :
			_v(p_v) {}
	Variant(const PackedByteArray &p_v) :
			_v(p_v) {}
	Variant(const PackedInt32Array &p_v) :
			_v(p_v) {}
	Variant(const PackedInt64Array &p_v) :
			_v(p_v) {}
	Variant(const PackedFloat32Array &p_v) :
			_v(p_v) {}
	Variant(const PackedFloat64Array &p_v) :
			_v(p_v) {}
	Variant(const PackedStringArray &p_v) :
			_v(p_v) {}
	Variant(const PackedVector2Array &p_v) :
			_v(p_v) {}
	Variant(const PackedVector3Array &p_v) :
			_v(p_v) {}
	Variant(const PackedColorArray &p_v) :
			_v(p_v) {}
	~Variant() {}

	// Copies go alternative by alternative, so a boxed value is deep-copied through VariantBox's
	// copy assignment.
	Variant &operator=(const Variant &p_other) = default;
	Variant &operator=(Variant &&p_other) = default;

	operator bool() const;
	operator int64_t() const;
	operator int32_t() const;
	operator int16_t() const;
	operator int8_t() const;
	operator uint64_t() const;
	operator uint32_t() const;
	operator uint16_t() const;
	operator uint8_t() const;
	operator double() const;
	operator float() const;
	operator String() const;
	operator Vector2() const;
	operator Vector2i() const;
	operator Rect2() const;
	operator Rect2i() const;
	operator Vector3() const;
	operator Vector3i() const;
	operator Transform2D() const;
	operator Vector4() const;
	operator Vector4i() const;
	operator Plane() const;
	operator Quaternion() const;
	operator ::godot::AABB() const;
	operator Basis() const;
	operator Transform3D() const;
	operator Projection() const;
	operator Color() const;
	operator StringName() const;
	operator NodePath() const;
	operator ::godot::RID() const;
	operator ObjectID() const;
	operator Object *() const;
	operator Callable() const;
	operator Signal() const;
	operator Dictionary() const;
	operator Array() const;
	operator PackedByteArray() const;
	operator PackedInt32Array() const;
	operator PackedInt64Array() const;
	operator PackedFloat32Array() const;
	operator PackedFloat64Array() const;
	operator PackedStringArray() const;
	operator PackedVector2Array() const;
	operator PackedVector3Array() const;
	operator PackedColorArray() const;

	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	bool operator<(const Variant &p_other) const;

	void callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error);
	template <class... Args>
	Variant call(const StringName &p_method, Args... p_args);

	static void evaluate(const Operator &p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid);

	void set(const Variant &p_key, const Variant &p_value, bool *r_valid = nullptr);
	void set_named(const StringName &p_name, const Variant &p_value, bool &r_valid);
	void set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob);
	void set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid);
	Variant get(const Variant &p_key, bool *r_valid = nullptr) const;
	Variant get_named(const StringName &p_name, bool &r_valid) const;
	Variant get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const;
	Variant get_keyed(const Variant &p_key, bool &r_valid) const;

	// Valid only because Type follows the Storage order.
	Type get_type() const { return Type(_v.index()); }
	bool has_method(const StringName &p_method) const;
	bool has_key(const Variant &p_key, bool *r_valid = nullptr) const;
	bool hash_compare(const Variant &p_variant) const;
	bool booleanize() const;
	String stringify() const;
	Variant duplicate(bool p_deep = false) const;
	static String get_type_name(Variant::Type p_type);
	static bool can_convert(Variant::Type p_from, Variant::Type p_to);
	static bool can_convert_strict(Variant::Type p_from, Variant::Type p_to);
	// Replacing the value destroys the current alternative, which frees a box's heap value or runs
	// VariantObject's destructor.
	void clear() { _v = std::monostate(); }
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;

	// Stand-in internals: the stored value of a given alternative.
	const Storage &_storage() const { return _v; }
	Storage &_storage_w() { return _v; }
	// Returns the held value's address when the active alternative is T's slot, otherwise nullptr.
	// For example, _get_ptr<Basis>() on a Variant holding an int64_t gives nullptr. T must be one
	// of the stored types, so int32_t is not allowed because it is stored as int64_t. A moved-from
	// box yields the address of the shared default.
	template <class T>
	const T *_get_ptr() const {
		const internal::VariantSlot<T> *slot = std::get_if<internal::VariantSlot<T>>(&_v);
		if constexpr (internal::IsVariantBoxed<T>::value) {
			return slot != nullptr ? &slot->get() : nullptr;
		} else {
			return slot;
		}
	}
};

String vformat_impl(const String &p_text, const Array &p_args);

// Each argument is wrapped in a Variant and appended in order by the fold expression; formatting
// itself happens in vformat_impl.
template <class... VarArgs>
String vformat(const String &p_text, const VarArgs... p_args) {
	Array args;
	(args.push_back(Variant(p_args)), ...);
	return vformat_impl(p_text, args);
}

// The fold expression appends the arguments in order, so Array::make(1, "a") gives [1, "a"], and
// no arguments give an empty array.
template <class... Args>
Array Array::make(Args... p_args) {
	Array array;
	(array.push_back(Variant(p_args)), ...);
	return array;
}

void _signal_emit(Object *p_object, const StringName &p_signal, const Array &p_args);

// Variadic helpers of the value types, defined once Variant is complete.

template <class... Args>
Variant Variant::call(const StringName &p_method, Args... p_args) {
	// argptrs has one slot more than there are arguments, so it is never zero-length; the extra
	// slot stays null. The count passed is vargs.size(), so a call with no arguments passes 0 with
	// a pointer to that lone null slot.
	std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
	std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
	for (size_t i = 0; i < vargs.size(); i++) {
		argptrs[i] = &vargs[i];
	}
	Variant result;
	// The error that callp fills is not handed back, so the caller only sees result, which starts
	// as NIL.
	GDExtensionCallError error;
	callp(p_method, argptrs.data(), int(vargs.size()), result, error);
	return result;
}

template <class... Args>
Variant Callable::call(const Args &...p_args) const {
	// Same pointer-array packing as Variant::call, with the error likewise kept local.
	std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
	std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
	for (size_t i = 0; i < vargs.size(); i++) {
		argptrs[i] = &vargs[i];
	}
	Variant result;
	GDExtensionCallError error;
	callp(argptrs.data(), int(vargs.size()), result, error);
	return result;
}

template <class... Args>
void Callable::call_deferred(const Args &...p_args) const {
	std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
	std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
	for (size_t i = 0; i < vargs.size(); i++) {
		argptrs[i] = &vargs[i];
	}
	_call_deferredp(argptrs.data(), int(vargs.size()));
}

template <class... Args>
Callable Callable::bind(const Args &...p_args) const {
	std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
	std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
	for (size_t i = 0; i < vargs.size(); i++) {
		argptrs[i] = &vargs[i];
	}
	return _bindp(argptrs.data(), int(vargs.size()));
}

template <class... Args>
void Signal::emit(const Args &...p_args) const {
	Object *obj = get_object();
	if (obj == nullptr) {
		return;
	}
	Array args;
	(args.push_back(Variant(p_args)), ...);
	_signal_emit(obj, _name, args);
}

} // namespace godot

#endif // GODOT_VARIANT_HPP
