#include "logging/quorl_logger.h"

#include "filesystem/quorl_file_presence.h"
#include "text/quorl_utf8_text.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <cstdio>
#include <ctime>
#include <string>

namespace godot {

const char *QUORLLogger::LOG_PATH = "user://quorl_mcp/quorl_mcp.log";
const char *QUORLLogger::LOG_FOLDER = "user://quorl_mcp";
const char *QUORLLogger::LEVEL_ERROR = "ERROR";
const char *QUORLLogger::LEVEL_INFO = "INFO";

namespace {

// A line echoed to the output: the plugin's name in the level's colour, the level, local time,
// component and message.
const char *ECHO_LINE = "[color=%s][b]QUORL MCP[/b][/color] %s [%s] [%s] %s";
const char *ERROR_COLOR = "#ff6b6b";
const char *INFO_COLOR = "#6bb5ff";
const char *OTHER_COLOR = "#a0a0a0";
// The start of a line of the log file: UTC time, level and component; the message follows it.
const char *FILE_LINE_START = "%s %s [%s] ";

const char *CLIPPED_TEXT = "%s... (%d more characters)";
const char *MORE_ITEMS_TEXT = "... (%d more items)";
const char *MORE_ENTRIES_KEY = "...";
const char *MORE_ENTRIES_TEXT = "%d more entries";
const char *DEEPER_TEXT = "...";
const int64_t CLIENT_VALUE_ITEMS = 50;
const int CLIENT_VALUE_DEPTH = 16;
const char *ARCHIVE_INCOMPLETE_TEXT = "QUORL MCP: the log was not archived: the copy %s does not hold all of the log (%d of %d bytes read back). The log keeps its lines; the next editor start tries again.";
const char *ARCHIVE_FAILED_TEXT = "QUORL MCP: the log was not archived: copying it to %s failed (%s). The log keeps its lines; the next editor start tries again.";
const int64_t COMPARE_CHUNK_BYTES = int64_t(64) * 1024;

QUORLLogger::ClockFunction clock_override = nullptr;

// Whether a character is written to the log as an escape: the control characters and DEL.
bool is_escaped_in_log(char32_t p_character) {
	return p_character < 0x20 || p_character == 0x7f;
}

// The short escape of a line break or tab; nullptr for the other escaped characters, which are written as \uXXXX.
const char *short_log_escape(char32_t p_character) {
	switch (p_character) {
		case '\n':
			return "\\n";
		case '\r':
			return "\\r";
		case '\t':
			return "\\t";
		default:
			return nullptr;
	}
}

// Appends the text's UTF-8 bytes with its control characters escaped as QUORLLogger::escape_control_characters
// does; false when a character is one that UTF-8 cannot carry (a lone surrogate).
bool append_escaped_utf8(const String &p_text, std::string &r_bytes) {
	const char32_t *characters = p_text.ptr();
	const int64_t length = p_text.length();
	r_bytes.reserve(r_bytes.size() + size_t(length) + 1);
	for (int64_t i = 0; i < length; i++) {
		const char32_t c = characters[i];
		if (!is_escaped_in_log(c)) {
			if (!append_utf8(r_bytes, c)) {
				return false;
			}
		} else if (const char *escape = short_log_escape(c)) {
			r_bytes += escape;
		} else {
			const CharString escape_bytes = QUORLLogger::unicode_escape(c).utf8();
			r_bytes.append(escape_bytes.get_data(), size_t(escape_bytes.length()));
		}
	}
	return true;
}

// The bytes of a log line: its start, the message with its control characters escaped, and a line feed.
PackedByteArray make_file_line(const String &p_start, const String &p_message) {
	const CharString start = p_start.utf8();
	std::string bytes(start.get_data(), size_t(start.length()));
	if (!append_escaped_utf8(p_message, bytes)) {
		// The engine's own conversion decides what such a character becomes.
		PackedByteArray line = (p_start + QUORLLogger::escape_control_characters(p_message)).to_utf8_buffer();
		line.push_back('\n');
		return line;
	}
	bytes += '\n';
	return to_byte_array(bytes);
}

QUORLLogger::Clock::time_point read_clock() {
	return clock_override ? clock_override() : QUORLLogger::Clock::now();
}

std::tm to_calendar(std::time_t p_seconds, bool p_utc) {
	std::tm calendar = {};
#if defined(_WIN32)
	if (p_utc) {
		gmtime_s(&calendar, &p_seconds);
	} else {
		localtime_s(&calendar, &p_seconds);
	}
#else
	if (p_utc) {
		gmtime_r(&p_seconds, &calendar);
	} else {
		localtime_r(&p_seconds, &calendar);
	}
#endif
	return calendar;
}

String format_calendar(const std::tm &p_calendar, const char *p_format) {
	char buffer[64];
	size_t length = std::strftime(buffer, sizeof(buffer), p_format, &p_calendar);
	return String::utf8(buffer, int(length));
}

// Whether the copy has the original's size and bytes, read back in chunks; r_matching is the
// number of leading bytes that agree.
bool holds_whole_file(const String &p_copy, const String &p_original, int64_t &r_matching, int64_t &r_size) {
	r_matching = 0;
	r_size = 0;
	Ref<FileAccess> original = FileAccess::open(p_original, FileAccess::READ);
	Ref<FileAccess> copy = FileAccess::open(p_copy, FileAccess::READ);
	if (original.is_null() || copy.is_null()) {
		return false;
	}
	r_size = int64_t(original->get_length());
	while (r_matching < r_size) {
		const PackedByteArray expected = original->get_buffer(COMPARE_CHUNK_BYTES);
		const PackedByteArray found = copy->get_buffer(expected.size());
		if (expected.is_empty()) {
			break;
		}
		const uint8_t *expected_bytes = expected.ptr();
		const uint8_t *found_bytes = found.ptr();
		int64_t i = 0;
		while (i < found.size() && found_bytes[i] == expected_bytes[i]) {
			i++;
		}
		r_matching += i;
		if (i < expected.size()) {
			return false;
		}
	}
	return r_matching == r_size && copy->get_length() == uint64_t(r_size);
}

} // namespace

void QUORLLogger::_bind_methods() {
}

QUORLLogger::QUORLLogger() {
}

QUORLLogger::QUORLLogger(const String &p_name) :
		name(p_name) {
}

void QUORLLogger::log_error(const String &p_message, bool p_file_only) {
	write_log(LEVEL_ERROR, p_message, p_file_only);
}

void QUORLLogger::log_info(const String &p_message, bool p_file_only) {
	write_log(LEVEL_INFO, p_message, p_file_only);
}

void QUORLLogger::write_log(const String &p_level, const String &p_message, bool p_file_only) {
	if (!p_file_only) {
		String color = OTHER_COLOR;
		if (p_level == String(LEVEL_ERROR)) {
			color = ERROR_COLOR;
		} else if (p_level == String(LEVEL_INFO)) {
			color = INFO_COLOR;
		}
		UtilityFunctions::print_rich(vformat(ECHO_LINE, color, p_level, format_echo_time(read_clock()), escape_bbcode(name), escape_bbcode(escape_control_characters(p_message))));
	}

	Ref<FileAccess> file = FileAccess::open(LOG_PATH, FileAccess::READ_WRITE);
	if (file.is_valid()) {
		const uint64_t length = file->get_length();
		// An entry cut short (a full disk) must not have the next one appended to it.
		bool ends_line = true;
		if (length > 0) {
			file->seek(length - 1);
			ends_line = file->get_8() == '\n';
		}
		file->seek_end(0);
		if (!ends_line) {
			file->store_8('\n');
		}
	} else {
		// Creating the file truncates it, so an existing log that cannot be appended to is left alone.
		if (is_file_present(LOG_PATH)) {
			return;
		}
		DirAccess::make_dir_recursive_absolute(ProjectSettings::get_singleton()->globalize_path(LOG_FOLDER));
		file = FileAccess::open(LOG_PATH, FileAccess::WRITE);
		if (file.is_null()) {
			return;
		}
	}

	file->store_buffer(make_file_line(vformat(FILE_LINE_START, format_file_time(read_clock()), p_level, name), p_message));
	file->close();
}

String QUORLLogger::format_file_time(Clock::time_point p_time) {
	std::chrono::milliseconds since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(p_time.time_since_epoch());
	std::chrono::seconds seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
	if (seconds > since_epoch) {
		seconds -= std::chrono::seconds(1); // before 1970 the cast rounds up
	}
	int64_t milliseconds = (since_epoch - seconds).count();
	std::tm calendar = to_calendar(std::time_t(seconds.count()), true);
	return vformat("%s.%03d", format_calendar(calendar, "%Y-%m-%dT%H:%M:%S"), milliseconds);
}

String QUORLLogger::format_echo_time(Clock::time_point p_time) {
	std::tm calendar = to_calendar(Clock::to_time_t(p_time), false);
	return format_calendar(calendar, "%H:%M:%S");
}

String QUORLLogger::make_archive_path(const String &p_log_path, int32_t p_year, int32_t p_month, int32_t p_day) {
	return vformat("%s-%04d-%02d-%02d.%s", p_log_path.get_basename(), p_year, p_month, p_day, p_log_path.get_extension());
}

String QUORLLogger::clip_client_text(const String &p_text) {
	if (p_text.length() <= CLIENT_TEXT_CHARACTERS) {
		return p_text;
	}
	return vformat(CLIPPED_TEXT, p_text.substr(0, CLIENT_TEXT_CHARACTERS), p_text.length() - CLIENT_TEXT_CHARACTERS);
}

namespace {

Variant clip_value(const Variant &p_value, int p_depth) {
	switch (p_value.get_type()) {
		case Variant::STRING:
			return QUORLLogger::clip_client_text(p_value);
		case Variant::ARRAY: {
			if (p_depth >= CLIENT_VALUE_DEPTH) {
				return DEEPER_TEXT;
			}
			const Array items = p_value;
			Array clipped;
			for (int64_t i = 0; i < items.size() && i < CLIENT_VALUE_ITEMS; i++) {
				clipped.push_back(clip_value(items[i], p_depth + 1));
			}
			if (items.size() > CLIENT_VALUE_ITEMS) {
				clipped.push_back(vformat(MORE_ITEMS_TEXT, items.size() - CLIENT_VALUE_ITEMS));
			}
			return clipped;
		}
		case Variant::DICTIONARY: {
			if (p_depth >= CLIENT_VALUE_DEPTH) {
				return DEEPER_TEXT;
			}
			const Dictionary entries = p_value;
			const Array keys = entries.keys();
			Dictionary clipped;
			for (int64_t i = 0; i < keys.size() && i < CLIENT_VALUE_ITEMS; i++) {
				clipped[clip_value(keys[i], p_depth + 1)] = clip_value(entries[keys[i]], p_depth + 1);
			}
			if (keys.size() > CLIENT_VALUE_ITEMS) {
				clipped[MORE_ENTRIES_KEY] = vformat(MORE_ENTRIES_TEXT, keys.size() - CLIENT_VALUE_ITEMS);
			}
			return clipped;
		}
		default:
			return p_value;
	}
}

} // namespace

Variant QUORLLogger::clip_client_value(const Variant &p_value) {
	return clip_value(p_value, 0);
}

String QUORLLogger::escape_control_characters(const String &p_text) {
	const char32_t *characters = p_text.ptr();
	const int64_t length = p_text.length();
	int64_t first = 0;
	while (first < length && !is_escaped_in_log(characters[first])) {
		first++;
	}
	if (first == length) {
		return p_text;
	}
	String escaped = p_text.substr(0, first);
	int64_t run_start = first;
	for (int64_t i = first; i < length; i++) {
		const char32_t c = characters[i];
		if (!is_escaped_in_log(c)) {
			continue;
		}
		escaped += p_text.substr(run_start, i - run_start);
		run_start = i + 1;
		const char *escape = short_log_escape(c);
		escaped += escape != nullptr ? String(escape) : unicode_escape(c);
	}
	escaped += p_text.substr(run_start);
	return escaped;
}

String QUORLLogger::unicode_escape(char32_t p_character) {
	static const char32_t HEX_DIGITS[] = U"0123456789abcdef";
	const char32_t escape[] = { '\\', 'u', HEX_DIGITS[(p_character >> 12) & 15], HEX_DIGITS[(p_character >> 8) & 15], HEX_DIGITS[(p_character >> 4) & 15], HEX_DIGITS[p_character & 15], 0 };
	return String(escape);
}

String QUORLLogger::escape_bbcode(const String &p_text) {
	return p_text.replace("[", "[lb]");
}

void QUORLLogger::set_clock_for_testing(ClockFunction p_clock) {
	clock_override = p_clock;
}

Ref<QUORLLogger> make_logger(const String &p_name) {
	Ref<QUORLLogger> logger = Ref<QUORLLogger>(memnew(QUORLLogger(p_name)));
	return logger;
}

void rotate_log_file() {
	const String log_path = QUORLLogger::LOG_PATH;
	if (!FileAccess::file_exists(log_path)) {
		return;
	}
	uint64_t modified = FileAccess::get_modified_time(log_path);
	if (modified == 0) {
		return;
	}

	Time *time = Time::get_singleton();
	Dictionary file_date = time->get_datetime_dict_from_unix_time(int64_t(modified));
	Dictionary today = time->get_datetime_dict_from_system(true);
	int32_t file_year = file_date["year"];
	int32_t file_month = file_date["month"];
	int32_t file_day = file_date["day"];
	int32_t year = today["year"];
	int32_t month = today["month"];
	int32_t day = today["day"];
	bool earlier = file_year < year || (file_year == year && file_month < month) || (file_year == year && file_month == month && file_day < day);
	if (!earlier) {
		return;
	}

	String archive_path = QUORLLogger::make_archive_path(log_path, file_year, file_month, file_day);
	if (FileAccess::file_exists(archive_path)) {
		return;
	}
	ProjectSettings *settings = ProjectSettings::get_singleton();
	Error err = DirAccess::copy_absolute(settings->globalize_path(log_path), settings->globalize_path(archive_path), -1);
	// A copy that failed or was cut short (a full disk) is removed, so that the next start tries
	// again, and the log keeps its lines.
	int64_t archived = 0;
	int64_t log_size = 0;
	if (err != OK || !holds_whole_file(archive_path, log_path, archived, log_size)) {
		if (FileAccess::file_exists(archive_path)) {
			DirAccess::remove_absolute(settings->globalize_path(archive_path));
		}
		const String message = err != OK ? vformat(ARCHIVE_FAILED_TEXT, archive_path, UtilityFunctions::error_string(err)) : vformat(ARCHIVE_INCOMPLETE_TEXT, archive_path, archived, log_size);
		// Shown, not logged: a line in the log would make it today's, and no start today would retry.
		UtilityFunctions::printerr(message);
		return;
	}
	Ref<FileAccess> file = FileAccess::open(log_path, FileAccess::WRITE);
	if (file.is_valid()) {
		file->store_string("");
		file->close();
	}
}

} // namespace godot
