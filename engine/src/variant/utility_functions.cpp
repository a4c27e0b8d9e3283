#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/print.h"
#include "variant/text_formats.h"
#include "variant/variant_ops.h"

#include <cmath>
#include <random>

namespace godot {

namespace {

std::mt19937_64 &rng() {
	static std::mt19937_64 engine{ std::random_device{}() };
	return engine;
}

} // namespace

void UtilityFunctions::_print_impl(int p_kind, const Variant **p_args, int p_argcount) {
	String text;
	for (int i = 0; i < p_argcount; i++) {
		if (i > 0 && p_kind == _PRINTT) {
			text += "\t";
		} else if (i > 0 && p_kind == _PRINTS) {
			text += " ";
		}
		text += p_args[i]->stringify();
	}
	switch (p_kind) {
		case _PRINT_RICH:
			internal::print_rich(text);
			break;
		case _PRINTERR:
			internal::print_error_text(text);
			break;
		case _PUSH_ERROR:
			internal::print_error_report("push_error", "core/variant/variant_utility.cpp", 1, text, String(), true, false);
			break;
		case _PUSH_WARNING:
			internal::print_error_report("push_warning", "core/variant/variant_utility.cpp", 1, text, String(), true, true);
			break;
		case _PRINT_VERBOSE:
			break;
		default:
			internal::print_line(text);
			break;
	}
}

String UtilityFunctions::_str_impl(const Variant **p_args, int p_argcount) {
	String text;
	for (int i = 0; i < p_argcount; i++) {
		text += p_args[i]->stringify();
	}
	return text;
}

double UtilityFunctions::sin(double p_angle_rad) {
	return std::sin(p_angle_rad);
}
double UtilityFunctions::cos(double p_angle_rad) {
	return std::cos(p_angle_rad);
}
double UtilityFunctions::sqrt(double p_x) {
	return std::sqrt(p_x);
}
double UtilityFunctions::fmod(double p_x, double p_y) {
	return std::fmod(p_x, p_y);
}
double UtilityFunctions::floor(double p_x) {
	return std::floor(p_x);
}
double UtilityFunctions::ceil(double p_x) {
	return std::ceil(p_x);
}
double UtilityFunctions::round(double p_x) {
	return std::round(p_x);
}
Variant UtilityFunctions::abs(const Variant &p_x) {
	if (p_x.get_type() == Variant::INT) {
		return int64_t(std::llabs(int64_t(p_x)));
	}
	return std::fabs(double(p_x));
}
double UtilityFunctions::absf(double p_x) {
	return std::fabs(p_x);
}
int64_t UtilityFunctions::absi(int64_t p_x) {
	return p_x < 0 ? -p_x : p_x;
}
Variant UtilityFunctions::clamp(const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	if (p_value < p_min) {
		return p_min;
	}
	if (p_max < p_value) {
		return p_max;
	}
	return p_value;
}
double UtilityFunctions::clampf(double p_value, double p_min, double p_max) {
	return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
}
int64_t UtilityFunctions::clampi(int64_t p_value, int64_t p_min, int64_t p_max) {
	return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
}
bool UtilityFunctions::is_equal_approx(double p_a, double p_b) {
	if (p_a == p_b) {
		return true;
	}
	double tolerance = CMP_EPSILON * std::fabs(p_a);
	if (tolerance < CMP_EPSILON) {
		tolerance = CMP_EPSILON;
	}
	return std::fabs(p_a - p_b) < tolerance;
}
bool UtilityFunctions::is_zero_approx(double p_x) {
	return std::fabs(p_x) < CMP_EPSILON;
}
void UtilityFunctions::randomize() {
	rng().seed(std::random_device{}());
}
int64_t UtilityFunctions::randi() {
	return int64_t(rng()() & 0xFFFFFFFFu);
}
double UtilityFunctions::randf() {
	return std::uniform_real_distribution<double>(0.0, 1.0)(rng());
}
int64_t UtilityFunctions::randi_range(int64_t p_from, int64_t p_to) {
	if (p_from > p_to) {
		std::swap(p_from, p_to);
	}
	return std::uniform_int_distribution<int64_t>(p_from, p_to)(rng());
}
double UtilityFunctions::randf_range(double p_from, double p_to) {
	return std::uniform_real_distribution<double>(p_from, p_to)(rng());
}
Variant UtilityFunctions::weakref(const Variant &p_obj) {
	return Variant();
}
int64_t UtilityFunctions::type_of(const Variant &p_variable) {
	return p_variable.get_type();
}
Variant UtilityFunctions::type_convert(const Variant &p_variant, int64_t p_type) {
	return internal::variant_convert(p_variant, Variant::Type(p_type));
}

String UtilityFunctions::error_string(int64_t p_error) {
	static const char *texts[] = { "OK", "Failed", "Unavailable", "Unconfigured", "Unauthorized", "Parameter out of range",
		"Out of memory", "File not found", "File: Bad drive", "File: Bad path", "File: Permission denied",
		"File already in use", "Can't open file", "Can't write file", "Can't read file", "File unrecognized", "File corrupt",
		"Missing dependencies for file", "End of file", "Can't open", "Can't create", "Query failed", "Already in use",
		"Locked", "Timeout", "Can't connect", "Can't resolve", "Connection error", "Can't acquire resource", "Can't fork",
		"Invalid data", "Invalid parameter", "Already exists", "Does not exist", "Can't read database",
		"Can't write database", "Compilation failed", "Method not found", "Link failed", "Script failed",
		"Cyclic link detected", "Invalid declaration", "Duplicate symbol", "Parse error", "Busy", "Skip", "Help", "Bug",
		"Printer on fire" };
	if (p_error < 0 || p_error >= int64_t(sizeof(texts) / sizeof(texts[0]))) {
		return "(invalid error code)";
	}
	return texts[p_error];
}

String UtilityFunctions::type_string(int64_t p_type) {
	if (p_type < 0 || p_type >= Variant::VARIANT_MAX) {
		return "<invalid type>";
	}
	return Variant::get_type_name(Variant::Type(p_type));
}

String UtilityFunctions::var_to_str(const Variant &p_variable) {
	return internal::var_to_str(p_variable);
}

Variant UtilityFunctions::str_to_var(const String &p_string) {
	return internal::str_to_var(p_string);
}

PackedByteArray UtilityFunctions::var_to_bytes(const Variant &p_variable) {
	return internal::var_to_str(p_variable).to_utf8_buffer();
}

Variant UtilityFunctions::bytes_to_var(const PackedByteArray &p_bytes) {
	return internal::str_to_var(p_bytes.get_string_from_utf8());
}

int64_t UtilityFunctions::hash(const Variant &p_variable) {
	return p_variable.hash();
}

Object *UtilityFunctions::instance_from_id(int64_t p_instance_id) {
	return ObjectDB::get_instance(uint64_t(p_instance_id));
}

bool UtilityFunctions::is_instance_id_valid(int64_t p_id) {
	return ObjectDB::get_instance(uint64_t(p_id)) != nullptr;
}

bool UtilityFunctions::is_instance_valid(const Variant &p_instance) {
	if (p_instance.get_type() != Variant::OBJECT) {
		return false;
	}
	return p_instance.operator Object *() != nullptr;
}

uint64_t UtilityFunctions::rid_allocate_id() {
	static std::atomic<uint64_t> next{ 1 };
	return next.fetch_add(1);
}

RID UtilityFunctions::rid_from_int64(int64_t p_base) {
	return RID::_from_id(uint64_t(p_base));
}

bool UtilityFunctions::is_same(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	if (p_a.get_type() == Variant::OBJECT) {
		return p_a.operator Object *() == p_b.operator Object *();
	}
	if (p_a.get_type() == Variant::ARRAY) {
		return p_a.operator Array()._same_as(p_b.operator Array());
	}
	if (p_a.get_type() == Variant::DICTIONARY) {
		return p_a.operator Dictionary()._same_as(p_b.operator Dictionary());
	}
	return p_a == p_b;
}

} // namespace godot
