/*
 * Registers the editor's classes with the class registry in three registration hooks. The first
 * covers the editor classes backed by a C++ type, together with their signals. The second covers
 * controls the editor builds by class name. The third covers the editor's node classes, which it
 * then flags as editor-only. Named classes have no C++ type of their own: register_named_class
 * records a creator that instantiates the registered parent and relabels the object with the
 * child's name. Within each hook, a parent therefore has to be registered before the classes that
 * name it.
 */
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/editor_plugin.hpp>
#include <godot_cpp/classes/editor_selection.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "editor/editor_gui.h"
#include "editor/editor_log.h"
#include "editor/editor_node.h"

#include <utility>

namespace godot::internal {

void editor_gui::register_named_class(const StringName &p_class, const StringName &p_parent) {
	// A name that is already registered is left as it is, with its first parent, so registering it
	// again is harmless.
	if (ClassRegistry::exists(p_class)) {
		return;
	}
	ClassRecord *parent = ClassRegistry::get(p_parent);
	// The parent must already exist when this runs, which is why each list puts a parent ahead of
	// its children, for example Separator before HSeparator.
	ERR_FAIL_NULL_MSG(parent, String("The parent class ") + String(p_parent) + String(" of ") + String(p_class) + String(" is not registered."));
	ClassRegistration registration;
	registration.name = p_class;
	registration.parent_name = p_parent;
	// These are copied into the lambda by value, so the creator does not depend on the caller's
	// references after this function returns.
	StringName name = p_class;
	StringName parent_name = p_parent;
	// Creation chains through the ancestors. For HSeparator, this instantiates Separator, whose
	// own creator instantiates Control and renames the object to Separator; this creator then
	// renames it to HSeparator.
	registration.create = [name, parent_name]() -> Object * {
		Object *object = ClassRegistry::instantiate(parent_name);
		// If the parent cannot be instantiated, the null result is returned without renaming.
		if (object != nullptr) {
			object->_set_engine_class_name(name);
		}
		return object;
	};
	ClassRegistry::add(registration, nullptr, GDEXTENSION_INITIALIZATION_CORE);
}

// The editor's classes with a C++ type.
GODOT_STANDIN_REGISTER_TYPES(register_editor_types, 400) {
	ClassRegistry::register_engine_class<EditorPlugin>();
	// Each signal is added by class name right after that class is registered.
	ClassRegistry::add_signal("EditorPlugin", MethodInfo("scene_changed", PropertyInfo(Variant::OBJECT, "scene_root", PROPERTY_HINT_RESOURCE_TYPE, "Node")));
	ClassRegistry::add_signal("EditorPlugin", MethodInfo("scene_closed", PropertyInfo(Variant::STRING, "filepath")));
	ClassRegistry::add_signal("EditorPlugin", MethodInfo("main_screen_changed", PropertyInfo(Variant::STRING, "screen_name")));
	ClassRegistry::add_signal("EditorPlugin", MethodInfo("resource_saved", PropertyInfo(Variant::OBJECT, "resource", PROPERTY_HINT_RESOURCE_TYPE, "Resource")));
	ClassRegistry::add_signal("EditorPlugin", MethodInfo("scene_saved", PropertyInfo(Variant::STRING, "filepath")));
	ClassRegistry::add_signal("EditorPlugin", MethodInfo("project_settings_changed"));
	ClassRegistry::register_engine_class<EditorInterface>();
	ClassRegistry::register_engine_class<EditorSelection>();
	ClassRegistry::add_signal("EditorSelection", MethodInfo("selection_changed"));
	ClassRegistry::register_engine_class<EditorNode>();
	ClassRegistry::register_engine_class<EditorLog>();
}

// Controls that the editor builds by class name. Most come from the engine's class catalogue (which
// registers after the C++ classes); these are the ones it does not list.
GODOT_STANDIN_REGISTER_TYPES(register_editor_named_classes, 950) {
	editor_gui::register_named_class("HSplitContainer", "SplitContainer");
	editor_gui::register_named_class("Separator", "Control");
	editor_gui::register_named_class("HSeparator", "Separator");
	editor_gui::register_named_class("VSeparator", "Separator");
	editor_gui::register_named_class("EditorTitleBar", "HBoxContainer");
	editor_gui::register_named_class("EditorSceneTabs", "MarginContainer");
	editor_gui::register_named_class("WindowWrapper", "MarginContainer");
	editor_gui::register_named_class("EditorToaster", "HBoxContainer");
}

// The editor's node classes that scripts and scene files can name, and the engine's classes that only they need
// here. Only the editor creates the editor's classes: a game refuses them (EditorPlugin too).
GODOT_STANDIN_REGISTER_TYPES(register_editor_node_classes, 953) {
	// These three come first because ConfirmationDialog and Range are parents in the list below.
	editor_gui::register_named_class("AcceptDialog", "Window");
	editor_gui::register_named_class("ConfirmationDialog", "AcceptDialog");
	editor_gui::register_named_class("Range", "Control");
	const std::pair<const char *, const char *> editor_classes[] = {
		{ "EditorCommandPalette", "ConfirmationDialog" },
		{ "EditorFileDialog", "ConfirmationDialog" },
		{ "EditorInspector", "ScrollContainer" },
		{ "EditorProperty", "Container" },
		{ "EditorResourcePicker", "HBoxContainer" },
		{ "EditorScriptPicker", "EditorResourcePicker" },
		{ "EditorSpinSlider", "Range" },
		{ "ScriptCreateDialog", "ConfirmationDialog" },
	};
	// The list order matters as well: EditorScriptPicker follows EditorResourcePicker, its parent.
	for (const auto &[name, parent] : editor_classes) {
		editor_gui::register_named_class(name, parent);
		// The flag is set on the record just registered, or on the existing record if the name was
		// already present.
		ClassRegistry::get(name)->editor_only = true;
	}
	// The EditorPlugin record comes from register_editor_types.
	ClassRegistry::get("EditorPlugin")->editor_only = true;
}

} // namespace godot::internal
