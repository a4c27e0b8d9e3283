/*
 * Exposes engine utility functions as static C++ methods. The fixed-arity math, random, conversion
 * and instance helpers take and return plain types or Variant. The variadic max, min, str and
 * print family wrap their arguments in Variants and pass an array of pointers plus a count to one
 * of three private implementations. The print family also passes an enum value that names the
 * output kind.
 */
#ifndef GODOT_UTILITY_FUNCTIONS_HPP
#define GODOT_UTILITY_FUNCTIONS_HPP

#include <godot_cpp/variant/variant.hpp>

namespace godot {

class UtilityFunctions {
	// p_kind receives one of the enum values below, as an int.
	static void _print_impl(int p_kind, const Variant **p_args, int p_argcount);
	static String _str_impl(const Variant **p_args, int p_argcount);
	// The max wrapper passes true and the min wrapper passes false; the result comes back as a
	// Variant.
	static Variant _extreme_impl(bool p_max, const Variant **p_args, int p_argcount);

	// The first argument is used in place; the remaining ones are converted into Variant
	// temporaries in vargs. Slot 0 of argptrs points at p_arg1 and slots 1 onward point at vargs.
	// For example, print("a", 1, 2.5) builds two Variants and three pointers and passes a count of
	// 3. The pointers refer to this frame's arrays, so they are valid only during the call.
	template <int K, class... Args>
	static void _print_vararg(const Variant &p_arg1, const Args &...p_args) {
		// With a single argument vargs has size zero, the loop never runs, and only p_arg1 is
		// passed.
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = { &p_arg1 };
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i + 1] = &vargs[i];
		}
		_print_impl(K, argptrs.data(), int(argptrs.size()));
	}

public:
	// Each print wrapper passes one of these as its kind. The values are consecutive from 0, so
	// reordering them changes the number each wrapper sends.
	enum {
		_PRINT,
		_PRINT_RICH,
		_PRINTERR,
		_PRINTT,
		_PRINTS,
		_PRINTRAW,
		_PRINT_VERBOSE,
		_PUSH_ERROR,
		_PUSH_WARNING,
	};

	static double sin(double p_angle_rad);
	static double cos(double p_angle_rad);
	static double tan(double p_angle_rad);
	static double sinh(double p_x);
	static double cosh(double p_x);
	static double tanh(double p_x);
	static double asin(double p_x);
	static double acos(double p_x);
	static double atan(double p_x);
	static double atan2(double p_y, double p_x);
	static double asinh(double p_x);
	static double acosh(double p_x);
	static double atanh(double p_x);
	static double sqrt(double p_x);
	static double fmod(double p_x, double p_y);
	static double fposmod(double p_x, double p_y);
	static int64_t posmod(int64_t p_x, int64_t p_y);
	// The Variant forms (floor, ceil, round, abs, sign, snapped, lerp, wrap, clamp) accept and
	// return any Variant. The f and i suffixed forms fix the argument and result to double or
	// int64_t.
	static Variant floor(const Variant &p_x);
	static double floorf(double p_x);
	static int64_t floori(double p_x);
	static Variant ceil(const Variant &p_x);
	static double ceilf(double p_x);
	static int64_t ceili(double p_x);
	static Variant round(const Variant &p_x);
	static double roundf(double p_x);
	static int64_t roundi(double p_x);
	static Variant abs(const Variant &p_x);
	static double absf(double p_x);
	static int64_t absi(int64_t p_x);
	static Variant sign(const Variant &p_x);
	static double signf(double p_x);
	static int64_t signi(int64_t p_x);
	static Variant snapped(const Variant &p_x, const Variant &p_step);
	static double snappedf(double p_x, double p_step);
	// snappedi takes a double value but an integer step and returns int64_t.
	static int64_t snappedi(double p_x, int64_t p_step);
	static double pow(double p_base, double p_exp);
	static double log(double p_x);
	static double exp(double p_x);
	static bool is_nan(double p_x);
	static bool is_inf(double p_x);
	static bool is_equal_approx(double p_a, double p_b);
	static bool is_zero_approx(double p_x);
	static bool is_finite(double p_x);
	static double ease(double p_x, double p_curve);
	static int64_t step_decimals(double p_x);
	static Variant lerp(const Variant &p_from, const Variant &p_to, const Variant &p_weight);
	static double lerpf(double p_from, double p_to, double p_weight);
	static double cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight);
	static double cubic_interpolate_angle(double p_from, double p_to, double p_pre, double p_post, double p_weight);
	static double cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight, double p_to_t, double p_pre_t, double p_post_t);
	static double cubic_interpolate_angle_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight, double p_to_t, double p_pre_t, double p_post_t);
	static double bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t);
	static double bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t);
	static double lerp_angle(double p_from, double p_to, double p_weight);
	static double inverse_lerp(double p_from, double p_to, double p_weight);
	static double remap(double p_value, double p_istart, double p_istop, double p_ostart, double p_ostop);
	static double smoothstep(double p_from, double p_to, double p_x);
	static double move_toward(double p_from, double p_to, double p_delta);
	static double deg_to_rad(double p_deg);
	static double rad_to_deg(double p_rad);
	static double linear_to_db(double p_lin);
	static double db_to_linear(double p_db);
	static Variant wrap(const Variant &p_value, const Variant &p_min, const Variant &p_max);
	// wrapi and wrapf are the fixed-type forms of wrap above, as clampi and clampf are of clamp.
	static int64_t wrapi(int64_t p_value, int64_t p_min, int64_t p_max);
	static double wrapf(double p_value, double p_min, double p_max);
	static int64_t maxi(int64_t p_a, int64_t p_b);
	static double maxf(double p_a, double p_b);
	static int64_t mini(int64_t p_a, int64_t p_b);
	static double minf(double p_a, double p_b);
	static Variant clamp(const Variant &p_value, const Variant &p_min, const Variant &p_max);
	static int64_t clampi(int64_t p_value, int64_t p_min, int64_t p_max);
	static double clampf(double p_value, double p_min, double p_max);
	static int64_t nearest_po2(int64_t p_value);
	static double pingpong(double p_value, double p_length);
	static void randomize();
	static int64_t randi();
	static double randf();
	static int64_t randi_range(int64_t p_from, int64_t p_to);
	static double randf_range(double p_from, double p_to);
	static double randfn(double p_mean, double p_deviation);
	static void seed(int64_t p_base);
	// Returns its result as a PackedInt64Array built from the given seed.
	static PackedInt64Array rand_from_seed(int64_t p_seed);
	static Variant weakref(const Variant &p_obj);
	static int64_t type_of(const Variant &p_variable);
	static Variant type_convert(const Variant &p_variant, int64_t p_type);
	static String error_string(int64_t p_error);
	static String type_string(int64_t p_type);
	static String var_to_str(const Variant &p_variable);
	static Variant str_to_var(const String &p_string);
	static PackedByteArray var_to_bytes(const Variant &p_variable);
	static Variant bytes_to_var(const PackedByteArray &p_bytes);
	static PackedByteArray var_to_bytes_with_objects(const Variant &p_variable);
	static Variant bytes_to_var_with_objects(const PackedByteArray &p_bytes);
	static int64_t hash(const Variant &p_variable);
	// Gives back a raw Object pointer rather than a Variant.
	static Object *instance_from_id(int64_t p_instance_id);
	static bool is_instance_id_valid(int64_t p_id);
	static bool is_instance_valid(const Variant &p_instance);
	static int64_t rid_allocate_id();
	static RID rid_from_int64(int64_t p_base);
	static bool is_same(const Variant &p_a, const Variant &p_b);

	// Two arguments are required, so there are always at least two values to compare; extras go to
	// slots 2 onward. For example, max(3, 7, 5) passes three pointers with a count of 3.
	template <class... Args>
	static Variant max(const Variant &p_arg1, const Variant &p_arg2, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 2> argptrs = { &p_arg1, &p_arg2 };
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i + 2] = &vargs[i];
		}
		return _extreme_impl(true, argptrs.data(), int(argptrs.size()));
	}
	template <class... Args>
	static Variant min(const Variant &p_arg1, const Variant &p_arg2, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 2> argptrs = { &p_arg1, &p_arg2 };
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i + 2] = &vargs[i];
		}
		return _extreme_impl(false, argptrs.data(), int(argptrs.size()));
	}

	// Uses the same one-required-argument packing as _print_vararg and returns the String from
	// _str_impl.
	template <class... Args>
	static String str(const Variant &p_arg1, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = { &p_arg1 };
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i + 1] = &vargs[i];
		}
		return _str_impl(argptrs.data(), int(argptrs.size()));
	}
	// Each print and push wrapper only forwards to _print_vararg with its own kind from the enum.
	template <class... Args>
	static void print(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINT>(p_arg1, p_args...); }
	template <class... Args>
	static void print_rich(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINT_RICH>(p_arg1, p_args...); }
	template <class... Args>
	static void printerr(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINTERR>(p_arg1, p_args...); }
	template <class... Args>
	static void printt(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINTT>(p_arg1, p_args...); }
	template <class... Args>
	static void prints(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINTS>(p_arg1, p_args...); }
	template <class... Args>
	static void printraw(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINTRAW>(p_arg1, p_args...); }
	template <class... Args>
	static void print_verbose(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PRINT_VERBOSE>(p_arg1, p_args...); }
	template <class... Args>
	static void push_error(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PUSH_ERROR>(p_arg1, p_args...); }
	template <class... Args>
	static void push_warning(const Variant &p_arg1, const Args &...p_args) { _print_vararg<_PUSH_WARNING>(p_arg1, p_args...); }
};

} // namespace godot

#endif // GODOT_UTILITY_FUNCTIONS_HPP
