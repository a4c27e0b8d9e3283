/*
 * Routes raw allocation through Memory's static functions and wraps new and delete so that objects
 * derived from Wrapped get engine hooks. memnew constructs with plain or placement new, then
 * passes the pointer through _post_initialize, which runs the set-up hook on Wrapped types.
 * memdelete asks _predelete_object first and deletes only when it agrees. The array forms use
 * new[] and delete[] with no hooks, so memnew_arr results belong with memdelete_arr only.
 */
#ifndef GODOT_MEMORY_HPP
#define GODOT_MEMORY_HPP

#include <godot_cpp/core/defs.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include <new>
#include <type_traits>

namespace godot {

class Memory {
	Memory() {}

public:
	static void *alloc_static(size_t p_bytes, bool p_pad_align = false);
	static void *realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align = false);
	static void free_static(void *p_ptr, bool p_pad_align = false);
};

class Wrapped;

// Runs the engine-side set-up of a freshly constructed object (instance id, class hooks).
void _postinitialize_object(Wrapped *p_obj);
// Runs the engine-side tear-down before an object is deleted; false stops the deletion.
bool _predelete_object(Wrapped *p_obj);

template <class T>
_ALWAYS_INLINE_ T *_post_initialize(T *p_obj) {
	// The test is made at compile time: types not derived from Wrapped are returned untouched.
	if constexpr (std::is_base_of_v<Wrapped, T>) {
		_postinitialize_object(p_obj);
	}
	return p_obj;
}

template <class T>
void memdelete(T *p_class) {
	if constexpr (std::is_base_of_v<Wrapped, T>) {
		// A refusal leaves the object allocated, and the caller's pointer stays valid.
		if (!_predelete_object(p_class)) {
			return;
		}
	}
	delete p_class;
}

template <class T>
T *memnew_arr_template(size_t p_elements) {
	return new T[p_elements];
}

template <class T>
void memdelete_arr(T *p_class) {
	delete[] p_class;
}

} // namespace godot

// These macros never pass p_pad_align, so they always use the unpadded form; memory from memalloc
// or memrealloc goes back through memfree.
#define memalloc(m_size) ::godot::Memory::alloc_static(m_size)
#define memrealloc(m_mem, m_size) ::godot::Memory::realloc_static(m_mem, m_size)
#define memfree(m_mem) ::godot::Memory::free_static(m_mem)

#define memnew(m_class) (::godot::_post_initialize(new m_class))
#define memnew_placement(m_placement, m_class) (::godot::_post_initialize(new (m_placement) m_class))
#define memnew_arr(m_class, m_count) ::godot::memnew_arr_template<m_class>(m_count)

#endif // GODOT_MEMORY_HPP
