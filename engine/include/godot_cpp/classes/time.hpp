/*
 * Declares the time utilities object, reached through get_singleton. It converts between Unix
 * timestamps, datetime dictionaries and datetime strings, and reads the system clock, time zone
 * and tick counters.
 */
#ifndef GODOT_TIME_HPP
#define GODOT_TIME_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/dictionary.hpp>

namespace godot {

class Time : public Object {
	GDEXTENSION_CLASS(Time, Object)

protected:
	static void _bind_methods() {}

public:
	// Months count from 1, so MONTH_JANUARY is 1 and MONTH_DECEMBER is 12, and there is no zero
	// value.
	enum Month {
		MONTH_JANUARY = 1,
		MONTH_FEBRUARY = 2,
		MONTH_MARCH = 3,
		MONTH_APRIL = 4,
		MONTH_MAY = 5,
		MONTH_JUNE = 6,
		MONTH_JULY = 7,
		MONTH_AUGUST = 8,
		MONTH_SEPTEMBER = 9,
		MONTH_OCTOBER = 10,
		MONTH_NOVEMBER = 11,
		MONTH_DECEMBER = 12,
	};

	// Weekdays count from 0 with Sunday first, so WEEKDAY_SATURDAY is 6.
	enum Weekday {
		WEEKDAY_SUNDAY = 0,
		WEEKDAY_MONDAY = 1,
		WEEKDAY_TUESDAY = 2,
		WEEKDAY_WEDNESDAY = 3,
		WEEKDAY_THURSDAY = 4,
		WEEKDAY_FRIDAY = 5,
		WEEKDAY_SATURDAY = 6,
	};

	Time();
	~Time();

	static Time *get_singleton();

	Dictionary get_datetime_dict_from_unix_time(int64_t unix_time_val) const;
	Dictionary get_date_dict_from_unix_time(int64_t unix_time_val) const;
	Dictionary get_time_dict_from_unix_time(int64_t unix_time_val) const;
	String get_datetime_string_from_unix_time(int64_t unix_time_val, bool use_space = false) const;
	String get_date_string_from_unix_time(int64_t unix_time_val) const;
	String get_time_string_from_unix_time(int64_t unix_time_val) const;
	// Unlike most methods here, weekday here and use_space on the next line have no defaults, so
	// callers must pass them.
	Dictionary get_datetime_dict_from_datetime_string(const String &datetime, bool weekday) const;
	String get_datetime_string_from_datetime_dict(const Dictionary &datetime, bool use_space) const;
	int64_t get_unix_time_from_datetime_dict(const Dictionary &datetime) const;
	int64_t get_unix_time_from_datetime_string(const String &datetime) const;
	String get_offset_string_from_offset_minutes(int64_t offset_minutes) const;
	Dictionary get_datetime_dict_from_system(bool utc = false) const;
	Dictionary get_date_dict_from_system(bool utc = false) const;
	Dictionary get_time_dict_from_system(bool utc = false) const;
	String get_datetime_string_from_system(bool utc = false, bool use_space = false) const;
	String get_date_string_from_system(bool utc = false) const;
	String get_time_string_from_system(bool utc = false) const;
	Dictionary get_time_zone_from_system() const;
	// Returns a double rather than the int64_t used for Unix times elsewhere in the class, so the
	// system time can carry a fraction of a second.
	double get_unix_time_from_system() const;
	// Tick counts are unsigned 64-bit; get_ticks_usec gives its count in microseconds rather than
	// milliseconds.
	uint64_t get_ticks_msec() const;
	uint64_t get_ticks_usec() const;
};

} // namespace godot

#endif // GODOT_TIME_HPP
