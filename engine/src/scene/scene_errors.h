/*
 * Defines ERR_FAIL_INDEX_MSG only when no earlier header has, printing an index error with a
 * message and returning from the enclosing void function for an index outside 0 to size minus one.
 */
#ifndef GODOT_STANDIN_SCENE_ERRORS_H
#define GODOT_STANDIN_SCENE_ERRORS_H

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/char_string.hpp>
#include <godot_cpp/variant/string.hpp>

#ifndef ERR_FAIL_INDEX_MSG
// The trailing else with ((void)0) makes the macro one statement needing a semicolon, so it nests
// correctly under an unbraced if/else.
#define ERR_FAIL_INDEX_MSG(m_index, m_size, m_msg)                                                                                                                 \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                                                                        \
		::godot::_err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), ::godot::String(m_msg).utf8().get_data()); \
		return;                                                                                                                                                    \
	} else                                                                                                                                                         \
		((void)0)
#endif

#endif // GODOT_STANDIN_SCENE_ERRORS_H
