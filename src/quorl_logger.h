#ifndef QUORL_LOGGER_H
#define QUORL_LOGGER_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/string.hpp>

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

	// Replaces the wall clock (tests only); nullptr restores it.
	static void set_clock_for_testing(ClockFunction p_clock);
};

// A logger bound to a component name.
Ref<QUORLLogger> make_logger(const String &p_name);

// Archives the log file under the date of its last write when that was before today (UTC), then empties it.
void rotate_log_file();

} // namespace godot

#endif // QUORL_LOGGER_H
