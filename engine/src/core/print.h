#ifndef GODOT_STANDIN_PRINT_H
#define GODOT_STANDIN_PRINT_H

#include <godot_cpp/variant/string.hpp>

#include <functional>

namespace godot::internal {

enum class PrintKind {
	NORMAL,
	RICH,
	ERROR_TEXT, // printerr
	ERROR, // an engine error report
	WARNING, // an engine warning report
};

struct PrintMessage {
	PrintKind kind = PrintKind::NORMAL;
	String text; // the printed text, or the error's details
	String function;
	String file;
	int line = 0;
	String error; // the condition text of an error report
	bool editor_notify = false;
};

using PrintHandler = std::function<void(const PrintMessage &p_message)>;

// Handlers see every print and error report (the editor's output panel registers one). Returns an id for removal.
int add_print_handler(PrintHandler p_handler);
void remove_print_handler(int p_id);

void print_line(const String &p_text);
void print_rich(const String &p_text);
void print_error_text(const String &p_text);
void print_error_report(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify, bool p_is_warning);
// A script error: "SCRIPT ERROR: " and the message, then the script function, file and line.
void print_script_error_report(const String &p_function, const String &p_file, int p_line, const String &p_message);

// When false, nothing is written to stdout/stderr (handlers still run).
void set_print_to_console(bool p_enabled);

} // namespace godot::internal

#endif // GODOT_STANDIN_PRINT_H
