#ifndef GODOT_STANDIN_EDITOR_RUN_H
#define GODOT_STANDIN_EDITOR_RUN_H

#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <sys/types.h>

namespace godot::internal {

// The game that the editor runs: the engine's own program started again over the project with a
// scene, as a child process, and ended the way the editor ends it (killed). One game at a time.
class EditorRun {
public:
	static EditorRun *get_singleton();

	// Starts p_scene (a res:// path) as a game; a running game is stopped first. Prints why and
	// starts nothing when the path is empty or the program cannot be started.
	Error play(const String &p_scene);
	void stop();
	// True from play until stop, or until an editor frame finds that the game exited by itself.
	bool is_playing();
	// Called every editor frame: a game that exited by itself is reaped, and the editor stops playing,
	// as Godot 4.2's editor does; one killed by a signal from outside is left as it is.
	void poll();
	// The scene the game was started with; empty when none was started or it was stopped.
	String get_playing_scene();
	pid_t get_pid();

	// The game's command line after the program, as the editor passes it.
	static PackedStringArray game_arguments(const String &p_project_path, int64_t p_editor_pid, const String &p_scene);

	~EditorRun();

private:
	pid_t pid = 0;
	String scene;
};

} // namespace godot::internal

#endif // GODOT_STANDIN_EDITOR_RUN_H
