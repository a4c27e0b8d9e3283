/*
 * Implements the names GDScript code may use without declaring them: utility functions kept in a
 * name-keyed table, constructors of the value types, named Color and vector constants, engine
 * singletons, the Error and TYPE_ global constants, and constants found along a registered class's
 * parent chain. Each utility is a Function that either writes its result into r_ret and returns
 * true, or puts a message in r_error and returns false; call_function only looks the name up and
 * forwards to it. Shared helpers such as check_count and check_numbers build the argument error
 * texts. The lookup tables are function-local statics, built once on first use.
 */
#include "gdscript/gdscript_builtins.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rect2i.hpp>
#include <godot_cpp/variant/utility_functions.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>
#include <godot_cpp/variant/vector3.hpp>
#include <godot_cpp/variant/vector3i.hpp>
#include <godot_cpp/variant/vector4.hpp>
#include <godot_cpp/variant/vector4i.hpp>

#include "core/class_registry.h"
#include "core/print.h"
#include "variant/variant_ops.h"

#include <cmath>
#include <functional>
#include <map>

namespace godot::internal {

namespace {

using Args = std::vector<Variant>;
using Function = std::function<bool(Args &p_args, Variant &r_ret, String &r_error)>;

// global() returns the position of a name in this list as its value, so the order here decides
// each constant's number; for example "ERR_UNAVAILABLE" at position 2 yields 2.
const char *const ERROR_NAMES[] = {
	"OK",
	"FAILED",
	"ERR_UNAVAILABLE",
	"ERR_UNCONFIGURED",
	"ERR_UNAUTHORIZED",
	"ERR_PARAMETER_RANGE_ERROR",
	"ERR_OUT_OF_MEMORY",
	"ERR_FILE_NOT_FOUND",
	"ERR_FILE_BAD_DRIVE",
	"ERR_FILE_BAD_PATH",
	"ERR_FILE_NO_PERMISSION",
	"ERR_FILE_ALREADY_IN_USE",
	"ERR_FILE_CANT_OPEN",
	"ERR_FILE_CANT_WRITE",
	"ERR_FILE_CANT_READ",
	"ERR_FILE_UNRECOGNIZED",
	"ERR_FILE_CORRUPT",
	"ERR_FILE_MISSING_DEPENDENCIES",
	"ERR_FILE_EOF",
	"ERR_CANT_OPEN",
	"ERR_CANT_CREATE",
	"ERR_QUERY_FAILED",
	"ERR_ALREADY_IN_USE",
	"ERR_LOCKED",
	"ERR_TIMEOUT",
	"ERR_CANT_CONNECT",
	"ERR_CANT_RESOLVE",
	"ERR_CONNECTION_ERROR",
	"ERR_CANT_ACQUIRE_RESOURCE",
	"ERR_CANT_FORK",
	"ERR_INVALID_DATA",
	"ERR_INVALID_PARAMETER",
	"ERR_ALREADY_EXISTS",
	"ERR_DOES_NOT_EXIST",
	"ERR_DATABASE_CANT_READ",
	"ERR_DATABASE_CANT_WRITE",
	"ERR_COMPILATION_FAILED",
	"ERR_METHOD_NOT_FOUND",
	"ERR_LINK_FAILED",
	"ERR_SCRIPT_FAILED",
	"ERR_CYCLIC_LINK",
	"ERR_INVALID_DECLARATION",
	"ERR_DUPLICATE_SYMBOL",
	"ERR_PARSE_ERROR",
	"ERR_BUSY",
	"ERR_SKIP",
	"ERR_HELP",
	"ERR_BUG",
	"ERR_PRINTER_ON_FIRE",
};

// Read by position in the same way as ERROR_NAMES: "TYPE_INT" at position 2 yields 2, so the
// entries must stay in Variant::Type order.
const char *const TYPE_CONSTANT_NAMES[] = {
	"TYPE_NIL",
	"TYPE_BOOL",
	"TYPE_INT",
	"TYPE_FLOAT",
	"TYPE_STRING",
	"TYPE_VECTOR2",
	"TYPE_VECTOR2I",
	"TYPE_RECT2",
	"TYPE_RECT2I",
	"TYPE_VECTOR3",
	"TYPE_VECTOR3I",
	"TYPE_TRANSFORM2D",
	"TYPE_VECTOR4",
	"TYPE_VECTOR4I",
	"TYPE_PLANE",
	"TYPE_QUATERNION",
	"TYPE_AABB",
	"TYPE_BASIS",
	"TYPE_TRANSFORM3D",
	"TYPE_PROJECTION",
	"TYPE_COLOR",
	"TYPE_STRING_NAME",
	"TYPE_NODE_PATH",
	"TYPE_RID",
	"TYPE_OBJECT",
	"TYPE_CALLABLE",
	"TYPE_SIGNAL",
	"TYPE_DICTIONARY",
	"TYPE_ARRAY",
	"TYPE_PACKED_BYTE_ARRAY",
	"TYPE_PACKED_INT32_ARRAY",
	"TYPE_PACKED_INT64_ARRAY",
	"TYPE_PACKED_FLOAT32_ARRAY",
	"TYPE_PACKED_FLOAT64_ARRAY",
	"TYPE_PACKED_STRING_ARRAY",
	"TYPE_PACKED_VECTOR2_ARRAY",
	"TYPE_PACKED_VECTOR3_ARRAY",
	"TYPE_PACKED_COLOR_ARRAY",
	"TYPE_MAX",
};

// Concatenates the stringified arguments with p_separator between them and none at either end. No
// arguments give an empty String, so str() returns "". For ("a", 1) with " " the result is "a 1".
String joined(const Args &p_args, const char *p_separator) {
	String text;
	for (size_t i = 0; i < p_args.size(); i++) {
		if (i > 0) {
			text += p_separator;
		}
		text += variant_stringify(p_args[i], 0);
	}
	return text;
}

bool is_number(const Variant &p_value) {
	return p_value.get_type() == Variant::INT || p_value.get_type() == Variant::FLOAT;
}

// Bounds are inclusive. On failure the message quotes the function name and both counts, e.g. min
// with 1 argument gives "Expected at least 2 but received 1.".
bool check_count(const char *p_name, const Args &p_args, size_t p_min, size_t p_max, String &r_error) {
	if (p_args.size() < p_min) {
		r_error = vformat("Too few arguments for \"%s()\" call. Expected at least %d but received %d.", p_name, int64_t(p_min), int64_t(p_args.size()));
		return false;
	}
	if (p_args.size() > p_max) {
		r_error = vformat("Too many arguments for \"%s()\" call. Expected at most %d but received %d.", p_name, int64_t(p_max), int64_t(p_args.size()));
		return false;
	}
	return true;
}

// Accepts INT and FLOAT only, including bools and strings that would convert. The reported
// argument number is 1-based, and only the first offending argument is reported.
bool check_numbers(const char *p_name, const Args &p_args, String &r_error) {
	for (size_t i = 0; i < p_args.size(); i++) {
		if (!is_number(p_args[i])) {
			r_error = vformat("Invalid argument for \"%s()\" function: argument %d should be \"float\" but is \"%s\".", p_name, int64_t(i + 1), Variant::get_type_name(p_args[i].get_type()));
			return false;
		}
	}
	return true;
}

// A math function of one number that keeps ints as ints where the engine does.
Function numeric(const char *p_name, std::function<Variant(const Variant &)> p_function) {
	// Exactly one numeric argument is required. The Variant is passed through unchanged, so a
	// callee such as UtilityFunctions::abs can return an int for an int input.
	return [p_name, p_function](Args &p_args, Variant &r_ret, String &r_error) {
		if (!check_count(p_name, p_args, 1, 1, r_error) || !check_numbers(p_name, p_args, r_error)) {
			return false;
		}
		r_ret = p_function(p_args[0]);
		return true;
	};
}

// Always converts the argument to double and wraps a double result, so absf(-3) gives the float
// 3.0 and not an int.
Function real(const char *p_name, double (*p_function)(double)) {
	return numeric(p_name, [p_function](const Variant &p_value) { return Variant(p_function(double(p_value))); });
}

// Accepts one to three numbers in the order (end), (start, end) or (start, end, step). Floats are
// truncated toward zero before use, so range(2.9) gives [0, 1].
bool range(Args &p_args, Variant &r_ret, String &r_error) {
	if (!check_count("range", p_args, 1, 3, r_error)) {
		return false;
	}
	for (const Variant &arg : p_args) {
		if (!is_number(arg)) {
			r_error = vformat("Invalid argument for \"range()\" call: expected \"int\" but got \"%s\".", Variant::get_type_name(arg.get_type()));
			return false;
		}
	}
	// With a single argument that argument is the end and the start is 0.
	int64_t from = p_args.size() > 1 ? int64_t(double(p_args[0])) : 0;
	int64_t to = int64_t(double(p_args.size() > 1 ? p_args[1] : p_args[0]));
	int64_t step = p_args.size() > 2 ? int64_t(double(p_args[2])) : 1;
	// A zero step would never reach the end and would loop forever, so it is rejected up front.
	if (step == 0) {
		r_error = "Step argument is zero!";
		return false;
	}
	Array values;
	// The end is exclusive in both directions. range(5, 0, -2) checks i > 0 and gives [5, 3, 1];
	// range(0, 5, -1) gives an empty Array.
	for (int64_t i = from; step > 0 ? i < to : i > to; i += step) {
		values.push_back(i);
	}
	r_ret = values;
	return true;
}

// Counts characters for strings, elements for arrays and keys for dictionaries. Any other type
// that is not a packed array is an error.
bool len(Args &p_args, Variant &r_ret, String &r_error) {
	if (!check_count("len", p_args, 1, 1, r_error)) {
		return false;
	}
	const Variant &value = p_args[0];
	switch (value.get_type()) {
		case Variant::STRING:
		case Variant::STRING_NAME:
			r_ret = value.operator String().length();
			return true;
		case Variant::ARRAY:
			r_ret = Array(value).size();
			return true;
		case Variant::DICTIONARY:
			r_ret = Dictionary(value).size();
			return true;
		default:
			// Every packed array type comes at or after PACKED_BYTE_ARRAY in Variant::Type, so one
			// comparison covers them all; the size is read from a conversion to Array.
			if (value.get_type() >= Variant::PACKED_BYTE_ARRAY) {
				r_ret = value.operator Array().size();
				return true;
			}
			r_error = vformat("Value of type '%s' can't provide a length.", Variant::get_type_name(value.get_type()));
			return false;
	}
}

// Shared by max and min. The check allows 2 to 64 arguments, all numeric.
bool extreme(bool p_max, Args &p_args, Variant &r_ret, String &r_error) {
	const char *name = p_max ? "max" : "min";
	if (!check_count(name, p_args, 2, 64, r_error) || !check_numbers(name, p_args, r_error)) {
		return false;
	}
	// Starts from the first argument and replaces it only when a later one is strictly greater
	// (max) or strictly less (min). Ties therefore keep the earlier value and its type: max(3,
	// 7.5, 7) gives 7.5 as a float.
	r_ret = p_args[0];
	for (size_t i = 1; i < p_args.size(); i++) {
		bool valid = false;
		// For max the test is current < candidate, and for min it is candidate < current. A
		// comparison the operator table cannot make leaves valid false and keeps the current
		// value.
		if (variant_evaluate_less(p_max ? r_ret : p_args[i], p_max ? p_args[i] : r_ret, valid) && valid) {
			r_ret = p_args[i];
		}
	}
	return true;
}

// Serves both "load" and "preload". Each is a runtime load through ResourceLoader.
bool load_resource(Args &p_args, Variant &r_ret, String &r_error) {
	if (!check_count("load", p_args, 1, 1, r_error)) {
		return false;
	}
	r_ret = ResourceLoader::get_singleton()->load(p_args[0].operator String());
	// A failed load of a String path becomes a plain null Variant instead of an empty object
	// Variant. Either way the call itself still succeeds.
	if (r_ret.operator Object *() == nullptr && p_args[0].get_type() == Variant::STRING) {
		r_ret = Variant();
	}
	return true;
}

const std::map<String, Function> &functions() {
	// Built once on first use. Entries written as check_count(...) && (r = ..., true) assign r
	// only after the count check passes, and then yield true. A wrong count short-circuits to
	// false with the message already in r_error. The print entries differ only in their separator
	// and output channel.
	static const std::map<String, Function> table = {
		{ "print", [](Args &a, Variant &, String &) { print_line(joined(a, "")); return true; } },
		{ "prints", [](Args &a, Variant &, String &) { print_line(joined(a, " ")); return true; } },
		{ "printt", [](Args &a, Variant &, String &) { print_line(joined(a, "\t")); return true; } },
		{ "print_rich", [](Args &a, Variant &, String &) { print_rich(joined(a, "")); return true; } },
		{ "printerr", [](Args &a, Variant &, String &) { print_error_text(joined(a, "")); return true; } },
		{ "print_debug", [](Args &a, Variant &, String &) { print_line(joined(a, "")); return true; } },
		{ "push_error", [](Args &a, Variant &, String &) { print_error_report("push_error", "core/variant/variant_utility.cpp", 1118, joined(a, ""), String(), true, false); return true; } },
		{ "push_warning", [](Args &a, Variant &, String &) { print_error_report("push_warning", "core/variant/variant_utility.cpp", 1129, joined(a, ""), String(), true, true); return true; } },
		{ "str", [](Args &a, Variant &r, String &) { r = joined(a, ""); return true; } },
		{ "len", len },
		{ "range", range },
		{ "typeof", [](Args &a, Variant &r, String &e) { return check_count("typeof", a, 1, 1, e) && (r = int64_t(a[0].get_type()), true); } },
		{ "type_string", [](Args &a, Variant &r, String &e) { return check_count("type_string", a, 1, 1, e) && (r = UtilityFunctions::type_string(int64_t(a[0])), true); } },
		{ "error_string", [](Args &a, Variant &r, String &e) { return check_count("error_string", a, 1, 1, e) && (r = UtilityFunctions::error_string(int64_t(a[0])), true); } },
		{ "var_to_str", [](Args &a, Variant &r, String &e) { return check_count("var_to_str", a, 1, 1, e) && (r = UtilityFunctions::var_to_str(a[0]), true); } },
		{ "str_to_var", [](Args &a, Variant &r, String &e) { return check_count("str_to_var", a, 1, 1, e) && (r = UtilityFunctions::str_to_var(a[0].operator String()), true); } },
		{ "type_convert", [](Args &a, Variant &r, String &e) { return check_count("type_convert", a, 2, 2, e) && (r = variant_convert(a[0], Variant::Type(int64_t(a[1]))), true); } },
		{ "hash", [](Args &a, Variant &r, String &e) { return check_count("hash", a, 1, 1, e) && (r = UtilityFunctions::hash(a[0]), true); } },
		{ "is_instance_valid", [](Args &a, Variant &r, String &e) { return check_count("is_instance_valid", a, 1, 1, e) && (r = UtilityFunctions::is_instance_valid(a[0]), true); } },
		{ "is_same", [](Args &a, Variant &r, String &e) { return check_count("is_same", a, 2, 2, e) && (r = UtilityFunctions::is_same(a[0], a[1]), true); } },
		{ "instance_from_id", [](Args &a, Variant &r, String &e) { return check_count("instance_from_id", a, 1, 1, e) && (r = Variant(UtilityFunctions::instance_from_id(int64_t(a[0]))), true); } },
		{ "load", load_resource },
		{ "preload", load_resource },
		{ "assert", [](Args &a, Variant &, String &e) { return check_count("assert", a, 1, 2, e); } },
		{ "print_stack", [](Args &, Variant &, String &) { return true; } },
		{ "get_stack", [](Args &, Variant &r, String &) { r = Array(); return true; } },
		{ "max", [](Args &a, Variant &r, String &e) { return extreme(true, a, r, e); } },
		{ "min", [](Args &a, Variant &r, String &e) { return extreme(false, a, r, e); } },
		{ "abs", numeric("abs", [](const Variant &v) { return UtilityFunctions::abs(v); }) },
		{ "sign", numeric("sign", [](const Variant &v) { return UtilityFunctions::sign(v); }) },
		{ "floor", numeric("floor", [](const Variant &v) { return UtilityFunctions::floor(v); }) },
		{ "ceil", numeric("ceil", [](const Variant &v) { return UtilityFunctions::ceil(v); }) },
		{ "round", numeric("round", [](const Variant &v) { return UtilityFunctions::round(v); }) },
		{ "floori", numeric("floori", [](const Variant &v) { return Variant(int64_t(std::floor(double(v)))); }) },
		{ "ceili", numeric("ceili", [](const Variant &v) { return Variant(int64_t(std::ceil(double(v)))); }) },
		{ "roundi", numeric("roundi", [](const Variant &v) { return Variant(int64_t(std::round(double(v)))); }) },
		{ "absf", real("absf", [](double v) { return std::fabs(v); }) },
		{ "floorf", real("floorf", [](double v) { return std::floor(v); }) },
		{ "sqrt", real("sqrt", [](double v) { return std::sqrt(v); }) },
		{ "sin", real("sin", [](double v) { return std::sin(v); }) },
		{ "cos", real("cos", [](double v) { return std::cos(v); }) },
		{ "tan", real("tan", [](double v) { return std::tan(v); }) },
		{ "exp", real("exp", [](double v) { return std::exp(v); }) },
		{ "log", real("log", [](double v) { return std::log(v); }) },
		{ "deg_to_rad", real("deg_to_rad", [](double v) { return v * 3.14159265358979323846 / 180.0; }) },
		{ "rad_to_deg", real("rad_to_deg", [](double v) { return v * 180.0 / 3.14159265358979323846; }) },
		{ "is_nan", numeric("is_nan", [](const Variant &v) { return Variant(bool(std::isnan(double(v)))); }) },
		{ "is_inf", numeric("is_inf", [](const Variant &v) { return Variant(bool(std::isinf(double(v)))); }) },
		{ "is_zero_approx", numeric("is_zero_approx", [](const Variant &v) { return Variant(UtilityFunctions::is_zero_approx(double(v))); }) },
		{ "pow", [](Args &a, Variant &r, String &e) { return check_count("pow", a, 2, 2, e) && check_numbers("pow", a, e) && (r = std::pow(double(a[0]), double(a[1])), true); } },
		{ "atan2", [](Args &a, Variant &r, String &e) { return check_count("atan2", a, 2, 2, e) && check_numbers("atan2", a, e) && (r = std::atan2(double(a[0]), double(a[1])), true); } },
		{ "fmod", [](Args &a, Variant &r, String &e) { return check_count("fmod", a, 2, 2, e) && check_numbers("fmod", a, e) && (r = std::fmod(double(a[0]), double(a[1])), true); } },
		{ "posmod", [](Args &a, Variant &r, String &e) { return check_count("posmod", a, 2, 2, e) && check_numbers("posmod", a, e) && (r = UtilityFunctions::posmod(int64_t(a[0]), int64_t(a[1])), true); } },
		{ "is_equal_approx", [](Args &a, Variant &r, String &e) { return check_count("is_equal_approx", a, 2, 2, e) && check_numbers("is_equal_approx", a, e) && (r = UtilityFunctions::is_equal_approx(double(a[0]), double(a[1])), true); } },
		{ "clamp", [](Args &a, Variant &r, String &e) { return check_count("clamp", a, 3, 3, e) && (r = UtilityFunctions::clamp(a[0], a[1], a[2]), true); } },
		{ "clampi", [](Args &a, Variant &r, String &e) { return check_count("clampi", a, 3, 3, e) && check_numbers("clampi", a, e) && (r = UtilityFunctions::clampi(int64_t(a[0]), int64_t(a[1]), int64_t(a[2])), true); } },
		{ "clampf", [](Args &a, Variant &r, String &e) { return check_count("clampf", a, 3, 3, e) && check_numbers("clampf", a, e) && (r = UtilityFunctions::clampf(double(a[0]), double(a[1]), double(a[2])), true); } },
		{ "lerp", [](Args &a, Variant &r, String &e) { return check_count("lerp", a, 3, 3, e) && (r = UtilityFunctions::lerp(a[0], a[1], a[2]), true); } },
		{ "snapped", [](Args &a, Variant &r, String &e) { return check_count("snapped", a, 2, 2, e) && (r = UtilityFunctions::snapped(a[0], a[1]), true); } },
		{ "wrapi", [](Args &a, Variant &r, String &e) { return check_count("wrapi", a, 3, 3, e) && check_numbers("wrapi", a, e) && (r = UtilityFunctions::wrapi(int64_t(a[0]), int64_t(a[1]), int64_t(a[2])), true); } },
		{ "randi", [](Args &a, Variant &r, String &e) { return check_count("randi", a, 0, 0, e) && (r = UtilityFunctions::randi(), true); } },
		{ "randf", [](Args &a, Variant &r, String &e) { return check_count("randf", a, 0, 0, e) && (r = UtilityFunctions::randf(), true); } },
		{ "randi_range", [](Args &a, Variant &r, String &e) { return check_count("randi_range", a, 2, 2, e) && check_numbers("randi_range", a, e) && (r = UtilityFunctions::randi_range(int64_t(a[0]), int64_t(a[1])), true); } },
		{ "randf_range", [](Args &a, Variant &r, String &e) { return check_count("randf_range", a, 2, 2, e) && check_numbers("randf_range", a, e) && (r = UtilityFunctions::randf_range(double(a[0]), double(a[1])), true); } },
		{ "randomize", [](Args &, Variant &, String &) { UtilityFunctions::randomize(); return true; } },
		{ "seed", [](Args &a, Variant &, String &e) { return check_count("seed", a, 1, 1, e) && (UtilityFunctions::seed(int64_t(a[0])), true); } },
	};
	return table;
}

// Lookup is exact and case-sensitive. construct() upper-cases the string before calling this, but
// type_constant() does not. When the name is missing, r_found is false and a default Color is
// returned.
Color named_color(const String &p_name, bool &r_found) {
	static const std::map<String, Color> colors = {
		{ "WHITE", Color(1, 1, 1) },
		{ "BLACK", Color(0, 0, 0) },
		{ "RED", Color(1, 0, 0) },
		{ "GREEN", Color(0, 1, 0) },
		{ "BLUE", Color(0, 0, 1) },
		{ "YELLOW", Color(1, 1, 0) },
		{ "CYAN", Color(0, 1, 1) },
		{ "MAGENTA", Color(1, 0, 1) },
		{ "TRANSPARENT", Color(1, 1, 1, 0) },
		{ "GRAY", Color(0.745098f, 0.745098f, 0.745098f) },
		{ "ORANGE", Color(1, 0.647059f, 0) },
	};
	auto it = colors.find(p_name);
	r_found = it != colors.end();
	return r_found ? it->second : Color();
}

bool numbers_only(const Args &p_args) {
	for (const Variant &arg : p_args) {
		if (!is_number(arg)) {
			return false;
		}
	}
	return true;
}

// Reads the argument as a double. The caller has checked that it is INT or FLOAT.
double num(const Args &p_args, size_t p_index) {
	return double(p_args[p_index]);
}

// Goes through int64 first and then narrows to int32, so 2.9 becomes 2 and values outside the
// int32 range wrap.
int32_t inum(const Args &p_args, size_t p_index) {
	return int32_t(int64_t(p_args[p_index]));
}

// The constructors of the value types that take components.
bool construct_from_components(Variant::Type p_type, const Args &p_args, Variant &r_ret) {
	// A match needs every argument to be a number and the count to equal the component count of
	// the type. A false result makes construct() try its other forms; it is not reported as an
	// error.
	if (!numbers_only(p_args)) {
		return false;
	}
	size_t n = p_args.size();
	switch (p_type) {
		case Variant::VECTOR2:
			return n == 2 && (r_ret = Vector2(num(p_args, 0), num(p_args, 1)), true);
		case Variant::VECTOR2I:
			return n == 2 && (r_ret = Vector2i(inum(p_args, 0), inum(p_args, 1)), true);
		case Variant::VECTOR3:
			return n == 3 && (r_ret = Vector3(num(p_args, 0), num(p_args, 1), num(p_args, 2)), true);
		case Variant::VECTOR3I:
			return n == 3 && (r_ret = Vector3i(inum(p_args, 0), inum(p_args, 1), inum(p_args, 2)), true);
		case Variant::VECTOR4:
			return n == 4 && (r_ret = Vector4(num(p_args, 0), num(p_args, 1), num(p_args, 2), num(p_args, 3)), true);
		case Variant::VECTOR4I:
			return n == 4 && (r_ret = Vector4i(inum(p_args, 0), inum(p_args, 1), inum(p_args, 2), inum(p_args, 3)), true);
		case Variant::RECT2:
			return n == 4 && (r_ret = Rect2(num(p_args, 0), num(p_args, 1), num(p_args, 2), num(p_args, 3)), true);
		case Variant::RECT2I:
			return n == 4 && (r_ret = Rect2i(inum(p_args, 0), inum(p_args, 1), inum(p_args, 2), inum(p_args, 3)), true);
		case Variant::COLOR:
			// Color takes 3 or 4 components, and alpha defaults to 1.0 when only r, g and b are
			// given.
			return (n == 3 || n == 4) && (r_ret = Color(num(p_args, 0), num(p_args, 1), num(p_args, 2), n == 4 ? num(p_args, 3) : 1.0), true);
		default:
			return false;
	}
}

// Lists the argument types in order, e.g. Vector2("a") gives No constructor of "Vector2" matches
// the signature "Vector2(String)".
String signature(Variant::Type p_type, const Args &p_args) {
	String types;
	for (size_t i = 0; i < p_args.size(); i++) {
		types += String(i > 0 ? ", " : "") + Variant::get_type_name(p_args[i].get_type());
	}
	return vformat("No constructor of \"%s\" matches the signature \"%s(%s)\".", Variant::get_type_name(p_type), Variant::get_type_name(p_type), types);
}

} // namespace

bool GDScriptBuiltins::has_function(const StringName &p_name) {
	return functions().count(String(p_name)) > 0;
}

// The error text matches the one the executor uses for an unknown function, so an unknown name
// reads the same from either path.
bool GDScriptBuiltins::call_function(const StringName &p_name, std::vector<Variant> &p_args, Variant &r_ret, String &r_error) {
	auto it = functions().find(String(p_name));
	if (it == functions().end()) {
		r_error = vformat("Function \"%s()\" not found in base self.", String(p_name));
		return false;
	}
	return it->second(p_args, r_ret, r_error);
}

Variant::Type GDScriptBuiltins::type_from_name(const String &p_name) {
	// Starts at 1, so NIL is never returned and its name maps to VARIANT_MAX like any unknown
	// name. The first type whose engine name is equal wins.
	for (int i = 1; i < Variant::VARIANT_MAX; i++) {
		if (Variant::get_type_name(Variant::Type(i)) == p_name) {
			return Variant::Type(i);
		}
	}
	return Variant::VARIANT_MAX;
}

// Tries forms from most to least specific: no arguments, numeric components, one argument (copy,
// string parsing, stringify, conversion), and then Color with an alpha override.
bool GDScriptBuiltins::construct(Variant::Type p_type, std::vector<Variant> &p_args, Variant &r_ret, String &r_error) {
	// With no arguments the result is the type's default, e.g. Vector2() gives (0, 0) and int()
	// gives 0.
	if (p_args.empty()) {
		r_ret = variant_convert(Variant(), p_type);
		return true;
	}
	if (construct_from_components(p_type, p_args, r_ret)) {
		return true;
	}
	if (p_args.size() == 1) {
		const Variant &value = p_args[0];
		Variant::Type from = value.get_type();
		// A value of the target type is returned as it is, with no conversion.
		if (from == p_type) {
			r_ret = value;
			return true;
		}
		// Named colours come first: Color("red") is upper-cased to "RED" and found in the table.
		// Otherwise the text is parsed as HTML notation, e.g. "#ff0000".
		if (p_type == Variant::COLOR && from == Variant::STRING) {
			bool found = false;
			Color color = named_color(value.operator String().to_upper(), found);
			r_ret = found ? color : Color::html(value.operator String());
			return true;
		}
		// Strings are parsed here because a plain conversion would not read their text: int("42")
		// gives 42 and float("1.5") gives 1.5.
		if ((p_type == Variant::INT || p_type == Variant::FLOAT) && from == Variant::STRING) {
			r_ret = p_type == Variant::INT ? Variant(value.operator String().to_int()) : Variant(value.operator String().to_float());
			return true;
		}
		// Any single value can become a String through the same stringify used by str().
		if (p_type == Variant::STRING) {
			r_ret = variant_stringify(value, 0);
			return true;
		}
		// Non-strict conversion is allowed here, so explicit constructor calls accept more than
		// typed assignments do.
		if (variant_can_convert(from, p_type, false)) {
			r_ret = variant_convert(value, p_type);
			return true;
		}
	}
	// Color(c, 0.5) copies c and replaces only its alpha.
	if (p_type == Variant::COLOR && p_args.size() == 2 && p_args[0].get_type() == Variant::COLOR && is_number(p_args[1])) {
		Color color = p_args[0];
		color.a = float(double(p_args[1]));
		r_ret = color;
		return true;
	}
	r_error = signature(p_type, p_args);
	return false;
}

// Color names come from the named-colour table only. Every other type uses the axis table below.
bool GDScriptBuiltins::type_constant(Variant::Type p_type, const StringName &p_name, Variant &r_value) {
	String name = p_name;
	if (p_type == Variant::COLOR) {
		bool found = false;
		Color color = named_color(name, found);
		r_value = color;
		return found;
	}
	struct Axis {
		const char *name;
		double x, y, z;
	};
	// Each row holds 3D components. UP and DOWN store their 2D y sign, and the 3D branch flips
	// them.
	static const Axis axes[] = {
		{ "ZERO", 0, 0, 0 },
		{ "ONE", 1, 1, 1 },
		{ "LEFT", -1, 0, 0 },
		{ "RIGHT", 1, 0, 0 },
		{ "UP", 0, -1, 0 },
		{ "DOWN", 0, 1, 0 },
		{ "FORWARD", 0, 0, -1 },
		{ "BACK", 0, 0, 1 },
	};
	for (const Axis &axis : axes) {
		if (name != axis.name) {
			continue;
		}
		// Up is -y in 2D and +y in 3D.
		double y3 = name == "UP" ? 1 : name == "DOWN" ? -1
													  : axis.y;
		// y3 flips UP to +1 and DOWN to -1 for 3D, so Vector3.UP is (0, 1, 0) while Vector2.UP is
		// (0, -1).
		switch (p_type) {
			case Variant::VECTOR2:
				r_value = Vector2(axis.x, axis.y);
				// FORWARD and BACK have a z component, so the value is written but false is
				// returned for 2D types. The caller treats that as "no such member".
				return axis.z == 0;
			case Variant::VECTOR2I:
				r_value = Vector2i(int32_t(axis.x), int32_t(axis.y));
				return axis.z == 0;
			case Variant::VECTOR3:
				r_value = Vector3(axis.x, y3, axis.z);
				return true;
			case Variant::VECTOR3I:
				r_value = Vector3i(int32_t(axis.x), int32_t(y3), int32_t(axis.z));
				return true;
			// Other value types, such as Vector4, have no constants here, so the call fails.
			default:
				return false;
		}
	}
	return false;
}

// The named singletons are fetched directly. EditorInterface is only returned when running in the
// editor and is null otherwise. Any other name is checked against the Engine's singleton registry.
Object *GDScriptBuiltins::singleton(const StringName &p_name) {
	String name = p_name;
	if (name == "EditorInterface") {
		return Engine::get_singleton()->is_editor_hint() ? EditorInterface::get_singleton() : nullptr;
	}
	if (name == "ResourceLoader") {
		return ResourceLoader::get_singleton();
	}
	if (name == "ResourceSaver") {
		return ResourceSaver::get_singleton();
	}
	if (name == "ClassDB") {
		return ClassDBSingleton::get_singleton();
	}
	if (name == "ResourceUID") {
		return ResourceUID::get_singleton();
	}
	Engine *engine = Engine::get_singleton();
	return engine->has_singleton(p_name) ? engine->get_singleton(p_name) : nullptr;
}

// A singleton wins over a constant of the same name. Error names are checked before TYPE_ names,
// and in both lists the value is the position in the list.
bool GDScriptBuiltins::global(const StringName &p_name, Variant &r_value) {
	if (Object *object = singleton(p_name)) {
		r_value = Variant(object);
		return true;
	}
	String name = p_name;
	for (size_t i = 0; i < sizeof(ERROR_NAMES) / sizeof(ERROR_NAMES[0]); i++) {
		if (name == ERROR_NAMES[i]) {
			r_value = int64_t(i);
			return true;
		}
	}
	for (size_t i = 0; i < sizeof(TYPE_CONSTANT_NAMES) / sizeof(TYPE_CONSTANT_NAMES[0]); i++) {
		if (name == TYPE_CONSTANT_NAMES[i]) {
			r_value = int64_t(i);
			return true;
		}
	}
	return false;
}

bool GDScriptBuiltins::class_constant(const StringName &p_class, const StringName &p_name, Variant &r_value) {
	// Walks from the named class up through its parents, and the first record holding the name
	// wins. A constant on the class therefore hides one with the same name on an ancestor. An
	// unknown class gives a null record and false.
	for (ClassRecord *record = ClassRegistry::get(p_class); record != nullptr; record = record->parent) {
		for (const auto &constant : record->constants) {
			if (constant.first == p_name) {
				r_value = constant.second;
				return true;
			}
		}
	}
	return false;
}

} // namespace godot::internal
