/*
 * Defines Ref, a smart pointer that holds one counted reference on a RefCounted object and frees
 * the object with memdelete when unreference reports that the last count is gone. Assigning from
 * another Ref or a Variant first drops the old object. Converting paths, from a Ref of another
 * type or from a Variant, cast to T and leave the Ref null when that cast fails.
 */
#ifndef GODOT_REF_HPP
#define GODOT_REF_HPP

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

// A counted reference to a RefCounted object; the object is freed with its last reference.
template <class T>
class Ref {
	// Null or the held object. A non-null value stands for one count that this Ref must drop in
	// unref.
	T *reference = nullptr;

	// The identity check comes first, so assigning a Ref to itself does not unref, and possibly
	// free, the object it is about to reference again.
	void ref(const Ref &p_from) {
		if (p_from.reference == reference) {
			return;
		}
		unref();
		reference = p_from.reference;
		if (reference) {
			reference->reference();
		}
	}

	// A raw pointer is taken through init_ref instead of reference and is stored only when
	// init_ref returns true. It does not unref, so callers clear the old object first.
	void ref_pointer(T *p_ref) {
		ERR_FAIL_NULL(p_ref);
		if (p_ref->init_ref()) {
			reference = p_ref;
		}
	}

public:
	_FORCE_INLINE_ bool operator==(const T *p_ptr) const { return reference == p_ptr; }
	_FORCE_INLINE_ bool operator!=(const T *p_ptr) const { return reference != p_ptr; }
	_FORCE_INLINE_ bool operator<(const Ref<T> &p_r) const { return reference < p_r.reference; }
	_FORCE_INLINE_ bool operator==(const Ref<T> &p_r) const { return reference == p_r.reference; }
	_FORCE_INLINE_ bool operator!=(const Ref<T> &p_r) const { return reference != p_r.reference; }

	_FORCE_INLINE_ T *operator*() const { return reference; }
	_FORCE_INLINE_ T *operator->() const { return reference; }
	_FORCE_INLINE_ T *ptr() const { return reference; }

	operator Variant() const { return Variant(static_cast<const Object *>(reference)); }

	void operator=(const Ref &p_from) { ref(p_from); }

	template <class T_Other>
	void operator=(const Ref<T_Other> &p_from) {
		RefCounted *refb = const_cast<RefCounted *>(static_cast<const RefCounted *>(p_from.ptr()));
		if (!refb) {
			unref();
			return;
		}
		// r borrows the cast pointer without a count so that ref can add one. Clearing it
		// afterwards keeps r's destructor from dropping a count it never took.
		Ref r;
		r.reference = Object::cast_to<T>(refb);
		ref(r);
		r.reference = nullptr;
	}

	void operator=(const Variant &p_variant) {
		Object *object = p_variant.operator Object *();
		if (object == reference) {
			return;
		}
		unref();
		if (!object) {
			return;
		}
		T *r = Object::cast_to<T>(object);
		// A Variant holding a non-T object, or one whose reference() fails, leaves this Ref null,
		// because unref has already run.
		if (r && r->reference()) {
			reference = r;
		}
	}

	template <class T_Other>
	void reference_ptr(T_Other *p_ptr) {
		if (reference == p_ptr) {
			return;
		}
		unref();
		T *r = Object::cast_to<T>(p_ptr);
		if (r) {
			ref_pointer(r);
		}
	}

	Ref(const Ref &p_from) { ref(p_from); }

	template <class T_Other>
	Ref(const Ref<T_Other> &p_from) {
		RefCounted *refb = const_cast<RefCounted *>(static_cast<const RefCounted *>(p_from.ptr()));
		if (!refb) {
			unref();
			return;
		}
		Ref r;
		r.reference = Object::cast_to<T>(refb);
		ref(r);
		r.reference = nullptr;
	}

	Ref(T *p_reference) {
		if (p_reference) {
			ref_pointer(p_reference);
		}
	}

	Ref(const Variant &p_variant) {
		Object *object = p_variant.operator Object *();
		if (!object) {
			return;
		}
		T *r = Object::cast_to<T>(object);
		if (r && r->reference()) {
			reference = r;
		}
	}

	inline bool is_valid() const { return reference != nullptr; }
	inline bool is_null() const { return reference == nullptr; }

	// The pointer is cleared in every case, whether or not this was the last count.
	void unref() {
		if (reference && reference->unreference()) {
			memdelete(reference);
		}
		reference = nullptr;
	}

	// The new object goes through the Ref(T*) constructor into a temporary. ref then adds this
	// Ref's count, and the temporary's destructor drops its own.
	void instantiate() { ref(memnew(T())); }

	Ref() {}

	~Ref() { unref(); }

	template <class T_Other>
	friend class Ref;
};

} // namespace godot

#endif // GODOT_REF_HPP
