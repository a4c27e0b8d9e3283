#ifndef GODOT_EDITOR_PLUGIN_REGISTRATION_HPP
#define GODOT_EDITOR_PLUGIN_REGISTRATION_HPP

#include <gdextension_interface.h>
#include <godot_cpp/variant/string_name.hpp>

namespace godot {

// The editor plugin classes that a library adds to the editor.
class EditorPlugins {
public:
	static void add_plugin_class(const StringName &p_class_name);
	static void remove_plugin_class(const StringName &p_class_name);
	static void deinitialize(GDExtensionInitializationLevel p_level);

	template <class T>
	static void add_by_type() {
		add_plugin_class(T::get_class_static());
	}
	template <class T>
	static void remove_by_type() {
		remove_plugin_class(T::get_class_static());
	}
};

} // namespace godot

#endif // GODOT_EDITOR_PLUGIN_REGISTRATION_HPP
