#include "tool_support/quorl_project_paths.h"

#include "filesystem/quorl_real_path.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_file_system.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

namespace {

const char *REFRESH_METHOD = "scan";

String strip_path_prefixes(const String &p_path) {
	return p_path.trim_prefix(PROJECT_PATH_PREFIX).trim_prefix(USER_PATH_PREFIX);
}

// Whether the path, once simplified, climbs above its root (res://../x, res://a/../../x).
bool leaves_path_root(const String &p_path) {
	const PackedStringArray parts = strip_path_prefixes(p_path).replace("\\", "/").split("/", false);
	int64_t depth = 0;
	for (const String &part : parts) {
		if (part == String("..")) {
			depth--;
			if (depth < 0) {
				return true;
			}
		} else if (part != String(".")) {
			depth++;
		}
	}
	return false;
}

// Whether nothing is left of the path once its prefixes are taken off, before or after it is simplified (res://,
// res://user://, res://./).
bool names_no_file(const String &p_path) {
	return strip_path_prefixes(p_path).is_empty() || strip_path_prefixes(p_path.simplify_path()).is_empty();
}

// Whether the file the path names, or its nearest existing folder, is outside the project folder (or the user
// data folder for user:// paths) once links are resolved.
bool resolves_outside_root(const String &p_path) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	const String prefix = p_path.begins_with(USER_PATH_PREFIX) ? USER_PATH_PREFIX : PROJECT_PATH_PREFIX;
	const String root_folder = settings->globalize_path(prefix);
	if (!root_folder.is_absolute_path()) {
		// No folder on disk stands behind the prefix; only the text of the path can be checked.
		return false;
	}
	return !is_path_inside(resolve_real_path(settings->globalize_path(p_path)), resolve_real_path(root_folder));
}

} // namespace

String ensure_parent_directory(const String &p_path) {
	String directory = p_path.get_base_dir();
	if (!DirAccess::dir_exists_absolute(directory)) {
		DirAccess::make_dir_recursive_absolute(directory);
	}
	return directory;
}

void refresh_filesystem() {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	if (editor_interface == nullptr) {
		return;
	}
	EditorFileSystem *filesystem = editor_interface->get_resource_filesystem();
	if (filesystem != nullptr) {
		filesystem->call_deferred(REFRESH_METHOD);
	}
}

bool is_scene_open_in_editor(const String &p_path) {
	const PackedStringArray open_scenes = EditorInterface::get_singleton()->get_open_scenes();
	for (const String &open_scene : open_scenes) {
		if (open_scene.simplify_path() == p_path) {
			return true;
		}
	}
	return false;
}

bool is_invalid_project_path(const String &p_path) {
	if (!p_path.begins_with(PROJECT_PATH_PREFIX) && !p_path.begins_with(USER_PATH_PREFIX)) {
		return true;
	}
	// The ".." check reads the path as given (simplifying drops a leading ".."); the link check the path that the
	// tools use, the simplified one.
	return leaves_path_root(p_path) || names_no_file(p_path) || resolves_outside_root(p_path.simplify_path());
}

Ref<QUORLToolCallResult> check_project_path(const String &p_path, const String &p_label, String &r_path) {
	if (is_invalid_project_path(p_path)) {
		return make_invalid_path_error(p_path, p_label);
	}
	r_path = p_path.simplify_path();
	return Ref<QUORLToolCallResult>();
}

Ref<QUORLToolCallResult> make_invalid_path_error(const String &p_path, const String &p_label) {
	if (names_no_file(p_path)) {
		return make_error_result(vformat("'%s' is empty: give a full project path such as res://scenes/main.tscn.", p_label));
	}
	const bool has_prefix = p_path.begins_with(PROJECT_PATH_PREFIX) || p_path.begins_with(USER_PATH_PREFIX);
	if (has_prefix && (leaves_path_root(p_path) || resolves_outside_root(p_path.simplify_path()))) {
		return make_error_result(vformat("'%s' leads outside the project folder (through \"..\" or a link): give a path inside it, e.g. "
										 "res://scenes/main.tscn. Received %s=%s",
				p_path, p_label, p_path));
	}
	return make_error_result(vformat("'%s' is not a project path: project paths begin with res:// (or user://), e.g. "
									 "res://scenes/main.tscn. Received %s=%s",
			p_path, p_label, p_path));
}

bool is_invalid_uid_text(const String &p_text) {
	return !p_text.begins_with(UID_PREFIX) || p_text.length() <= String(UID_PREFIX).length();
}

Ref<QUORLToolCallResult> make_invalid_uid_error(const String &p_text) {
	if (p_text.trim_prefix(UID_PREFIX).is_empty()) {
		return make_error_result("The UID is empty: give the whole UID text, such as uid://cmt5d6oyy2ayg.");
	}
	return make_error_result("This is not a resource UID: a UID text begins with uid:// (for example uid://cmt5d6oyy2ayg); project_path_to_uid gives the UID of a project path.");
}

} // namespace godot
