/*
 * Declares the operating-system singleton reached through get_singleton(). It covers process
 * launching and control, environment variables, command-line arguments, timed delays, locale and
 * hardware queries, memory statistics, user and system directories, permissions and thread
 * identifiers. It declares no fields of its own and binds nothing. Results are returned in engine
 * types: PackedStringArray for lists, Dictionary for memory info, and Error for operations that
 * can fail.
 */
#ifndef GODOT_OS_HPP
#define GODOT_OS_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

class OS : public Object {
	GDEXTENSION_CLASS(OS, Object)

protected:
	static void _bind_methods() {}

public:
	enum RenderingDriver {
		RENDERING_DRIVER_VULKAN = 0,
		RENDERING_DRIVER_OPENGL3 = 1,
	};

	// Selects the folder for get_system_dir, whose shared_storage argument defaults to true.
	enum SystemDir {
		SYSTEM_DIR_DESKTOP = 0,
		SYSTEM_DIR_DCIM = 1,
		SYSTEM_DIR_DOCUMENTS = 2,
		SYSTEM_DIR_DOWNLOADS = 3,
		SYSTEM_DIR_MOVIES = 4,
		SYSTEM_DIR_MUSIC = 5,
		SYSTEM_DIR_PICTURES = 6,
		SYSTEM_DIR_RINGTONES = 7,
	};

	OS();
	~OS();

	static OS *get_singleton();

	PackedStringArray get_connected_midi_inputs();
	void open_midi_inputs();
	void close_midi_inputs();
	// The title defaults to "Alert!" when only the text is given.
	void alert(const String &text, const String &title = "Alert!");
	void crash(const String &message);
	void set_low_processor_usage_mode(bool enable);
	bool is_in_low_processor_usage_mode() const;
	// The sleep length is in microseconds, like delay_usec; delay_msec takes milliseconds.
	void set_low_processor_usage_mode_sleep_usec(int32_t usec);
	int32_t get_low_processor_usage_mode_sleep_usec() const;
	void set_delta_smoothing(bool delta_smoothing_enabled);
	bool is_delta_smoothing_enabled() const;
	int32_t get_processor_count() const;
	String get_processor_name() const;
	PackedStringArray get_system_fonts() const;
	String get_executable_path() const;
	String read_string_from_stdin();
	// output defaults to a new empty Array, and read_stderr and open_console both default to
	// false. The return is an int32_t, not an Error.
	int32_t execute(const String &path, const PackedStringArray &arguments, const Array &output = Array(), bool read_stderr = false, bool open_console = false);
	// Also returns int32_t; kill and is_process_running take a pid of that same type.
	int32_t create_process(const String &path, const PackedStringArray &arguments, bool open_console = false);
	int32_t create_instance(const PackedStringArray &arguments);
	Error kill(int32_t pid);
	Error shell_open(const String &uri);
	Error shell_show_in_file_manager(const String &file_or_dir_path, bool open_folder = true);
	bool is_process_running(int32_t pid) const;
	int32_t get_process_id() const;
	bool has_environment(const String &variable) const;
	String get_environment(const String &variable) const;
	void set_environment(const String &variable, const String &value) const;
	void unset_environment(const String &variable) const;
	String get_name() const;
	String get_distribution_name() const;
	String get_version() const;
	PackedStringArray get_cmdline_args();
	PackedStringArray get_cmdline_user_args();
	PackedStringArray get_video_adapter_driver_info() const;
	// arguments defaults to an empty PackedStringArray.
	void set_restart_on_exit(bool restart, const PackedStringArray &arguments = PackedStringArray());
	bool is_restart_on_exit_set() const;
	PackedStringArray get_restart_on_exit_arguments() const;
	void delay_usec(int32_t usec) const;
	void delay_msec(int32_t msec) const;
	String get_locale() const;
	String get_locale_language() const;
	String get_model_name() const;
	bool is_userfs_persistent() const;
	bool is_stdout_verbose() const;
	bool is_debug_build() const;
	uint64_t get_static_memory_usage() const;
	uint64_t get_static_memory_peak_usage() const;
	Dictionary get_memory_info() const;
	Error move_to_trash(const String &path) const;
	String get_user_data_dir() const;
	String get_system_dir(OS::SystemDir dir, bool shared_storage = true) const;
	String get_config_dir() const;
	String get_data_dir() const;
	String get_cache_dir() const;
	String get_unique_id() const;
	bool has_feature(const String &tag_name) const;
	bool is_sandboxed() const;
	bool request_permission(const String &name);
	bool request_permissions();
	PackedStringArray get_granted_permissions() const;
	Error set_thread_name(const String &name);
	// Both return 64-bit ids of the same type, so they can be compared directly.
	uint64_t get_thread_caller_id() const;
	uint64_t get_main_thread_id() const;
};

} // namespace godot

#endif // GODOT_OS_HPP
