/*
 * Declares the error-printing functions and the macros that check a condition, report where it
 * failed and then return, continue, break or trap. Each report is built from FUNCTION_STR,
 * __FILE__ and __LINE__, plus the stringized argument text joined to a literal at compile time, so
 * the message names the failing expression exactly as written. Every macro that contains a branch
 * has the form if (...) { ... } else ((void)0). That makes it one statement that needs a trailing
 * semicolon and cannot capture an else written after it.
 */
#ifndef GODOT_ERROR_MACROS_HPP
#define GODOT_ERROR_MACROS_HPP

#include <godot_cpp/core/defs.hpp>

#include <atomic>

namespace godot {

// Only declared here: the overloads take String by const reference, so its full definition is not
// needed.
class String;

// The overloads cover every mix of const char * and String for the error and the optional message,
// so a macro given a string literal needs no String built. p_editor_notify and p_is_warning
// default to false.
void _err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify = false, bool p_is_warning = false);
void _err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify = false, bool p_is_warning = false);
void _err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify = false, bool p_is_warning = false);
void _err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message, bool p_editor_notify = false, bool p_is_warning = false);
void _err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const char *p_message, bool p_editor_notify = false, bool p_is_warning = false);
void _err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify = false, bool p_is_warning = false);
// Receives the index and size values as well as their source text. The macros below pass neither
// p_editor_notify nor p_fatal, so both stay false.
void _err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const char *p_message = "", bool p_editor_notify = false, bool p_fatal = false);

} // namespace godot

// __FUNCTION__ gives the bare function name, without class or signature.
#define FUNCTION_STR __FUNCTION__

// Used by the CRASH macros. __builtin_trap ends the program abnormally instead of returning, so
// code after a CRASH macro is not reached when its condition holds.
#define GENERATE_TRAP() __builtin_trap()

// Fails when the index is negative or not below the size. With size 5, indices 0 to 4 pass, while
// -1 or 5 print and return. m_index and m_size are each expanded more than once, so they must be
// free of side effects. Usable only in a function returning void.
#define ERR_FAIL_INDEX(m_index, m_size)                                                                                  \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                              \
		::godot::_err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size)); \
		return;                                                                                                          \
	} else                                                                                                               \
		((void)0)

// Same bounds test, but returns m_retval, so it belongs in a function whose return type m_retval
// converts to.
#define ERR_FAIL_INDEX_V(m_index, m_size, m_retval)                                                                      \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                              \
		::godot::_err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size)); \
		return m_retval;                                                                                                 \
	} else                                                                                                               \
		((void)0)

// Same as ERR_FAIL_INDEX, with m_msg passed through as the message argument of
// _err_print_index_error.
#define ERR_FAIL_INDEX_MSG(m_index, m_size, m_msg)                                                                              \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                                     \
		::godot::_err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), m_msg); \
		return;                                                                                                                 \
	} else                                                                                                                      \
		((void)0)

// Combines the returned value of ERR_FAIL_INDEX_V with the extra message of ERR_FAIL_INDEX_MSG.
#define ERR_FAIL_INDEX_V_MSG(m_index, m_size, m_retval, m_msg)                                                                  \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                                     \
		::godot::_err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), m_msg); \
		return m_retval;                                                                                                        \
	} else                                                                                                                      \
		((void)0)

// Uses continue, so it compiles only inside a loop. On a true condition, the rest of that
// iteration is skipped.
#define ERR_CONTINUE(m_cond)                                                                                                \
	if (unlikely(m_cond)) {                                                                                                 \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Continuing."); \
		continue;                                                                                                           \
	} else                                                                                                                  \
		((void)0)

// m_msg is handed on as the separate message argument, selecting the overload that matches its
// type.
#define ERR_CONTINUE_MSG(m_cond, m_msg)                                                                                            \
	if (unlikely(m_cond)) {                                                                                                        \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Continuing.", m_msg); \
		continue;                                                                                                                  \
	} else                                                                                                                         \
		((void)0)

// break leaves the innermost enclosing loop or switch, so inside a switch nested in a loop it ends
// only the switch.
#define ERR_BREAK(m_cond)                                                                                                 \
	if (unlikely(m_cond)) {                                                                                               \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Breaking."); \
		break;                                                                                                            \
	} else                                                                                                                \
		((void)0)

// As ERR_BREAK, with m_msg passed as the separate message.
#define ERR_BREAK_MSG(m_cond, m_msg)                                                                                             \
	if (unlikely(m_cond)) {                                                                                                      \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Breaking.", m_msg); \
		break;                                                                                                                   \
	} else                                                                                                                       \
		((void)0)

// Unconditional print with p_editor_notify set to true. It does not return, so execution carries
// on after it.
#define ERR_PRINT_ED(m_msg) ::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, true)
// Like ERR_PRINT_ED, but also passes p_is_warning as true.
#define WARN_PRINT_ED(m_msg) ::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, true, true)

// Compares m_param with nullptr and returns from a void function. The message names the parameter
// as written, e.g. ERR_FAIL_NULL(p_node) prints Parameter "p_node" is null.
#define ERR_FAIL_NULL(m_param)                                                                                   \
	if (unlikely(m_param == nullptr)) {                                                                          \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null."); \
		return;                                                                                                  \
	} else                                                                                                       \
		((void)0)

// As ERR_FAIL_NULL, with m_msg added as the separate message argument.
#define ERR_FAIL_NULL_MSG(m_param, m_msg)                                                                               \
	if (unlikely(m_param == nullptr)) {                                                                                 \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null.", m_msg); \
		return;                                                                                                         \
	} else                                                                                                              \
		((void)0)

// Returns m_retval on a null m_param. Unlike ERR_FAIL_COND_V, the printed text does not include
// the returned value.
#define ERR_FAIL_NULL_V(m_param, m_retval)                                                                       \
	if (unlikely(m_param == nullptr)) {                                                                          \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null."); \
		return m_retval;                                                                                         \
	} else                                                                                                       \
		((void)0)

// As ERR_FAIL_NULL_V, with m_msg passed on as the message.
#define ERR_FAIL_NULL_V_MSG(m_param, m_retval, m_msg)                                                                   \
	if (unlikely(m_param == nullptr)) {                                                                                 \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null.", m_msg); \
		return m_retval;                                                                                                \
	} else                                                                                                              \
		((void)0)

// Returns from a void function when m_cond is true. The message quotes the condition as written,
// e.g. ERR_FAIL_COND(count == 0) prints Condition "count == 0" is true.
#define ERR_FAIL_COND(m_cond)                                                                                   \
	if (unlikely(m_cond)) {                                                                                     \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true."); \
		return;                                                                                                 \
	} else                                                                                                      \
		((void)0)

// As ERR_FAIL_COND, with m_msg selecting the two-argument overload for the extra text.
#define ERR_FAIL_COND_MSG(m_cond, m_msg)                                                                               \
	if (unlikely(m_cond)) {                                                                                            \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true.", m_msg); \
		return;                                                                                                        \
	} else                                                                                                             \
		((void)0)

// Both the condition and the returned expression are stringized into one literal. For example,
// ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER) prints Condition "p_size < 0" is true.
// Returning: ERR_INVALID_PARAMETER. m_retval is evaluated only on the failing path.
#define ERR_FAIL_COND_V(m_cond, m_retval)                                                                                                  \
	if (unlikely(m_cond)) {                                                                                                                \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Returning: " _STR(m_retval)); \
		return m_retval;                                                                                                                   \
	} else                                                                                                                                 \
		((void)0)

// Adds m_msg to ERR_FAIL_COND_V as the separate message argument.
#define ERR_FAIL_COND_V_MSG(m_cond, m_retval, m_msg)                                                                                              \
	if (unlikely(m_cond)) {                                                                                                                       \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Returning: " _STR(m_retval), m_msg); \
		return m_retval;                                                                                                                          \
	} else                                                                                                                                        \
		((void)0)

// if (true) keeps the same single-statement form as the conditional macros. Code after it in the
// same block is never reached.
#define ERR_FAIL()                                                                              \
	if (true) {                                                                                 \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed."); \
		return;                                                                                 \
	} else                                                                                      \
		((void)0)

// As ERR_FAIL, with m_msg printed alongside the fixed text.
#define ERR_FAIL_MSG(m_msg)                                                                            \
	if (true) {                                                                                        \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed.", m_msg); \
		return;                                                                                        \
	} else                                                                                             \
		((void)0)

// The returned expression's text is appended to the message, as in ERR_FAIL_COND_V.
#define ERR_FAIL_V(m_retval)                                                                                               \
	if (true) {                                                                                                            \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: " _STR(m_retval)); \
		return m_retval;                                                                                                   \
	} else                                                                                                                 \
		((void)0)

// As ERR_FAIL_V, with m_msg passed as the separate message argument.
#define ERR_FAIL_V_MSG(m_retval, m_msg)                                                                                           \
	if (true) {                                                                                                                   \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: " _STR(m_retval), m_msg); \
		return m_retval;                                                                                                          \
	} else                                                                                                                        \
		((void)0)

// Prints and continues: it expands to a plain call with no branch.
#define ERR_PRINT(m_msg) ::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg)

// The static flag is declared inside the macro's own block, so each place the macro is written
// gets a separate flag. That place prints once per program run, no matter how often it is reached.
#define ERR_PRINT_ONCE(m_msg)                                                   \
	if (true) {                                                                 \
		static bool first_print = true;                                         \
		if (first_print) {                                                      \
			::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg); \
			first_print = false;                                                \
		}                                                                       \
	} else                                                                      \
		((void)0)

// Same call as ERR_PRINT, but with p_is_warning set; p_editor_notify stays false.
#define WARN_PRINT(m_msg) ::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, false, true)

// Warning counterpart of ERR_PRINT_ONCE, with one flag per place it is written.
#define WARN_PRINT_ONCE(m_msg)                                                               \
	if (true) {                                                                              \
		static bool first_print = true;                                                      \
		if (first_print) {                                                                   \
			::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, false, true); \
			first_print = false;                                                             \
		}                                                                                    \
	} else                                                                                   \
		((void)0)

// Prints a FATAL message and then traps instead of returning, so it suits a function of any return
// type.
#define CRASH_COND(m_cond)                                                                                             \
	if (unlikely(m_cond)) {                                                                                            \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Condition \"" _STR(m_cond) "\" is true."); \
		GENERATE_TRAP();                                                                                               \
	} else                                                                                                             \
		((void)0)

// Unconditional form of CRASH_COND that also carries m_msg.
#define CRASH_NOW_MSG(m_msg)                                                                                  \
	if (true) {                                                                                               \
		::godot::_err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Method/function failed.", m_msg); \
		GENERATE_TRAP();                                                                                      \
	} else                                                                                                    \
		((void)0)

// Expands to ((void)0), discarding m_cond unevaluated, so any side effect written in the condition
// never happens.
#define DEV_ASSERT(m_cond) ((void)0)

#endif // GODOT_ERROR_MACROS_HPP
