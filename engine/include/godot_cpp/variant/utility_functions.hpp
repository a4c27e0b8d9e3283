#ifndef GODOT_UTILITY_FUNCTIONS_HPP
#define GODOT_UTILITY_FUNCTIONS_HPP

#include <godot_cpp/variant/variant.hpp>

namespace godot {

class UtilityFunctions {
	static void _print_impl(int p_kind, const Variant **p_args, int p_argcount);
	static String _str_impl(const Variant **p_args, int p_argcount);

	template <int K, class... Args>
	static void _print_vararg(const Variant &p_arg1, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = { &p_arg1 };
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i + 1] = &vargs[i];
		}
		_print_impl(K, argptrs.data(), int(argptrs.size()));
	}

public:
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
	static double sqrt(double p_x);
	static double fmod(double p_x, double p_y);
	static double floor(double p_x);
	static double ceil(double p_x);
	static double round(double p_x);
	static Variant abs(const Variant &p_x);
	static double absf(double p_x);
	static int64_t absi(int64_t p_x);
	static Variant clamp(const Variant &p_value, const Variant &p_min, const Variant &p_max);
	static double clampf(double p_value, double p_min, double p_max);
	static int64_t clampi(int64_t p_value, int64_t p_min, int64_t p_max);
	static bool is_equal_approx(double p_a, double p_b);
	static bool is_zero_approx(double p_x);
	static void randomize();
	static int64_t randi();
	static double randf();
	static int64_t randi_range(int64_t p_from, int64_t p_to);
	static double randf_range(double p_from, double p_to);
	static Variant weakref(const Variant &p_obj);
	static int64_t type_of(const Variant &p_variable);
	static Variant type_convert(const Variant &p_variant, int64_t p_type);
	static String error_string(int64_t p_error);
	static String type_string(int64_t p_type);
	static String var_to_str(const Variant &p_variable);
	static Variant str_to_var(const String &p_string);
	static PackedByteArray var_to_bytes(const Variant &p_variable);
	static Variant bytes_to_var(const PackedByteArray &p_bytes);
	static int64_t hash(const Variant &p_variable);
	static Object *instance_from_id(int64_t p_instance_id);
	static bool is_instance_id_valid(int64_t p_id);
	static bool is_instance_valid(const Variant &p_instance);
	static uint64_t rid_allocate_id();
	static RID rid_from_int64(int64_t p_base);
	static bool is_same(const Variant &p_a, const Variant &p_b);

	template <class... Args>
	static String str(const Variant &p_arg1, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = { &p_arg1 };
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i + 1] = &vargs[i];
		}
		return _str_impl(argptrs.data(), int(argptrs.size()));
	}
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
