/*
 * Keeps the engine-wide settings, frame counters and the named singleton table in one EngineState
 * behind a recursive mutex. Setters check or clamp their value and getters read it under the same
 * lock. The internal functions are how the main loop passes in editor mode, the current MainLoop
 * and per-frame counts. The singleton table receives the built-in singletons on the first lookup,
 * listing or registration, and later registrations are added after them. Version, license and
 * credit queries build new containers on every call.
 */
#include <godot_cpp/classes/engine.hpp>

#include <godot_cpp/classes/marshalls.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/classes/worker_thread_pool.hpp>

#include "core/class_registry.h"
#include "core/extension_interface.h"
#include "io/services.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace godot {

namespace {

// Shared by every Engine call. The mutex is recursive so that register_singleton can call
// has_singleton while it already holds the lock.
struct EngineState {
	std::recursive_mutex mutex;
	bool editor_hint = false;
	MainLoop *main_loop = nullptr;
	uint64_t process_frames = 0;
	uint64_t physics_frames = 0;
	int32_t frames_drawn = 0;
	double fps = 0.0;
	// fps_frames and fps_start describe the current averaging window from which fps is computed.
	uint64_t fps_frames = 0;
	std::chrono::steady_clock::time_point fps_start = std::chrono::steady_clock::now();
	int32_t physics_ticks_per_second = 60;
	int32_t max_physics_steps = 8;
	double physics_jitter_fix = 0.5;
	int32_t max_fps = 0;
	double time_scale = 1.0;
	bool print_error_messages = true;
	bool builtins_registered = false;
	// Kept in order, built-ins first and then registrations; lookups scan it in a line and return
	// the first match.
	std::vector<std::pair<StringName, Object *>> singletons;
};

EngineState &state() {
	// Created on first use and never destroyed, so calls made during static destruction still find
	// live state.
	static EngineState *s = new EngineState();
	return *s;
}

// The engine's own singletons are listed from the first lookup on.
void ensure_builtin_singletons(Engine *p_engine) {
	// Callers hold the state mutex. Inserting at the front keeps the built-ins ahead of anything
	// already listed, and the flag turns later calls into no-ops, so a built-in that was
	// unregistered does not come back.
	EngineState &s = state();
	if (s.builtins_registered) {
		return;
	}
	s.builtins_registered = true;
	std::vector<std::pair<StringName, Object *>> builtin = {
		{ "ProjectSettings", ProjectSettings::get_singleton() },
		{ "OS", OS::get_singleton() },
		{ "Engine", p_engine },
		{ "Time", Time::get_singleton() },
		{ "Marshalls", Marshalls::get_singleton() },
		{ "WorkerThreadPool", WorkerThreadPool::get_singleton() },
	};
	s.singletons.insert(s.singletons.begin(), builtin.begin(), builtin.end());
}

// Returned by get_license_text and as the "Expat" entry of get_license_info.
const char *LICENSE_TEXT =
		"Copyright (c) 2014-present Godot Engine contributors (see AUTHORS.md).\n"
		"Copyright (c) 2007-2014 Juan Linietsky, Ariel Manzur.\n"
		"\n"
		"Permission is hereby granted, free of charge, to any person obtaining\n"
		"a copy of this software and associated documentation files (the\n"
		"\"Software\"), to deal in the Software without restriction, including\n"
		"without limitation the rights to use, copy, modify, merge, publish,\n"
		"distribute, sublicense, and/or sell copies of the Software, and to\n"
		"permit persons to whom the Software is furnished to do so, subject to\n"
		"the following conditions:\n"
		"\n"
		"The above copyright notice and this permission notice shall be\n"
		"included in all copies or substantial portions of the Software.\n"
		"\n"
		"THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND,\n"
		"EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF\n"
		"MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.\n"
		"IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY\n"
		"CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,\n"
		"TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE\n"
		"SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.\n";

} // namespace

Engine::Engine() {}
Engine::~Engine() {}

Engine *Engine::get_singleton() {
	// Created on first call and kept for the life of the process.
	static Engine *singleton = memnew(Engine);
	return singleton;
}

void Engine::set_physics_ticks_per_second(int32_t physics_ticks_per_second) {
	// A rate of zero or less is refused with an error, and the old value is kept.
	ERR_FAIL_COND_MSG(physics_ticks_per_second <= 0, "Engine iterations per second must be greater than 0.");
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().physics_ticks_per_second = physics_ticks_per_second;
}

int32_t Engine::get_physics_ticks_per_second() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().physics_ticks_per_second;
}

void Engine::set_max_physics_steps_per_frame(int32_t max_physics_steps) {
	// A value of zero or less is refused with an error, and the old value is kept.
	ERR_FAIL_COND_MSG(max_physics_steps <= 0, "Maximum number of physics steps per frame must be greater than 0.");
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().max_physics_steps = max_physics_steps;
}

int32_t Engine::get_max_physics_steps_per_frame() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().max_physics_steps;
}

void Engine::set_physics_jitter_fix(double physics_jitter_fix) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	// Negative values are clamped to 0; there is no upper bound.
	state().physics_jitter_fix = physics_jitter_fix < 0 ? 0 : physics_jitter_fix;
}

double Engine::get_physics_jitter_fix() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().physics_jitter_fix;
}

// Always 0, since no interpolation fraction is tracked here.
double Engine::get_physics_interpolation_fraction() const {
	return 0.0;
}

void Engine::set_max_fps(int32_t max_fps) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	// Zero or a negative value means no cap and is stored as 0.
	state().max_fps = max_fps > 0 ? max_fps : 0;
}

int32_t Engine::get_max_fps() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().max_fps;
}

void Engine::set_time_scale(double time_scale) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().time_scale = time_scale;
}

double Engine::get_time_scale() {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().time_scale;
}

int32_t Engine::get_frames_drawn() {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().frames_drawn;
}

// Updated by count_process_frame about once a second, so it reads 0 until the first full second
// has passed.
double Engine::get_frames_per_second() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().fps;
}

uint64_t Engine::get_physics_frames() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().physics_frames;
}

uint64_t Engine::get_process_frames() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().process_frames;
}

MainLoop *Engine::get_main_loop() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().main_loop;
}

Dictionary Engine::get_version_info() const {
	const internal::EngineVersion &version = internal::engine_version();
	Dictionary info;
	info["major"] = int64_t(version.major);
	info["minor"] = int64_t(version.minor);
	info["patch"] = int64_t(version.patch);
	// Packs the version as 0xMMmmpp, e.g. 3.1.2 gives 0x030102; minor and patch must stay below
	// 256 to keep their bytes apart.
	info["hex"] = int64_t((version.major << 16) | (version.minor << 8) | version.patch);
	info["status"] = version.status;
	info["build"] = version.build;
	info["year"] = version.year;
	info["hash"] = version.hash;
	info["string"] = version.full_string();
	return info;
}

Dictionary Engine::get_author_info() const {
	Dictionary info;
	PackedStringArray founders;
	founders.push_back("Juan Linietsky");
	founders.push_back("Ariel Manzur");
	// Both keys share the same two-entry list; every other group is empty.
	info["lead_developers"] = founders;
	info["founders"] = founders;
	info["project_managers"] = PackedStringArray();
	info["developers"] = PackedStringArray();
	return info;
}

TypedArray<Dictionary> Engine::get_copyright_info() const {
	TypedArray<Dictionary> list;
	Dictionary part;
	part["files"] = PackedStringArray();
	part["copyright"] = PackedStringArray();
	part["license"] = "Expat";
	Dictionary entry;
	entry["name"] = "Godot Engine";
	Array parts;
	parts.push_back(part);
	entry["parts"] = parts;
	list.push_back(entry);
	return list;
}

// Every sponsor and donor tier key is present, each with an empty list.
Dictionary Engine::get_donor_info() const {
	Dictionary info;
	info["platinum_sponsors"] = PackedStringArray();
	info["gold_sponsors"] = PackedStringArray();
	info["silver_sponsors"] = PackedStringArray();
	info["bronze_sponsors"] = PackedStringArray();
	info["mini_sponsors"] = PackedStringArray();
	info["gold_donors"] = PackedStringArray();
	info["silver_donors"] = PackedStringArray();
	info["bronze_donors"] = PackedStringArray();
	return info;
}

Dictionary Engine::get_license_info() const {
	Dictionary info;
	info["Expat"] = String(LICENSE_TEXT);
	return info;
}

String Engine::get_license_text() const {
	return String(LICENSE_TEXT);
}

// Chosen at compile time from the target macros; any other target reports "unknown".
String Engine::get_architecture_name() const {
#if defined(__x86_64__)
	return "x86_64";
#elif defined(__aarch64__)
	return "arm64";
#elif defined(__i386__)
	return "x86_32";
#elif defined(__arm__)
	return "arm32";
#elif defined(__riscv)
	return "rv64";
#else
	return "unknown";
#endif
}

bool Engine::is_in_physics_frame() const {
	return false;
}

bool Engine::has_singleton(const StringName &name) const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	// Adds the built-ins before the scan, so their names are found before anything is registered.
	// The const_cast is needed because this Engine itself is stored under "Engine".
	ensure_builtin_singletons(const_cast<Engine *>(this));
	for (const auto &entry : state().singletons) {
		if (entry.first == name) {
			return true;
		}
	}
	return false;
}

Object *Engine::get_singleton(const StringName &name) const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	ensure_builtin_singletons(const_cast<Engine *>(this));
	for (const auto &entry : state().singletons) {
		if (entry.first == name) {
			return entry.second;
		}
	}
	// An unknown name logs an error and gives null.
	ERR_FAIL_V_MSG(nullptr, String("Failed to retrieve non-existent singleton '") + String(name) + String("'."));
}

void Engine::register_singleton(const StringName &name, Object *instance) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	ensure_builtin_singletons(this);
	// A duplicate name is refused with an error and the existing entry kept; has_singleton locks
	// the recursive mutex again without blocking.
	ERR_FAIL_COND_MSG(has_singleton(name), String("Can't register singleton '") + String(name) + String("' because it already exists."));
	state().singletons.push_back({ name, instance });
}

// Removes only the first entry with the name. It does not add the built-ins first, so before any
// lookup a built-in name is reported as unregistered.
void Engine::unregister_singleton(const StringName &name) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	std::vector<std::pair<StringName, Object *>> &list = state().singletons;
	for (size_t i = 0; i < list.size(); i++) {
		if (list[i].first == name) {
			list.erase(list.begin() + int64_t(i));
			return;
		}
	}
	ERR_FAIL_MSG(String("Attempt to remove unregistered singleton: ") + String(name));
}

PackedStringArray Engine::get_singleton_list() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	ensure_builtin_singletons(const_cast<Engine *>(this));
	PackedStringArray names;
	for (const auto &entry : state().singletons) {
		names.push_back(String(entry.first));
	}
	return names;
}

// Script languages are not supported: registering reports ERR_UNAVAILABLE, unregistering
// ERR_DOES_NOT_EXIST, and there are none to count or fetch.
Error Engine::register_script_language(Object *language) {
	return ERR_UNAVAILABLE;
}

Error Engine::unregister_script_language(Object *language) {
	return ERR_DOES_NOT_EXIST;
}

int32_t Engine::get_script_language_count() {
	return 0;
}

Object *Engine::get_script_language(int32_t index) const {
	return nullptr;
}

bool Engine::is_editor_hint() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().editor_hint;
}

String Engine::get_write_movie_path() const {
	return String();
}

void Engine::set_print_error_messages(bool enabled) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().print_error_messages = enabled;
}

bool Engine::is_printing_error_messages() const {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	return state().print_error_messages;
}

namespace internal {

void set_editor_hint(bool p_editor) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().editor_hint = p_editor;
	// Turns editor-only classes on or off in the class registry under the same lock, so the flag
	// and the registry change together.
	ClassRegistry::set_editor_classes_enabled(p_editor);
}

void set_main_loop(MainLoop *p_main_loop) {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().main_loop = p_main_loop;
}

// Counts one process frame and one drawn frame per call. Once the window reaches a second, fps
// becomes the window's frame count over its length, e.g. 121 frames in 1.01 s gives about 119.8,
// and a new window starts.
void count_process_frame() {
	EngineState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	s.process_frames++;
	s.frames_drawn++;
	s.fps_frames++;
	std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
	double elapsed = std::chrono::duration<double>(now - s.fps_start).count();
	if (elapsed >= 1.0) {
		s.fps = double(s.fps_frames) / elapsed;
		s.fps_frames = 0;
		s.fps_start = now;
	}
}

// Counts one physics step; no other state changes.
void count_physics_frame() {
	std::lock_guard<std::recursive_mutex> lock(state().mutex);
	state().physics_frames++;
}

} // namespace internal

} // namespace godot
