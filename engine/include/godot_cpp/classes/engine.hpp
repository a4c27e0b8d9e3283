/*
 * Declares the engine-wide object reached through the static get_singleton. It holds settings for
 * physics ticks, step limits, jitter fix, frame cap and time scale, plus frame counters and
 * version and licence data. It also keeps a registry of named singletons and script languages, and
 * flags such as is_editor_hint.
 */
#ifndef GODOT_ENGINE_HPP
#define GODOT_ENGINE_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class MainLoop;

class Engine : public Object {
	GDEXTENSION_CLASS(Engine, Object)

protected:
	static void _bind_methods() {}

public:
	Engine();
	~Engine();

	// Overloaded by name: this static form returns the Engine itself, while get_singleton(name) is
	// a const member that returns the Object registered under that name.
	static Engine *get_singleton();

	void set_physics_ticks_per_second(int32_t physics_ticks_per_second);
	int32_t get_physics_ticks_per_second() const;
	void set_max_physics_steps_per_frame(int32_t max_physics_steps);
	int32_t get_max_physics_steps_per_frame() const;
	void set_physics_jitter_fix(double physics_jitter_fix);
	double get_physics_jitter_fix() const;
	double get_physics_interpolation_fraction() const;
	void set_max_fps(int32_t max_fps);
	int32_t get_max_fps() const;
	void set_time_scale(double time_scale);
	double get_time_scale();
	int32_t get_frames_drawn();
	double get_frames_per_second() const;
	// The physics and process frame counters are uint64_t, while get_frames_drawn returns int32_t.
	uint64_t get_physics_frames() const;
	uint64_t get_process_frames() const;
	MainLoop *get_main_loop() const;
	Dictionary get_version_info() const;
	Dictionary get_author_info() const;
	TypedArray<Dictionary> get_copyright_info() const;
	Dictionary get_donor_info() const;
	Dictionary get_license_info() const;
	String get_license_text() const;
	String get_architecture_name() const;
	bool is_in_physics_frame() const;
	bool has_singleton(const StringName &name) const;
	Object *get_singleton(const StringName &name) const;
	// Registration, removal, has_singleton and get_singleton(name) all key on the same StringName.
	void register_singleton(const StringName &name, Object *instance);
	void unregister_singleton(const StringName &name);
	PackedStringArray get_singleton_list() const;
	// The script-language pair returns an Error, unlike singleton registration, which returns
	// nothing.
	Error register_script_language(Object *language);
	Error unregister_script_language(Object *language);
	int32_t get_script_language_count();
	Object *get_script_language(int32_t index) const;
	bool is_editor_hint() const;
	String get_write_movie_path() const;
	void set_print_error_messages(bool enabled);
	bool is_printing_error_messages() const;
};

} // namespace godot

#endif // GODOT_ENGINE_HPP
