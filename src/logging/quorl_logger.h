#ifndef QUORL_LOGGER_H
#define QUORL_LOGGER_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <chrono>

namespace godot {

// Writes the lines of one component to the extension's log file, optionally echoing them to the output.
class QUORLLogger : public RefCounted {
	GDCLASS(QUORLLogger, RefCounted)

	String name;

protected:
	static void _bind_methods();

public:
	using Clock = std::chrono::system_clock;
	using ClockFunction = Clock::time_point (*)();

	// The log file and its folder, in the project's user data folder.
	static const char *LOG_PATH;
	static const char *LOG_FOLDER;

	static const char *LEVEL_ERROR;
	static const char *LEVEL_INFO;

	QUORLLogger();
	explicit QUORLLogger(const String &p_name);

	String get_name() const { return name; }

	void log_error(const String &p_message, bool p_file_only);
	void log_info(const String &p_message, bool p_file_only);
	void write_log(const String &p_level, const String &p_message, bool p_file_only);

	// "2025-03-05T14:07:09.007": the UTC time of a log line.
	static String format_file_time(Clock::time_point p_time);
	// "15:07:09": the local time of an echoed line.
	static String format_echo_time(Clock::time_point p_time);
	// The dated archive path of a log path: "x.log" of 5 March 2025 -> "x-2025-03-05.log".
	static String make_archive_path(const String &p_log_path, int32_t p_year, int32_t p_month, int32_t p_day);

	// How many characters of a client's text a log line or an output line takes.
	static constexpr int64_t CLIENT_TEXT_CHARACTERS = 200;
	// A client's text as a log line takes it: its first characters, then the number left out.
	static String clip_client_text(const String &p_text);
	// A copy of a client's value for a log line: long texts clipped, and of long arrays and
	// dictionaries the first entries, then the number left out; nesting beyond a few levels elided.
	static Variant clip_client_value(const Variant &p_value);
	// Control characters written as visible escapes (\n, \r, \t, \u00XX), so one entry stays one line.
	static String escape_control_characters(const String &p_text);
	// A character below U+10000 as a JSON escape: a backslash, "u" and four hex digits.
	static String unicode_escape(char32_t p_character);
	// Text shown literally by the output's rich-text print: every "[" becomes "[lb]".
	static String escape_bbcode(const String &p_text);

	// Replaces the wall clock (tests only); nullptr restores it.
	static void set_clock_for_testing(ClockFunction p_clock);
};

// A logger bound to a component name.
Ref<QUORLLogger> make_logger(const String &p_name);

// Archives the log file under the date of its last write when that was before today (UTC), then
// empties it once the archive is read back whole.
void rotate_log_file();

} // namespace godot

#endif // QUORL_LOGGER_H
