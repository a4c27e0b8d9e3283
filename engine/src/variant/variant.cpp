/*
 * Implements the Variant value type's object holding, its conversion operators, thin wrappers over
 * the internal comparison, hashing and evaluation helpers, and keyed and indexed access. Objects
 * are held through VariantObject, which takes a reference on live RefCounted instances and
 * otherwise keeps only the instance id, resolving it through ObjectDB on each get(). Each
 * conversion reads the active storage alternative through _get_ptr and returns a
 * default-constructed value when the held type has no conversion. The set and get families route
 * by held type to Dictionary entries, Object properties or Array indices, and report success
 * through r_valid.
 */
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "core/object_data.h"
#include "variant/containers_internal.h"
#include "variant/variant_ops.h"

#include <cmath>
#include <cstring>

namespace godot {

// ---------------------------------------------------------------- held objects

namespace internal {

// The instance id is captured once here, so get() can later tell whether a weakly held object
// still exists. A null pointer skips both the id capture and the reference.
VariantObject::VariantObject(const Object *p_obj) {
	_obj = const_cast<Object *>(p_obj);
	if (_obj != nullptr) {
		_id = _obj->get_instance_id();
		_acquire();
	}
}

// The copy shares the pointer and id but calls _acquire, which works out its own _ref instead of
// copying it, so each strong holder owns exactly one reference.
VariantObject::VariantObject(const VariantObject &p_other) :
		_obj(p_other._obj), _id(p_other._id) {
	_acquire();
}

// Moving hands over the existing reference without changing the count. The source is zeroed so
// that its destructor's _release does nothing.
VariantObject::VariantObject(VariantObject &&p_other) noexcept :
		_obj(p_other._obj), _id(p_other._id), _ref(p_other._ref) {
	p_other._obj = nullptr;
	p_other._id = 0;
	p_other._ref = false;
}

VariantObject &VariantObject::operator=(const VariantObject &p_other) {
	if (this != &p_other) {
		// The copy takes its reference before the move assignment calls _release on the old value.
		// If both holders share one object, the count therefore never falls to zero in between.
		VariantObject copy(p_other);
		*this = std::move(copy);
	}
	return *this;
}

VariantObject &VariantObject::operator=(VariantObject &&p_other) noexcept {
	if (this != &p_other) {
		// The old reference is dropped before this holder takes over the other's pointer, id and
		// reference flag.
		_release();
		_obj = p_other._obj;
		_id = p_other._id;
		_ref = p_other._ref;
		p_other._obj = nullptr;
		p_other._id = 0;
		p_other._ref = false;
	}
	return *this;
}

VariantObject::~VariantObject() {
	_release();
}

// Only RefCounted objects still registered in ObjectDB are referenced and marked strong. Any other
// object is held weakly and looked up by id in get().
void VariantObject::_acquire() {
	_ref = false;
	if (_obj == nullptr) {
		return;
	}
	RefCounted *rc = Object::cast_to<RefCounted>(_obj);
	if (rc != nullptr && ObjectDB::get_instance(_id) != nullptr) {
		rc->reference();
		_ref = true;
	}
}

void VariantObject::_release() {
	if (_ref && _obj != nullptr) {
		// The static_cast relies on _ref being set only after cast_to<RefCounted> succeeded in
		// _acquire.
		RefCounted *rc = static_cast<RefCounted *>(_obj);
		// The fields are cleared before unreference and memdelete, so this holder no longer points
		// at the object by the time it may be freed.
		_ref = false;
		Object *obj = _obj;
		_obj = nullptr;
		if (rc->unreference()) {
			memdelete(obj);
		}
	}
	// This also clears weakly held pointers, which never had a reference to drop.
	_obj = nullptr;
}

// A strong holder returns its pointer directly. A weak holder returns ObjectDB's result for the
// saved id, which is null once that object has been freed.
Object *VariantObject::get() const {
	if (_obj == nullptr) {
		return nullptr;
	}
	if (_ref) {
		return _obj;
	}
	return ObjectDB::get_instance(_id);
}

} // namespace internal

Variant::Variant(const Object *p_v) :
		_v(internal::VariantObject(p_v)) {}

// An ObjectID is stored as an INT holding the same 64 bits, and operator ObjectID turns it back.
Variant::Variant(const ObjectID &p_id) :
		_v(int64_t(uint64_t(p_id))) {}

// ---------------------------------------------------------------- conversions

#define VGET(m_type) _get_ptr<m_type>()

Variant::operator bool() const {
	return booleanize();
}

// FLOAT truncates toward zero, so -2.7 gives -2. A STRING is parsed with to_int, and any other
// type gives 0.
Variant::operator int64_t() const {
	switch (get_type()) {
		case BOOL:
			return *VGET(bool) ? 1 : 0;
		case INT:
			return *VGET(int64_t);
		case FLOAT:
			return int64_t(*VGET(double));
		case STRING:
			return VGET(String)->to_int();
		default:
			return 0;
	}
}

// The narrower integer conversions truncate the 64-bit result. For example, 300 becomes 44 as
// int8_t or uint8_t, and -1 becomes 4294967295 as uint32_t.
Variant::operator int32_t() const {
	return int32_t(operator int64_t());
}
Variant::operator int16_t() const {
	return int16_t(operator int64_t());
}
Variant::operator int8_t() const {
	return int8_t(operator int64_t());
}
Variant::operator uint64_t() const {
	return uint64_t(operator int64_t());
}
Variant::operator uint32_t() const {
	return uint32_t(operator int64_t());
}
Variant::operator uint16_t() const {
	return uint16_t(operator int64_t());
}
Variant::operator uint8_t() const {
	return uint8_t(operator int64_t());
}

// This mirrors the int64_t conversion: bool becomes 1.0 or 0.0, a STRING goes through to_float,
// and other types give 0.0.
Variant::operator double() const {
	switch (get_type()) {
		case BOOL:
			return *VGET(bool) ? 1.0 : 0.0;
		case INT:
			return double(*VGET(int64_t));
		case FLOAT:
			return *VGET(double);
		case STRING:
			return VGET(String)->to_float();
		default:
			return 0.0;
	}
}

Variant::operator float() const {
	return float(operator double());
}

Variant::operator String() const {
	return stringify();
}

Variant::operator Vector2() const {
	switch (get_type()) {
		case VECTOR2:
			return *VGET(Vector2);
		case VECTOR2I:
			return Vector2(*VGET(Vector2i));
		case VECTOR3:
			// Converting a 3D vector to 2D drops z.
			return Vector2(VGET(Vector3)->x, VGET(Vector3)->y);
		case VECTOR3I:
			return Vector2(real_t(VGET(Vector3i)->x), real_t(VGET(Vector3i)->y));
		default:
			return Vector2();
	}
}

Variant::operator Vector2i() const {
	switch (get_type()) {
		case VECTOR2I:
			return *VGET(Vector2i);
		case VECTOR2:
			return Vector2i(*VGET(Vector2));
		case VECTOR3:
			// Float components are truncated by the int32_t cast, so (1.9, -1.9) becomes (1, -1).
			return Vector2i(int32_t(VGET(Vector3)->x), int32_t(VGET(Vector3)->y));
		case VECTOR3I:
			return Vector2i(VGET(Vector3i)->x, VGET(Vector3i)->y);
		default:
			return Vector2i();
	}
}

Variant::operator Rect2() const {
	if (get_type() == RECT2) {
		return *VGET(Rect2);
	}
	if (get_type() == RECT2I) {
		return Rect2(*VGET(Rect2i));
	}
	return Rect2();
}

Variant::operator Rect2i() const {
	if (get_type() == RECT2I) {
		return *VGET(Rect2i);
	}
	if (get_type() == RECT2) {
		return Rect2i(*VGET(Rect2));
	}
	return Rect2i();
}

Variant::operator Vector3() const {
	switch (get_type()) {
		case VECTOR3:
			return *VGET(Vector3);
		case VECTOR3I:
			return Vector3(*VGET(Vector3i));
		case VECTOR2:
			return Vector3(VGET(Vector2)->x, VGET(Vector2)->y, 0);
		case VECTOR2I:
			return Vector3(real_t(VGET(Vector2i)->x), real_t(VGET(Vector2i)->y), 0);
		default:
			return Vector3();
	}
}

Variant::operator Vector3i() const {
	switch (get_type()) {
		case VECTOR3I:
			return *VGET(Vector3i);
		case VECTOR3:
			return Vector3i(*VGET(Vector3));
		case VECTOR2:
			return Vector3i(int32_t(VGET(Vector2)->x), int32_t(VGET(Vector2)->y), 0);
		case VECTOR2I:
			return Vector3i(VGET(Vector2i)->x, VGET(Vector2i)->y, 0);
		default:
			return Vector3i();
	}
}

// The 2D transform takes the top-left 2x2 of the basis, read down its rows, as its two axis
// columns, plus the origin's x and y. Everything involving z is dropped.
Variant::operator Transform2D() const {
	if (get_type() == TRANSFORM2D) {
		return *VGET(Transform2D);
	}
	if (get_type() == TRANSFORM3D) {
		const Transform3D &t = *VGET(Transform3D);
		Transform2D m;
		m.columns[0] = Vector2(t.basis.rows[0].x, t.basis.rows[1].x);
		m.columns[1] = Vector2(t.basis.rows[0].y, t.basis.rows[1].y);
		m.columns[2] = Vector2(t.origin.x, t.origin.y);
		return m;
	}
	return Transform2D();
}

Variant::operator Vector4() const {
	if (get_type() == VECTOR4) {
		return *VGET(Vector4);
	}
	if (get_type() == VECTOR4I) {
		const Vector4i &v = *VGET(Vector4i);
		return Vector4(real_t(v.x), real_t(v.y), real_t(v.z), real_t(v.w));
	}
	return Vector4();
}

Variant::operator Vector4i() const {
	if (get_type() == VECTOR4I) {
		return *VGET(Vector4i);
	}
	if (get_type() == VECTOR4) {
		const Vector4 &v = *VGET(Vector4);
		return Vector4i(int32_t(v.x), int32_t(v.y), int32_t(v.z), int32_t(v.w));
	}
	return Vector4i();
}

Variant::operator Plane() const {
	return get_type() == PLANE ? *VGET(Plane) : Plane();
}

Variant::operator Quaternion() const {
	return get_type() == QUATERNION ? *VGET(Quaternion) : Quaternion();
}

Variant::operator ::godot::AABB() const {
	return get_type() == AABB ? *VGET(::godot::AABB) : ::godot::AABB();
}

Variant::operator Basis() const {
	if (get_type() == BASIS) {
		return *VGET(Basis);
	}
	if (get_type() == TRANSFORM3D) {
		return VGET(Transform3D)->basis;
	}
	return Basis();
}

Variant::operator Transform3D() const {
	if (get_type() == TRANSFORM3D) {
		return *VGET(Transform3D);
	}
	if (get_type() == BASIS) {
		return Transform3D(*VGET(Basis), Vector3());
	}
	// This is the reverse mapping. The other basis entries keep their default-constructed values,
	// and the origin's z is 0.
	if (get_type() == TRANSFORM2D) {
		const Transform2D &t = *VGET(Transform2D);
		Transform3D m;
		m.basis.rows[0].x = t.columns[0].x;
		m.basis.rows[1].x = t.columns[0].y;
		m.basis.rows[0].y = t.columns[1].x;
		m.basis.rows[1].y = t.columns[1].y;
		m.origin = Vector3(t.columns[2].x, t.columns[2].y, 0);
		return m;
	}
	return Transform3D();
}

Variant::operator Projection() const {
	return get_type() == PROJECTION ? *VGET(Projection) : Projection();
}

Variant::operator Color() const {
	switch (get_type()) {
		case COLOR:
			return *VGET(Color);
		case STRING:
			return Color::html(*VGET(String));
		// The integer is read as 0xRRGGBBAA with 8 bits per channel. For example, 0xFF000080 gives
		// r 1.0, g 0, b 0 and a 128/255 ≈ 0.502.
		case INT: {
			uint32_t hex = uint32_t(*VGET(int64_t));
			return Color(float((hex >> 24) & 0xFF) / 255.0f, float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f);
		}
		default:
			return Color();
	}
}

Variant::operator StringName() const {
	if (get_type() == STRING_NAME) {
		return *VGET(StringName);
	}
	if (get_type() == STRING) {
		return StringName(*VGET(String));
	}
	return StringName();
}

Variant::operator NodePath() const {
	if (get_type() == NODE_PATH) {
		return *VGET(NodePath);
	}
	if (get_type() == STRING) {
		return NodePath(*VGET(String));
	}
	return NodePath();
}

Variant::operator ::godot::RID() const {
	return get_type() == RID ? *VGET(::godot::RID) : ::godot::RID();
}

// OBJECT returns the saved id even when the object has since been freed.
Variant::operator ObjectID() const {
	if (get_type() == INT) {
		return ObjectID(*VGET(int64_t));
	}
	if (get_type() == OBJECT) {
		return ObjectID(VGET(internal::VariantObject)->id());
	}
	return ObjectID();
}

// This can return null for an OBJECT whose weakly held instance no longer exists.
Variant::operator Object *() const {
	if (get_type() == OBJECT) {
		return VGET(internal::VariantObject)->get();
	}
	return nullptr;
}

Variant::operator Callable() const {
	return get_type() == CALLABLE ? *VGET(Callable) : Callable();
}

Variant::operator Signal() const {
	return get_type() == SIGNAL ? *VGET(Signal) : Signal();
}

Variant::operator Dictionary() const {
	return get_type() == DICTIONARY ? *VGET(Dictionary) : Dictionary();
}

// Each packed array is converted element by element through Array's constructors. Dictionary and
// every other type give an empty Array.
Variant::operator Array() const {
	switch (get_type()) {
		case ARRAY:
			return *VGET(Array);
		case PACKED_BYTE_ARRAY:
			return Array(*VGET(PackedByteArray));
		case PACKED_INT32_ARRAY:
			return Array(*VGET(PackedInt32Array));
		case PACKED_INT64_ARRAY:
			return Array(*VGET(PackedInt64Array));
		case PACKED_FLOAT32_ARRAY:
			return Array(*VGET(PackedFloat32Array));
		case PACKED_FLOAT64_ARRAY:
			return Array(*VGET(PackedFloat64Array));
		case PACKED_STRING_ARRAY:
			return Array(*VGET(PackedStringArray));
		case PACKED_VECTOR2_ARRAY:
			return Array(*VGET(PackedVector2Array));
		case PACKED_VECTOR3_ARRAY:
			return Array(*VGET(PackedVector3Array));
		case PACKED_COLOR_ARRAY:
			return Array(*VGET(PackedColorArray));
		default:
			return Array();
	}
}

// This relies on the storage alternatives being in the same order as the Type enum, so index() can
// be compared with p_self. An ARRAY is converted element by element through the PACKED_FROM_ARRAY
// constructors below.
template <class P>
static P to_packed(const Variant::Storage &p_v, Variant::Type p_self) {
	if (p_v.index() == size_t(p_self)) {
		return std::get<P>(p_v);
	}
	if (p_v.index() == Variant::ARRAY) {
		return P(std::get<Array>(p_v));
	}
	return P();
}

Variant::operator PackedByteArray() const {
	return to_packed<PackedByteArray>(_v, PACKED_BYTE_ARRAY);
}
Variant::operator PackedInt32Array() const {
	return to_packed<PackedInt32Array>(_v, PACKED_INT32_ARRAY);
}
Variant::operator PackedInt64Array() const {
	return to_packed<PackedInt64Array>(_v, PACKED_INT64_ARRAY);
}
Variant::operator PackedFloat32Array() const {
	return to_packed<PackedFloat32Array>(_v, PACKED_FLOAT32_ARRAY);
}
Variant::operator PackedFloat64Array() const {
	return to_packed<PackedFloat64Array>(_v, PACKED_FLOAT64_ARRAY);
}
Variant::operator PackedStringArray() const {
	return to_packed<PackedStringArray>(_v, PACKED_STRING_ARRAY);
}
Variant::operator PackedVector2Array() const {
	return to_packed<PackedVector2Array>(_v, PACKED_VECTOR2_ARRAY);
}
Variant::operator PackedVector3Array() const {
	return to_packed<PackedVector3Array>(_v, PACKED_VECTOR3_ARRAY);
}
Variant::operator PackedColorArray() const {
	return to_packed<PackedColorArray>(_v, PACKED_COLOR_ARRAY);
}

// Packed arrays built from an Array convert each element.
#define PACKED_FROM_ARRAY(m_class, m_type)                            \
	m_class::m_class(const Array &p_from) {                           \
		std::vector<m_type> items;                                    \
		items.reserve(size_t(p_from.size()));                         \
		for (int64_t i = 0; i < p_from.size(); i++) {                 \
			m_type value = p_from[int(i)];                            \
			items.push_back(value);                                   \
		}                                                             \
		_p = std::make_shared<std::vector<m_type>>(std::move(items)); \
	}

// Each element passes through the Variant conversion operator for the element type, so an element
// of an unrelated type becomes that type's default value. For example, an Array element in a
// PackedVector2Array becomes Vector2(). Each result owns a newly allocated shared vector.
PACKED_FROM_ARRAY(PackedByteArray, uint8_t)
PACKED_FROM_ARRAY(PackedInt32Array, int32_t)
PACKED_FROM_ARRAY(PackedInt64Array, int64_t)
PACKED_FROM_ARRAY(PackedFloat32Array, float)
PACKED_FROM_ARRAY(PackedFloat64Array, double)
PACKED_FROM_ARRAY(PackedStringArray, String)
PACKED_FROM_ARRAY(PackedVector2Array, Vector2)
PACKED_FROM_ARRAY(PackedVector3Array, Vector3)
PACKED_FROM_ARRAY(PackedColorArray, Color)

// ---------------------------------------------------------------- comparison and hashing

// As in the bindings: values of different types are never equal, and order by type.
bool Variant::operator==(const Variant &p_other) const {
	// The type check comes first, so INT 1 and FLOAT 1.0 compare unequal here.
	return get_type() == p_other.get_type() && internal::variant_equal(*this, p_other);
}

bool Variant::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}

bool Variant::operator<(const Variant &p_other) const {
	return internal::variant_less(*this, p_other);
}

bool Variant::hash_compare(const Variant &p_variant) const {
	return internal::variant_hash_compare(*this, p_variant);
}

uint32_t Variant::hash() const {
	return recursive_hash(0);
}

// hash() starts the count at 0, and recursive_hash passes the caller's count to the internal
// helper unchanged.
uint32_t Variant::recursive_hash(int p_recursion_count) const {
	return internal::variant_hash(*this, p_recursion_count);
}

bool Variant::booleanize() const {
	return internal::variant_booleanize(*this);
}

String Variant::stringify() const {
	return internal::variant_stringify(*this, 0);
}

// Only Dictionary and Array are duplicated, with p_deep passed through. Every other type returns a
// copy of this Variant, so an OBJECT still refers to the same instance.
Variant Variant::duplicate(bool p_deep) const {
	switch (get_type()) {
		case DICTIONARY:
			return VGET(Dictionary)->duplicate(p_deep);
		case ARRAY:
			return VGET(Array)->duplicate(p_deep);
		default:
			return *this;
	}
}

String Variant::get_type_name(Variant::Type p_type) {
	return internal::variant_type_name(p_type);
}

bool Variant::can_convert(Variant::Type p_from, Variant::Type p_to) {
	return internal::variant_can_convert(p_from, p_to, false);
}

bool Variant::can_convert_strict(Variant::Type p_from, Variant::Type p_to) {
	return internal::variant_can_convert(p_from, p_to, true);
}

void Variant::evaluate(const Operator &p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	internal::variant_evaluate(p_op, p_a, p_b, r_ret, r_valid);
}

// ---------------------------------------------------------------- calls and keyed access

void Variant::callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	// The error is reset first, so callers see OK unless a branch below reports otherwise.
	r_error.error = GDEXTENSION_CALL_OK;
	if (get_type() == OBJECT) {
		Object *obj = operator Object *();
		if (obj == nullptr) {
			r_error.error = GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL;
			r_ret = Variant();
			return;
		}
		r_ret = obj->_callp(p_method, p_args, p_argcount, r_error);
		return;
	}
	// Only "call" on a Callable goes straight to the callable. Any other method name on a Callable
	// falls through to builtin dispatch.
	if (get_type() == CALLABLE && (p_method == StringName("call"))) {
		VGET(Callable)->callp(p_args, p_argcount, r_ret, r_error);
		return;
	}
	internal::variant_call_builtin(*this, p_method, p_args, p_argcount, r_ret, r_error);
}

// Only live objects report methods, so this returns false for builtin types even though callp
// dispatches methods on them.
bool Variant::has_method(const StringName &p_method) const {
	if (get_type() == OBJECT) {
		Object *obj = operator Object *();
		return obj != nullptr && obj->has_method(p_method);
	}
	return false;
}

// Passing null for r_valid discards the result flag.
void Variant::set(const Variant &p_key, const Variant &p_value, bool *r_valid) {
	bool valid = false;
	set_keyed(p_key, p_value, valid);
	if (r_valid) {
		*r_valid = valid;
	}
}

void Variant::set_named(const StringName &p_name, const Variant &p_value, bool &r_valid) {
	set_keyed(Variant(p_name), p_value, r_valid);
}

// Only ARRAY supports indexing here, and negative indices do not wrap: -1 is out of range for any
// array. Other types leave both flags false.
void Variant::set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob) {
	r_oob = false;
	r_valid = false;
	if (get_type() == ARRAY) {
		// The type was checked above, so get_if cannot return null, and the write goes into the
		// Array held by this Variant.
		Array &a = *std::get_if<Array>(&_v);
		if (p_index < 0 || p_index >= a.size()) {
			r_oob = true;
			return;
		}
		a[int(p_index)] = p_value;
		r_valid = true;
	}
}

// A Dictionary always succeeds, inserting or overwriting the key. An Object reports success
// whenever it is alive, whether or not the property exists. An ARRAY needs an INT or FLOAT key,
// and a float is truncated, so 1.9 selects index 1.
void Variant::set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid) {
	r_valid = false;
	if (get_type() == DICTIONARY) {
		(*std::get_if<Dictionary>(&_v))[p_key] = p_value;
		r_valid = true;
	} else if (get_type() == OBJECT) {
		Object *obj = operator Object *();
		if (obj != nullptr) {
			obj->set(p_key.operator StringName(), p_value);
			r_valid = true;
		}
	} else if (get_type() == ARRAY && (p_key.get_type() == INT || p_key.get_type() == FLOAT)) {
		bool oob = false;
		set_indexed(int64_t(p_key), p_value, r_valid, oob);
	}
}

Variant Variant::get(const Variant &p_key, bool *r_valid) const {
	bool valid = false;
	Variant v = get_keyed(p_key, valid);
	if (r_valid) {
		*r_valid = valid;
	}
	return v;
}

Variant Variant::get_named(const StringName &p_name, bool &r_valid) const {
	return get_keyed(Variant(p_name), r_valid);
}

// Range checking matches set_indexed: an index outside 0 to size()-1 sets r_oob and returns a null
// Variant.
Variant Variant::get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const {
	r_oob = false;
	r_valid = false;
	if (get_type() == ARRAY) {
		const Array &a = *VGET(Array);
		if (p_index < 0 || p_index >= a.size()) {
			r_oob = true;
			return Variant();
		}
		r_valid = true;
		return a[int(p_index)];
	}
	return Variant();
}

// A missing Dictionary key returns a null Variant with r_valid false. A live Object returns its
// property with r_valid true, and an Array key is truncated as in set_keyed.
Variant Variant::get_keyed(const Variant &p_key, bool &r_valid) const {
	r_valid = false;
	if (get_type() == DICTIONARY) {
		const Dictionary &d = *VGET(Dictionary);
		if (d.has(p_key)) {
			r_valid = true;
			return d[p_key];
		}
		return Variant();
	}
	if (get_type() == OBJECT) {
		Object *obj = operator Object *();
		if (obj != nullptr) {
			r_valid = true;
			return obj->get(p_key.operator StringName());
		}
		return Variant();
	}
	if (get_type() == ARRAY && (p_key.get_type() == INT || p_key.get_type() == FLOAT)) {
		bool oob = false;
		return get_indexed(int64_t(p_key), r_valid, oob);
	}
	return Variant();
}

// r_valid reports only whether this is a DICTIONARY. Every other type returns false whatever the
// key.
bool Variant::has_key(const Variant &p_key, bool *r_valid) const {
	if (r_valid) {
		*r_valid = get_type() == DICTIONARY;
	}
	return get_type() == DICTIONARY && VGET(Dictionary)->has(p_key);
}

// The arguments are wrapped in a single Variant and applied with the String % operator.
String vformat_impl(const String &p_text, const Array &p_args) {
	return p_text % Variant(p_args);
}

} // namespace godot
