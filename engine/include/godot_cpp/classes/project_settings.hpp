/*
 * Declares the project-settings singleton reached through get_singleton(). It handles named values
 * with defaults, ordering, initial values, basic and internal marks, and restart flags. It also
 * converts paths, saves settings and loads resource packs.
 */
#ifndef GODOT_PROJECT_SETTINGS_HPP
#define GODOT_PROJECT_SETTINGS_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class ProjectSettings : public Object {
	GDEXTENSION_CLASS(ProjectSettings, Object)

protected:
	static void _bind_methods() {}

public:
	ProjectSettings();
	~ProjectSettings();

	static ProjectSettings *get_singleton();

	bool has_setting(const String &name) const;
	void set_setting(const String &name, const Variant &value);
	// default_value converts nullptr to a Variant, so an omitted default is nil.
	Variant get_setting(const String &name, const Variant &default_value = nullptr) const;
	Variant get_setting_with_override(const StringName &name) const;
	TypedArray<Dictionary> get_global_class_list();
	void set_order(const String &name, int32_t position);
	int32_t get_order(const String &name) const;
	void set_initial_value(const String &name, const Variant &value);
	void set_as_basic(const String &name, bool basic);
	void set_as_internal(const String &name, bool internal);
	void add_property_info(const Dictionary &hint);
	void set_restart_if_changed(const String &name, bool restart);
	void clear(const String &name);
	String localize_path(const String &path) const;
	String globalize_path(const String &path) const;
	// save takes no path, while save_custom names the target file; both report an Error.
	Error save();
	// replace_files defaults to true and offset to 0; the result is a bool rather than an Error.
	bool load_resource_pack(const String &pack, bool replace_files = true, int32_t offset = 0);
	Error save_custom(const String &file);
};

} // namespace godot

#endif // GODOT_PROJECT_SETTINGS_HPP
