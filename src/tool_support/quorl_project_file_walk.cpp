#include "tool_support/quorl_project_file_walk.h"

#include "text/quorl_code_points.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <algorithm>
#include <cstring>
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
// The last entry, "all", is the category used when a call gives none.
const FileCategory &DEFAULT_CATEGORY = FILE_CATEGORIES[std::size(FILE_CATEGORIES) - 1];

// Files of these extensions are never listed: the editor's bookkeeping beside the project's files.
const char *const SKIPPED_EXTENSIONS[] = { ".import", ".uid", nullptr };
// The editor's own folders, left out of every walk.
const char *const EDITOR_FOLDERS[] = { "res://.godot", "res://.import" };

// The longest extension of the lists, in characters; a longer one is in none of them.
const int64_t LONGEST_LISTED_EXTENSION = 11;

// Whether the extension (without its dot) is one of a list's keys (a dot and the extension).
bool list_has(const char *const *p_list, std::u32string_view p_extension) {
	// Each key's dot is skipped, and a key matches only when it and the extension end at the same
	// character. For "png" against ".png", i reaches 3 where the key ends, so it matches; "pn"
	// stops at i == 2 against 'g' and does not. An empty extension stops at i == 0 on a key's
	// first letter, so it matches no key of these lists.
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
	// An absent category falls back to the default; an absent list leaves out only the editor's
	// folders.
	const String category = p_arguments.get(CATEGORY, DEFAULT_CATEGORY.name);
	const Array given = p_arguments.get(EXCLUDED_DIRECTORIES, Array());
	// Clearing first keeps a reused filter from carrying folders over from an earlier call.
	excluded.clear();
	for (int64_t i = 0; i < given.size(); i++) {
		const String entry = given[i];
		const String directory = entry.rstrip("/");
		if (is_invalid_project_path(directory)) {
			// This returns at the first refused folder, before the category is looked up. The
			// folders read so far stay in excluded, and category_extensions keeps its earlier
			// value.
			return make_error_result(vformat(p_invalid_directory_text, directory));
		}
		excluded.push_back(to_code_points(directory.simplify_path()));
	}
	const FileCategory *found = find_category(category);
	if (found == nullptr) {
		return make_error_result(p_invalid_category_text);
	}
	category_extensions = found->extensions;
	// The editor's folders are added only when the call did not already name them, so none is
	// stored twice.
	for (const char *folder : EDITOR_FOLDERS) {
		const std::u32string path(folder, folder + strlen(folder));
		if (!is_excluded(path)) {
			excluded.push_back(path);
		}
	}
	return Ref<QUORLToolCallResult>();
}

// The comparison is exact, code point by code point. A path inside an excluded folder does not
// match; only the folder's own path does.
bool QUORLProjectFileFilter::is_excluded(std::u32string_view p_path) const {
	return std::find(excluded.begin(), excluded.end(), p_path) != excluded.end();
}

std::vector<std::u32string_view> QUORLProjectFileFilter::excluded_names_in(std::u32string_view p_folder_path) const {
	const bool ends_with_slash = !p_folder_path.empty() && p_folder_path.back() == U'/';
	const size_t prefix_length = p_folder_path.size() + (ends_with_slash ? 0 : 1);
	std::vector<std::u32string_view> names;
	for (const std::u32string &path : excluded) {
		if (path.size() >= prefix_length && path.compare(0, p_folder_path.size(), p_folder_path) == 0 &&
				(ends_with_slash || path[p_folder_path.size()] == U'/')) {
			names.push_back(std::u32string_view(path).substr(prefix_length));
		}
	}
	return names;
}

bool QUORLProjectFileFilter::lists_file(std::u32string_view p_name, bool p_any_case) const {
	const char32_t *name = p_name.data();
	const int64_t length = int64_t(p_name.size());
	// A name without a dot has an empty extension, which is in no list, so such a file is listed
	// only by a category that lists every file.
	const int64_t start = find_extension_start(name, length);
	std::u32string_view extension = start < 0 ? std::u32string_view() : std::u32string_view(name + start, size_t(length - start));
	// An extension longer than every key of the skipped and category lists cannot match any of
	// them, so only a category of every file lists it.
	if (int64_t(extension.size()) > LONGEST_LISTED_EXTENSION) {
		return category_extensions == nullptr;
	}
	// The buffer has room for the longest listed extension plus the zero that ends it. It starts
	// zeroed, so String(lowered) below stops at the extension's end.
	char32_t lowered[LONGEST_LISTED_EXTENSION + 1] = {};
	String engine_lowered;
	if (p_any_case && is_ascii(extension.data(), extension.size())) {
		for (size_t i = 0; i < extension.size(); i++) {
			const char32_t c = extension[i];
			lowered[i] = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
		}
		extension = std::u32string_view(lowered, extension.size());
	} else if (p_any_case) {
		// Letters outside ASCII may have lower-case forms in ASCII: the engine's case tables decide.
		std::copy(extension.begin(), extension.end(), lowered);
		engine_lowered = String(lowered).to_lower();
		// The view points into engine_lowered, which lives until the function returns.
		extension = std::u32string_view(engine_lowered.ptr(), size_t(engine_lowered.length()));
	}
	return !list_has(SKIPPED_EXTENSIONS, extension) && (category_extensions == nullptr || list_has(category_extensions, extension));
}

// The name is scanned from its end. "x.tar.gz" gives the start of "gz", "file." gives its length
// (an empty extension), ".gd" gives 1, and "a.b/c" gives -1 because the '/' is met before any dot.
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

std::u32string join_project_path(std::u32string_view p_folder_path, std::u32string_view p_name) {
	std::u32string path(p_folder_path);
	if (!path.empty() && path.back() != U'/' && (p_name.empty() || p_name.front() != U'/')) {
		path += U'/';
	}
	path += p_name;
	return path;
}

void QUORLFolderListing::read(std::u32string_view p_absolute_path) {
	// Entries are cleared first, and their names point into read_entries, so they last only until
	// the next read.
	entries.clear();
	opened = read_entries.read(p_absolute_path);
	for (const QUORLFolderEntries::Entry &entry : read_entries.get_entries()) {
		// A folder link may lead out of the project or back up it: the walks never follow one.
		if (!entry.is_folder_link) {
			entries.push_back({ read_entries.get_name(entry), entry.is_folder });
		}
	}
}

QUORLSortedFolderNames::QUORLSortedFolderNames(const QUORLFolderListing &p_listing) {
	for (const QUORLFolderEntry &entry : p_listing.entries) {
		(entry.is_folder ? folders : files).push_back(entry.name);
	}
	// The engine's String < compares code point by code point, as a view of the characters does.
	std::sort(files.begin(), files.end());
	std::sort(folders.begin(), folders.end());
}

QUORLProjectFolderReader::QUORLProjectFolderReader() :
		project_folder(to_code_points(ProjectSettings::get_singleton()->globalize_path(String(QUORLProjectFileFilter::PROJECT_ROOT)))) {
	// Trailing slashes are dropped, but a lone "/" is kept so that a project at the file system
	// root keeps its root.
	while (project_folder.size() > 1 && project_folder.back() == U'/') {
		project_folder.pop_back();
	}
}

void QUORLProjectFolderReader::list(std::u32string_view p_path, QUORLFolderListing &r_listing) {
	const std::u32string_view root(QUORLProjectFileFilter::PROJECT_ROOT);
	const std::u32string_view inside = p_path.substr(std::min(root.size(), p_path.size()));
	// absolute_path is a member, so its buffer is reused from one call to the next.
	absolute_path = project_folder;
	if (!inside.empty()) {
		absolute_path += U'/';
		absolute_path += inside;
	}
	r_listing.read(absolute_path);
}

} // namespace godot
