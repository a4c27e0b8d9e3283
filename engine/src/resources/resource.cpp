#include <godot_cpp/classes/resource.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot {

Resource::Resource() {}
Resource::~Resource() {}

void Resource::set_path(const String &p_path) {
	_path = p_path;
}

void Resource::take_over_path(const String &p_path) {
	_path = p_path;
}

String Resource::get_path() const {
	return _path;
}

void Resource::set_name(const String &p_name) {
	_name = p_name;
}

String Resource::get_name() const {
	return _name;
}

RID Resource::get_rid() const {
	return RID();
}

void Resource::set_local_to_scene(bool p_enable) {
	_local_to_scene = p_enable;
}

bool Resource::is_local_to_scene() const {
	return _local_to_scene;
}

Node *Resource::get_local_scene() const {
	return nullptr;
}

void Resource::setup_local_to_scene() {
}

void Resource::emit_changed() {
	emit_signal("changed");
}

Ref<Resource> Resource::duplicate(bool p_subresources) const {
	Object *copy = internal::ClassRegistry::instantiate(_get_engine_class_name());
	Ref<Resource> result = Object::cast_to<Resource>(copy);
	return result;
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_resource_types, 100) {
	ClassRegistry::register_engine_class<Resource>();
	ClassRegistry::add_signal("Resource", MethodInfo("changed"));
}

} // namespace internal

} // namespace godot
