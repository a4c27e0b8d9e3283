/*
 * UtilityFunctions provides the engine's global script functions: printing, math, interpolation,
 * random numbers, type queries and conversion of values to text or bytes. The math functions that
 * take a Variant check its type and hand numbers or each vector component to the plain double or
 * int64 versions, so both forms give the same results. Every random call except rand_from_seed
 * shares one generator created on first use; seed and randomize reset it. Text and byte conversion
 * pass through to the internal value-text and binary codecs.
 */
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/print.h"
#include "variant/text_formats.h"
#include "variant/variant_binary.h"
#include "variant/variant_ops.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>

namespace godot {

namespace {

// Every rand call below draws from and advances this one engine. It is seeded once from
// std::random_device on first use, and seed() and randomize() reseed it.
std::mt19937_64 &rng() {
	static std::mt19937_64 engine{ std::random_device{}() };
	return engine;
}

} // namespace

// Arguments are stringified and joined, with a tab between them for printt and a space for prints.
// prints(1, "a") gives "1 a". The kind then picks the output channel. Verbose text is built and
// then dropped.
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
		// Raw output goes straight to stdout as UTF-8, and it is flushed so text without a line
		// break shows up at once.
		case _PRINTRAW: {
			// No line break, and not shown in the editor's output.
			CharString utf8 = text.utf8();
			fwrite(utf8.get_data(), 1, size_t(utf8.length()), stdout);
			fflush(stdout);
		} break;
		default:
			internal::print_line(text);
			break;
	}
}

// Arguments are joined with no separator: str(1, "a", true) gives "1atrue".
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
double UtilityFunctions::tan(double p_angle_rad) {
	return std::tan(p_angle_rad);
}
double UtilityFunctions::sinh(double p_x) {
	return std::sinh(p_x);
}
double UtilityFunctions::cosh(double p_x) {
	return std::cosh(p_x);
}
double UtilityFunctions::tanh(double p_x) {
	return std::tanh(p_x);
}
double UtilityFunctions::asin(double p_x) {
	return std::asin(p_x);
}
double UtilityFunctions::acos(double p_x) {
	return std::acos(p_x);
}
double UtilityFunctions::atan(double p_x) {
	return std::atan(p_x);
}
double UtilityFunctions::atan2(double p_y, double p_x) {
	return std::atan2(p_y, p_x);
}
double UtilityFunctions::asinh(double p_x) {
	return std::asinh(p_x);
}
double UtilityFunctions::acosh(double p_x) {
	return std::acosh(p_x);
}
double UtilityFunctions::atanh(double p_x) {
	return std::atanh(p_x);
}
double UtilityFunctions::sqrt(double p_x) {
	return std::sqrt(p_x);
}
double UtilityFunctions::fmod(double p_x, double p_y) {
	return std::fmod(p_x, p_y);
}
// std::fmod keeps the sign of p_x, and the correction moves the result to the sign of p_y.
// fposmod(-1, 3): fmod gives -1, which becomes 2.
double UtilityFunctions::fposmod(double p_x, double p_y) {
	double value = std::fmod(p_x, p_y);
	if ((value < 0 && p_y > 0) || (value > 0 && p_y < 0)) {
		value += p_y;
	}
	// Adding 0.0 turns a -0.0 result into +0.0.
	return value + 0.0;
}
// A zero divisor reports an error and returns 0. posmod(-7, 3): -7 % 3 is -1, and adding 3 gives
// 2.
int64_t UtilityFunctions::posmod(int64_t p_x, int64_t p_y) {
	ERR_FAIL_COND_V_MSG(p_y == 0, 0, "Division by zero in posmod is undefined. Returning 0 as fallback.");
	int64_t value = p_x % p_y;
	if ((value < 0 && p_y > 0) || (value > 0 && p_y < 0)) {
		value += p_y;
	}
	return value;
}

namespace {

// Applies a rounding function to an int, a float or each component of a vector.
Variant round_like(const Variant &p_x, double (*p_func)(double), const char *p_name) {
	// Integers and integer vectors are returned unchanged. Floats and float vectors have p_func
	// applied to each component. Any other type reports an error and returns nil.
	switch (p_x.get_type()) {
		case Variant::INT:
			return int64_t(p_x);
		case Variant::FLOAT:
			return p_func(double(p_x));
		case Variant::VECTOR2: {
			Vector2 v = p_x;
			return Vector2(p_func(v.x), p_func(v.y));
		}
		case Variant::VECTOR2I:
			return p_x;
		case Variant::VECTOR3: {
			Vector3 v = p_x;
			return Vector3(p_func(v.x), p_func(v.y), p_func(v.z));
		}
		case Variant::VECTOR3I:
			return p_x;
		case Variant::VECTOR4: {
			Vector4 v = p_x;
			return Vector4(p_func(v.x), p_func(v.y), p_func(v.z), p_func(v.w));
		}
		case Variant::VECTOR4I:
			return p_x;
		default:
			ERR_FAIL_V_MSG(Variant(), String("Argument \"x\" must be \"int\", \"float\", \"Vector2\", \"Vector2i\", \"Vector3\", \"Vector3i\", \"Vector4\", or \"Vector4i\"."));
	}
}

// NaN fails both comparisons and therefore gives 0.0.
double sign_of(double p_x) {
	return p_x > 0 ? 1.0 : (p_x < 0 ? -1.0 : 0.0);
}

double abs_of(double p_x) {
	return std::fabs(p_x);
}

// std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
double round_half_away(double p_x) {
	return std::round(p_x);
}

// A step of 0 returns p_x unchanged. snap(7, 5): 7/5 + 0.5 = 1.9, floored to 1, gives 5. Halves
// round toward +infinity, so snap(-2.5, 1) gives -2.
double snap(double p_x, double p_step) {
	return p_step != 0 ? std::floor(p_x / p_step + 0.5) * p_step : p_x;
}

} // namespace

Variant UtilityFunctions::floor(const Variant &p_x) {
	// The cast picks the double overload of std::floor, since the overloaded name cannot become a
	// function pointer by itself.
	return round_like(p_x, static_cast<double (*)(double)>(std::floor), "floor");
}
double UtilityFunctions::floorf(double p_x) {
	return std::floor(p_x);
}
// The value is floored before the conversion, so -1.5 gives -2 rather than the truncated -1.
int64_t UtilityFunctions::floori(double p_x) {
	return int64_t(std::floor(p_x));
}
Variant UtilityFunctions::ceil(const Variant &p_x) {
	return round_like(p_x, static_cast<double (*)(double)>(std::ceil), "ceil");
}
double UtilityFunctions::ceilf(double p_x) {
	return std::ceil(p_x);
}
int64_t UtilityFunctions::ceili(double p_x) {
	return int64_t(std::ceil(p_x));
}
Variant UtilityFunctions::round(const Variant &p_x) {
	return round_like(p_x, &round_half_away, "round");
}
double UtilityFunctions::roundf(double p_x) {
	return std::round(p_x);
}
int64_t UtilityFunctions::roundi(double p_x) {
	return int64_t(std::round(p_x));
}
// Integer types are handled here with integer abs. All other types go through round_like, which
// keeps FLOAT and float vectors and rejects the rest.
Variant UtilityFunctions::abs(const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
			return absi(int64_t(p_x));
		case Variant::VECTOR2I: {
			Vector2i v = p_x;
			return Vector2i(std::abs(v.x), std::abs(v.y));
		}
		case Variant::VECTOR3I: {
			Vector3i v = p_x;
			return Vector3i(std::abs(v.x), std::abs(v.y), std::abs(v.z));
		}
		case Variant::VECTOR4I: {
			Vector4i v = p_x;
			return Vector4i(std::abs(v.x), std::abs(v.y), std::abs(v.z), std::abs(v.w));
		}
		default:
			return round_like(p_x, &abs_of, "abs");
	}
}
double UtilityFunctions::absf(double p_x) {
	return std::fabs(p_x);
}
int64_t UtilityFunctions::absi(int64_t p_x) {
	// The negation is done in uint64_t, so the most negative int64 wraps back to its own bit
	// pattern and is returned as is.
	return p_x < 0 ? int64_t(0 - uint64_t(p_x)) : p_x;
}
Variant UtilityFunctions::sign(const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
			return signi(int64_t(p_x));
		case Variant::VECTOR2I: {
			Vector2i v = p_x;
			return Vector2i(int32_t(signi(v.x)), int32_t(signi(v.y)));
		}
		case Variant::VECTOR3I: {
			Vector3i v = p_x;
			return Vector3i(int32_t(signi(v.x)), int32_t(signi(v.y)), int32_t(signi(v.z)));
		}
		case Variant::VECTOR4I: {
			Vector4i v = p_x;
			return Vector4i(int32_t(signi(v.x)), int32_t(signi(v.y)), int32_t(signi(v.z)), int32_t(signi(v.w)));
		}
		default:
			return round_like(p_x, &sign_of, "sign");
	}
}
double UtilityFunctions::signf(double p_x) {
	return sign_of(p_x);
}
int64_t UtilityFunctions::signi(int64_t p_x) {
	return p_x > 0 ? 1 : (p_x < 0 ? -1 : 0);
}
// Two ints snap as integers: snapped(7, 5) gives 5. Any int/float mix snaps as floats. Vector2 and
// Vector3 snap per component with their own step. Other combinations report an error and return
// nil.
Variant UtilityFunctions::snapped(const Variant &p_x, const Variant &p_step) {
	if (p_x.get_type() == Variant::INT && p_step.get_type() == Variant::INT) {
		return snappedi(double(p_x), int64_t(p_step));
	}
	if ((p_x.get_type() == Variant::INT || p_x.get_type() == Variant::FLOAT) && (p_step.get_type() == Variant::INT || p_step.get_type() == Variant::FLOAT)) {
		return snappedf(p_x, p_step);
	}
	if (p_x.get_type() == Variant::VECTOR2 && p_step.get_type() == Variant::VECTOR2) {
		Vector2 v = p_x;
		Vector2 s = p_step;
		return Vector2(snap(v.x, s.x), snap(v.y, s.y));
	}
	if (p_x.get_type() == Variant::VECTOR3 && p_step.get_type() == Variant::VECTOR3) {
		Vector3 v = p_x;
		Vector3 s = p_step;
		return Vector3(snap(v.x, s.x), snap(v.y, s.y), snap(v.z, s.z));
	}
	ERR_FAIL_V_MSG(Variant(), "Argument \"x\" and \"step\" must be of the same numeric or vector type.");
}
double UtilityFunctions::snappedf(double p_x, double p_step) {
	return snap(p_x, p_step);
}
int64_t UtilityFunctions::snappedi(double p_x, int64_t p_step) {
	return int64_t(snap(p_x, double(p_step)));
}
double UtilityFunctions::pow(double p_base, double p_exp) {
	return std::pow(p_base, p_exp);
}
double UtilityFunctions::log(double p_x) {
	return std::log(p_x);
}
double UtilityFunctions::exp(double p_x) {
	return std::exp(p_x);
}
bool UtilityFunctions::is_nan(double p_x) {
	return std::isnan(p_x);
}
bool UtilityFunctions::is_inf(double p_x) {
	return std::isinf(p_x);
}
// The early equality check covers equal infinities. The tolerance scales with |p_a| only and never
// drops below CMP_EPSILON, so near zero the test becomes an absolute one.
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
bool UtilityFunctions::is_finite(double p_x) {
	return std::isfinite(p_x);
}
// x is clamped to [0, 1] first. A curve of 1 or more gives pow(x, curve): ease(0.5, 2) = 0.25. A
// curve in (0, 1) gives the mirrored ease-out: ease(0.5, 0.5) = 1 - 0.5^2 = 0.75. A negative curve
// joins an ease-in and an ease-out at 0.5. A curve of 0 gives 0.
double UtilityFunctions::ease(double p_x, double p_curve) {
	p_x = std::clamp(p_x, 0.0, 1.0);
	if (p_curve > 0) {
		return p_curve < 1.0 ? 1.0 - std::pow(1.0 - p_x, 1.0 / p_curve) : std::pow(p_x, p_curve);
	}
	if (p_curve < 0) {
		return p_x < 0.5 ? std::pow(p_x * 2.0, -p_curve) * 0.5 : (1.0 - std::pow(1.0 - (p_x - 0.5) * 2.0, -p_curve)) * 0.5 + 0.5;
	}
	return 0;
}
// Only the fractional part of |p_x| is compared, against thresholds that fall tenfold each time.
// 0.05 fails 0.9999 and 0.09999 but passes 0.009999, so the result is 2. A whole number gives 0.
int64_t UtilityFunctions::step_decimals(double p_x) {
	static const double steps[] = { 0.9999, 0.09999, 0.009999, 0.0009999, 0.00009999, 0.000009999, 0.0000009999, 0.00000009999, 0.000000009999, 0.0000000009999 };
	double abs_x = std::fabs(p_x);
	double decimals = abs_x - double(int64_t(abs_x));
	for (int i = 0; i < 10; i++) {
		if (decimals >= steps[i]) {
			return i;
		}
	}
	return 0;
}
// int and float may be mixed and always give a float. Otherwise both ends must have the same type,
// and Vector2, Vector3, Vector4 and Color are blended per component with the weight converted to
// double.
Variant UtilityFunctions::lerp(const Variant &p_from, const Variant &p_to, const Variant &p_weight) {
	double w = p_weight;
	Variant::Type type = p_from.get_type();
	if ((type == Variant::INT || type == Variant::FLOAT) && (p_to.get_type() == Variant::INT || p_to.get_type() == Variant::FLOAT)) {
		return lerpf(p_from, p_to, w);
	}
	if (type != p_to.get_type()) {
		ERR_FAIL_V_MSG(Variant(), "Argument \"from\" and \"to\" must be of the same type.");
	}
	switch (type) {
		case Variant::VECTOR2: {
			Vector2 a = p_from;
			Vector2 b = p_to;
			return Vector2(lerpf(a.x, b.x, w), lerpf(a.y, b.y, w));
		}
		case Variant::VECTOR3: {
			Vector3 a = p_from;
			Vector3 b = p_to;
			return Vector3(lerpf(a.x, b.x, w), lerpf(a.y, b.y, w), lerpf(a.z, b.z, w));
		}
		case Variant::VECTOR4: {
			Vector4 a = p_from;
			Vector4 b = p_to;
			return Vector4(lerpf(a.x, b.x, w), lerpf(a.y, b.y, w), lerpf(a.z, b.z, w), lerpf(a.w, b.w, w));
		}
		case Variant::COLOR: {
			Color a = p_from;
			Color b = p_to;
			return Color(lerpf(a.r, b.r, w), lerpf(a.g, b.g, w), lerpf(a.b, b.b, w), lerpf(a.a, b.a, w));
		}
		default:
			ERR_FAIL_V_MSG(Variant(), "Argument \"from\" must be \"int\", \"float\", \"Vector2\", \"Vector3\", \"Vector4\", \"Color\", \"Quaternion\", \"Basis\", \"Transform2D\", or \"Transform3D\".");
	}
}
// The weight is not clamped, so lerpf(0, 10, 1.5) extrapolates to 15.
double UtilityFunctions::lerpf(double p_from, double p_to, double p_weight) {
	return p_from + (p_to - p_from) * p_weight;
}
// This is the Catmull-Rom cubic through pre, from, to and post. At w = 0 it returns p_from, and at
// w = 1 the terms cancel to p_to.
double UtilityFunctions::cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	double w = p_weight;
	return 0.5 * ((p_from * 2.0) + (-p_pre + p_to) * w + (2.0 * p_pre - 5.0 * p_from + 4.0 * p_to - p_post) * (w * w) + (-p_pre + 3.0 * p_from - 3.0 * p_to + p_post) * (w * w * w));
}

namespace {

const double TAU = 6.283185307179586476925286766559;

// Angles relative to p_from, each within half a turn of the one before.
void unwrap_angles(double p_from, double &r_to, double &r_pre, double &r_post, double &r_from) {
	r_from = std::fmod(p_from, TAU);
	double pre_diff = std::fmod(r_pre - r_from, TAU);
	r_pre = r_from + std::fmod(2.0 * pre_diff, TAU) - pre_diff;
	double to_diff = std::fmod(r_to - r_from, TAU);
	r_to = r_from + std::fmod(2.0 * to_diff, TAU) - to_diff;
	double post_diff = std::fmod(r_post - r_to, TAU);
	r_post = r_to + std::fmod(2.0 * post_diff, TAU) - post_diff;
}

} // namespace

// The unwrapped start is returned through from; p_from itself is only read by unwrap_angles.
double UtilityFunctions::cubic_interpolate_angle(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	double from = 0;
	unwrap_angles(p_from, p_to, p_pre, p_post, from);
	return cubic_interpolate(from, p_to, p_pre, p_post, p_weight);
}
// Times are measured with p_from at 0. Each zero-length interval gets a fixed weight instead of
// its ratio, so coinciding key times never divide by zero.
double UtilityFunctions::cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight, double p_to_t, double p_pre_t, double p_post_t) {
	// Barry-Goldman.
	double t = lerpf(0.0, p_to_t, p_weight);
	double a1 = lerpf(p_pre, p_from, p_pre_t == 0 ? 0.0 : (t - p_pre_t) / -p_pre_t);
	double a2 = lerpf(p_from, p_to, p_to_t == 0 ? 0.5 : t / p_to_t);
	double a3 = lerpf(p_to, p_post, p_post_t - p_to_t == 0 ? 1.0 : (t - p_to_t) / (p_post_t - p_to_t));
	double b1 = lerpf(a1, a2, p_to_t - p_pre_t == 0 ? 0.0 : (t - p_pre_t) / (p_to_t - p_pre_t));
	double b2 = lerpf(a2, a3, p_post_t == 0 ? 1.0 : t / p_post_t);
	return lerpf(b1, b2, p_to_t == 0 ? 0.5 : t / p_to_t);
}
double UtilityFunctions::cubic_interpolate_angle_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight, double p_to_t, double p_pre_t, double p_post_t) {
	double from = 0;
	unwrap_angles(p_from, p_to, p_pre, p_post, from);
	return cubic_interpolate_in_time(from, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
}
// A cubic Bernstein form that returns p_start at t = 0 and p_end at t = 1. At t = 0.5 it gives
// (start + 3*c1 + 3*c2 + end) / 8.
double UtilityFunctions::bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	double omt = 1.0 - p_t;
	double omt2 = omt * omt;
	double omt3 = omt2 * omt;
	double t2 = p_t * p_t;
	double t3 = t2 * p_t;
	return p_start * omt3 + p_control_1 * omt2 * p_t * 3.0 + p_control_2 * omt * t2 * 3.0 + p_end * t3;
}
// This is the derivative of bezier_interpolate with respect to t. At t = 0 it is 3*(c1 - start),
// the tangent toward the first control point.
double UtilityFunctions::bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	double omt = 1.0 - p_t;
	double omt2 = omt * omt;
	double t2 = p_t * p_t;
	return (p_control_1 - p_start) * 3.0 * omt2 + (p_control_2 - p_control_1) * 6.0 * omt * p_t + (p_end - p_control_2) * 3.0 * t2;
}
// The blend takes the shorter way around. lerp_angle(0, 3*pi/2, 0.5) moves by -pi/2 * 0.5 and
// gives -pi/4 rather than 3*pi/4.
double UtilityFunctions::lerp_angle(double p_from, double p_to, double p_weight) {
	double difference = std::fmod(p_to - p_from, TAU);
	double distance = std::fmod(2.0 * difference, TAU) - difference;
	return p_from + distance * p_weight;
}
// inverse_lerp(10, 20, 15) gives 0.5. Equal p_from and p_to make the division follow IEEE rules
// and give infinity or NaN.
double UtilityFunctions::inverse_lerp(double p_from, double p_to, double p_weight) {
	return (p_weight - p_from) / (p_to - p_from);
}
// remap(5, 0, 10, 100, 200) gives a weight of 0.5 and returns 150. Values outside the input range
// extrapolate.
double UtilityFunctions::remap(double p_value, double p_istart, double p_istop, double p_ostart, double p_ostop) {
	return lerpf(p_ostart, p_ostop, inverse_lerp(p_istart, p_istop, p_value));
}
// A range of near-zero width returns p_from. Otherwise s is clamped to [0, 1] and smoothed: x =
// 0.25 gives 0.0625 * 2.5 = 0.15625.
double UtilityFunctions::smoothstep(double p_from, double p_to, double p_x) {
	if (is_equal_approx(p_from, p_to)) {
		return p_from;
	}
	double s = std::clamp((p_x - p_from) / (p_to - p_from), 0.0, 1.0);
	return s * s * (3.0 - 2.0 * s);
}
// The step never overshoots: (0, 10, 3) gives 3, and (0, 2, 3) gives 2. A negative delta moves
// away from p_to.
double UtilityFunctions::move_toward(double p_from, double p_to, double p_delta) {
	return std::fabs(p_to - p_from) <= p_delta ? p_to : p_from + sign_of(p_to - p_from) * p_delta;
}
double UtilityFunctions::deg_to_rad(double p_deg) {
	return p_deg * (3.1415926535897932384626433833 / 180.0);
}
double UtilityFunctions::rad_to_deg(double p_rad) {
	return p_rad * (180.0 / 3.1415926535897932384626433833);
}
// linear_to_db(1) gives 0, and db_to_linear(0) gives 1. An input of 0 gives -infinity, as std::log
// does.
double UtilityFunctions::linear_to_db(double p_lin) {
	return std::log(p_lin) * 8.6858896380650365530225783783321;
}
double UtilityFunctions::db_to_linear(double p_db) {
	return std::exp(p_db * 0.11512925464970228420089957273422);
}
// Integer wrapping is used only when all three values are INT. Any other mix is converted to
// double and wrapped with wrapf.
Variant UtilityFunctions::wrap(const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	if (p_value.get_type() == Variant::INT && p_min.get_type() == Variant::INT && p_max.get_type() == Variant::INT) {
		return wrapi(p_value, p_min, p_max);
	}
	return wrapf(p_value, p_min, p_max);
}
// Adding range before the second % makes negative offsets land in [p_min, p_max). wrapi(-1, 0, 5):
// -1 % 5 = -1, then (-1 + 5) % 5 = 4. A zero range returns p_min.
int64_t UtilityFunctions::wrapi(int64_t p_value, int64_t p_min, int64_t p_max) {
	int64_t range = p_max - p_min;
	return range == 0 ? p_min : p_min + ((((p_value - p_min) % range) + range) % range);
}
// wrapf(7, 2, 5): the range is 3, floor(5/3) = 1, so the result is 7 - 3 = 4. A result within
// epsilon of p_max folds to p_min, so the upper end is never returned.
double UtilityFunctions::wrapf(double p_value, double p_min, double p_max) {
	double range = p_max - p_min;
	if (is_zero_approx(range)) {
		return p_min;
	}
	double result = p_value - (range * std::floor((p_value - p_min) / range));
	if (is_equal_approx(result, p_max)) {
		return p_min;
	}
	return result;
}
int64_t UtilityFunctions::maxi(int64_t p_a, int64_t p_b) {
	return p_a > p_b ? p_a : p_b;
}
// A NaN in either argument makes the comparison false, so p_b is returned.
double UtilityFunctions::maxf(double p_a, double p_b) {
	return p_a > p_b ? p_a : p_b;
}
int64_t UtilityFunctions::mini(int64_t p_a, int64_t p_b) {
	return p_a < p_b ? p_a : p_b;
}
double UtilityFunctions::minf(double p_a, double p_b) {
	return p_a < p_b ? p_a : p_b;
}
// Variant::evaluate compares any comparable types, and a comparison that cannot be evaluated
// leaves the value unchanged. The minimum is applied first, so when min > max, clamp(5, 10, 0)
// becomes 10 and then 0.
Variant UtilityFunctions::clamp(const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	Variant result = p_value;
	Variant less;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_value, p_min, less, valid);
	if (valid && bool(less)) {
		result = p_min;
	}
	Variant::evaluate(Variant::OP_GREATER, result, p_max, less, valid);
	if (valid && bool(less)) {
		result = p_max;
	}
	return result;
}
int64_t UtilityFunctions::clampi(int64_t p_value, int64_t p_min, int64_t p_max) {
	return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
}
double UtilityFunctions::clampf(double p_value, double p_min, double p_max) {
	return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
}
// Decrementing first keeps exact powers: 8 becomes 7, spreads to 7 and returns 8, while 5 spreads
// from 4 to 7 and returns 8. Zero and negative inputs, apart from the lowest int64, end as all
// ones and wrap to 0.
int64_t UtilityFunctions::nearest_po2(int64_t p_value) {
	uint64_t x = uint64_t(p_value);
	--x;
	for (int shift = 1; shift <= 32; shift <<= 1) {
		x |= x >> shift;
	}
	return int64_t(++x);
}
// This is a triangle wave between 0 and p_length. pingpong(3, 2): t = 0.25, 0.25*4 - 2 = -1, which
// gives 1. pingpong(2, 2) gives 2, and a zero length gives 0.
double UtilityFunctions::pingpong(double p_value, double p_length) {
	if (p_length == 0.0) {
		return 0.0;
	}
	double t = (p_value - p_length) / (p_length * 2.0);
	return std::fabs((t - std::floor(t)) * p_length * 2.0 - p_length);
}
void UtilityFunctions::randomize() {
	rng().seed(std::random_device{}());
}
int64_t UtilityFunctions::randi() {
	// Only the low 32 bits of a 64-bit draw are kept, so results lie in [0, 2^32 - 1].
	return int64_t(rng()() & 0xFFFFFFFFu);
}
// std::uniform_real_distribution gives values in [0, 1), never 1 itself.
double UtilityFunctions::randf() {
	return std::uniform_real_distribution<double>(0.0, 1.0)(rng());
}
// Reversed bounds are swapped, and both ends are included: randi_range(5, 1) draws from 1 to 5.
int64_t UtilityFunctions::randi_range(int64_t p_from, int64_t p_to) {
	if (p_from > p_to) {
		std::swap(p_from, p_to);
	}
	return std::uniform_int_distribution<int64_t>(p_from, p_to)(rng());
}
double UtilityFunctions::randf_range(double p_from, double p_to) {
	return p_from + (p_to - p_from) * randf();
}
// std::normal_distribution requires a positive deviation.
double UtilityFunctions::randfn(double p_mean, double p_deviation) {
	return std::normal_distribution<double>(p_mean, p_deviation)(rng());
}
// The value is reinterpreted as uint64_t, so negative seeds are accepted. The same seed replays
// the same sequence.
void UtilityFunctions::seed(int64_t p_base) {
	rng().seed(uint64_t(p_base));
}
// A separate generator is used, so the shared one is untouched. The first element is a 32-bit
// value, and the second is the next full 64-bit draw reinterpreted as int64.
PackedInt64Array UtilityFunctions::rand_from_seed(int64_t p_seed) {
	std::mt19937_64 generator{ uint64_t(p_seed) };
	PackedInt64Array result;
	result.push_back(int64_t(generator() & 0xFFFFFFFFu));
	result.push_back(int64_t(generator()));
	return result;
}

// All types are checked before any comparison, so one bad argument rejects the whole call with
// nil. p_args[0] is read unconditionally, so callers pass at least one argument.
Variant UtilityFunctions::_extreme_impl(bool p_max, const Variant **p_args, int p_argcount) {
	// Numbers only; the first of equal values wins.
	for (int i = 0; i < p_argcount; i++) {
		Variant::Type type = p_args[i]->get_type();
		ERR_FAIL_COND_V_MSG(type != Variant::INT && type != Variant::FLOAT, Variant(), String("Argument \"") + String::num_int64(i) + String("\" must be \"int\" or \"float\"."));
	}
	Variant best = *p_args[0];
	for (int i = 1; i < p_argcount; i++) {
		Variant result;
		bool valid = false;
		// For max, best is replaced only when it is strictly less, so ties keep the earlier
		// argument. max(1, 3.0, 3) returns the float 3.0.
		Variant::evaluate(p_max ? Variant::OP_LESS : Variant::OP_GREATER, best, *p_args[i], result, valid);
		if (valid && bool(result)) {
			best = *p_args[i];
		}
	}
	return best;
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
	// Codes outside the table give a fixed text instead of reading past its end.
	if (p_error < 0 || p_error >= int64_t(sizeof(texts) / sizeof(texts[0]))) {
		return "(invalid error code)";
	}
	return texts[p_error];
}

String UtilityFunctions::type_string(int64_t p_type) {
	// An out-of-range type reports an error and returns "<invalid type>" instead of calling
	// get_type_name.
	ERR_FAIL_COND_V_MSG(p_type < 0 || p_type >= Variant::VARIANT_MAX, "<invalid type>", "Invalid type argument to type_string(), use the TYPE_* constants.");
	return Variant::get_type_name(Variant::Type(p_type));
}

String UtilityFunctions::var_to_str(const Variant &p_variable) {
	return internal::var_to_str(p_variable);
}

Variant UtilityFunctions::str_to_var(const String &p_string) {
	return internal::str_to_var(p_string);
}

// The value is encoded into a std::vector first and then copied into the packed array.
PackedByteArray UtilityFunctions::var_to_bytes(const Variant &p_variable) {
	std::vector<uint8_t> bytes;
	internal::encode_variant(p_variable, bytes);
	return PackedByteArray(bytes);
}

Variant UtilityFunctions::bytes_to_var(const PackedByteArray &p_bytes) {
	Variant value;
	// Decoding starts at the first byte. The result is whatever decode_variant stored into the
	// value, which starts as nil.
	internal::decode_variant(p_bytes.ptr(), size_t(p_bytes.size()), value);
	return value;
}

// This encodes exactly as var_to_bytes does.
PackedByteArray UtilityFunctions::var_to_bytes_with_objects(const Variant &p_variable) {
	return var_to_bytes(p_variable);
}

Variant UtilityFunctions::bytes_to_var_with_objects(const PackedByteArray &p_bytes) {
	return bytes_to_var(p_bytes);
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

// Non-object values are never valid instances. An object value counts only when its pointer
// converts to non-null.
bool UtilityFunctions::is_instance_valid(const Variant &p_instance) {
	if (p_instance.get_type() != Variant::OBJECT) {
		return false;
	}
	return p_instance.operator Object *() != nullptr;
}

int64_t UtilityFunctions::rid_allocate_id() {
	// fetch_add returns the value before the increment, so the first id is 1 and concurrent
	// callers each get a different number.
	static std::atomic<uint64_t> next{ 1 };
	return next.fetch_add(1);
}

RID UtilityFunctions::rid_from_int64(int64_t p_base) {
	return RID::_from_id(uint64_t(p_base));
}

// Values of different types are never the same, so 1 and 1.0 give false. Two arrays with equal
// contents but separate storage also give false.
bool UtilityFunctions::is_same(const Variant &p_a, const Variant &p_b) {
	// Objects and containers by identity, other values by type and value (NaN is the same as NaN).
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::OBJECT:
			return p_a.operator ObjectID() == p_b.operator ObjectID();
		case Variant::ARRAY:
			return p_a.operator Array()._same_as(p_b.operator Array());
		case Variant::DICTIONARY:
			return p_a.operator Dictionary()._same_as(p_b.operator Dictionary());
		default:
			return p_a.hash_compare(p_b);
	}
}

} // namespace godot
