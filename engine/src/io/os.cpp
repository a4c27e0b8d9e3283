/*
 * Implements OS on Linux. Process-wide settings, the command line and custom feature tags live in
 * a single OSState behind its mutex; system facts come from /proc, /etc, sysconf and environment
 * variables. Child processes start through posix_spawnp without a shell: execute reads their
 * output through a pipe and waits for them, create_process returns at once, and is_process_running
 * and kill reap them. The internal setters at the end fill the command line and the feature tags
 * that the OS getters and has_feature read later.
 */
#include <godot_cpp/classes/os.hpp>

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include "core/class_registry.h"
#include "core/print.h"
#include "io/services.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawnp, so children inherit the current environment, including changes made with
// set_environment.
extern char **environ;

namespace godot {

namespace internal {
// The environment variable that shell_open reads to get the program it runs in place of xdg-open.
const char *SHELL_OPEN_OVERRIDE_VARIABLE = "GODOT_STANDIN_SHELL_OPEN";
}

namespace {

// Every field is read and written under mutex, except main_thread_id, which is set once while the
// program loads and is then read without the lock.
struct OSState {
	std::mutex mutex;
	PackedStringArray cmdline_args;
	PackedStringArray user_args;
	PackedStringArray custom_features;
	bool low_processor_usage_mode = false;
	// The low-processor sleep defaults to 6900 microseconds until
	// set_low_processor_usage_mode_sleep_usec changes it.
	int32_t low_processor_sleep_usec = 6900;
	bool delta_smoothing = true;
	bool restart_on_exit = false;
	PackedStringArray restart_arguments;
	uint64_t main_thread_id = 0;
	// The pids that is_process_running has already reaped. Once a child is reaped, waitpid can no
	// longer report on it.
	std::set<int32_t> finished_processes;
};

// Created on the first call and never deleted, so it exists before the static marker below uses it
// and remains in place during static destruction.
OSState &state() {
	static OSState *s = new OSState();
	return *s;
}

// The thread id's hash, with 0 turned into 1, so a real thread never gets 0, the value
// main_thread_id holds before the marker runs.
uint64_t thread_id_of(std::thread::id p_id) {
	uint64_t id = uint64_t(std::hash<std::thread::id>()(p_id));
	return id == 0 ? 1 : id;
}

// Remembers the loading thread as the main thread.
struct MainThreadMarker {
	// Runs during static initialization of this file, on the thread doing that initialization.
	MainThreadMarker() { state().main_thread_id = thread_id_of(std::this_thread::get_id()); }
} main_thread_marker;

// An unset variable gives an empty String; a set value is decoded as UTF-8.
String env_or_empty(const char *p_name) {
	const char *value = std::getenv(p_name);
	return value ? String::utf8(value) : String();
}

// The XDG base folder named by p_variable when it is absolute, else $HOME + p_fallback.
String xdg_path(const char *p_variable, const char *p_fallback) {
	// With XDG_DATA_HOME="data" (relative), a warning is printed once and "$HOME/.local/share" is
	// used; if HOME is also empty, the result is ".".
	String value = env_or_empty(p_variable);
	if (!value.is_empty()) {
		if (value.is_absolute_path()) {
			return value;
		}
		WARN_PRINT_ONCE(String("`") + String(p_variable) + String("` is a relative path. Ignoring its value and falling back to `$HOME") + String(p_fallback) + String("` or `.` per the XDG Base Directory specification."));
	}
	String home = env_or_empty("HOME");
	if (!home.is_empty()) {
		return home + String(p_fallback);
	}
	return ".";
}

// "My:Game" becomes "My-Game". Without paths, "a/b" becomes "a-b", and "." and ".." become "dot"
// and "twodots" before the replacement. With paths, backslashes turn into slashes first and ".."
// is replaced, so "..\\x" becomes "-/x".
String safe_dir_name(const String &p_name, bool p_allow_paths) {
	String safe = p_name;
	PackedStringArray invalid = String(": * ? \" < > |").split(" ");
	if (p_allow_paths) {
		invalid.push_back("..");
		safe = safe.replace("\\", "/").strip_edges();
	} else {
		invalid.push_back("/");
		invalid.push_back("\\");
		safe = safe.strip_edges();
		if (safe == ".") {
			safe = "dot";
		} else if (safe == "..") {
			safe = "twodots";
		}
	}
	for (int64_t i = 0; i < invalid.size(); i++) {
		safe = safe.replace(invalid[int(i)], "-");
	}
	return safe;
}

// The value of a KEY=value line of /etc/os-release, unquoted.
String os_release_value(const char *p_key) {
	std::ifstream in("/etc/os-release");
	std::string line;
	std::string prefix = std::string(p_key) + "=";
	while (std::getline(in, line)) {
		// rfind(prefix, 0) == 0 is a starts-with test, and the first matching line wins. Quotes
		// are removed only when the same quote opens and closes the value, so "\"Example 1\""
		// gives Example 1.
		if (line.rfind(prefix, 0) == 0) {
			std::string value = line.substr(prefix.size());
			if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
				value = value.substr(1, value.size() - 2);
			}
			return String::utf8(value.c_str());
		}
	}
	return String();
}

// Empty when the file is missing or its first line is blank; otherwise the trimmed first line.
String first_line_of(const char *p_path) {
	std::ifstream in(p_path);
	std::string line;
	if (std::getline(in, line)) {
		return String::utf8(line.c_str()).strip_edges();
	}
	return String();
}

std::vector<std::string> make_argv(const String &p_path, const PackedStringArray &p_arguments) {
	std::vector<std::string> argv;
	argv.push_back(p_path.utf8().get_data());
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		argv.push_back(p_arguments[int(i)].utf8().get_data());
	}
	return argv;
}

// The pointers point into p_argv's strings, so p_argv must stay alive and unchanged while they are
// used. The trailing nullptr ends the argv array.
std::vector<char *> argv_pointers(std::vector<std::string> &p_argv) {
	std::vector<char *> pointers;
	for (std::string &arg : p_argv) {
		pointers.push_back(arg.data());
	}
	pointers.push_back(nullptr);
	return pointers;
}

// Starts a program without a shell. p_stdout_fd (when >= 0) receives its output (and errors, if asked).
pid_t spawn(const String &p_path, const PackedStringArray &p_arguments, int p_stdout_fd, bool p_stderr_too) {
	std::vector<std::string> argv = make_argv(p_path, p_arguments);
	std::vector<char *> pointers = argv_pointers(argv);
	// In the child, the pipe end is copied onto stdout (and stderr if asked) and then the original
	// descriptor is closed, so the child keeps only those copies.
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (p_stdout_fd >= 0) {
		posix_spawn_file_actions_adddup2(&actions, p_stdout_fd, STDOUT_FILENO);
		if (p_stderr_too) {
			posix_spawn_file_actions_adddup2(&actions, p_stdout_fd, STDERR_FILENO);
		}
		posix_spawn_file_actions_addclose(&actions, p_stdout_fd);
	}
	pid_t pid = -1;
	// posix_spawnp searches PATH when the path has no slash. Any spawn error gives -1.
	int err = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	return err == 0 ? pid : -1;
}

} // namespace

OS::OS() {}
OS::~OS() {}

OS *OS::get_singleton() {
	static OS *singleton = memnew(OS);
	return singleton;
}

PackedStringArray OS::get_connected_midi_inputs() {
	return PackedStringArray();
}

void OS::open_midi_inputs() {}
void OS::close_midi_inputs() {}

// Nothing is shown to the user: the title and text only go to error output.
void OS::alert(const String &text, const String &title) {
	internal::print_error_text(String("ALERT: ") + title + String(": ") + text);
}

// Prints the message and then ends the process with abort; the function never returns.
void OS::crash(const String &message) {
	internal::print_error_text(String("FATAL: ") + message);
	std::abort();
}

void OS::set_low_processor_usage_mode(bool enable) {
	std::lock_guard<std::mutex> lock(state().mutex);
	state().low_processor_usage_mode = enable;
}

bool OS::is_in_low_processor_usage_mode() const {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().low_processor_usage_mode;
}

void OS::set_low_processor_usage_mode_sleep_usec(int32_t usec) {
	std::lock_guard<std::mutex> lock(state().mutex);
	state().low_processor_sleep_usec = usec;
}

int32_t OS::get_low_processor_usage_mode_sleep_usec() const {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().low_processor_sleep_usec;
}

void OS::set_delta_smoothing(bool delta_smoothing_enabled) {
	std::lock_guard<std::mutex> lock(state().mutex);
	state().delta_smoothing = delta_smoothing_enabled;
}

bool OS::is_delta_smoothing_enabled() const {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().delta_smoothing;
}

// Configured processors, with 1 used when sysconf fails.
int32_t OS::get_processor_count() const {
	long count = sysconf(_SC_NPROCESSORS_CONF);
	return count > 0 ? int32_t(count) : 1;
}

// The first "model name" line is used, trimmed after its colon. When there is none, an error is
// logged and an empty String is returned.
String OS::get_processor_name() const {
	std::ifstream in("/proc/cpuinfo");
	std::string line;
	while (std::getline(in, line)) {
		if (line.rfind("model name", 0) == 0) {
			size_t colon = line.find(':');
			if (colon != std::string::npos) {
				return String::utf8(line.substr(colon + 1).c_str()).strip_edges();
			}
		}
	}
	ERR_FAIL_V_MSG(String(), "Couldn't get the CPU model name from `/proc/cpuinfo`. Returning an empty string.");
}

PackedStringArray OS::get_system_fonts() const {
	return PackedStringArray();
}

String OS::get_executable_path() const {
	char buffer[4096];
	// readlink adds no terminator, so the length goes to String::utf8 explicitly; a failure or
	// empty result gives an empty String.
	ssize_t len = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (len <= 0) {
		return String();
	}
	return String::utf8(buffer, int(len));
}

// getline drops the newline, so it is added back. At end of input the result is "", while an empty
// line gives "\n".
String OS::read_string_from_stdin() {
	std::string line;
	if (!std::getline(std::cin, line)) {
		return String();
	}
	return String::utf8(line.c_str()) + String("\n");
}

// The write end is closed in the parent right after the spawn, so read sees end of file once the
// child and its copies close it. All output is read before waitpid, so a child that fills the pipe
// is not left blocked. output always ends up holding exactly one String, even on failure. The
// result is the exit code, or -1 when the spawn fails or the child is ended by a signal.
int32_t OS::execute(const String &path, const PackedStringArray &arguments, const Array &output, bool read_stderr, bool open_console) {
	int fds[2];
	if (pipe(fds) != 0) {
		return -1;
	}
	pid_t pid = spawn(path, arguments, fds[1], read_stderr);
	close(fds[1]);
	std::string collected;
	if (pid > 0) {
		char buffer[4096];
		ssize_t n;
		// A read interrupted by a signal is retried; any other read error stops collecting and
		// keeps what has already been read.
		while ((n = read(fds[0], buffer, sizeof(buffer))) != 0) {
			if (n < 0) {
				if (errno == EINTR) {
					continue;
				}
				break;
			}
			collected.append(buffer, size_t(n));
		}
	}
	close(fds[0]);
	Array out = output;
	out.clear();
	out.push_back(String::utf8(collected.data(), int(collected.size())));
	if (pid <= 0) {
		return -1;
	}
	int status = 0;
	// waitpid is retried on EINTR.
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	if (WIFEXITED(status)) {
		return WEXITSTATUS(status);
	}
	return -1;
}

// Does not wait. The child stays unreaped until is_process_running or kill reaps it.
int32_t OS::create_process(const String &path, const PackedStringArray &arguments, bool open_console) {
	pid_t pid = spawn(path, arguments, -1, false);
	return pid > 0 ? int32_t(pid) : -1;
}

int32_t OS::create_instance(const PackedStringArray &arguments) {
	return create_process(get_executable_path(), arguments);
}

// After SIGKILL the process is reaped with a blocking waitpid. Any kill failure, such as no such
// process or no permission, gives ERR_INVALID_PARAMETER.
Error OS::kill(int32_t pid) {
	int ret = ::kill(pid_t(pid), SIGKILL);
	if (ret == 0) {
		int status;
		::waitpid(pid_t(pid), &status, 0);
	}
	return ret ? ERR_INVALID_PARAMETER : OK;
}

// Runs the override program if the variable is set, else xdg-open, with the URI as its only
// argument; only exit code 0 counts as OK.
Error OS::shell_open(const String &uri) {
	String program = env_or_empty(internal::SHELL_OPEN_OVERRIDE_VARIABLE);
	if (program.is_empty()) {
		program = "xdg-open";
	}
	PackedStringArray args;
	args.push_back(uri);
	int32_t code = execute(program, args);
	return code == 0 ? OK : FAILED;
}

// With open_folder, a path that is not an existing file and does not end in "/" is opened as it
// is; "/a/b.txt" that exists opens "/a". Without open_folder, the path is always opened directly.
Error OS::shell_show_in_file_manager(const String &file_or_dir_path, bool open_folder) {
	String path = file_or_dir_path;
	if (open_folder && !FileAccess::file_exists(path) && !path.ends_with("/")) {
		return shell_open(path);
	}
	return shell_open(open_folder ? path.get_base_dir() : path);
}

// The cache is checked first because a reaped pid no longer answers waitpid. With WNOHANG, 0 means
// still running; the pid itself means it has just exited and is recorded; -1 (not a child, or an
// error) gives false without being recorded.
bool OS::is_process_running(int32_t pid) const {
	{
		std::lock_guard<std::mutex> lock(state().mutex);
		if (state().finished_processes.count(pid)) {
			return false;
		}
	}
	int status = 0;
	pid_t result = waitpid(pid_t(pid), &status, WNOHANG);
	if (result != 0) {
		if (result == pid) {
			std::lock_guard<std::mutex> lock(state().mutex);
			state().finished_processes.insert(pid);
		}
		return false;
	}
	return true;
}

int32_t OS::get_process_id() const {
	return int32_t(getpid());
}

bool OS::has_environment(const String &variable) const {
	return std::getenv(variable.utf8().get_data()) != nullptr;
}

String OS::get_environment(const String &variable) const {
	return env_or_empty(variable.utf8().get_data());
}

void OS::set_environment(const String &variable, const String &value) const {
	// An empty name or a name with '=' is rejected with an error; otherwise setenv replaces any
	// existing value.
	ERR_FAIL_COND_MSG(variable.is_empty() || variable.contains("="), String("Invalid environment variable name '") + variable + String("', cannot be empty or include '='."));
	setenv(variable.utf8().get_data(), value.utf8().get_data(), 1);
}

void OS::unset_environment(const String &variable) const {
	ERR_FAIL_COND_MSG(variable.is_empty() || variable.contains("="), String("Invalid environment variable name '") + variable + String("', cannot be empty or include '='."));
	unsetenv(variable.utf8().get_data());
}

String OS::get_name() const {
	return "Linux";
}

// PRETTY_NAME is preferred, with NAME as the fallback; empty when /etc/os-release has neither.
String OS::get_distribution_name() const {
	String name = os_release_value("PRETTY_NAME");
	if (name.is_empty()) {
		name = os_release_value("NAME");
	}
	return name;
}

String OS::get_version() const {
	return os_release_value("VERSION_ID");
}

PackedStringArray OS::get_cmdline_args() {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().cmdline_args;
}

PackedStringArray OS::get_cmdline_user_args() {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().user_args;
}

PackedStringArray OS::get_video_adapter_driver_info() const {
	return PackedStringArray();
}

void OS::set_restart_on_exit(bool restart, const PackedStringArray &arguments) {
	std::lock_guard<std::mutex> lock(state().mutex);
	state().restart_on_exit = restart;
	state().restart_arguments = arguments;
}

bool OS::is_restart_on_exit_set() const {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().restart_on_exit;
}

PackedStringArray OS::get_restart_on_exit_arguments() const {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().restart_arguments;
}

void OS::delay_usec(int32_t usec) const {
	if (usec > 0) {
		std::this_thread::sleep_for(std::chrono::microseconds(usec));
	}
}

void OS::delay_msec(int32_t msec) const {
	if (msec > 0) {
		std::this_thread::sleep_for(std::chrono::milliseconds(msec));
	}
}

// LANG "en_US.UTF-8" gives "en_US". An unset LANG gives "en", while a LANG set to empty gives "".
String OS::get_locale() const {
	if (!has_environment("LANG")) {
		return "en";
	}
	String locale = get_environment("LANG");
	int64_t dot = locale.find(".");
	if (dot != -1) {
		locale = locale.substr(0, dot);
	}
	return locale;
}

String OS::get_locale_language() const {
	// left(3) and then the part before "_": "en_US" becomes "en_" and then "en", and "fil_PH"
	// becomes "fil".
	return get_locale().left(3).get_slice("_", 0);
}

String OS::get_model_name() const {
	return "GenericDevice";
}

bool OS::is_userfs_persistent() const {
	return true;
}

bool OS::is_stdout_verbose() const {
	return false;
}

bool OS::is_debug_build() const {
	return true;
}

// Bytes malloc has in use, counting both arena blocks and mmapped blocks.
uint64_t OS::get_static_memory_usage() const {
	struct mallinfo2 info = mallinfo2();
	return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
}

// The peak rises only when this function is called. On failure, compare_exchange_weak reloads
// previous, so the loop ends once peak is at least now.
uint64_t OS::get_static_memory_peak_usage() const {
	static std::atomic<uint64_t> peak{ 0 };
	uint64_t now = get_static_memory_usage();
	uint64_t previous = peak.load();
	while (now > previous && !peak.compare_exchange_weak(previous, now)) {
	}
	return std::max(now, previous);
}

// Values from sysinfo are in units of mem_unit and stay -1 when sysinfo fails. "available" comes
// from MemAvailable in kB times 1024, or from free memory when that line is missing. "stack" is
// always 8 MiB.
Dictionary OS::get_memory_info() const {
	Dictionary info;
	struct sysinfo si;
	int64_t physical = -1;
	int64_t free_memory = -1;
	if (sysinfo(&si) == 0) {
		physical = int64_t(si.totalram) * si.mem_unit;
		free_memory = int64_t(si.freeram) * si.mem_unit;
	}
	int64_t available = free_memory;
	std::ifstream in("/proc/meminfo");
	std::string line;
	while (std::getline(in, line)) {
		if (line.rfind("MemAvailable:", 0) == 0) {
			available = std::stoll(line.substr(13)) * 1024;
		}
	}
	info["physical"] = physical;
	info["free"] = free_memory;
	info["available"] = available;
	info["stack"] = int64_t(8 * 1024 * 1024);
	return info;
}

// Runs "gio trash <path>"; only exit code 0 counts as OK.
Error OS::move_to_trash(const String &path) const {
	PackedStringArray args;
	args.push_back("trash");
	args.push_back(path);
	int32_t code = const_cast<OS *>(this)->execute("gio", args);
	return code == 0 ? OK : FAILED;
}

// For the name "My:Game" without a custom dir, the result is <data
// dir>/godot/app_userdata/My-Game. With a custom dir whose name is empty, the app name goes
// directly under the data dir. An empty app name gives "[unnamed project]".
String OS::get_user_data_dir() const {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	String app_name = safe_dir_name(settings->get_setting("application/config/name", ""), false);
	if (!app_name.is_empty()) {
		bool use_custom_dir = settings->get_setting("application/config/use_custom_user_dir", false);
		if (use_custom_dir) {
			String custom_dir = safe_dir_name(settings->get_setting("application/config/custom_user_dir_name", ""), true);
			if (custom_dir.is_empty()) {
				custom_dir = app_name;
			}
			return get_data_dir().path_join(custom_dir);
		}
		return get_data_dir().path_join("godot").path_join("app_userdata").path_join(app_name);
	}
	return get_data_dir().path_join("godot").path_join("app_userdata").path_join("[unnamed project]");
}

// Indices outside 0..7 log an error and return an empty String. Each index names an xdg-user-dir
// argument and a fallback folder; $HOME/<folder> is used when the tool fails or prints only
// whitespace.
String OS::get_system_dir(OS::SystemDir dir, bool shared_storage) const {
	static const char *names[] = { "DESKTOP", "PICTURES", "DOCUMENTS", "DOWNLOAD", "VIDEOS", "MUSIC", "PICTURES", "MUSIC" };
	static const char *folders[] = { "Desktop", "Pictures", "Documents", "Downloads", "Videos", "Music", "Pictures", "Music" };
	ERR_FAIL_INDEX_V(int(dir), 8, String());
	PackedStringArray args;
	args.push_back(names[dir]);
	Array output;
	if (const_cast<OS *>(this)->execute("xdg-user-dir", args, output) == 0 && output.size() > 0) {
		String folder = String(output[0]).strip_edges();
		if (!folder.is_empty()) {
			return folder;
		}
	}
	return env_or_empty("HOME").path_join(folders[dir]);
}

String OS::get_config_dir() const {
	return xdg_path("XDG_CONFIG_HOME", "/.config");
}

String OS::get_data_dir() const {
	return xdg_path("XDG_DATA_HOME", "/.local/share");
}

String OS::get_cache_dir() const {
	return xdg_path("XDG_CACHE_HOME", "/.cache");
}

// The systemd machine-id file is tried first and the D-Bus one second; empty when neither gives a
// line.
String OS::get_unique_id() const {
	String id = first_line_of("/etc/machine-id");
	if (id.is_empty()) {
		id = first_line_of("/var/lib/dbus/machine-id");
	}
	return id;
}

// Any tag containing an uppercase letter is rejected. Then come the build tags, chosen by an
// environment variable read once, then the fixed list, then the custom tags. "64" is in the fixed
// list on every architecture, while the architecture tags exist only for x86_64 and aarch64.
bool OS::has_feature(const String &tag_name) const {
	if (tag_name != tag_name.to_lower()) {
		return false;
	}
	static const char *builtin[] = {
		"linuxbsd",
		"linux",
		"pc",
		"threads",
		"64",
#if defined(__x86_64__)
		"x86_64",
		"x86",
#elif defined(__aarch64__)
		"arm64",
		"arm",
#endif
		"s3tc",
		"bptc",
		"etc2",
		"astc",
		"single",
	};
	// Run as an export template (GODOT_STANDIN_EXPORT_TEMPLATE=1), the program is a release build
	// without the editor, as an exported game is.
	static const bool export_template = env_or_empty("GODOT_STANDIN_EXPORT_TEMPLATE") == String("1");
	// Static, so each list is split only on the first call.
	static const PackedStringArray editor_build = String("debug,editor").split(",");
	static const PackedStringArray template_build = String("template,release,template_release").split(",");
	if ((export_template ? template_build : editor_build).has(tag_name)) {
		return true;
	}
	for (const char *tag : builtin) {
		if (tag_name == tag) {
			return true;
		}
	}
	return internal::get_custom_features().has(tag_name);
}

bool OS::is_sandboxed() const {
	return false;
}

bool OS::request_permission(const String &name) {
	return true;
}

bool OS::request_permissions() {
	return true;
}

PackedStringArray OS::get_granted_permissions() const {
	return PackedStringArray();
}

// Linux thread names allow 16 bytes including the terminator, so the name is cut to 15 characters;
// a failure gives ERR_INVALID_PARAMETER.
Error OS::set_thread_name(const String &name) {
	String truncated = name.left(15);
	return pthread_setname_np(pthread_self(), truncated.utf8().get_data()) == 0 ? OK : ERR_INVALID_PARAMETER;
}

uint64_t OS::get_thread_caller_id() const {
	return thread_id_of(std::this_thread::get_id());
}

uint64_t OS::get_main_thread_id() const {
	// Read without the lock; it is written only once, while the program loads.
	return state().main_thread_id;
}

namespace internal {

// Splits at the first "--" or "++" and drops that separator. Later separators are kept as user
// arguments, so ["--headless","--","a","--","b"] gives engine ["--headless"] and user
// ["a","--","b"].
void set_cmdline_args(const PackedStringArray &p_args) {
	std::lock_guard<std::mutex> lock(state().mutex);
	PackedStringArray engine_args;
	PackedStringArray user_args;
	bool user = false;
	for (int64_t i = 0; i < p_args.size(); i++) {
		const String &arg = p_args[int(i)];
		if (!user && (arg == "--" || arg == "++")) {
			user = true;
			continue;
		}
		if (user) {
			user_args.push_back(arg);
		} else {
			engine_args.push_back(arg);
		}
	}
	state().cmdline_args = engine_args;
	state().user_args = user_args;
}

// Replaces the whole tag list; has_feature reads it through get_custom_features.
void set_custom_features(const PackedStringArray &p_tags) {
	std::lock_guard<std::mutex> lock(state().mutex);
	state().custom_features = p_tags;
}

PackedStringArray get_custom_features() {
	std::lock_guard<std::mutex> lock(state().mutex);
	return state().custom_features;
}

} // namespace internal

} // namespace godot
