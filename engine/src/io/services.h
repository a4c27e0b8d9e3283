#ifndef GODOT_STANDIN_IO_SERVICES_H
#define GODOT_STANDIN_IO_SERVICES_H

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class MainLoop;

namespace internal {

// The calls through which the host sets up the engine's services for a project and a process.

// Opens a project: res:// becomes the folder (made absolute), project.godot there is read (a missing
// file leaves the defaults and returns ERR_FILE_NOT_FOUND; a bad one returns ERR_PARSE_ERROR), and the
// user data folder (user://) is created. user:// follows $XDG_DATA_HOME (absolute) or $HOME/.local/share,
// then godot/app_userdata/<application/config/name>, so that every process started with the same
// environment resolves the same paths.
Error load_project(const String &p_folder);
// Forgets the project: no res:// folder, settings back to their defaults.
void reset_project();
String get_project_folder();

// The running process.
void set_editor_hint(bool p_editor);
// Arguments after the executable name; those after "--" or "++" are the user arguments.
void set_cmdline_args(const PackedStringArray &p_args);
// Feature tags of this process on top of the built-in ones ("linux", "pc", "editor", ...).
void set_custom_features(const PackedStringArray &p_tags);
PackedStringArray get_custom_features();

// The main loop: the scene tree registers itself, and reports every frame it runs.
void set_main_loop(MainLoop *p_main_loop);
void count_process_frame();
void count_physics_frame();

// Stops the worker threads (the host calls it before exit; pending tasks are dropped).
void finish_worker_thread_pool();

// When the environment variable GODOT_STANDIN_SHELL_OPEN names a program, OS::shell_open runs it
// with the URI instead of xdg-open (tests use it to see what would be opened).
extern const char *SHELL_OPEN_OVERRIDE_VARIABLE;

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_IO_SERVICES_H
