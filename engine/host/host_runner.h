#ifndef GODOT_STANDIN_HOST_RUNNER_H
#define GODOT_STANDIN_HOST_RUNNER_H

#include "extension_loader.h"
#include "host_options.h"

#include <cstdlib>

#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot::host {

// One run of the engine over a project: as the editor or as a game.
class HostRunner {
public:
	explicit HostRunner(const HostOptions &p_options);
	// Returns the process exit code.
	int run();

	// Asks the running frame loop to stop (signal handlers call it).

private:
	HostOptions options;
	ExtensionLoader loader;
	Dictionary editor_snapshot;
	bool editor_snapshot_taken = false;
	// The exit code when the game cannot start.
	int game_exit_code = EXIT_FAILURE;
	long frames = 0;

	bool open_project();
	void load_extensions();
	bool start_main_loop();
	void run_frames();
	void take_editor_snapshot();
	void save_screenshot();
	// The window's size: --resolution when given, else p_default.
	Vector2i requested_window_size(const Vector2i &p_default) const;
	void write_state_dump();
};

// Applies GODOT_STANDIN_VERSION ("4.1.3", "4.0.2", "4.2.0.stable") to the version the engine reports.
// Returns false (with a message) when the text is not a version.
bool apply_version_override(const char *p_text);

} // namespace godot::host

#endif // GODOT_STANDIN_HOST_RUNNER_H
