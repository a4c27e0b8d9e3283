/*
 * Routes every print and error report through one path: each public call writes a plain-text line
 * to stdout or stderr, then builds a PrintMessage and passes it to every registered handler.
 * Handlers live in a process-wide list guarded by a recursive mutex, keyed by increasing ids. Rich
 * text loses its known BBCode tags on the console, while handlers get the original markup. The
 * godot-cpp error-report and memory entry points get their bodies here, so error macros in
 * extension code end up in print_error_report.
 */
#include "core/print.h"

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/core/memory.hpp>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace godot::internal {

namespace {

// The id lets a caller remove its own handler later, whatever was added or removed in between.
struct HandlerEntry {
	int id;
	PrintHandler handler;
};

// Function-local statics are built on first use, so printing works even during static
// initialization elsewhere.
std::recursive_mutex &print_mutex() {
	static std::recursive_mutex mutex;
	return mutex;
}

std::vector<HandlerEntry> &handlers() {
	static std::vector<HandlerEntry> list;
	return list;
}

bool console_enabled = true;
int next_handler_id = 1;

void dispatch(const PrintMessage &p_message) {
	// Handlers run on a copy taken under the lock and are called with the lock released, so a
	// handler may add or remove handlers, or print again, without changing the list being walked.
	std::vector<HandlerEntry> copy;
	{
		std::lock_guard<std::recursive_mutex> lock(print_mutex());
		copy = handlers();
	}
	for (const HandlerEntry &entry : copy) {
		entry.handler(p_message);
	}
}

// Terminal form of rich text: the engine turns BBCode tags into ANSI codes; plain tags are dropped here.
String strip_bbcode(const String &p_text) {
	const std::u32string &s = p_text._get_std();
	std::u32string out;
	for (size_t i = 0; i < s.size(); i++) {
		// A bracket starts a tag only if a closing bracket follows and the name is in the known
		// list; otherwise it is copied like any other character.
		if (s[i] == U'[') {
			size_t close = s.find(U']', i);
			if (close != std::u32string::npos) {
				std::u32string tag = s.substr(i + 1, close - i - 1);
				static const char32_t *known[] = { U"b", U"i", U"u", U"s", U"code", U"color", U"bgcolor", U"fgcolor", U"url", U"center", U"right", U"indent", U"font_size", U"font", U"img", U"lb", U"rb", U"p", U"cell", U"table", U"hint", U"outline_size", U"outline_color", nullptr };
				// The name is the tag text without a leading slash, cut at the first '=' or space,
				// so [color=red], [/color] and [img width=8] give color, color and img.
				std::u32string name = tag;
				if (!name.empty() && name[0] == U'/') {
					name = name.substr(1);
				}
				size_t cut = name.find_first_of(U"= ");
				if (cut != std::u32string::npos) {
					name = name.substr(0, cut);
				}
				bool is_tag = false;
				for (int k = 0; known[k]; k++) {
					if (name == known[k]) {
						is_tag = true;
						break;
					}
				}
				// Known tags vanish except lb and rb, the escapes for literal brackets: "[b]Hi[/b]
				// [lb]x[rb]" becomes "Hi [x]". Setting i to the closing bracket lets the loop step
				// past it.
				if (is_tag) {
					if (name == U"lb") {
						out += U'[';
					} else if (name == U"rb") {
						out += U']';
					}
					i = close;
					continue;
				}
			}
		}
		out += s[i];
	}
	return String(out);
}

// Each call writes one UTF-8 line and flushes at once, so nothing waits in a stream buffer.
void write_console(FILE *p_stream, const String &p_text) {
	if (!console_enabled) {
		return;
	}
	CharString utf8 = p_text.utf8();
	fwrite(utf8.get_data(), 1, size_t(utf8.length()), p_stream);
	fputc('\n', p_stream);
	fflush(p_stream);
}

} // namespace

int add_print_handler(PrintHandler p_handler) {
	std::lock_guard<std::recursive_mutex> lock(print_mutex());
	int id = next_handler_id++;
	handlers().push_back({ id, std::move(p_handler) });
	return id;
}

// An unknown id is ignored; ids are never reused, so at most one entry goes.
void remove_print_handler(int p_id) {
	std::lock_guard<std::recursive_mutex> lock(print_mutex());
	std::vector<HandlerEntry> &list = handlers();
	for (size_t i = 0; i < list.size(); i++) {
		if (list[i].id == p_id) {
			list.erase(list.begin() + i);
			return;
		}
	}
}

void set_print_to_console(bool p_enabled) {
	console_enabled = p_enabled;
}

void print_line(const String &p_text) {
	write_console(stdout, p_text);
	PrintMessage message;
	message.kind = PrintKind::NORMAL;
	message.text = p_text;
	dispatch(message);
}

// Handlers receive the original BBCode in text so a rich output panel can render it.
void print_rich(const String &p_text) {
	write_console(stdout, strip_bbcode(p_text));
	PrintMessage message;
	message.kind = PrintKind::RICH;
	message.text = p_text;
	dispatch(message);
}

void print_error_text(const String &p_text) {
	write_console(stderr, p_text);
	PrintMessage message;
	message.kind = PrintKind::ERROR_TEXT;
	message.text = p_text;
	dispatch(message);
}

void print_error_report(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify, bool p_is_warning) {
	// A non-empty message becomes the headline and the condition stays in error. Error "x < 0"
	// with an empty message prints "ERROR: x < 0" and then "   at: func (file:line)".
	const String &details = p_message.is_empty() ? p_error : p_message;
	String head = String(p_is_warning ? "WARNING: " : "ERROR: ") + details;
	String at = String("   at: ") + String(p_function) + String(" (") + String(p_file) + String(":") + String::num_int64(p_line) + String(")");
	write_console(stderr, head);
	write_console(stderr, at);
	PrintMessage message;
	message.kind = p_is_warning ? PrintKind::WARNING : PrintKind::ERROR;
	message.text = details;
	message.error = p_error;
	message.function = p_function;
	message.file = p_file;
	message.line = p_line;
	message.editor_notify = p_editor_notify;
	dispatch(message);
}

void print_script_error_report(const String &p_function, const String &p_file, int p_line, const String &p_message) {
	write_console(stderr, String("SCRIPT ERROR: ") + p_message);
	write_console(stderr, String("          at: ") + p_function + String(" (") + p_file + String(":") + String::num_int64(p_line) + String(")"));
	// Script errors use the ERROR kind with editor_notify left false, and both text and error hold
	// the message.
	PrintMessage message;
	message.kind = PrintKind::ERROR;
	message.text = p_message;
	message.error = p_message;
	message.function = p_function;
	message.file = p_file;
	message.line = p_line;
	dispatch(message);
}

} // namespace godot::internal

namespace godot {

// Each overload only converts C strings from UTF-8 and passes an empty message when none is given.
void _err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify, bool p_is_warning) {
	internal::print_error_report(p_function, p_file, p_line, String::utf8(p_error), String(), p_editor_notify, p_is_warning);
}

void _err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify, bool p_is_warning) {
	internal::print_error_report(p_function, p_file, p_line, p_error, String(), p_editor_notify, p_is_warning);
}

void _err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, bool p_is_warning) {
	internal::print_error_report(p_function, p_file, p_line, String::utf8(p_error), String::utf8(p_message), p_editor_notify, p_is_warning);
}

void _err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message, bool p_editor_notify, bool p_is_warning) {
	internal::print_error_report(p_function, p_file, p_line, String::utf8(p_error), p_message, p_editor_notify, p_is_warning);
}

void _err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const char *p_message, bool p_editor_notify, bool p_is_warning) {
	internal::print_error_report(p_function, p_file, p_line, p_error, String::utf8(p_message), p_editor_notify, p_is_warning);
}

void _err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify, bool p_is_warning) {
	internal::print_error_report(p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_is_warning);
}

void _err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const char *p_message, bool p_editor_notify, bool p_fatal) {
	// Example: index expression i = 5 and size expression count = 3 give "Index i = 5 is out of
	// bounds (count = 3).", prefixed with "FATAL: " when p_fatal is set; it is always reported as
	// an error, not a warning.
	String error = String(p_fatal ? "FATAL: " : "") + String("Index ") + String(p_index_str) + String(" = ") + String::num_int64(p_index) + String(" is out of bounds (") + String(p_size_str) + String(" = ") + String::num_int64(p_size) + String(").");
	internal::print_error_report(p_function, p_file, p_line, error, String::utf8(p_message), p_editor_notify, false);
}

// The pad-align flag has no effect; blocks come straight from the C heap.
void *Memory::alloc_static(size_t p_bytes, bool p_pad_align) {
	return malloc(p_bytes);
}

void *Memory::realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align) {
	return realloc(p_memory, p_bytes);
}

void Memory::free_static(void *p_ptr, bool p_pad_align) {
	free(p_ptr);
}

} // namespace godot
