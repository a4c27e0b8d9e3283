#ifndef GODOT_STANDIN_PROPERTY_INFOS_H
#define GODOT_STANDIN_PROPERTY_INFOS_H

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/property_info.hpp>

#include <vector>

namespace godot::internal {

// Object::get_property_list's entries, in its order, without building a dictionary for each.
void get_property_infos(const Object *p_object, std::vector<PropertyInfo> &r_list);

} // namespace godot::internal

#endif // GODOT_STANDIN_PROPERTY_INFOS_H
