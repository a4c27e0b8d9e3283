#ifndef GODOT_STANDIN_EXTENSION_INTERFACE_H
#define GODOT_STANDIN_EXTENSION_INTERFACE_H

#include <gdextension_interface.h>
#include <godot_cpp/variant/string_name.hpp>

#include <functional>
#include <vector>

namespace godot::internal {

// "editor_add_plugin" / "editor_remove_plugin"
typedef void (*GDExtensionInterfaceEditorAddPlugin)(GDExtensionConstStringNamePtr p_class_name);
typedef void (*GDExtensionInterfaceEditorRemovePlugin)(GDExtensionConstStringNamePtr p_class_name);

struct EngineVersion {
	uint32_t major = 4;
	uint32_t minor = 2;
	uint32_t patch = 3;
	String status = "rc";
	String build = "custom_build";
	String hash = "d3cb560e1761843e38548e0b91061994081de552";
	int64_t year = 2024;

	// "4.2.3-rc (custom_build)"
	String full_string() const;
	// "4.2.3.rc.custom_build.d3cb560e1"
	String version_line() const;
};

// The version the engine reports to libraries and scripts; the host may set another for tests.
EngineVersion &engine_version();

// Function lookup handed to a library's entry point.
GDExtensionInterfaceFunctionPtr extension_get_proc_address(const char *p_function_name);

// Editor plugin classes that libraries have added, in order.
std::vector<StringName> &editor_plugin_classes();
// Called when a library adds or removes an editor plugin class (the editor listens).
void set_editor_plugin_listeners(std::function<void(const StringName &)> p_added, std::function<void(const StringName &)> p_removed);

} // namespace godot::internal

#endif // GODOT_STANDIN_EXTENSION_INTERFACE_H
