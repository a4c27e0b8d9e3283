/*
 * Runs the game as a child process of the editor. The EditorRun singleton holds the child's pid
 * and the scene it was started with. play stops any previous game, builds the command line from
 * the project's absolute path, the editor's pid and the scene, then forks and execs the editor's
 * own executable. stop kills and reaps the child. poll runs each frame and reaps a child that
 * exited normally, without blocking. The EditorInterface play, stop and query methods forward to
 * this singleton, and play_main_scene takes the main scene from EditorScenes.
 */
#include "editor/editor_run.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "editor/editor_scenes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace godot::internal {

namespace {

// The editor's debugger address, which the editor hands to every game it starts.
const char *REMOTE_DEBUG_ADDRESS = "tcp://127.0.0.1:6007";

// The UTF-8 copies live in args, so the char pointers in argv stay valid until execv. args must
// not grow after argv is built. Returns the child's pid, or -1 when fork fails. A failed exec only
// shows up as the child exiting with 127.
pid_t start_child(const String &p_program, const PackedStringArray &p_arguments) {
	std::vector<std::string> args;
	args.push_back(p_program.utf8().get_data());
	for (int i = 0; i < p_arguments.size(); i++) {
		args.push_back(p_arguments[i].utf8().get_data());
	}
	std::vector<char *> argv;
	for (std::string &arg : args) {
		argv.push_back(arg.data());
	}
	argv.push_back(nullptr);
	// The parent's pid is read before fork so the child can compare it with getppid.
	pid_t parent = getpid();
	pid_t child = fork();
	if (child == 0) {
		// A game never outlives its editor, even one that was killed.
		prctl(PR_SET_PDEATHSIG, SIGKILL);
		// If the editor died between fork and prctl, the death signal would never arrive. The
		// child has then been reparented, getppid differs, and it exits at once.
		if (getppid() != parent) {
			_exit(127);
		}
		execv(argv[0], argv.data());
		// Reached only when execv fails. _exit skips the atexit handlers and stdio buffers copied
		// from the editor.
		_exit(127);
	}
	return child;
}

} // namespace

EditorRun *EditorRun::get_singleton() {
	// Created on the first call. Its destructor runs at program exit and calls stop, so a running
	// game is killed then.
	static EditorRun run;
	return &run;
}

EditorRun::~EditorRun() {
	stop();
}

PackedStringArray EditorRun::game_arguments(const String &p_project_path, int64_t p_editor_pid, const String &p_scene) {
	PackedStringArray args;
	args.push_back("--path");
	args.push_back(p_project_path);
	args.push_back("--remote-debug");
	args.push_back(REMOTE_DEBUG_ADDRESS);
	args.push_back("--editor-pid");
	args.push_back(String::num_int64(p_editor_pid));
	args.push_back(p_scene);
	return args;
}

Error EditorRun::play(const String &p_scene) {
	// stop runs before the empty check, so even a rejected play ends the previous game.
	stop();
	ERR_FAIL_COND_V_MSG(p_scene.is_empty(), ERR_INVALID_PARAMETER, "There is no scene to run: save the scene or define the project's main scene first.");
	OS *os = OS::get_singleton();
	String project = ProjectSettings::get_singleton()->globalize_path("res://");
	// Trims the trailing slash that globalize_path may leave, so "/games/demo/" becomes
	// "/games/demo", while a bare "/" is kept.
	if (project.ends_with("/") && project.length() > 1) {
		project = project.substr(0, project.length() - 1);
	}
	PackedStringArray args = game_arguments(project, os->get_process_id(), p_scene);
	pid_t child = start_child(os->get_executable_path(), args);
	// On failure, pid and scene stay cleared from the stop call above.
	ERR_FAIL_COND_V_MSG(child <= 0, ERR_CANT_CREATE, "Could not start the game process.");
	pid = child;
	scene = p_scene;
	return OK;
}

void EditorRun::stop() {
	if (pid > 0) {
		::kill(pid, SIGKILL);
		int status = 0;
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
		}
	}
	pid = 0;
	scene = String();
}

void EditorRun::poll() {
	if (pid <= 0) {
		return;
	}
	siginfo_t info = {};
	// WNOWAIT peeks without reaping, and WNOHANG keeps the editor frame from blocking. When
	// nothing has exited, waitid returns 0 and the zeroed si_pid fails the check below. ECHILD
	// means the pid is no longer a child, so the state is cleared. Other errors keep it.
	if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
		if (errno == ECHILD) {
			pid = 0;
			scene = String();
		}
		return;
	}
	// A game killed by a signal from outside is not noticed.
	if (info.si_pid != pid || info.si_code != CLD_EXITED) {
		return;
	}
	// The child is reaped only after a normal exit, so a later poll does not find the same exit
	// again.
	int status = 0;
	waitpid(pid, &status, 0);
	pid = 0;
	scene = String();
}

bool EditorRun::is_playing() {
	return pid > 0;
}

String EditorRun::get_playing_scene() {
	return scene;
}

pid_t EditorRun::get_pid() {
	return pid;
}

} // namespace godot::internal

namespace godot {

void EditorInterface::play_main_scene() {
	internal::EditorRun *run = internal::EditorRun::get_singleton();
	const String main_scene = internal::EditorScenes::get_singleton()->get_main_scene();
	// As the editor's run bar: the running game stops first; a main scene that is not set or whose file is missing is
	// not run (the editor asks for another one in a dialog, and prints nothing).
	if (main_scene.is_empty() || !FileAccess::file_exists(main_scene)) {
		run->stop();
		return;
	}
	// play stops the running game again and prints its own errors. Its result is ignored here.
	run->play(main_scene);
}

void EditorInterface::play_current_scene() {
	internal::EditorScenes *scenes = internal::EditorScenes::get_singleton();
	Node *root = scenes->get_edited_scene_root();
	// With no edited scene, or one never saved (empty scene file path), play gets an empty path.
	// It stops the running game and returns ERR_INVALID_PARAMETER with a message.
	internal::EditorRun::get_singleton()->play(root ? root->get_scene_file_path() : String());
}

void EditorInterface::play_custom_scene(const String &scene_filepath) {
	// The path is passed unchecked. play rejects only an empty path, so a missing file still
	// starts a child process.
	internal::EditorRun::get_singleton()->play(scene_filepath);
}

void EditorInterface::stop_playing_scene() {
	internal::EditorRun::get_singleton()->stop();
}

bool EditorInterface::is_playing_scene() const {
	return internal::EditorRun::get_singleton()->is_playing();
}

String EditorInterface::get_playing_scene() const {
	return internal::EditorRun::get_singleton()->get_playing_scene();
}

} // namespace godot
