#ifndef GODOT_STANDIN_EDITOR_GUI_H
#define GODOT_STANDIN_EDITOR_GUI_H

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"

namespace godot::internal::editor_gui {

// Creates a control of a class that the engine knows only by name (no C++ type of its own, such as
// PanelContainer or HSplitContainer): an instance of its nearest C++ ancestor that reports that class.
template <class T>
T *make_control(const char *p_class) {
	Object *object = ClassRegistry::instantiate(StringName(p_class));
	T *control = Object::cast_to<T>(object);
	if (control == nullptr) {
		if (object != nullptr) {
			memdelete(object);
		}
		ERR_FAIL_V_MSG(nullptr, String("The editor needs the class ") + String(p_class) + String("."));
	}
	return control;
}

// Registers a class without a C++ type of its own, unless the engine already knows it; its instances
// are made by its parent's constructor and report the class's name.
void register_named_class(const StringName &p_class, const StringName &p_parent);

} // namespace godot::internal::editor_gui

#endif // GODOT_STANDIN_EDITOR_GUI_H
