/*
 * Drives one run of the host as the editor or as a game. run() calls open_project,
 * load_extensions, start_main_loop and run_frames in that order, then tears down the tree,
 * debugger, message queue, libraries and worker pool before writing the JSON state dump. The
 * editor part of that dump, with an optional screenshot, is captured into editor_snapshot at
 * --standin-dump-frame or else just before shutdown, while the editor still exists.
 * apply_version_override, called by main before a runner exists, changes the version every later
 * report uses.
 */
#include "host_runner.h"

#include "host_game.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_plugin.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/engine_types.h"
#include "core/extension_interface.h"
#include "core/message_queue.h"
#include "core/print.h"
#include "core/remote_debugger.h"
#include "editor/editor_node.h"
#include "editor/editor_scenes.h"
#include "io/http_transfer.h"
#include "io/services.h"
#include "scene/scene_loop.h"
#include "variant/text_formats.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace godot::host {

namespace {

// The editor's window in a headless run, and a game's default window.
const Vector2i EDITOR_WINDOW_SIZE(1024, 600);

String to_string(const std::string &p_text) {
	return String::utf8(p_text.c_str());
}

// Negative numbers are rejected even though is_valid_int accepts them.
bool parse_uint(const String &p_text, uint32_t &r_value) {
	if (!p_text.is_valid_int() || p_text.to_int() < 0) {
		return false;
	}
	r_value = uint32_t(p_text.to_int());
	return true;
}

// Null (the variable unset) gives no tags; empty and blank entries are dropped and the rest
// trimmed: " a, ,b " gives ["a", "b"].
PackedStringArray split_tags(const char *p_text) {
	PackedStringArray tags;
	if (p_text == nullptr) {
		return tags;
	}
	PackedStringArray parts = String::utf8(p_text).split(",", false);
	for (int i = 0; i < parts.size(); i++) {
		String tag = parts[i].strip_edges();
		if (!tag.is_empty()) {
			tags.push_back(tag);
		}
	}
	return tags;
}

// Opening with trunc creates the file or empties it; the stream closes when it leaves scope.
void touch(const std::string &p_path) {
	std::ofstream out(p_path, std::ios::trunc);
}

Dictionary class_entry(const ExtensionClassInfo &p_info) {
	Dictionary entry;
	entry["name"] = String(p_info.name);
	entry["parent"] = String(p_info.parent);
	entry["exposed"] = p_info.exposed;
	entry["level"] = p_info.level;
	return entry;
}

} // namespace

// Null or empty text keeps the built-in version. At least two dot-separated parts are needed and
// the first three must be non-negative integers; a fourth part becomes the status, otherwise
// "stable". "4.1" gives 4.1.0 stable, "4" and "4.x" fail, and on failure the version is left
// unchanged.
bool apply_version_override(const char *p_text) {
	if (p_text == nullptr || p_text[0] == '\0') {
		return true;
	}
	PackedStringArray parts = String::utf8(p_text).split(".");
	uint32_t numbers[3] = { 0, 0, 0 };
	bool ok = parts.size() >= 2;
	for (int i = 0; ok && i < 3 && i < parts.size(); i++) {
		ok = parse_uint(parts[i], numbers[i]);
	}
	if (!ok) {
		fprintf(stderr, "Error: GODOT_STANDIN_VERSION must be a version such as 4.1.3, not \"%s\".\n", p_text);
		return false;
	}
	internal::EngineVersion &version = internal::engine_version();
	version.major = numbers[0];
	version.minor = numbers[1];
	version.patch = numbers[2];
	version.status = parts.size() > 3 ? parts[3] : String("stable");
	return true;
}

HostRunner::HostRunner(const HostOptions &p_options) :
		options(p_options) {
}

int HostRunner::run() {
	if (!options.quiet) {
		internal::print_line(String("Godot Engine v") + internal::engine_version().version_line() + String(" - https://godotengine.org"));
	}
	// Types are registered before the project is opened and before any library is loaded.
	internal::EngineTypes::register_all();
	if (!open_project()) {
		// A project that cannot be opened ends the run with 255 before any library is loaded.
		return 255;
	}
	load_extensions();

	// When the main loop cannot start there is no loop exit code, so game_exit_code carries 255
	// for a missing main scene or EXIT_FAILURE for a scene that failed to load.
	int exit_code = 0;
	if (start_main_loop()) {
		run_frames();
		exit_code = internal::SceneLoop::get_exit_code();
	} else {
		exit_code = game_exit_code;
	}
	// Taken here, while the editor and its plugins still exist, unless run_frames already took it;
	// a --standin-dump-frame beyond the last frame run also lands here.
	if (!editor_snapshot_taken) {
		take_editor_snapshot();
	}
	// The tree goes first (the editor frees its plugins), then the libraries, as the engine shuts down.
	internal::SceneLoop::finalize();
	internal::stop_remote_debugger();
	internal::MessageQueue::clear();
	loader.unload_all();
	internal::finish_worker_thread_pool();
	// Written after unload_all, so the dump can report what stayed registered after each library
	// was de-initialised.
	write_state_dump();
	return exit_code;
}

bool HostRunner::open_project() {
	std::string folder = options.project_path.empty() ? "." : options.project_path;
	Error err = internal::load_project(to_string(folder));
	// A missing project and an unreadable project.godot print different messages; both make run
	// return 255.
	if (err == ERR_FILE_NOT_FOUND) {
		fprintf(stderr,
				"Error: Couldn't load project data at path \"%s\". Is the .pck file missing?\n"
				"If you've renamed the executable, the associated .pck file should also be renamed to match the executable's name (without the extension).\n",
				folder.c_str());
		return false;
	}
	if (err != OK) {
		ERR_PRINT(String("Couldn't load project settings from \"") + to_string(folder) + String("/project.godot\"."));
		return false;
	}

	// As the engine does with --path, the project's folder becomes the working folder.
	if (chdir(internal::get_project_folder().utf8().get_data()) != 0) {
		// A failed chdir is only reported; the run goes on from the current folder.
		ERR_PRINT(String("Cannot enter the project folder ") + internal::get_project_folder());
	}

	internal::set_editor_hint(options.editor);
	// The command line libraries see is rebuilt from the engine arguments, then "--" and the user
	// arguments only when there are any.
	PackedStringArray args;
	for (const std::string &arg : options.args) {
		args.push_back(to_string(arg));
	}
	if (!options.user_args.empty()) {
		args.push_back("--");
		for (const std::string &arg : options.user_args) {
			args.push_back(to_string(arg));
		}
	}
	internal::set_cmdline_args(args);
	internal::set_custom_features(split_tags(getenv("GODOT_STANDIN_FEATURES")));
	for (const HostOptions::HostMapping &mapping : options.host_mappings) {
		internal::map_http_host(to_string(mapping.host), to_string(mapping.address), mapping.port);
	}
	if (!options.tls_ca_file.empty()) {
		internal::set_http_extra_ca_file(to_string(options.tls_ca_file));
	}

	// Headless, nothing is drawn, so every frame ends with the low-processor-usage sleep.
	OS::get_singleton()->set_low_processor_usage_mode(options.editor);
	return true;
}

// A library that fails to load is reported and skipped while the others still load. Levels are
// then initialised in ascending order across all loaded libraries, and classes are snapshotted
// only after the editor level, so the dump lists everything registered.
void HostRunner::load_extensions() {
	std::vector<String> paths;
	if (options.editor) {
		// The editor's file-system scan keeps the project's list of extensions up to date.
		paths = ExtensionLoader::scan_project();
		ExtensionLoader::write_extension_list(paths);
	} else {
		// A game loads what the editor listed: a project never opened in the editor loads none.
		paths = ExtensionLoader::read_extension_list();
	}
	for (const String &path : paths) {
		if (!loader.load_extension(path)) {
			ERR_PRINT(String("Error loading extension: ") + path);
		}
	}
	loader.initialize_level(GDEXTENSION_INITIALIZATION_CORE);
	loader.initialize_level(GDEXTENSION_INITIALIZATION_SERVERS);
	loader.initialize_level(GDEXTENSION_INITIALIZATION_SCENE);
	// As in the engine's editor build, which also runs the games started from the editor, the editor
	// level is initialised in both modes; libraries ask Engine::is_editor_hint whether they are in the editor.
	loader.initialize_level(GDEXTENSION_INITIALIZATION_EDITOR);
	loader.snapshot_classes();
}

Vector2i HostRunner::requested_window_size(const Vector2i &p_default) const {
	if (options.resolution_width > 0 && options.resolution_height > 0) {
		return Vector2i(options.resolution_width, options.resolution_height);
	}
	return p_default;
}

bool HostRunner::start_main_loop() {
	if (options.editor) {
		SceneTree *tree = internal::SceneLoop::initialize(requested_window_size(EDITOR_WINDOW_SIZE));
		internal::SceneLoop::set_project_viewport_size(project_viewport_size());
		internal::EditorNode *editor = memnew(internal::EditorNode);
		tree->get_root()->add_child(editor);
		// A scene named on the command line opens in the editor, as with the engine; without one, the
		// project's main scene does (the engine opens it when no earlier session restores scenes).
		String scene = to_string(options.scene);
		if (scene.is_empty()) {
			scene = ProjectSettings::get_singleton()->get_setting("application/run/main_scene", String());
		} else if (!scene.begins_with("res://")) {
			scene = ProjectSettings::get_singleton()->localize_path(scene);
		}
		// With neither a scene argument nor a main scene nothing is opened, yet the editor still
		// starts and this path always reports success.
		if (!scene.is_empty()) {
			internal::EditorScenes::get_singleton()->open_scene_from_path(scene);
		}
		return true;
	}
	// A game started from the editor reports its prints and errors to the editor's debugger.
	if (!options.remote_debug.empty()) {
		internal::start_remote_debugger(to_string(options.remote_debug));
	}
	Vector2 size = project_viewport_size();
	// The project's viewport size, truncated to integers, is the default window size.
	SceneTree *tree = internal::SceneLoop::initialize(requested_window_size(Vector2i(int32_t(size.x), int32_t(size.y))));
	internal::SceneLoop::set_project_viewport_size(size);
	String main_scene = ProjectSettings::get_singleton()->get_setting("application/run/main_scene", String());
	// A scene on the command line makes a missing main scene irrelevant.
	if (options.scene.empty() && main_scene.is_empty()) {
		// The engine's alert, which a headless run prints on the standard output.
		printf("Error: Can't run project: no main scene defined in the project.\n");
		fflush(stdout);
		game_exit_code = 255;
		return false;
	}
	// Set before start_game so that a failed scene load makes run return EXIT_FAILURE.
	game_exit_code = EXIT_FAILURE;
	return start_game(tree, to_string(options.scene));
}

// The first iteration gets delta 0; each later delta is the time since the previous measurement,
// covering both the iteration and the sleep. Frames are counted after each iteration, so --quit
// (quit_after 1) runs exactly one iteration and never sleeps, and quit_after 3 stops after the
// third.
void HostRunner::run_frames() {
	using Clock = std::chrono::steady_clock;
	Clock::time_point last = Clock::now();
	double delta = 0.0;
	while (true) {
		bool quit = internal::SceneLoop::iteration(delta);
		frames++;
		if (frames == 1 && !options.ready_path.empty()) {
			touch(options.ready_path);
		}
		if (options.dump_state_frame > 0 && frames == options.dump_state_frame) {
			take_editor_snapshot();
		}
		if (quit || (options.quit_after > 0 && frames >= options.quit_after)) {
			break;
		}
		OS *os = OS::get_singleton();
		// The low-processor-usage sleep follows every frame, whichever mode is set.
		std::this_thread::sleep_for(std::chrono::microseconds(os->get_low_processor_usage_mode_sleep_usec()));
		Clock::time_point now = Clock::now();
		delta = std::chrono::duration<double>(now - last).count();
		last = now;
	}
}

// Does nothing without --standin-screenshot or before a tree exists; a failed save is only printed
// and leaves the exit code as it is.
void HostRunner::save_screenshot() {
	SceneTree *tree = internal::SceneLoop::get_tree();
	if (options.screenshot_path.empty() || tree == nullptr) {
		return;
	}
	Ref<Image> image = tree->get_root()->get_texture()->get_image();
	if (image.is_null() || image->save_png(to_string(options.screenshot_path)) != OK) {
		fprintf(stderr, "Error: cannot write the screenshot to %s\n", options.screenshot_path.c_str());
	}
}

void HostRunner::take_editor_snapshot() {
	// The flag is set first so run() does not take a second snapshot at shutdown.
	editor_snapshot_taken = true;
	save_screenshot();
	Array plugins;
	Array bottom_panel;
	internal::EditorNode *editor = internal::EditorNode::get_singleton();
	// Without an EditorNode singleton both lists stay empty but are still stored.
	if (editor != nullptr) {
		for (EditorPlugin *plugin : editor->get_editor_plugins()) {
			Dictionary entry;
			entry["class"] = plugin->get_class();
			entry["name"] = String(plugin->get_name());
			entry["plugin_name"] = plugin->_get_plugin_name();
			Array children;
			for (int i = 0; i < plugin->get_child_count(); i++) {
				Node *child = plugin->get_child(i);
				Dictionary child_entry;
				child_entry["name"] = String(child->get_name());
				child_entry["class"] = child->get_class();
				children.push_back(child_entry);
			}
			entry["children"] = children;
			plugins.push_back(entry);
		}
		for (const internal::EditorNode::BottomPanelItem &item : editor->get_bottom_panel_items()) {
			Dictionary entry;
			entry["title"] = item.title;
			entry["control_class"] = item.control->get_class();
			bottom_panel.push_back(entry);
		}
	}
	editor_snapshot["editor_plugins"] = plugins;
	editor_snapshot["bottom_panel"] = bottom_panel;
}

// Runs only with --standin-dump-state. initialized_level reports the level recorded at the class
// snapshot, not the level after unloading; the editor keys fall back to empty arrays if no
// snapshot was stored.
void HostRunner::write_state_dump() {
	if (options.dump_state_path.empty()) {
		return;
	}
	Dictionary state;
	state["engine_version"] = internal::engine_version().version_line();
	state["editor_hint"] = Engine::get_singleton()->is_editor_hint();
	state["frames"] = int64_t(frames);
	Array libraries;
	for (const std::unique_ptr<LoadedExtension> &extension : loader.get_extensions()) {
		Dictionary entry;
		entry["config"] = extension->config_path;
		entry["library"] = extension->library_path;
		entry["initialized_level"] = extension->level_at_snapshot;
		Array classes;
		for (const ExtensionClassInfo &info : extension->classes) {
			classes.push_back(class_entry(info));
		}
		entry["classes"] = classes;
		Array left;
		for (const StringName &name : extension->classes_left_after_unload) {
			left.push_back(String(name));
		}
		entry["classes_left_after_unload"] = left;
		libraries.push_back(entry);
	}
	state["libraries"] = libraries;
	state["editor_plugins"] = editor_snapshot.get("editor_plugins", Array());
	state["bottom_panel"] = editor_snapshot.get("bottom_panel", Array());

	String text = internal::json_stringify(state, "\t", false, false);
	std::ofstream out(options.dump_state_path, std::ios::trunc);
	out << text.utf8().get_data() << "\n";
	// The stream's state is checked after the write, so a failed open or write is reported; either
	// way the exit code stays as it was.
	if (!out) {
		fprintf(stderr, "Error: cannot write the state dump to %s\n", options.dump_state_path.c_str());
	}
}

} // namespace godot::host
