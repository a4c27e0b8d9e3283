#include "quorl_tool_get_filesystem_tree.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/dir_access.hpp>

#include <algorithm>

namespace godot {

namespace {

const char *TOOL_NAME = "get_filesystem_tree";
const char *TOOL_DESCRIPTION = "Returns the project's files (res://) as an indented tree: in every folder its files first, then "
							   "its subfolders, each sorted by name. Filter by a file category and leave folders out; folders with "
							   "nothing to show are omitted.";
const char *CATEGORY = "category";
const char *CATEGORY_DESCRIPTION = "Which files to list: scenes, scripts, images, audio, models, resources, shaders, fonts, "
								   "other or all (the default).";
const char *EXCLUDED = "excluded_directories";
const char *EXCLUDED_DESCRIPTION = "Folders to leave out, as project paths (e.g. [\"res://addons\"]); res://.godot and "
								   "res://.import are always left out.";
const char *ELEMENT_SCHEMA_KEY = "type";
const char *ELEMENT_SCHEMA_VALUE = "string";

const char *INVALID_DIRECTORY_OPENING = "Excluded folders must be project paths beginning with res://, got '";
const char *INVALID_DIRECTORY_CLOSING = "'.";
const char *INVALID_CATEGORY_TEXT = "Unknown category. Use one of: scenes, scripts, images, audio, models, resources, shaders, "
									"fonts, other, all.";

// Folder names that are never entered (tool caches that are no part of the project).
const char *NEVER_ENTERED[] = { "node_modules", "__pycache__" };

// Box-drawing characters: written as UTF-32, since a plain C string is read as Latin-1.
const char32_t *ENTRY_CONNECTOR = U"├── ";
const char32_t *LAST_ENTRY_CONNECTOR = U"└── ";
const char32_t *BRANCH_INDENT = U"│   ";
const char32_t *LAST_BRANCH_INDENT = U"    ";
const char *LABEL_OPENING = "";
const char *DIRECTORY_MARK = "";
const char *FILE_MARK = "";
const char *LABEL_MIDDLE = "";
const char *LABEL_CLOSING = "";
const char *DIRECTORY_LINE_END = "/\n";
const char *FILE_LINE_END = "\n";
const char *UNLISTED_DIRECTORY_TEXT = "(this folder cannot be listed)\n";

} // namespace

QUORLToolGetFilesystemTree::QUORLToolGetFilesystemTree() {
	default_excluded_directories[0] = String(PROJECT_ROOT).path_join(".godot");
	default_excluded_directories[1] = String(PROJECT_ROOT).path_join(".import");
	scenes_category = "scenes";
	scripts_category = "scripts";
	images_category = "images";
	audio_category = "audio";
	models_category = "models";
	resources_category = "resources";
	shaders_category = "shaders";
	fonts_category = "fonts";
	other_category = "other";
	all_category = "all";
	category_names = { scenes_category, scripts_category, images_category, audio_category, models_category,
		resources_category, shaders_category, fonts_category, other_category, all_category };
	category_extensions[scenes_category] = { ".tscn", ".scn" };
	category_extensions[scripts_category] = { ".gd" };
	category_extensions[images_category] = { ".png", ".jpg", ".jpeg", ".webp", ".svg", ".bmp", ".tga", ".exr", ".hdr", ".dds", ".ktx", ".ico" };
	category_extensions[audio_category] = { ".wav", ".ogg", ".mp3" };
	category_extensions[models_category] = { ".gltf", ".glb", ".fbx", ".obj", ".dae", ".blend", ".escn" };
	category_extensions[resources_category] = { ".tres", ".res", ".theme", ".material", ".mesh", ".anim" };
	category_extensions[shaders_category] = { ".gdshader", ".gdshaderinc" };
	category_extensions[fonts_category] = { ".ttf", ".otf", ".woff", ".woff2" };
	category_extensions[all_category] = {};
	skipped_extensions = { ".import", ".uid" };
}

QUORLToolGetFilesystemTree::~QUORLToolGetFilesystemTree() {
	skipped_extensions.clear();
	category_extensions.clear();
	category_names.clear();
}

String QUORLToolGetFilesystemTree::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetFilesystemTree::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<String> QUORLToolGetFilesystemTree::category_values() const {
	TypedArray<String> values;
	for (const String &name : category_names) {
		values.push_back(name);
	}
	return values;
}

TypedArray<QUORLToolParameter> QUORLToolGetFilesystemTree::get_parameters() const {
	Dictionary element_schema;
	element_schema[ELEMENT_SCHEMA_KEY] = ELEMENT_SCHEMA_VALUE;
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(CATEGORY)->set_allowed_values(category_values())->set_description(CATEGORY_DESCRIPTION));
	parameters.push_back(make_parameter(EXCLUDED)
								 ->set_description(EXCLUDED_DESCRIPTION)
								 ->set_type(QUORLToolParameter::TYPE_ARRAY)
								 ->set_element_schema(element_schema));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolGetFilesystemTree::read_filter_arguments(const Dictionary &p_arguments, const char *p_category_name,
		const char *p_excluded_name, const char *p_invalid_directory_opening, const char *p_invalid_directory_closing,
		const char *p_invalid_category_text, String &r_category, TypedArray<String> &r_excluded) const {
	r_category = p_arguments.get(p_category_name, all_category);
	const Array given = p_arguments.get(p_excluded_name, Array());
	r_excluded.clear();
	for (int64_t i = 0; i < given.size(); i++) {
		const String entry = given[i];
		const String directory = entry.rstrip("/");
		if (is_invalid_project_path(directory)) {
			return make_error_result(String(p_invalid_directory_opening) + directory + String(p_invalid_directory_closing));
		}
		r_excluded.push_back(directory);
	}
	if (std::find(category_names.begin(), category_names.end(), r_category) == category_names.end()) {
		return make_error_result(p_invalid_category_text);
	}
	for (const String &directory : default_excluded_directories) {
		if (!r_excluded.has(directory)) {
			r_excluded.push_back(directory);
		}
	}
	return Ref<QUORLToolCallResult>();
}

const std::vector<String> &QUORLToolGetFilesystemTree::extensions_of(const String &p_category) const {
	static const std::vector<String> none;
	auto found = category_extensions.find(p_category);
	return found == category_extensions.end() ? none : found->second;
}

bool QUORLToolGetFilesystemTree::is_listed_extension(const String &p_key, const std::vector<String> &p_extensions) const {
	if (std::find(skipped_extensions.begin(), skipped_extensions.end(), p_key) != skipped_extensions.end()) {
		return false;
	}
	return p_extensions.empty() || std::find(p_extensions.begin(), p_extensions.end(), p_key) != p_extensions.end();
}

Ref<QUORLToolCallResult> QUORLToolGetFilesystemTree::execute(const Dictionary &p_arguments) {
	String category;
	TypedArray<String> excluded;
	Ref<QUORLToolCallResult> refused = read_filter_arguments(p_arguments, CATEGORY, EXCLUDED, INVALID_DIRECTORY_OPENING,
			INVALID_DIRECTORY_CLOSING, INVALID_CATEGORY_TEXT, category, excluded);
	if (refused.is_valid()) {
		return refused;
	}
	return make_success_result(build_directory_tree(PROJECT_ROOT, excluded, category, String()), QUORLToolCallResult::KIND_TEXT);
}

String QUORLToolGetFilesystemTree::build_directory_tree(const String &p_path, const TypedArray<String> &p_excluded, const String &p_category, const String &p_indent) {
	Ref<DirAccess> dir = DirAccess::open(p_path);
	if (dir.is_null() || p_excluded.has(dir->get_current_dir(true))) {
		return UNLISTED_DIRECTORY_TEXT;
	}
	dir->list_dir_begin();
	const std::vector<String> &extensions = extensions_of(p_category);
	TypedArray<String> dirs;
	TypedArray<String> files;
	for (String name = dir->get_next(); !name.is_empty(); name = dir->get_next()) {
		if (dir->current_is_dir()) {
			if (name != NEVER_ENTERED[0] && name != NEVER_ENTERED[1]) {
				dirs.push_back(name);
			}
		} else if (is_listed_extension(String(EXTENSION_PREFIX) + name.get_extension().to_lower(), extensions)) {
			files.push_back(name);
		}
	}
	dir->list_dir_end();
	dirs.sort();
	files.sort();

	// Files first, then folders; the listing already told which entry is a folder, so no entry is
	// looked up again.
	const int64_t entry_count = files.size() + dirs.size();
	String out;
	for (int64_t i = 0; i < entry_count; i++) {
		const bool last = i == entry_count - 1;
		const bool is_directory = i >= files.size();
		const String name = is_directory ? dirs[i - files.size()] : files[i];
		const String full = p_path.path_join(name);
		if (p_excluded.has(full)) {
			continue;
		}
		const String connector = String(last ? LAST_ENTRY_CONNECTOR : ENTRY_CONNECTOR);
		const String label = String(LABEL_OPENING) + (is_directory ? DIRECTORY_MARK : FILE_MARK) + String(LABEL_MIDDLE) + name + String(LABEL_CLOSING);
		if (is_directory) {
			const String sub = build_directory_tree(full, p_excluded, p_category, p_indent + String(last ? LAST_BRANCH_INDENT : BRANCH_INDENT));
			if (!sub.is_empty()) {
				out += p_indent + connector + label + String(DIRECTORY_LINE_END) + sub;
			}
		} else {
			out += p_indent + connector + label + String(FILE_LINE_END);
		}
	}
	return out;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetFilesystemTree)

} // namespace godot
