/*
 * Dispatches method calls, member reads and member writes on built-in Variant values.
 * variant_call_method first tries Callable.call and Signal.emit, which take any number of
 * arguments, then looks the method up in a static table keyed by type and name. Each table entry
 * is built by bind, which records the argument range and defaults and wraps the member function in
 * a lambda that converts the Variant to its type and casts each argument. variant_get_member and
 * variant_set_member handle vector, color and rectangle components by name through switches,
 * without the table, and every entry point returns false when it does not handle the request.
 */
#include "variant/variant_call.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rect2i.hpp>
#include <godot_cpp/variant/signal.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>
#include <godot_cpp/variant/vector3.hpp>
#include <godot_cpp/variant/vector3i.hpp>
#include <godot_cpp/variant/vector4.hpp>
#include <godot_cpp/variant/vector4i.hpp>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace godot::internal {

namespace {

using BuiltinCall = std::function<Variant(Variant &p_self, const Variant **p_args)>;

// Calls accept from min_args to max_args arguments. defaults holds values for the last max_args -
// min_args parameters in order, and call expects max_args argument pointers.
struct BuiltinMethod {
	int min_args = 0;
	int max_args = 0;
	std::vector<Variant> defaults;
	BuiltinCall call;
};

using MethodTable = std::map<std::pair<int, StringName>, BuiltinMethod>;

// Calls a member function of a value type with the arguments cast to its parameter types.
template <class T, class M, class R, class... P>
struct BuiltinBinder {
	// Expands one cast per parameter, so argument i is converted to the i-th parameter type. A
	// void member yields nil, and any other result is wrapped with to_variant.
	template <size_t... Is>
	static Variant invoke(T &p_self, M p_method, const Variant **p_args, std::index_sequence<Is...>) {
		if constexpr (std::is_void_v<R>) {
			(p_self.*p_method)(VariantCaster<P>::cast(*p_args[Is])...);
			return Variant();
		} else {
			return to_variant((p_self.*p_method)(VariantCaster<P>::cast(*p_args[Is])...));
		}
	}

	static BuiltinMethod make(M p_method, std::vector<Variant> p_defaults) {
		BuiltinMethod method;
		method.max_args = int(sizeof...(P));
		// Defaults cover the trailing parameters, so a member with three parameters and two
		// defaults gets min 1 and max 3.
		method.min_args = method.max_args - int(p_defaults.size());
		method.defaults = std::move(p_defaults);
		// The member pointer is captured by value and self is rebuilt from p_self on each call, so
		// the table entry keeps no state between calls.
		method.call = [p_method](Variant &p_self, const Variant **p_args) -> Variant {
			// Arrays and dictionaries share their data, so a method that changes one changes the original.
			T self = p_self.operator T();
			return invoke(self, p_method, p_args, std::index_sequence_for<P...>{});
		};
		return method;
	}
};

// Overload for non-const members; the class, return type and parameter types are all deduced from
// the member pointer.
template <class T, class R, class... P>
BuiltinMethod bind(R (T::*p_method)(P...), std::vector<Variant> p_defaults = {}) {
	return BuiltinBinder<T, R (T::*)(P...), R, P...>::make(p_method, std::move(p_defaults));
}

// Same for const members, which have a distinct pointer type and need their own overload.
template <class T, class R, class... P>
BuiltinMethod bind(R (T::*p_method)(P...) const, std::vector<Variant> p_defaults = {}) {
	return BuiltinBinder<T, R (T::*)(P...) const, R, P...>::make(p_method, std::move(p_defaults));
}

// The key pairs the type, as an int, with the method name; adding the same pair again replaces the
// earlier entry.
void add(MethodTable &r_table, Variant::Type p_type, const char *p_name, BuiltinMethod p_method) {
	r_table[{ int(p_type), StringName(p_name) }] = std::move(p_method);
}

// String methods; variant_call_method routes StringName receivers here too.
void add_string_methods(MethodTable &t) {
	const Variant::Type S = Variant::STRING;
	add(t, S, "length", bind(&String::length));
	add(t, S, "is_empty", bind(&String::is_empty));
	add(t, S, "to_upper", bind(&String::to_upper));
	add(t, S, "to_lower", bind(&String::to_lower));
	add(t, S, "capitalize", bind(&String::capitalize));
	add(t, S, "to_snake_case", bind(&String::to_snake_case));
	add(t, S, "begins_with", bind(&String::begins_with));
	add(t, S, "ends_with", bind(&String::ends_with));
	add(t, S, "contains", bind(&String::contains));
	// Each default list fills the trailing parameters in order, so only the last parameter of find
	// may be omitted here.
	add(t, S, "find", bind(&String::find, { int64_t(0) }));
	add(t, S, "findn", bind(&String::findn, { int64_t(0) }));
	add(t, S, "rfind", bind(&String::rfind, { int64_t(-1) }));
	// Two defaults make the last two parameters of count optional.
	add(t, S, "count", bind(&String::count, { int64_t(0), int64_t(0) }));
	add(t, S, "replace", bind(&String::replace));
	add(t, S, "replacen", bind(&String::replacen));
	add(t, S, "split", bind(&String::split, { String(), true, int64_t(0) }));
	add(t, S, "join", bind(&String::join));
	add(t, S, "strip_edges", bind(&String::strip_edges, { true, true }));
	add(t, S, "lstrip", bind(&String::lstrip));
	add(t, S, "rstrip", bind(&String::rstrip));
	add(t, S, "trim_prefix", bind(&String::trim_prefix));
	add(t, S, "trim_suffix", bind(&String::trim_suffix));
	add(t, S, "substr", bind(&String::substr, { int64_t(-1) }));
	add(t, S, "left", bind(&String::left));
	add(t, S, "right", bind(&String::right));
	add(t, S, "repeat", bind(&String::repeat));
	add(t, S, "pad_zeros", bind(&String::pad_zeros));
	add(t, S, "format", bind(&String::format, { String("{_}") }));
	add(t, S, "to_int", bind(&String::to_int));
	add(t, S, "to_float", bind(&String::to_float));
	add(t, S, "is_valid_int", bind(&String::is_valid_int));
	add(t, S, "is_valid_float", bind(&String::is_valid_float));
	add(t, S, "is_valid_identifier", bind(&String::is_valid_identifier));
	add(t, S, "c_escape", bind(&String::c_escape));
	add(t, S, "unicode_at", bind(&String::unicode_at));
	add(t, S, "md5_text", bind(&String::md5_text));
	add(t, S, "sha256_text", bind(&String::sha256_text));
	add(t, S, "to_utf8_buffer", bind(&String::to_utf8_buffer));
	add(t, S, "get_extension", bind(&String::get_extension));
	add(t, S, "get_file", bind(&String::get_file));
	add(t, S, "get_base_dir", bind(&String::get_base_dir));
	add(t, S, "get_basename", bind(&String::get_basename));
	add(t, S, "path_join", bind(&String::path_join));
	add(t, S, "simplify_path", bind(&String::simplify_path));
	add(t, S, "is_absolute_path", bind(&String::is_absolute_path));
	add(t, S, "is_relative_path", bind(&String::is_relative_path));
}

void add_array_methods(MethodTable &t) {
	const Variant::Type A = Variant::ARRAY;
	add(t, A, "size", bind(&Array::size));
	add(t, A, "is_empty", bind(&Array::is_empty));
	add(t, A, "clear", bind(&Array::clear));
	add(t, A, "append", bind(&Array::append));
	add(t, A, "push_back", bind(&Array::push_back));
	add(t, A, "push_front", bind(&Array::push_front));
	add(t, A, "append_array", bind(&Array::append_array));
	add(t, A, "insert", bind(&Array::insert));
	add(t, A, "remove_at", bind(&Array::remove_at));
	add(t, A, "erase", bind(&Array::erase));
	add(t, A, "resize", bind(&Array::resize));
	add(t, A, "fill", bind(&Array::fill));
	add(t, A, "front", bind(&Array::front));
	add(t, A, "back", bind(&Array::back));
	add(t, A, "find", bind(&Array::find, { int64_t(0) }));
	add(t, A, "rfind", bind(&Array::rfind, { int64_t(-1) }));
	add(t, A, "count", bind(&Array::count));
	add(t, A, "has", bind(&Array::has));
	add(t, A, "pop_back", bind(&Array::pop_back));
	add(t, A, "pop_front", bind(&Array::pop_front));
	add(t, A, "pop_at", bind(&Array::pop_at));
	add(t, A, "sort", bind(&Array::sort));
	add(t, A, "sort_custom", bind(&Array::sort_custom));
	add(t, A, "shuffle", bind(&Array::shuffle));
	add(t, A, "reverse", bind(&Array::reverse));
	add(t, A, "duplicate", bind(&Array::duplicate, { false }));
	add(t, A, "slice", bind(&Array::slice, { int64_t(2147483647), int64_t(1), false }));
	add(t, A, "filter", bind(&Array::filter));
	add(t, A, "map", bind(&Array::map));
	add(t, A, "reduce", bind(&Array::reduce, { Variant() }));
	add(t, A, "any", bind(&Array::any));
	add(t, A, "all", bind(&Array::all));
	add(t, A, "max", bind(&Array::max));
	add(t, A, "min", bind(&Array::min));
	add(t, A, "hash", bind(&Array::hash));
}

void add_dictionary_methods(MethodTable &t) {
	const Variant::Type D = Variant::DICTIONARY;
	add(t, D, "size", bind(&Dictionary::size));
	add(t, D, "is_empty", bind(&Dictionary::is_empty));
	add(t, D, "clear", bind(&Dictionary::clear));
	add(t, D, "merge", bind(&Dictionary::merge, { false }));
	add(t, D, "has", bind(&Dictionary::has));
	add(t, D, "has_all", bind(&Dictionary::has_all));
	add(t, D, "find_key", bind(&Dictionary::find_key));
	add(t, D, "erase", bind(&Dictionary::erase));
	add(t, D, "keys", bind(&Dictionary::keys));
	add(t, D, "values", bind(&Dictionary::values));
	add(t, D, "duplicate", bind(&Dictionary::duplicate, { false }));
	add(t, D, "get", bind(&Dictionary::get, { Variant() }));
	add(t, D, "hash", bind(&Dictionary::hash));
}

// Vector, color, callable and signal methods. Callable.call and Signal.emit are not in the table
// because variant_call_method handles them before the lookup.
void add_value_methods(MethodTable &t) {
	add(t, Variant::VECTOR2, "length", bind(&Vector2::length));
	add(t, Variant::VECTOR2, "normalized", bind(&Vector2::normalized));
	add(t, Variant::VECTOR2, "dot", bind(&Vector2::dot));
	add(t, Variant::VECTOR2, "angle", bind(&Vector2::angle));
	add(t, Variant::VECTOR2, "abs", bind(&Vector2::abs));
	add(t, Variant::VECTOR2, "round", bind(&Vector2::round));
	add(t, Variant::VECTOR2, "floor", bind(&Vector2::floor));
	add(t, Variant::VECTOR3, "length", bind(&Vector3::length));
	add(t, Variant::VECTOR3, "normalized", bind(&Vector3::normalized));
	add(t, Variant::VECTOR3, "dot", bind(&Vector3::dot));
	add(t, Variant::VECTOR3, "cross", bind(&Vector3::cross));
	add(t, Variant::COLOR, "to_html", bind(&Color::to_html, { true }));
	add(t, Variant::CALLABLE, "callv", bind(&Callable::callv));
	add(t, Variant::CALLABLE, "is_valid", bind(&Callable::is_valid));
	add(t, Variant::CALLABLE, "get_method", bind(&Callable::get_method));
	add(t, Variant::SIGNAL, "connect", bind(&Signal::connect, { 0 }));
	add(t, Variant::SIGNAL, "disconnect", bind(&Signal::disconnect));
	add(t, Variant::SIGNAL, "is_connected", bind(&Signal::is_connected));
	add(t, Variant::SIGNAL, "get_name", bind(&Signal::get_name));
	add(t, Variant::SIGNAL, "get_object", bind(&Signal::get_object));
	add(t, Variant::SIGNAL, "is_null", bind(&Signal::is_null));
}

// Built once on first use and shared by every later call, with no entries added afterwards.
const MethodTable &methods() {
	static const MethodTable table = []() {
		MethodTable t;
		add_string_methods(t);
		add_array_methods(t);
		add_dictionary_methods(t);
		add_value_methods(t);
		return t;
	}();
	return table;
}

} // namespace

// Callable.call() takes any arguments; the others are bound as usual.
static bool call_callable(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	// Returns false to let dispatch continue for any other receiver type or method name.
	if (p_self.get_type() != Variant::CALLABLE || p_method != StringName("call")) {
		return false;
	}
	Callable callable = p_self;
	// Arguments pass straight through with their count, so the callable reports its own errors in
	// r_error.
	callable.callp(p_args, p_argcount, r_ret, r_error);
	return true;
}

// Signal.emit() takes any arguments too.
static bool emit_signal(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	if (p_self.get_type() != Variant::SIGNAL || p_method != StringName("emit")) {
		return false;
	}
	const Signal signal = p_self;
	r_ret = Variant();
	// A signal with no object reports INSTANCE_IS_NULL and still returns true, since the call was
	// recognized.
	Object *object = signal.get_object();
	if (object == nullptr) {
		r_error.error = GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL;
		return true;
	}
	// Emission gives the caller no value, so r_ret stays nil.
	object->_emit_signalp(signal.get_name(), p_args, p_argcount);
	return true;
}

// Returns true whenever the request is recognized, with r_error telling success or an
// argument-count error. It returns false when neither special case applies and the table has no
// entry for the type and name.
bool variant_call_method(Variant &p_self, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	if (call_callable(p_self, p_method, p_args, p_argcount, r_ret, r_error) || emit_signal(p_self, p_method, p_args, p_argcount, r_ret, r_error)) {
		return true;
	}
	// StringName receivers use the String entries, so the type in the key is remapped before the
	// lookup.
	int type = int(p_self.get_type() == Variant::STRING_NAME ? Variant::STRING : p_self.get_type());
	auto it = methods().find({ type, p_method });
	if (it == methods().end()) {
		return false;
	}
	const BuiltinMethod &method = it->second;
	// A method with two parameters and one default accepts 1 or 2 arguments. With 0 it reports
	// TOO_FEW with expected 1, and with 3 it reports TOO_MANY with expected 2.
	if (p_argcount < method.min_args || p_argcount > method.max_args) {
		r_error.error = p_argcount < method.min_args ? GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS : GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.expected = p_argcount < method.min_args ? method.min_args : method.max_args;
		return true;
	}
	// One slot beyond max_args stays null after the loop fills the rest.
	std::vector<const Variant *> args(size_t(method.max_args) + 1, nullptr);
	for (int i = 0; i < method.max_args; i++) {
		// Missing arguments take defaults by their offset from min_args. With min 1 and max 2, a
		// call with one argument gets defaults[0] in slot 1.
		args[size_t(i)] = i < p_argcount ? p_args[i] : &method.defaults[size_t(i - method.min_args)];
	}
	// A StringName receiver is converted to a String so the String binder gets the type it
	// converts from; other receivers are passed as a Variant copy.
	Variant self = type == Variant::STRING ? Variant(p_self.operator String()) : p_self;
	// Success is recorded before the call because the bound lambda cannot report errors itself.
	r_error.error = GDEXTENSION_CALL_OK;
	r_ret = method.call(self, args.data());
	return true;
}

namespace {

// The index of a component name (x, y, z, w or r, g, b, a) within the first p_count, or -1.
int component_index(const StringName &p_name, const char *p_names, int p_count) {
	// Only one-character names can match. With "xyzw" and a count of 2, "x" gives 0, while "z"
	// gives -1 because only the first two letters are searched.
	String name = p_name;
	if (name.length() != 1) {
		return -1;
	}
	for (int i = 0; i < p_count; i++) {
		if (name[0] == char32_t(p_names[i])) {
			return i;
		}
	}
	return -1;
}

template <class V>
bool get_component(const Variant &p_self, const StringName &p_name, int p_count, Variant &r_value) {
	// Every vector type uses xyzw, and p_count stops a Vector2 from answering to z or w.
	int i = component_index(p_name, "xyzw", p_count);
	if (i < 0) {
		return false;
	}
	V v = p_self;
	// The component is read through the vector's index operator and returned as a Variant of its
	// element type.
	r_value = v[i];
	return true;
}

template <class V, class C>
bool set_component(Variant &r_self, const StringName &p_name, int p_count, const Variant &p_value) {
	int i = component_index(p_name, "xyzw", p_count);
	// Only INT or FLOAT values are accepted; any other type leaves the vector unchanged and
	// returns false.
	if (i < 0 || (p_value.get_type() != Variant::INT && p_value.get_type() != Variant::FLOAT)) {
		return false;
	}
	V v = r_self;
	// The value passes through double into the element type, so setting 2.7 on an integer vector
	// stores 2, truncating toward zero.
	v[i] = C(double(p_value));
	// The changed copy is written back, replacing the Variant's whole value.
	r_self = v;
	return true;
}

} // namespace

bool variant_get_member(const Variant &p_self, const StringName &p_name, Variant &r_value) {
	switch (p_self.get_type()) {
		case Variant::VECTOR2:
			return get_component<Vector2>(p_self, p_name, 2, r_value);
		case Variant::VECTOR2I:
			return get_component<Vector2i>(p_self, p_name, 2, r_value);
		case Variant::VECTOR3:
			return get_component<Vector3>(p_self, p_name, 3, r_value);
		case Variant::VECTOR3I:
			return get_component<Vector3i>(p_self, p_name, 3, r_value);
		case Variant::VECTOR4:
			return get_component<Vector4>(p_self, p_name, 4, r_value);
		case Variant::VECTOR4I:
			return get_component<Vector4i>(p_self, p_name, 4, r_value);
		case Variant::COLOR: {
			int i = component_index(p_name, "rgba", 4);
			if (i < 0) {
				return false;
			}
			Color c = p_self;
			// Color components are returned as double.
			r_value = double(i == 0 ? c.r : i == 1 ? c.g
							: i == 2			   ? c.b
												   : c.a);
			return true;
		}
		case Variant::RECT2: {
			Rect2 r = p_self;
			String name = p_name;
			// end is computed as position + size and can only be read; unknown names produce nil.
			r_value = name == "position" ? Variant(r.position) : name == "size" ? Variant(r.size)
					: name == "end"												? Variant(r.position + r.size)
																				: Variant();
			// Success is judged by the result not being nil, which every recognized name avoids
			// because it yields a vector.
			return r_value.get_type() != Variant::NIL;
		}
		case Variant::RECT2I: {
			Rect2i r = p_self;
			String name = p_name;
			r_value = name == "position" ? Variant(r.position) : name == "size" ? Variant(r.size)
					: name == "end"												? Variant(r.position + r.size)
																				: Variant();
			return r_value.get_type() != Variant::NIL;
		}
		default:
			return false;
	}
}

bool variant_set_member(Variant &r_self, const StringName &p_name, const Variant &p_value) {
	switch (r_self.get_type()) {
		case Variant::VECTOR2:
			return set_component<Vector2, real_t>(r_self, p_name, 2, p_value);
		case Variant::VECTOR2I:
			return set_component<Vector2i, int32_t>(r_self, p_name, 2, p_value);
		case Variant::VECTOR3:
			return set_component<Vector3, real_t>(r_self, p_name, 3, p_value);
		case Variant::VECTOR3I:
			return set_component<Vector3i, int32_t>(r_self, p_name, 3, p_value);
		case Variant::VECTOR4:
			return set_component<Vector4, real_t>(r_self, p_name, 4, p_value);
		case Variant::VECTOR4I:
			return set_component<Vector4i, int32_t>(r_self, p_name, 4, p_value);
		case Variant::COLOR: {
			int i = component_index(p_name, "rgba", 4);
			// Same name and numeric-type checks as in set_component, using the rgba letters.
			if (i < 0 || (p_value.get_type() != Variant::INT && p_value.get_type() != Variant::FLOAT)) {
				return false;
			}
			Color c = r_self;
			// The value is narrowed to float, then assigned to the chosen channel through a
			// conditional reference.
			float v = float(double(p_value));
			(i == 0 ? c.r : i == 1	 ? c.g
							: i == 2 ? c.b
									 : c.a) = v;
			r_self = c;
			return true;
		}
		case Variant::RECT2:
		case Variant::RECT2I: {
			String name = p_name;
			// Only position and size are writable, from either a Vector2 or a Vector2i value; end
			// cannot be set.
			if ((name != "position" && name != "size") || (p_value.get_type() != Variant::VECTOR2 && p_value.get_type() != Variant::VECTOR2I)) {
				return false;
			}
			// The value is converted to the rectangle's own vector type, so a Vector2i written
			// into a Rect2 becomes a Vector2.
			if (r_self.get_type() == Variant::RECT2) {
				Rect2 r = r_self;
				(name == "position" ? r.position : r.size) = p_value.operator Vector2();
				r_self = r;
			} else {
				Rect2i r = r_self;
				(name == "position" ? r.position : r.size) = p_value.operator Vector2i();
				r_self = r;
			}
			return true;
		}
		default:
			return false;
	}
}

} // namespace godot::internal
