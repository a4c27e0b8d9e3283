/*
 * Converts between Unix seconds, proleptic Gregorian calendar fields, ISO 8601 text and
 * dictionaries, and reads wall-clock and monotonic time from the system. Conversions pass through
 * the internal DateTime struct. from_unix_time, from_system, parse_iso8601 and from_dict fill it,
 * validate checks it, and the text, dictionary and to_unix_time helpers read it. Calendar math
 * counts whole days since 1970-01-01 in 400-year eras, so it holds for years before 1970 and for
 * negative years. Ticks count from engine_start, a steady_clock point taken at static
 * initialization.
 */
#include <godot_cpp/classes/time.hpp>

#include <godot_cpp/variant/packed_string_array.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace godot {

namespace {

// This is the origin for get_ticks_usec and get_ticks_msec. steady_clock never goes back when the
// wall clock is changed.
const std::chrono::steady_clock::time_point engine_start = std::chrono::steady_clock::now();

// Calendar fields that default to 1970-01-01 00:00:00. weekday counts from Sunday as 0, so 4 is
// Thursday.
struct DateTime {
	int64_t year = 1970;
	int64_t month = 1;
	int64_t day = 1;
	int64_t weekday = 4;
	int64_t hour = 0;
	int64_t minute = 0;
	int64_t second = 0;
	bool dst = false;
};

// 1900 is not a leap year, while 2000 is.
bool is_leap_year(int64_t p_year) {
	return (p_year % 4 == 0 && p_year % 100 != 0) || p_year % 400 == 0;
}

int64_t days_in_month(int64_t p_year, int64_t p_month) {
	static const int64_t table[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	return p_month == 2 && is_leap_year(p_year) ? 29 : table[p_month - 1];
}

// Division rounded toward negative infinity, unlike C++ truncation: -7 / 2 gives -4, not -3. This
// keeps days and eras right for times before 1970.
int64_t floor_div(int64_t p_a, int64_t p_b) {
	int64_t q = p_a / p_b;
	return (p_a % p_b != 0 && ((p_a < 0) != (p_b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t p_year, int64_t p_month, int64_t p_day) {
	// Shifts the year to start in March so the leap day falls at its end. For 2000-03-01: y 2000,
	// era 5, yoe 0, mp 0, doy 0, doe 0, and 5*146097 - 719468 = 11017.
	int64_t y = p_month <= 2 ? p_year - 1 : p_year;
	int64_t era = floor_div(y, 400);
	int64_t yoe = y - era * 400;
	int64_t mp = (p_month + 9) % 12;
	// (153 * mp + 2) / 5 gives the first day of each March-based month within the year, so mp 1
	// (April) gives 31.
	int64_t doy = (153 * mp + 2) / 5 + p_day - 1;
	int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
	// 146097 is the number of days in 400 Gregorian years. Subtracting 719468 makes 1970-01-01
	// come out as day 0.
	return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t p_days, DateTime &r_dt) {
	// This is the inverse of days_from_civil. It shifts to the same era origin, then peels off
	// 400-year eras and years of the March-based calendar.
	int64_t z = p_days + 719468;
	int64_t era = floor_div(z, 146097);
	int64_t doe = z - era * 146097;
	// The subtractions remove leap days so yoe stays within 0..399. doe 146096, the last day of an
	// era, maps to 399.
	int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
	int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
	int64_t mp = (5 * doy + 2) / 153;
	r_dt.day = doy - (153 * mp + 2) / 5 + 1;
	// mp 0..9 are March to December, and 10 and 11 are January and February of the next year,
	// hence the +1 to the year.
	r_dt.month = mp < 10 ? mp + 3 : mp - 9;
	r_dt.year = yoe + era * 400 + (r_dt.month <= 2 ? 1 : 0);
	// Day 0 was a Thursday (4). Adding 7 before the final modulo keeps negative day counts in
	// range, so -1 gives 3, a Wednesday.
	r_dt.weekday = ((p_days % 7) + 7 + 4) % 7;
}

DateTime from_unix_time(int64_t p_unix_time) {
	DateTime dt;
	// -1 gives day -1 and 86399 seconds, which is 1969-12-31 23:59:59.
	int64_t day_number = floor_div(p_unix_time, 86400);
	int64_t seconds = p_unix_time - day_number * 86400;
	dt.hour = seconds / 3600;
	dt.minute = (seconds % 3600) / 60;
	dt.second = seconds % 60;
	civil_from_days(day_number, dt);
	return dt;
}

DateTime from_system(bool p_utc) {
	time_t t = time(nullptr);
	struct tm tm_value;
	if (p_utc) {
		// The reentrant _r forms fill a local tm instead of shared static storage.
		gmtime_r(&t, &tm_value);
	} else {
		localtime_r(&t, &tm_value);
	}
	DateTime dt;
	dt.year = tm_value.tm_year + 1900;
	dt.month = tm_value.tm_mon + 1;
	dt.day = tm_value.tm_mday;
	dt.weekday = tm_value.tm_wday;
	dt.hour = tm_value.tm_hour;
	dt.minute = tm_value.tm_min;
	dt.second = tm_value.tm_sec;
	// tm_isdst is negative when unknown, and that reads as false here.
	dt.dst = tm_value.tm_isdst > 0;
	return dt;
}

String date_text(const DateTime &p_dt) {
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "%04lld-%02lld-%02lld", (long long)p_dt.year, (long long)p_dt.month, (long long)p_dt.day);
	return String(buffer);
}

String time_text(const DateTime &p_dt) {
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "%02lld:%02lld:%02lld", (long long)p_dt.hour, (long long)p_dt.minute, (long long)p_dt.second);
	return String(buffer);
}

String datetime_text(const DateTime &p_dt, bool p_use_space) {
	return date_text(p_dt) + String(p_use_space ? " " : "T") + time_text(p_dt);
}

void put_date(Dictionary &r_dict, const DateTime &p_dt) {
	r_dict["year"] = p_dt.year;
	r_dict["month"] = p_dt.month;
	r_dict["day"] = p_dt.day;
	r_dict["weekday"] = p_dt.weekday;
}

void put_time(Dictionary &r_dict, const DateTime &p_dt) {
	r_dict["hour"] = p_dt.hour;
	r_dict["minute"] = p_dt.minute;
	r_dict["second"] = p_dt.second;
}

// Parses an ISO 8601 date, time or date and time ("2024-01-02T03:04:05", also with a blank). False on a malformed text.
bool parse_iso8601(const String &p_text, DateTime &r_dt) {
	String date;
	String time_part;
	bool has_date = false;
	bool has_time = false;
	// find must return more than 0, so a 'T' or blank at index 0 is not taken as a separator. 'T'
	// is tried before the blank.
	if (p_text.find("T") > 0) {
		PackedStringArray parts = p_text.split("T");
		ERR_FAIL_COND_V_MSG(parts.size() < 2, false, "Invalid ISO 8601 date/time string.");
		date = parts[0];
		time_part = parts[1];
		has_date = has_time = true;
	} else if (p_text.find(" ") > 0) {
		PackedStringArray parts = p_text.split(" ");
		ERR_FAIL_COND_V_MSG(parts.size() < 2, false, "Invalid ISO 8601 date/time string.");
		date = parts[0];
		time_part = parts[1];
		has_date = has_time = true;
	} else if (p_text.find("-", 1) > 0) {
		date = p_text;
		has_date = true;
	} else if (p_text.find(":") > 0) {
		time_part = p_text;
		has_time = true;
	}
	// Text with none of these separators sets neither flag, and the function returns true with
	// r_dt untouched.
	if (has_date) {
		// Empty parts are dropped, so a leading minus leaves the year digits in parts[0].
		// '-0044-03-15' gives year -44 after the sign check below.
		PackedStringArray parts = date.split("-", false);
		ERR_FAIL_COND_V_MSG(parts.size() < 3, false, "Invalid ISO 8601 date string.");
		r_dt.year = parts[0].to_int();
		r_dt.month = parts[1].to_int();
		r_dt.day = parts[2].to_int();
		if (date.find("-") == 0) {
			r_dt.year = -r_dt.year;
		}
	}
	if (has_time) {
		PackedStringArray parts = time_part.split(":", false);
		ERR_FAIL_COND_V_MSG(parts.size() < 3, false, "Invalid ISO 8601 time string.");
		r_dt.hour = parts[0].to_int();
		r_dt.minute = parts[1].to_int();
		r_dt.second = parts[2].to_int();
	}
	return true;
}

// The year is not limited. Month is checked first so days_in_month never indexes its table outside
// 1..12. Then 2023-02-29 fails with a maximum of 28, while 2024-02-29 passes.
bool validate(const DateTime &p_dt) {
	ERR_FAIL_COND_V_MSG(p_dt.month == 0, false, String("Invalid month value of: ") + itos(p_dt.month) + String(", months are 1-indexed and cannot be 0. See the Time.Month enum for valid values."));
	ERR_FAIL_COND_V_MSG(p_dt.month < 0, false, String("Invalid month value of: ") + itos(p_dt.month) + String("."));
	ERR_FAIL_COND_V_MSG(p_dt.month > 12, false, String("Invalid month value of: ") + itos(p_dt.month) + String(". See the Time.Month enum for valid values."));
	ERR_FAIL_COND_V_MSG(p_dt.hour > 23 || p_dt.hour < 0, false, String("Invalid hour value of: ") + itos(p_dt.hour) + String("."));
	ERR_FAIL_COND_V_MSG(p_dt.minute > 59 || p_dt.minute < 0, false, String("Invalid minute value of: ") + itos(p_dt.minute) + String("."));
	ERR_FAIL_COND_V_MSG(p_dt.second > 59 || p_dt.second < 0, false, String("Invalid second value of: ") + itos(p_dt.second) + String("."));
	ERR_FAIL_COND_V_MSG(p_dt.day == 0, false, String("Invalid day value of: ") + itos(p_dt.day) + String(", days are 1-indexed and cannot be 0."));
	ERR_FAIL_COND_V_MSG(p_dt.day < 0, false, String("Invalid day value of: ") + itos(p_dt.day) + String("."));
	int64_t max_day = days_in_month(p_dt.year, p_dt.month);
	ERR_FAIL_COND_V_MSG(p_dt.day > max_day, false, String("Invalid day value of: ") + itos(p_dt.day) + String(" which is larger than the maximum for this month, ") + itos(max_day) + String("."));
	return true;
}

// Missing keys take the epoch defaults, and weekday and dst are never read from the dictionary.
DateTime from_dict(const Dictionary &p_dict) {
	DateTime dt;
	dt.year = int64_t(p_dict.get("year", int64_t(1970)));
	dt.month = int64_t(p_dict.get("month", int64_t(1)));
	dt.day = int64_t(p_dict.get("day", int64_t(1)));
	dt.hour = int64_t(p_dict.get("hour", int64_t(0)));
	dt.minute = int64_t(p_dict.get("minute", int64_t(0)));
	dt.second = int64_t(p_dict.get("second", int64_t(0)));
	return dt;
}

// 2000-03-01 12:00:00 gives 11017 * 86400 + 43200 = 951912000.
int64_t to_unix_time(const DateTime &p_dt) {
	return days_from_civil(p_dt.year, p_dt.month, p_dt.day) * 86400 + p_dt.hour * 3600 + p_dt.minute * 60 + p_dt.second;
}

} // namespace

Time::Time() {}
Time::~Time() {}

// Created on first use and never freed.
Time *Time::get_singleton() {
	static Time *singleton = memnew(Time);
	return singleton;
}

Dictionary Time::get_datetime_dict_from_unix_time(int64_t unix_time_val) const {
	DateTime dt = from_unix_time(unix_time_val);
	Dictionary dict;
	put_date(dict, dt);
	put_time(dict, dt);
	return dict;
}

Dictionary Time::get_date_dict_from_unix_time(int64_t unix_time_val) const {
	Dictionary dict;
	put_date(dict, from_unix_time(unix_time_val));
	return dict;
}

Dictionary Time::get_time_dict_from_unix_time(int64_t unix_time_val) const {
	Dictionary dict;
	put_time(dict, from_unix_time(unix_time_val));
	return dict;
}

String Time::get_datetime_string_from_unix_time(int64_t unix_time_val, bool use_space) const {
	return datetime_text(from_unix_time(unix_time_val), use_space);
}

String Time::get_date_string_from_unix_time(int64_t unix_time_val) const {
	return date_text(from_unix_time(unix_time_val));
}

String Time::get_time_string_from_unix_time(int64_t unix_time_val) const {
	return time_text(from_unix_time(unix_time_val));
}

Dictionary Time::get_datetime_dict_from_datetime_string(const String &datetime, bool weekday) const {
	DateTime dt;
	if (!parse_iso8601(datetime, dt)) {
		return Dictionary();
	}
	Dictionary dict;
	dict["year"] = dt.year;
	dict["month"] = dt.month;
	dict["day"] = dt.day;
	if (weekday) {
		int64_t days = days_from_civil(dt.year, dt.month, dt.day);
		// Uses the same weekday rule as civil_from_days, applied to the parsed date without
		// building a full DateTime.
		dict["weekday"] = ((days % 7) + 7 + 4) % 7;
	}
	put_time(dict, dt);
	return dict;
}

String Time::get_datetime_string_from_datetime_dict(const Dictionary &datetime, bool use_space) const {
	ERR_FAIL_COND_V_MSG(datetime.is_empty(), String(), "Invalid datetime Dictionary: Dictionary is empty.");
	DateTime dt = from_dict(datetime);
	if (!validate(dt)) {
		return String();
	}
	return datetime_text(dt, use_space);
}

int64_t Time::get_unix_time_from_datetime_dict(const Dictionary &datetime) const {
	// Errors return 0, which is also the Unix time of the epoch; the string variant below returns
	// -1 instead.
	ERR_FAIL_COND_V_MSG(datetime.is_empty(), 0, "Invalid datetime Dictionary: Dictionary is empty");
	DateTime dt = from_dict(datetime);
	if (!validate(dt)) {
		return 0;
	}
	return to_unix_time(dt);
}

int64_t Time::get_unix_time_from_datetime_string(const String &datetime) const {
	DateTime dt;
	if (!parse_iso8601(datetime, dt) || !validate(dt)) {
		return -1;
	}
	return to_unix_time(dt);
}

String Time::get_offset_string_from_offset_minutes(int64_t offset_minutes) const {
	// -90 gives '-01:30', and 0 gives '+00:00'.
	String sign = offset_minutes < 0 ? "-" : "+";
	int64_t minutes = offset_minutes < 0 ? -offset_minutes : offset_minutes;
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "%02lld:%02lld", (long long)(minutes / 60), (long long)(minutes % 60));
	return sign + String(buffer);
}

Dictionary Time::get_datetime_dict_from_system(bool utc) const {
	DateTime dt = from_system(utc);
	Dictionary dict;
	put_date(dict, dt);
	put_time(dict, dt);
	dict["dst"] = dt.dst;
	return dict;
}

Dictionary Time::get_date_dict_from_system(bool utc) const {
	Dictionary dict;
	put_date(dict, from_system(utc));
	return dict;
}

Dictionary Time::get_time_dict_from_system(bool utc) const {
	Dictionary dict;
	put_time(dict, from_system(utc));
	return dict;
}

String Time::get_datetime_string_from_system(bool utc, bool use_space) const {
	return datetime_text(from_system(utc), use_space);
}

String Time::get_date_string_from_system(bool utc) const {
	return date_text(from_system(utc));
}

String Time::get_time_string_from_system(bool utc) const {
	return time_text(from_system(utc));
}

Dictionary Time::get_time_zone_from_system() const {
	time_t t = time(nullptr);
	struct tm local;
	localtime_r(&t, &local);
	char name[16];
	strftime(name, sizeof(name), "%Z", &local);
	name[15] = 0;
	char bias_text[16];
	// %z yields a sign and hhmm, such as '+0530' or '-0330', and sscanf reads that as the decimal
	// 530 or -330.
	strftime(bias_text, sizeof(bias_text), "%z", &local);
	bias_text[15] = 0;
	int bias = 0;
	sscanf(bias_text, "%d", &bias);
	// "+hhmm" to minutes.
	int hours = bias / 100;
	// The sign carries into both parts, so -330 gives -3 hours and -30 minutes, a bias of -210.
	int minutes = bias % 100;
	Dictionary dict;
	dict["bias"] = int64_t(hours * 60 + minutes);
	dict["name"] = String::utf8(name);
	return dict;
}

double Time::get_unix_time_from_system() const {
	struct timeval tv;
	gettimeofday(&tv, nullptr);
	// Seconds with a microsecond fraction, read from the wall clock, so the value can jump when
	// the system time changes.
	return double(tv.tv_sec) + double(tv.tv_usec) / 1000000.0;
}

uint64_t Time::get_ticks_msec() const {
	// Derived from the microsecond count, so both tick functions share one origin.
	return get_ticks_usec() / 1000;
}

uint64_t Time::get_ticks_usec() const {
	return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - engine_start).count());
}

} // namespace godot
