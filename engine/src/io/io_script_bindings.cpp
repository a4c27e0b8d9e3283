// The methods of the file, resource and class-database classes that scripts call by name.

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include "core/engine_types.h"
#include "core/method_bind.h"

namespace godot::internal {

namespace {

// The braced lists passed to SCENE_BIND and STATIC_BIND line up with the trailing parameters of
// each method, such as get_as_text's false here, copy_absolute's -1 and ResourceLoader.load's
// empty type hint and 1; they fill the arguments a script leaves out.
void bind_file_access() {
	STATIC_BIND(FileAccess, open);
	STATIC_BIND(FileAccess, file_exists);
	STATIC_BIND(FileAccess, get_open_error);
	STATIC_BIND(FileAccess, get_file_as_string);
	STATIC_BIND(FileAccess, get_file_as_bytes);
	STATIC_BIND(FileAccess, get_modified_time);
	STATIC_BIND(FileAccess, get_md5);
	SCENE_BIND(FileAccess, get_as_text, { false });
	SCENE_BIND(FileAccess, get_line);
	SCENE_BIND(FileAccess, get_length);
	SCENE_BIND(FileAccess, get_position);
	SCENE_BIND(FileAccess, eof_reached);
	SCENE_BIND(FileAccess, get_path);
	SCENE_BIND(FileAccess, get_path_absolute);
	SCENE_BIND(FileAccess, is_open);
	SCENE_BIND(FileAccess, get_error);
	SCENE_BIND(FileAccess, store_string);
	SCENE_BIND(FileAccess, store_line);
	SCENE_BIND(FileAccess, flush);
	SCENE_BIND(FileAccess, close);
}

void bind_dir_access() {
	STATIC_BIND(DirAccess, open);
	STATIC_BIND(DirAccess, get_open_error);
	STATIC_BIND(DirAccess, get_files_at);
	STATIC_BIND(DirAccess, get_directories_at);
	STATIC_BIND(DirAccess, make_dir_absolute);
	STATIC_BIND(DirAccess, make_dir_recursive_absolute);
	STATIC_BIND(DirAccess, dir_exists_absolute);
	STATIC_BIND(DirAccess, remove_absolute);
	STATIC_BIND(DirAccess, rename_absolute);
	STATIC_BIND(DirAccess, copy_absolute, { -1 });
	SCENE_BIND(DirAccess, list_dir_begin);
	SCENE_BIND(DirAccess, get_next);
	SCENE_BIND(DirAccess, current_is_dir);
	SCENE_BIND(DirAccess, list_dir_end);
	SCENE_BIND(DirAccess, get_files);
	SCENE_BIND(DirAccess, get_directories);
	SCENE_BIND(DirAccess, change_dir);
	SCENE_BIND(DirAccess, get_current_dir, { true });
	SCENE_BIND(DirAccess, make_dir);
	SCENE_BIND(DirAccess, make_dir_recursive);
	SCENE_BIND(DirAccess, file_exists);
	SCENE_BIND(DirAccess, dir_exists);
	SCENE_BIND(DirAccess, remove);
	SCENE_BIND(DirAccess, rename);
	SCENE_BIND(DirAccess, copy, { -1 });
}

void bind_resources() {
	SCENE_BIND(ResourceLoader, load, { String(), int64_t(1) });
	SCENE_BIND(ResourceLoader, exists, { String() });
	// Bound by hand so that it accepts 1 to 3 arguments. A missing path becomes an empty String
	// and missing flags become 0, which are wrapped in the BitField type that save expects; the
	// returned Error goes back to the script as an int64.
	ClassRegistry::bind_method("ResourceSaver", "save", 1, 3, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		Ref<Resource> resource = *p_args[0];
		String path = p_argcount > 1 ? p_args[1]->operator String() : String();
		int64_t flags = p_argcount > 2 ? int64_t(*p_args[2]) : 0;
		return Variant(int64_t(static_cast<ResourceSaver *>(p_self)->save(resource, path, BitField<ResourceSaver::SaverFlags>(flags))));
	});
	SCENE_BIND(Resource, get_path);
	SCENE_BIND(Resource, set_path);
	SCENE_BIND(Resource, take_over_path);
	SCENE_BIND(Resource, get_name);
	SCENE_BIND(Resource, set_name);
	SCENE_BIND(Resource, duplicate, { false });
	SCENE_BIND(Resource, emit_changed);
	SCENE_BIND(PackedScene, pack);
	SCENE_BIND(PackedScene, instantiate, { int64_t(0) });
	SCENE_BIND(PackedScene, can_instantiate);
	SCENE_BIND(PackedScene, get_state);
}

void bind_scripts() {
	SCENE_BIND(Script, get_source_code);
	SCENE_BIND(Script, set_source_code);
	SCENE_BIND(Script, has_source_code);
	SCENE_BIND(Script, reload, { false });
	SCENE_BIND(Script, can_instantiate);
	SCENE_BIND(Script, get_instance_base_type);
	SCENE_BIND(Script, get_base_script);
	SCENE_BIND(Script, is_tool);
	// The script-facing name is "new", but the C++ method is new_ because new is a C++ keyword.
	// The method takes no arguments and its result is returned as it is.
	ClassRegistry::bind_method("GDScript", "new", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) {
		return static_cast<GDScript *>(p_self)->new_();
	});
}

// The class database's singleton stands for the catalogued class ClassDB.
#define CLASS_DB_BIND(m_method, ...) ::godot::internal::bind_scene_method("ClassDB", #m_method, &ClassDBSingleton::m_method, ##__VA_ARGS__)

// Every method here is registered under the class name "ClassDB", while the call itself goes to
// ClassDBSingleton through CLASS_DB_BIND. The false defaults stand for the trailing
// no_inheritance-style flag of each listed method.
void bind_class_db() {
	CLASS_DB_BIND(get_class_list);
	CLASS_DB_BIND(get_inheriters_from_class);
	CLASS_DB_BIND(get_parent_class);
	CLASS_DB_BIND(class_exists);
	CLASS_DB_BIND(is_parent_class);
	CLASS_DB_BIND(can_instantiate);
	CLASS_DB_BIND(instantiate);
	CLASS_DB_BIND(class_has_signal);
	CLASS_DB_BIND(class_get_signal_list, { false });
	CLASS_DB_BIND(class_get_property_list, { false });
	CLASS_DB_BIND(class_get_property);
	CLASS_DB_BIND(class_set_property);
	CLASS_DB_BIND(class_has_method, { false });
	CLASS_DB_BIND(class_get_method_list, { false });
	CLASS_DB_BIND(class_get_integer_constant_list, { false });
	CLASS_DB_BIND(class_has_integer_constant);
	CLASS_DB_BIND(class_get_integer_constant);
}

// has_setting, localize_path and globalize_path are also bound by name in io_types.cpp under
// registration 110, so this binds those three names a second time.
void bind_project_settings() {
	SCENE_BIND(ProjectSettings, has_setting);
	SCENE_BIND(ProjectSettings, localize_path);
	SCENE_BIND(ProjectSettings, globalize_path);
	SCENE_BIND(ProjectSettings, clear);
}

} // namespace

// Every group of this file except the class database goes into this single registration, in the
// order of the calls below.
GODOT_STANDIN_REGISTER_TYPES(register_io_script_bindings, 190) {
	bind_file_access();
	bind_dir_access();
	bind_resources();
	bind_scripts();
	bind_project_settings();
}

// The class database methods are kept in a registration of their own that has a different number
// from the one above.
GODOT_STANDIN_REGISTER_TYPES(register_class_db_script_bindings, 960) {
	bind_class_db();
}

} // namespace godot::internal
