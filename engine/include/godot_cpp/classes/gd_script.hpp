/*
 * Declares a script type whose variadic new_ packs any number of arguments into Variants. It
 * forwards them to the private new__internal as an array of pointers plus a count.
 */
#ifndef GODOT_GD_SCRIPT_HPP
#define GODOT_GD_SCRIPT_HPP

#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <array>

namespace godot {

class GDScript : public Script {
	GDEXTENSION_CLASS(GDScript, Script)

	Variant new__internal(const Variant **p_args, int64_t p_arg_count);

protected:
	static void _bind_methods() {}

public:
	template <class... Args>
	Variant new_(const Args &...p_args) {
		// Each argument is converted to a Variant once. These locals live until new_ returns, so
		// the pointers taken below stay valid during the call.
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		// The extra slot keeps the array non-empty when new_ is called with no arguments.
		// Value-initialization leaves that slot null. For example, new_(1, "a") fills two
		// pointers, leaves the third null and passes a count of 2.
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i] = &vargs[i];
		}
		return new__internal(argptrs.data(), int64_t(vargs.size()));
	}
};

} // namespace godot

#endif // GODOT_GD_SCRIPT_HPP
