/*
 * Decides which project files a listing tool reports, and reads one folder's entries for the
 * walks. read_arguments fills a filter from tool arguments. It stores the category name and a list
 * of normalized folders to leave out, and adds the editor's own folders once its checks pass.
 * lists_extension then answers for each file extension: editor bookkeeping extensions are rejected
 * first, then the category's table is consulted. list_project_folder returns one folder's names
 * with a folder flag and drops folder links. Every extension table ends in nullptr, which list_has
 * needs to stop.
 */
#include "quorl_project_file_walk.h"

#include "quorl_real_path.h"
#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <iterator>

namespace godot {

namespace {

// Extension keys (a dot and the extension) of each category, ending with nullptr.
const char *const SCENE_EXTENSIONS[] = { ".tscn", ".scn", nullptr };
const char *const SCRIPT_EXTENSIONS[] = { ".gd", nullptr };
const char *const IMAGE_EXTENSIONS[] = { ".png", ".jpg", ".jpeg", ".webp", ".svg", ".bmp", ".tga", ".exr", ".hdr", ".dds", ".ktx", ".ico", nullptr };
const char *const AUDIO_EXTENSIONS[] = { ".wav", ".ogg", ".mp3", nullptr };
const char *const MODEL_EXTENSIONS[] = { ".gltf", ".glb", ".fbx", ".obj", ".dae", ".blend", ".escn", nullptr };
const char *const RESOURCE_EXTENSIONS[] = { ".tres", ".res", ".theme", ".material", ".mesh", ".anim", nullptr };
const char *const SHADER_EXTENSIONS[] = { ".gdshader", ".gdshaderinc", nullptr };
const char *const FONT_EXTENSIONS[] = { ".ttf", ".otf", ".woff", ".woff2", nullptr };

// A category pairs a client-facing name with its extension table; "other" and "all" both have
// nullptr here.
struct FileCategory {
	const char *name;
	// nullptr: every file.
	const char *const *extensions;
};

// In the order clients see them; the last one is the default.
const FileCategory FILE_CATEGORIES[] = {
	{ "scenes", SCENE_EXTENSIONS },
	{ "scripts", SCRIPT_EXTENSIONS },
	{ "images", IMAGE_EXTENSIONS },
	{ "audio", AUDIO_EXTENSIONS },
	{ "models", MODEL_EXTENSIONS },
	{ "resources", RESOURCE_EXTENSIONS },
	{ "shaders", SHADER_EXTENSIONS },
	{ "fonts", FONT_EXTENSIONS },
	{ "other", nullptr },
	{ "all", nullptr },
};
// std::size counts the ten entries, so this is index 9, "all", used when no category argument is
// given.
const FileCategory &DEFAULT_CATEGORY = FILE_CATEGORIES[std::size(FILE_CATEGORIES) - 1];

// Files of these extensions are never listed: the editor's bookkeeping beside the project's files.
const char *const SKIPPED_EXTENSIONS[] = { ".import", ".uid", nullptr };
// The editor's own folders, left out of every walk.
const char *const EDITOR_FOLDERS[] = { "res://.godot", "res://.import" };

// Compares whole keys exactly and case-sensitively, so ".PNG" does not match ".png". It stops only
// at the nullptr sentinel, so every table passed in must end with one.
bool list_has(const char *const *p_list, const String &p_key) {
	for (const char *const *entry = p_list; *entry != nullptr; entry++) {
		if (p_key == *entry) {
			return true;
		}
	}
	return false;
}

// Linear search by exact name. The pointer refers into the static table and stays valid, and an
// unknown name gives nullptr.
const FileCategory *find_category(const String &p_name) {
	for (const FileCategory &category : FILE_CATEGORIES) {
		if (p_name == category.name) {
			return &category;
		}
	}
	return nullptr;
}

} // namespace

// Keeps table order, so clients see the categories in the order FILE_CATEGORIES lists them.
TypedArray<String> QUORLProjectFileFilter::category_names() {
	TypedArray<String> names;
	for (const FileCategory &category : FILE_CATEGORIES) {
		names.push_back(category.name);
	}
	return names;
}

Ref<QUORLToolParameter> QUORLProjectFileFilter::make_category_parameter(const String &p_description) {
	return make_parameter(CATEGORY)->set_allowed_values(category_names())->set_description(p_description);
}

// Declares an array parameter whose elements must be strings.
Ref<QUORLToolParameter> QUORLProjectFileFilter::make_excluded_directories_parameter(const String &p_description) {
	Dictionary element_schema;
	element_schema[QUORLToolParameter::KEY_TYPE] = QUORLToolParameter::TYPE_STRING;
	return make_parameter(EXCLUDED_DIRECTORIES)
			->set_description(p_description)
			->set_type(QUORLToolParameter::TYPE_ARRAY)
			->set_element_schema(element_schema);
}

// Returns an empty Ref on success and an error result otherwise. category and excluded are
// overwritten on every call, so earlier calls leave nothing behind.
Ref<QUORLToolCallResult> QUORLProjectFileFilter::read_arguments(const Dictionary &p_arguments, const char *p_invalid_directory_text,
		const char *p_invalid_category_text) {
	category = p_arguments.get(CATEGORY, DEFAULT_CATEGORY.name);
	const Array given = p_arguments.get(EXCLUDED_DIRECTORIES, Array());
	excluded.clear();
	for (int64_t i = 0; i < given.size(); i++) {
		const String entry = given[i];
		const String directory = entry.rstrip("/");
		if (is_invalid_project_path(directory)) {
			// The first bad entry stops the loop; entries already pushed stay in excluded.
			return make_error_result(vformat(p_invalid_directory_text, directory));
		}
		excluded.push_back(directory.simplify_path());
	}
	// The category is checked after the directories, so a bad directory is reported before a bad
	// category.
	if (find_category(category) == nullptr) {
		return make_error_result(p_invalid_category_text);
	}
	// Editor folders are appended after the caller's folders, with an exact-text duplicate check.
	for (const char *folder : EDITOR_FOLDERS) {
		if (!excluded.has(folder)) {
			excluded.push_back(folder);
		}
	}
	return Ref<QUORLToolCallResult>();
}

bool QUORLProjectFileFilter::lists_extension(const String &p_extension) const {
	// The extension comes without its dot: "png" becomes the key ".png".
	const String key = String(".") + p_extension;
	// Checked before the category, so ".import" and ".uid" files are hidden even under "all".
	if (list_has(SKIPPED_EXTENSIONS, key)) {
		return false;
	}
	const FileCategory *found = find_category(category);
	// An unknown category or one without a table lists every remaining extension.
	return found == nullptr || found->extensions == nullptr || list_has(found->extensions, key);
}

QUORLFolderListing list_project_folder(const String &p_path) {
	QUORLFolderListing listing;
	Ref<DirAccess> dir = DirAccess::open(p_path);
	// A folder that cannot be opened yields a listing whose opened flag stays false and whose
	// entries are empty.
	if (dir.is_null()) {
		return listing;
	}
	listing.opened = true;
	listing.current_dir = dir->get_current_dir(true);
	// The resource path is turned into an absolute disk path so is_link can test each entry on
	// disk.
	const String absolute_dir = ProjectSettings::get_singleton()->globalize_path(listing.current_dir);
	dir->list_dir_begin();
	for (String name = dir->get_next(); !name.is_empty(); name = dir->get_next()) {
		const bool is_folder = dir->current_is_dir();
		// A folder link may lead out of the project or back up it: the walks never follow one.
		if (!is_folder || !is_link(absolute_dir.path_join(name))) {
			listing.entries.push_back({ name, is_folder });
		}
	}
	dir->list_dir_end();
	return listing;
}

} // namespace godot
