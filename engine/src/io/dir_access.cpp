#include <godot_cpp/classes/dir_access.hpp>

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include "io/services.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace godot {

namespace {

// Per-thread result of the latest open(), so opens on one thread do not overwrite what
// get_open_error reports on another.
thread_local Error last_open_error = OK;

String fix_path(const String &p_path) {
	return ProjectSettings::get_singleton()->globalize_path(p_path);
}

// True only when stat succeeds and reports a directory. stat follows symbolic links, so a link to
// a directory counts, and a missing path gives false.
bool is_dir(const String &p_absolute) {
	struct stat st = {};
	return stat(p_absolute.utf8().get_data(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes every trailing slash but keeps a lone "/", e.g. "/a/b//" becomes "/a/b" and "/" stays
// "/".
String strip_trailing_slash(const String &p_path) {
	String path = p_path;
	while (path.length() > 1 && path.ends_with("/")) {
		path = path.substr(0, path.length() - 1);
	}
	return path;
}

// How a folder of a given access is spelled: "res://" for the project, "user://" for user data.
void root_of(const String &p_path, String &r_prefix, String &r_root) {
	if (p_path.begins_with("res://")) {
		r_prefix = "res://";
		r_root = internal::get_project_folder();
	} else if (p_path.begins_with("user://")) {
		r_prefix = "user://";
		r_root = OS::get_singleton()->get_user_data_dir();
	} else {
		// Any other path leaves both outputs empty, which callers read as an access with no root
		// to stay inside.
		r_prefix = String();
		r_root = String();
	}
}

String process_cwd() {
	char buffer[4096];
	// Falls back to "/" when getcwd fails, e.g. when the path does not fit the 4096-byte buffer.
	if (!getcwd(buffer, sizeof(buffer))) {
		return "/";
	}
	return String::utf8(buffer);
}

} // namespace

DirAccess::DirAccess() {
	_current_dir = process_cwd();
}

// Closes a listing still in progress so its DIR handle is released.
DirAccess::~DirAccess() {
	list_dir_end();
}

String DirAccess::_resolve(const String &p_path) const {
	String path = p_path;
	if (path.is_relative_path()) {
		path = get_current_dir().path_join(path);
	}
	return fix_path(path);
}

Ref<DirAccess> DirAccess::open(const String &path) {
	Ref<DirAccess> dir;
	dir.instantiate();
	String root;
	root_of(path, dir->_root_prefix, root);
	if (!root.is_empty()) {
		dir->_current_dir = strip_trailing_slash(root);
	}
	// change_dir checks that the target exists and lies inside the root; on failure the instance
	// is dropped and a null reference is returned.
	Error err = dir->change_dir(path);
	last_open_error = err;
	if (err != OK) {
		return Ref<DirAccess>();
	}
	return dir;
}

Error DirAccess::get_open_error() {
	return last_open_error;
}

Error DirAccess::list_dir_begin() {
	// Closes any earlier listing first, so a second begin restarts from the first entry.
	list_dir_end();
	DIR *listing = opendir(_current_dir.utf8().get_data());
	if (!listing) {
		return ERR_CANT_OPEN;
	}
	_listing = listing;
	return OK;
}

// Returns the next kept entry, or an empty string when the listing has ended or was never begun;
// reaching the end also closes the listing.
String DirAccess::_next_raw() {
	if (!_listing) {
		return String();
	}
	// Names that the listing skips are dropped before they become strings.
	for (struct dirent *entry = readdir(static_cast<DIR *>(_listing)); entry; entry = readdir(static_cast<DIR *>(_listing))) {
		const char *raw = entry->d_name;
		// Only the exact names "." and ".." count as navigational; any other name starting with a
		// dot is hidden.
		const bool navigational = std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0;
		const bool hidden = !navigational && raw[0] == '.';
		if ((navigational && !_include_navigational) || (hidden && !_include_hidden)) {
			continue;
		}
		String name = String::utf8(raw);
		// When readdir gives no type, or reports a symbolic link, a stat of the full path decides,
		// so a link to a directory is listed as a directory.
		if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
			_current_is_dir = is_dir(_current_dir.path_join(name));
		} else {
			_current_is_dir = entry->d_type == DT_DIR;
		}
		_current_is_hidden = hidden;
		return name;
	}
	list_dir_end();
	return String();
}

String DirAccess::get_next() {
	return _next_raw();
}

bool DirAccess::current_is_dir() const {
	return _current_is_dir;
}

void DirAccess::list_dir_end() {
	if (_listing) {
		closedir(static_cast<DIR *>(_listing));
		_listing = nullptr;
	}
}

// Returns either directories or files from one full listing, sorted; a directory that cannot be
// opened gives an empty array. It shares _listing with get_next, so it ends any listing the caller
// had in progress.
PackedStringArray DirAccess::_get_contents(bool p_directories) {
	PackedStringArray names;
	if (list_dir_begin() != OK) {
		return names;
	}
	std::vector<String> &list = names._get_std_w();
	for (String name = get_next(); !name.is_empty(); name = get_next()) {
		if (_current_is_dir == p_directories) {
			list.push_back(std::move(name));
		}
	}
	list_dir_end();
	names.sort();
	return names;
}

PackedStringArray DirAccess::get_files() {
	return _get_contents(false);
}

PackedStringArray DirAccess::get_files_at(const String &path) {
	Ref<DirAccess> dir = open(path);
	// Logs the failing path and returns an empty array when the directory cannot be opened.
	ERR_FAIL_COND_V_MSG(dir.is_null(), PackedStringArray(), String("Couldn't open directory at path \"") + path + String("\"."));
	return dir->get_files();
}

PackedStringArray DirAccess::get_directories() {
	return _get_contents(true);
}

PackedStringArray DirAccess::get_directories_at(const String &path) {
	Ref<DirAccess> dir = open(path);
	ERR_FAIL_COND_V_MSG(dir.is_null(), PackedStringArray(), String("Couldn't open directory at path \"") + path + String("\"."));
	return dir->get_directories();
}

// No drives on this platform: zero drives, an empty name and drive index 0.
int32_t DirAccess::get_drive_count() {
	return 0;
}

String DirAccess::get_drive_name(int32_t idx) {
	return String();
}

int32_t DirAccess::get_current_drive() {
	return 0;
}

Error DirAccess::change_dir(const String &to_dir) {
	// Absolute paths are used as given after globalizing; relative ones are joined to
	// _current_dir. The result is forced to start with "/", simplified and stripped of trailing
	// slashes, e.g. current "/p" and "../q/" give "/q".
	String dir = fix_path(to_dir);
	String target;
	if (dir.is_relative_path()) {
		target = _current_dir.path_join(dir).simplify_path();
	} else {
		target = dir;
	}
	if (!target.begins_with("/")) {
		target = String("/") + target;
	}
	target = strip_trailing_slash(target.simplify_path());
	// The target must already exist as a directory; nothing is created here.
	if (!is_dir(target)) {
		return ERR_INVALID_PARAMETER;
	}
	// A project or user folder access does not leave its root.
	String prefix;
	String root;
	root_of(_root_prefix, prefix, root);
	root = strip_trailing_slash(root);
	// Requiring root + "/" as a prefix stops a sibling such as "/proj2" from passing for root
	// "/proj"; the root itself is allowed.
	if (!root.is_empty() && target != root && !target.begins_with(root + String("/"))) {
		return ERR_INVALID_PARAMETER;
	}
	_current_dir = target;
	return OK;
}

String DirAccess::get_current_dir(bool include_drive) const {
	String prefix;
	String root;
	root_of(_root_prefix, prefix, root);
	root = strip_trailing_slash(root);
	if (!root.is_empty() && (_current_dir == root || _current_dir.begins_with(root + String("/")))) {
		String rest = _current_dir.substr(root.length());
		if (rest.begins_with("/")) {
			rest = rest.substr(1);
		}
		return _root_prefix + rest;
	}
	return _current_dir;
}

Error DirAccess::make_dir(const String &path) {
	String absolute = _resolve(path);
	// Creates one level only, with mode 0777 before the process umask; a missing parent gives
	// ERR_CANT_CREATE.
	if (mkdir(absolute.utf8().get_data(), S_IRWXU | S_IRWXG | S_IRWXO) == 0) {
		return OK;
	}
	// An existing file or directory gives ERR_ALREADY_EXISTS, which make_dir_recursive steps over.
	return errno == EEXIST ? ERR_ALREADY_EXISTS : ERR_CANT_CREATE;
}

Error DirAccess::make_dir_absolute(const String &path) {
	Ref<DirAccess> dir;
	dir.instantiate();
	return dir->make_dir(path);
}

Error DirAccess::make_dir_recursive(const String &path) {
	if (path.length() < 1) {
		return OK;
	}
	String full = path.is_relative_path() ? get_current_dir().path_join(path) : path;
	full = full.replace("\\", "/");
	String base;
	if (full.begins_with("res://")) {
		base = "res://";
	} else if (full.begins_with("user://")) {
		base = "user://";
	} else if (full.begins_with("/")) {
		base = "/";
	} else {
		ERR_FAIL_V(ERR_INVALID_PARAMETER);
	}
	full = full.substr(base.length()).simplify_path();
	PackedStringArray parts = full.split("/");
	String current = base;
	for (int64_t i = 0; i < parts.size(); i++) {
		current = current.path_join(parts[int(i)]);
		Error err = make_dir(current);
		if (err != OK && err != ERR_ALREADY_EXISTS) {
			ERR_FAIL_V_MSG(err, String("Could not create directory: ") + current);
		}
	}
	return OK;
}

Error DirAccess::make_dir_recursive_absolute(const String &path) {
	Ref<DirAccess> dir;
	dir.instantiate();
	return dir->make_dir_recursive(path);
}

bool DirAccess::file_exists(const String &path) {
	struct stat st = {};
	// True for anything that exists and is not a directory, with symbolic links followed.
	return stat(_resolve(path).utf8().get_data(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirAccess::dir_exists(const String &path) {
	return is_dir(_resolve(path));
}

bool DirAccess::dir_exists_absolute(const String &path) {
	return is_dir(fix_path(path));
}

uint64_t DirAccess::get_space_left() {
	struct statvfs vfs;
	if (statvfs(_current_dir.utf8().get_data(), &vfs) != 0) {
		return 0;
	}
	// Bytes that an unprivileged user can still use: available blocks times fragment size; 0 when
	// statvfs fails.
	return uint64_t(vfs.f_bavail) * uint64_t(vfs.f_frsize);
}

Error DirAccess::copy(const String &from, const String &to, int32_t chmod_flags) {
	// Copies in 64 KiB chunks through FileAccess, so prefixed paths work; relative paths join
	// get_current_dir(). A short read ends the loop, and a chmod_flags of -1 leaves the new file's
	// mode unchanged.
	String source = from.is_relative_path() ? get_current_dir().path_join(from) : from;
	String target = to.is_relative_path() ? get_current_dir().path_join(to) : to;
	Ref<FileAccess> src = FileAccess::open(source, FileAccess::READ);
	Error err = FileAccess::get_open_error();
	ERR_FAIL_COND_V_MSG(err != OK, err, String("Failed to open ") + source);
	Ref<FileAccess> dst = FileAccess::open(target, FileAccess::WRITE);
	err = FileAccess::get_open_error();
	ERR_FAIL_COND_V_MSG(err != OK, err, String("Failed to open ") + target);

	uint8_t buffer[65536];
	while (true) {
		uint64_t n = src->get_buffer(buffer, sizeof(buffer));
		if (n > 0) {
			dst->store_buffer(buffer, n);
		}
		if (n < sizeof(buffer)) {
			break;
		}
	}
	dst->close();
	if (chmod_flags != -1) {
		if (chmod(fix_path(target).utf8().get_data(), mode_t(chmod_flags)) != 0) {
			return FAILED;
		}
	}
	return OK;
}

Error DirAccess::copy_absolute(const String &from, const String &to, int32_t chmod_flags) {
	Ref<DirAccess> dir;
	dir.instantiate();
	return dir->copy(from, to, chmod_flags);
}

Error DirAccess::rename(const String &from, const String &to) {
	// The C rename replaces an existing target file.
	return ::rename(_resolve(from).utf8().get_data(), _resolve(to).utf8().get_data()) == 0 ? OK : FAILED;
}

Error DirAccess::rename_absolute(const String &from, const String &to) {
	Ref<DirAccess> dir;
	dir.instantiate();
	return dir->rename(from, to);
}

Error DirAccess::remove(const String &path) {
	CharString absolute = _resolve(path).utf8();
	struct stat st = {};
	// lstat does not follow a symbolic link, so removing a link to a directory unlinks the link
	// itself; rmdir removes only empty directories.
	if (lstat(absolute.get_data(), &st) != 0) {
		return FAILED;
	}
	int result = S_ISDIR(st.st_mode) ? rmdir(absolute.get_data()) : unlink(absolute.get_data());
	return result == 0 ? OK : FAILED;
}

Error DirAccess::remove_absolute(const String &path) {
	Ref<DirAccess> dir;
	dir.instantiate();
	return dir->remove(path);
}

void DirAccess::set_include_navigational(bool enable) {
	// Applies to the next entries that get_next reads, even in the middle of a listing.
	_include_navigational = enable;
}

bool DirAccess::get_include_navigational() const {
	return _include_navigational;
}

void DirAccess::set_include_hidden(bool enable) {
	_include_hidden = enable;
}

bool DirAccess::get_include_hidden() const {
	return _include_hidden;
}

bool DirAccess::is_case_sensitive(const String &path) const {
	return true;
}

} // namespace godot
