#include "tool_support/quorl_project_file_walk.h"

#include "filesystem/quorl_real_path.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>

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
const FileCategory &DEFAULT_CATEGORY = FILE_CATEGORIES[std::size(FILE_CATEGORIES) - 1];

// Files of these extensions are never listed: the editor's bookkeeping beside the project's files.
const char *const SKIPPED_EXTENSIONS[] = { ".import", ".uid", nullptr };
// The editor's own folders, left out of every walk.
const char *const EDITOR_FOLDERS[] = { "res://.godot", "res://.import" };

// The longest extension of the lists, in characters; a longer one is in none of them.
const int64_t LONGEST_LISTED_EXTENSION = 11;

// Whether the extension (without its dot) is one of a list's keys (a dot and the extension).
bool list_has(const char *const *p_list, std::u32string_view p_extension) {
	for (const char *const *entry = p_list; *entry != nullptr; entry++) {
		const char *key = *entry + 1;
		size_t i = 0;
		while (i < p_extension.size() && key[i] != '\0' && char32_t(key[i]) == p_extension[i]) {
			i++;
		}
		if (i == p_extension.size() && key[i] == '\0') {
			return true;
		}
	}
	return false;
}

bool is_ascii(std::u32string_view p_text) {
	for (char32_t c : p_text) {
		if (c >= 0x80) {
			return false;
		}
	}
	return true;
}

const FileCategory *find_category(const String &p_name) {
	for (const FileCategory &category : FILE_CATEGORIES) {
		if (p_name == category.name) {
			return &category;
		}
	}
	return nullptr;
}

} // namespace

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

Ref<QUORLToolParameter> QUORLProjectFileFilter::make_excluded_directories_parameter(const String &p_description) {
	Dictionary element_schema;
	element_schema[QUORLToolParameter::KEY_TYPE] = QUORLToolParameter::TYPE_STRING;
	return make_parameter(EXCLUDED_DIRECTORIES)
			->set_description(p_description)
			->set_type(QUORLToolParameter::TYPE_ARRAY)
			->set_element_schema(element_schema);
}

Ref<QUORLToolCallResult> QUORLProjectFileFilter::read_arguments(const Dictionary &p_arguments, const char *p_invalid_directory_text,
		const char *p_invalid_category_text) {
	const String category = p_arguments.get(CATEGORY, DEFAULT_CATEGORY.name);
	const Array given = p_arguments.get(EXCLUDED_DIRECTORIES, Array());
	excluded.clear();
	for (int64_t i = 0; i < given.size(); i++) {
		const String entry = given[i];
		const String directory = entry.rstrip("/");
		if (is_invalid_project_path(directory)) {
			return make_error_result(vformat(p_invalid_directory_text, directory));
		}
		excluded.push_back(directory.simplify_path());
	}
	const FileCategory *found = find_category(category);
	if (found == nullptr) {
		return make_error_result(p_invalid_category_text);
	}
	category_extensions = found->extensions;
	for (const char *folder : EDITOR_FOLDERS) {
		if (!excluded.has(folder)) {
			excluded.push_back(folder);
		}
	}
	return Ref<QUORLToolCallResult>();
}

std::vector<String> QUORLProjectFileFilter::excluded_names_in(const String &p_folder_path) const {
	const String prefix = p_folder_path.ends_with("/") ? p_folder_path : p_folder_path + String("/");
	std::vector<String> names;
	for (int64_t i = 0; i < excluded.size(); i++) {
		const String path = excluded[i];
		if (path.begins_with(prefix)) {
			names.push_back(path.substr(prefix.length()));
		}
	}
	return names;
}

bool QUORLProjectFileFilter::lists_file(const String &p_name, bool p_any_case) const {
	const char32_t *name = p_name.ptr();
	const int64_t length = p_name.length();
	const int64_t start = find_extension_start(name, length);
	std::u32string_view extension = start < 0 ? std::u32string_view() : std::u32string_view(name + start, size_t(length - start));
	if (int64_t(extension.size()) > LONGEST_LISTED_EXTENSION) {
		return category_extensions == nullptr;
	}
	char32_t lowered[LONGEST_LISTED_EXTENSION + 1] = {};
	String engine_lowered;
	if (p_any_case && is_ascii(extension)) {
		for (size_t i = 0; i < extension.size(); i++) {
			const char32_t c = extension[i];
			lowered[i] = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
		}
		extension = std::u32string_view(lowered, extension.size());
	} else if (p_any_case) {
		// Letters outside ASCII may have lower-case forms in ASCII: the engine's case tables decide.
		std::copy(extension.begin(), extension.end(), lowered);
		engine_lowered = String(lowered).to_lower();
		extension = std::u32string_view(engine_lowered.ptr(), size_t(engine_lowered.length()));
	}
	return !list_has(SKIPPED_EXTENSIONS, extension) && (category_extensions == nullptr || list_has(category_extensions, extension));
}

int64_t find_extension_start(const char32_t *p_name, int64_t p_length) {
	for (int64_t i = p_length - 1; i >= 0; i--) {
		if (p_name[i] == '.') {
			return i + 1;
		}
		// A dot before the last separator belongs to a folder's name.
		if (p_name[i] == '/' || p_name[i] == '\\') {
			return -1;
		}
	}
	return -1;
}

bool QUORLProjectFolderReader::enter(const String &p_path) {
	if (dir.is_valid()) {
		return dir->change_dir(p_path) == OK;
	}
	dir = DirAccess::open(p_path);
	return dir.is_valid();
}

QUORLFolderListing QUORLProjectFolderReader::list(const String &p_path) {
	QUORLFolderListing listing;
	if (!enter(p_path)) {
		return listing;
	}
	listing.opened = true;
	listing.current_dir = dir->get_current_dir(true);
	String absolute_dir;
	dir->list_dir_begin();
	for (String name = dir->get_next(); !name.is_empty(); name = dir->get_next()) {
		const bool is_folder = dir->current_is_dir();
		if (is_folder && absolute_dir.is_empty()) {
			absolute_dir = ProjectSettings::get_singleton()->globalize_path(listing.current_dir);
		}
		// A folder link may lead out of the project or back up it: the walks never follow one.
		if (!is_folder || !is_link(absolute_dir.path_join(name))) {
			listing.entries.push_back({ std::move(name), is_folder });
		}
	}
	dir->list_dir_end();
	return listing;
}

QUORLSortedFolderListing QUORLProjectFolderReader::list_sorted(const String &p_path) {
	// One pass over the folder, sorted here: a listing of files and one of folders would read it twice.
	QUORLFolderListing listing = list(p_path);
	QUORLSortedFolderListing sorted;
	sorted.opened = listing.opened;
	sorted.current_dir = std::move(listing.current_dir);
	for (QUORLFolderEntry &entry : listing.entries) {
		(entry.is_folder ? sorted.folders : sorted.files).push_back(std::move(entry.name));
	}
	sort_names(sorted.files);
	sort_names(sorted.folders);
	return sorted;
}

void sort_names(std::vector<String> &r_names) {
	// The engine's String < compares code point by code point, as a view of the characters does.
	std::vector<std::pair<std::u32string_view, size_t>> keys;
	keys.reserve(r_names.size());
	for (size_t i = 0; i < r_names.size(); i++) {
		keys.emplace_back(std::u32string_view(r_names[i].ptr(), size_t(r_names[i].length())), i);
	}
	std::sort(keys.begin(), keys.end(), [](const auto &p_a, const auto &p_b) { return p_a.first < p_b.first; });
	std::vector<String> names;
	names.reserve(r_names.size());
	for (const auto &key : keys) {
		names.push_back(std::move(r_names[key.second]));
	}
	r_names = std::move(names);
}

} // namespace godot
