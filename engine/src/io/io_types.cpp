/*
 * Registers the engine classes that scripts can reach (ProjectSettings, OS, Engine, Time, file,
 * directory, stream, thread and mutex types) and binds by name the methods scripts call on OS,
 * Engine, Time and ProjectSettings. Each binding is a lambda that casts p_self to the class,
 * converts the Variant arguments to the types the method takes and wraps the result back into a
 * Variant; methods returning void give back an empty Variant. The two macros cover methods with no
 * arguments and methods with a single String argument, and the rest are written out to handle
 * bool, int32 and StringName conversions or optional trailing arguments. register_io_types
 * registers the classes before binding their methods.
 */
#include <godot_cpp/classes/config_file.hpp>
#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/marshalls.hpp>
#include <godot_cpp/classes/mutex.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/stream_peer.hpp>
#include <godot_cpp/classes/stream_peer_tcp.hpp>
#include <godot_cpp/classes/tcp_server.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/classes/worker_thread_pool.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot::internal {

namespace {

// Binds a method without arguments, callable by name.
#define BIND_GETTER(m_class, m_method)                                                                                        \
	ClassRegistry::bind_method(#m_class, #m_method, 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) { \
		return Variant(static_cast<m_class *>(p_self)->m_method());                                                           \
	})

// Binds a method with one String argument.
#define BIND_STRING_ARG(m_class, m_method)                                                                                          \
	ClassRegistry::bind_method(#m_class, #m_method, 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) { \
		return Variant(static_cast<m_class *>(p_self)->m_method(p_args[0]->operator String()));                                     \
	})

// Every getter here goes through BIND_GETTER, so calling one with any argument falls outside the
// 0..0 argument count it declares.
void bind_os() {
	BIND_GETTER(OS, get_name);
	BIND_GETTER(OS, get_distribution_name);
	BIND_GETTER(OS, get_version);
	BIND_GETTER(OS, get_model_name);
	BIND_GETTER(OS, get_processor_name);
	BIND_GETTER(OS, get_processor_count);
	BIND_GETTER(OS, get_executable_path);
	BIND_GETTER(OS, get_locale);
	BIND_GETTER(OS, get_locale_language);
	BIND_GETTER(OS, get_unique_id);
	BIND_GETTER(OS, get_user_data_dir);
	BIND_GETTER(OS, get_data_dir);
	BIND_GETTER(OS, get_config_dir);
	BIND_GETTER(OS, get_cache_dir);
	BIND_GETTER(OS, get_process_id);
	BIND_GETTER(OS, get_cmdline_args);
	BIND_GETTER(OS, get_cmdline_user_args);
	BIND_GETTER(OS, is_debug_build);
	BIND_GETTER(OS, is_stdout_verbose);
	BIND_GETTER(OS, is_userfs_persistent);
	BIND_GETTER(OS, is_sandboxed);
	BIND_GETTER(OS, is_in_low_processor_usage_mode);
	BIND_GETTER(OS, get_static_memory_usage);
	BIND_GETTER(OS, get_static_memory_peak_usage);
	BIND_GETTER(OS, get_memory_info);
	BIND_GETTER(OS, get_thread_caller_id);
	BIND_GETTER(OS, get_main_thread_id);
	// has_feature, has_environment and get_environment each take their single argument converted
	// to a String.
	BIND_STRING_ARG(OS, has_feature);
	BIND_STRING_ARG(OS, has_environment);
	BIND_STRING_ARG(OS, get_environment);
	// booleanize takes any Variant by its truth value, so 0, null or an empty string turns the
	// mode off.
	ClassRegistry::bind_method("OS", "set_low_processor_usage_mode", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		static_cast<OS *>(p_self)->set_low_processor_usage_mode(p_args[0]->booleanize());
		return Variant();
	});
	// The script's int64 is narrowed to the int32 that delay_msec takes, and OS::delay_msec sleeps
	// only for values above 0.
	ClassRegistry::bind_method("OS", "delay_msec", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		static_cast<OS *>(p_self)->delay_msec(int32_t(p_args[0]->operator int64_t()));
		return Variant();
	});
	ClassRegistry::bind_method("OS", "delay_usec", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		static_cast<OS *>(p_self)->delay_usec(int32_t(p_args[0]->operator int64_t()));
		return Variant();
	});
}

// Most Engine getters bind directly; the two singleton lookups below convert their name argument
// to a StringName instead of a String.
void bind_engine() {
	BIND_GETTER(Engine, get_version_info);
	BIND_GETTER(Engine, is_editor_hint);
	BIND_GETTER(Engine, get_license_text);
	BIND_GETTER(Engine, get_license_info);
	BIND_GETTER(Engine, get_author_info);
	BIND_GETTER(Engine, get_donor_info);
	BIND_GETTER(Engine, get_architecture_name);
	BIND_GETTER(Engine, get_write_movie_path);
	BIND_GETTER(Engine, get_frames_drawn);
	BIND_GETTER(Engine, get_process_frames);
	BIND_GETTER(Engine, get_physics_frames);
	BIND_GETTER(Engine, get_frames_per_second);
	BIND_GETTER(Engine, get_physics_ticks_per_second);
	BIND_GETTER(Engine, get_max_fps);
	BIND_GETTER(Engine, get_time_scale);
	BIND_GETTER(Engine, get_singleton_list);
	BIND_GETTER(Engine, is_in_physics_frame);
	// The name goes to has_singleton as a StringName because that is the parameter type, not a
	// String.
	ClassRegistry::bind_method("Engine", "has_singleton", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		return Variant(static_cast<Engine *>(p_self)->has_singleton(p_args[0]->operator StringName()));
	});
	ClassRegistry::bind_method("Engine", "get_singleton", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		return Variant(static_cast<Engine *>(p_self)->get_singleton(p_args[0]->operator StringName()));
	});
}

// In the optional-argument bindings below, the p_argcount checks come before any read of p_args,
// so an argument the script leaves out is never read and counts as false.
void bind_time() {
	BIND_GETTER(Time, get_ticks_msec);
	BIND_GETTER(Time, get_ticks_usec);
	BIND_GETTER(Time, get_unix_time_from_system);
	BIND_GETTER(Time, get_time_zone_from_system);
	// Accepts 0 to 2 arguments: with none, both utc and use_space are false; with one, only utc is
	// taken from the script.
	ClassRegistry::bind_method("Time", "get_datetime_string_from_system", 0, 2, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		bool utc = p_argcount > 0 && p_args[0]->booleanize();
		bool use_space = p_argcount > 1 && p_args[1]->booleanize();
		return Variant(static_cast<Time *>(p_self)->get_datetime_string_from_system(utc, use_space));
	});
	ClassRegistry::bind_method("Time", "get_datetime_dict_from_system", 0, 1, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		return Variant(static_cast<Time *>(p_self)->get_datetime_dict_from_system(p_argcount > 0 && p_args[0]->booleanize()));
	});
	ClassRegistry::bind_method("Time", "get_date_string_from_system", 0, 1, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		return Variant(static_cast<Time *>(p_self)->get_date_string_from_system(p_argcount > 0 && p_args[0]->booleanize()));
	});
	ClassRegistry::bind_method("Time", "get_time_string_from_system", 0, 1, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		return Variant(static_cast<Time *>(p_self)->get_time_string_from_system(p_argcount > 0 && p_args[0]->booleanize()));
	});
	ClassRegistry::bind_method("Time", "get_datetime_dict_from_unix_time", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		return Variant(static_cast<Time *>(p_self)->get_datetime_dict_from_unix_time(p_args[0]->operator int64_t()));
	});
	// The unix time is required and use_space is optional, so this accepts 1 or 2 arguments; with
	// one argument use_space is false.
	ClassRegistry::bind_method("Time", "get_datetime_string_from_unix_time", 1, 2, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		bool use_space = p_argcount > 1 && p_args[1]->booleanize();
		return Variant(static_cast<Time *>(p_self)->get_datetime_string_from_unix_time(p_args[0]->operator int64_t(), use_space));
	});
}

// The first three bind through the String macro; get_setting and set_setting are written out
// because they carry a Variant value.
void bind_project_settings() {
	BIND_STRING_ARG(ProjectSettings, globalize_path);
	BIND_STRING_ARG(ProjectSettings, localize_path);
	BIND_STRING_ARG(ProjectSettings, has_setting);
	// If the script passes no default, an empty Variant is used as the fallback. get_setting
	// already returns a Variant, so its result is returned without wrapping.
	ClassRegistry::bind_method("ProjectSettings", "get_setting", 1, 2, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		Variant fallback = p_argcount > 1 ? *p_args[1] : Variant();
		return static_cast<ProjectSettings *>(p_self)->get_setting(p_args[0]->operator String(), fallback);
	});
	// Both the name and the value are required, and the value is passed on as a Variant without
	// conversion.
	ClassRegistry::bind_method("ProjectSettings", "set_setting", 2, 2, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		static_cast<ProjectSettings *>(p_self)->set_setting(p_args[0]->operator String(), *p_args[1]);
		return Variant();
	});
}

} // namespace

// The classes are registered before the bind_* calls below attach methods to them by name.
GODOT_STANDIN_REGISTER_TYPES(register_io_types, 110) {
	ClassRegistry::register_engine_class<ProjectSettings>();
	ClassRegistry::register_engine_class<OS>();
	ClassRegistry::register_engine_class<Engine>();
	ClassRegistry::register_engine_class<Time>();
	ClassRegistry::register_engine_class<Marshalls>();
	ClassRegistry::register_engine_class<WorkerThreadPool>(true);
	ClassRegistry::register_engine_class<FileAccess>(true);
	ClassRegistry::register_engine_class<DirAccess>(true);
	ClassRegistry::register_engine_class<ConfigFile>();
	ClassRegistry::register_engine_class<StreamPeer>(true);
	ClassRegistry::register_engine_class<StreamPeerTCP>();
	ClassRegistry::register_engine_class<TCPServer>();
	ClassRegistry::register_engine_class<Thread>();
	ClassRegistry::register_engine_class<Mutex>();

	bind_os();
	bind_engine();
	bind_time();
	bind_project_settings();

	// The engine's singletons exist from the start.
	Engine::get_singleton()->get_singleton_list();
}

} // namespace godot::internal
