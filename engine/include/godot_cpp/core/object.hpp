/*
 * Declares the method description that the binding layer hands to the engine, and a lookup from a
 * numeric instance id to a live Object.
 */
#ifndef GODOT_CORE_OBJECT_HPP
#define GODOT_CORE_OBJECT_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/object_id.hpp>
#include <godot_cpp/core/property_info.hpp>

#include <vector>

namespace godot {

struct MethodInfo {
	StringName name;
	PropertyInfo return_val;
	uint32_t flags = METHOD_FLAGS_DEFAULT;
	int id = 0;
	std::vector<PropertyInfo> arguments;
	std::vector<Variant> default_arguments;

	MethodInfo() {}
	MethodInfo(StringName p_name) :
			name(p_name) {}
	// Each extra argument becomes one PropertyInfo in order, so MethodInfo("f",
	// PropertyInfo(Variant::INT, "a")) describes a one-argument method returning NIL.
	template <class... Args>
	MethodInfo(StringName p_name, const Args &...p_args) :
			name(p_name), arguments{ p_args... } {}
	MethodInfo(Variant::Type p_ret, StringName p_name) :
			name(p_name) { return_val.type = p_ret; }
	MethodInfo(const PropertyInfo &p_ret, StringName p_name) :
			name(p_name), return_val(p_ret) {}

	operator Dictionary() const;
};

class ObjectDB {
public:
	static Object *get_instance(uint64_t p_object_id);
};

} // namespace godot

#endif // GODOT_CORE_OBJECT_HPP
