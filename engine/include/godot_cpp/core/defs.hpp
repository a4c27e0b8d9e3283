/*
 * Gathers compiler hints, symbol-visibility and small arithmetic macros, plus the real_t type.
 * Most macros sit behind #ifndef, so a definition seen earlier is kept instead.
 */
#ifndef GODOT_DEFS_HPP
#define GODOT_DEFS_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifndef _ALWAYS_INLINE_
#define _ALWAYS_INLINE_ inline __attribute__((always_inline))
#endif

#ifndef _FORCE_INLINE_
#define _FORCE_INLINE_ _ALWAYS_INLINE_
#endif

#ifndef _NO_INLINE_
#define _NO_INLINE_ __attribute__((noinline))
#endif

#ifndef likely
// The !!(x) turns any scalar into 0 or 1, so it matches the constant given to __builtin_expect.
#define likely(x) __builtin_expect(!!(x), 1)
#define unlikely(x) __builtin_expect(!!(x), 0)
#endif

#ifndef GDE_EXPORT
#define GDE_EXPORT __attribute__((visibility("default")))
#endif

#ifndef _STR
#define _STR(m_x) #m_x
// _MKSTR goes through _STR so that its argument is macro-expanded before being stringized. _STR
// alone stringizes the text as written.
#define _MKSTR(m_x) _STR(m_x)
#endif

#ifndef SWAP
#define SWAP(m_x, m_y) __swap_tmpl((m_x), (m_y))
template <class T>
inline void __swap_tmpl(T &x, T &y) {
	T aux = x;
	x = y;
	y = aux;
}
#endif

#ifndef ABS
// Arguments are evaluated more than once, so an argument with side effects, such as i++, applies
// them repeatedly.
#define ABS(m_v) (((m_v) < 0) ? (-(m_v)) : (m_v))
#endif

#ifndef SIGN
#define SIGN(m_v) (((m_v) == 0) ? (0.0f) : (((m_v) < 0) ? (-1.0f) : (+1.0f)))
#endif

#ifndef MIN
#define MIN(m_a, m_b) (((m_a) < (m_b)) ? (m_a) : (m_b))
#endif

#ifndef MAX
#define MAX(m_a, m_b) (((m_a) > (m_b)) ? (m_a) : (m_b))
#endif

#ifndef CLAMP
#define CLAMP(m_a, m_min, m_max) (((m_a) < (m_min)) ? (m_min) : (((m_a) > (m_max)) ? m_max : m_a))
#endif

#define CMP_EPSILON 0.00001
#define CMP_EPSILON2 (CMP_EPSILON * CMP_EPSILON)
#define UNIT_EPSILON 0.001

namespace godot {

#ifdef REAL_T_IS_DOUBLE
typedef double real_t;
#else
typedef float real_t;
#endif

} // namespace godot

#endif // GODOT_DEFS_HPP
