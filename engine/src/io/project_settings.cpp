#include <godot_cpp/classes/project_settings.hpp>

#include <godot_cpp/classes/config_file.hpp>
#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include "io/services.h"
#include "variant/text_formats.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace godot {

namespace {

// One named setting: get_setting returns value while is_set is true, initial is what save_custom
// compares against (when has_initial) and what set_setting restores on nil, and order ranks it
// inside its section when saving.
struct Setting {
	String name;
	Variant value;
	Variant initial;
	bool has_initial = false;
	bool is_set = false; // holds a value (defaults are set too)
	int32_t order = 0;
};

// The shared table; names stay unique only because every insertion goes through add, and lookups
// scan the vector linearly.
struct ProjectState {
	std::recursive_mutex mutex;
	String resource_path; // absolute, no trailing slash; empty without a project
	std::vector<Setting> settings;
	// Gives new settings their order; reset sets it back to 0, so the defaults get 0, 1, 2 and so
	// on in the order reset defines them.
	int32_t next_order = 0;

	// Returns a pointer into the vector, which stays valid only until the vector grows or loses an
	// element.
	Setting *find(const String &p_name) {
		for (Setting &s : settings) {
			if (s.name == p_name) {
				return &s;
			}
		}
		return nullptr;
	}

	// Returns the existing entry, or appends one with is_set false and the next order number; the
	// reference points into the vector, so callers fill it in before adding anything else.
	Setting &add(const String &p_name) {
		Setting *existing = find(p_name);
		if (existing) {
			return *existing;
		}
		Setting s;
		s.name = p_name;
		s.order = next_order++;
		settings.push_back(s);
		return settings.back();
	}

	// Sets value and initial to the same thing, so save_custom skips the setting until its value
	// changes.
	void define(const String &p_name, const Variant &p_value) {
		Setting &s = add(p_name);
		s.value = p_value;
		s.initial = p_value;
		s.has_initial = true;
		s.is_set = true;
	}

	// Drops every setting and the project folder, then redefines the built-in defaults in a fixed
	// order; load_project and reset_project both start from here.
	void reset() {
		settings.clear();
		next_order = 0;
		resource_path = String();
		define("application/config/name", "");
		define("application/config/description", "");
		define("application/config/version", "");
		define("application/config/icon", "");
		define("application/config/features", PackedStringArray());
		define("application/config/use_custom_user_dir", false);
		define("application/config/custom_user_dir_name", "");
		define("application/config/project_settings_override", "");
		define("application/run/main_scene", "");
		define("application/run/max_fps", 0);
		define("application/run/low_processor_mode", false);
		define("display/window/size/viewport_width", 1152);
		define("display/window/size/viewport_height", 648);
		define("display/window/size/mode", 0);
		define("display/window/size/resizable", true);
		define("physics/common/physics_ticks_per_second", 60);
		define("physics/common/max_physics_steps_per_frame", 8);
		define("network/limits/tcp/connect_timeout_seconds", 30);
		define("rendering/renderer/rendering_method", "forward_plus");
		define("internationalization/locale/fallback", "en");
		define("debug/settings/stdout/verbose_stdout", false);
		define("editor/run/main_run_args", "");
	}
};

// Function-local static initialization runs once even when threads race, so the table and its
// defaults are built on the first call; the code here does not free it.
ProjectState &state() {
	static ProjectState *s = [] {
		ProjectState *created = new ProjectState();
		created->reset();
		return created;
	}();
	return *s;
}

bool is_ascii_alphanumeric(char32_t p_c) {
	return (p_c >= 'a' && p_c <= 'z') || (p_c >= 'A' && p_c <= 'Z') || (p_c >= '0' && p_c <= '9');
}

// "name" as project.godot writes it: quoted when it holds a blank, '=', '"' or non-ASCII text.
String encode_property_name(const String &p_name) {
	for (int64_t i = 0; i < p_name.length(); i++) {
		char32_t c = p_name[int(i)];
		// Code points up to 32 cover the blank and control characters, and those above 127 are
		// non-ASCII; one such character quotes and escapes the whole name, so my key is written as
		// "my key".
		if (c == '"' || c == '=' || c <= 32 || c > 127) {
			return String("\"") + p_name.c_escape() + String("\"");
		}
	}
	return p_name;
}

} // namespace

ProjectSettings::ProjectSettings() {}
ProjectSettings::~ProjectSettings() {}

ProjectSettings *ProjectSettings::get_singleton() {
	static ProjectSettings *singleton = memnew(ProjectSettings);
	return singleton;
}

bool ProjectSettings::has_setting(const String &name) const {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	Setting *setting = s.find(name);
	return setting && setting->is_set;
}

void ProjectSettings::set_setting(const String &name, const Variant &value) {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	// A nil value removes a setting with no initial value from the table and resets one that has
	// an initial value: set_setting("application/run/max_fps", null) brings max_fps back to 0 and
	// keeps it listed.
	if (value.get_type() == Variant::NIL) {
		Setting *setting = s.find(name);
		if (setting && !setting->has_initial) {
			// Turns the pointer from find into an index for erase.
			s.settings.erase(s.settings.begin() + (setting - s.settings.data()));
		} else if (setting) {
			setting->value = setting->initial;
		}
		return;
	}
	// A new name takes the next order number, so settings added at run time sort after the
	// defaults of their section.
	Setting &setting = s.add(name);
	setting.value = value;
	setting.is_set = true;
}

Variant ProjectSettings::get_setting(const String &name, const Variant &default_value) const {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	Setting *setting = s.find(name);
	// A missing or unset name yields the caller's default_value.
	if (setting && setting->is_set) {
		return setting->value;
	}
	return default_value;
}

Variant ProjectSettings::get_setting_with_override(const StringName &name) const {
	return get_setting(String(name));
}

TypedArray<Dictionary> ProjectSettings::get_global_class_list() {
	return TypedArray<Dictionary>();
}

void ProjectSettings::set_order(const String &name, int32_t position) {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	Setting *setting = s.find(name);
	// A missing name only logs an error; the order affects nothing but where save_custom writes
	// the setting.
	ERR_FAIL_NULL_MSG(setting, String("Request for nonexistent project setting: ") + name + String("."));
	setting->order = position;
}

int32_t ProjectSettings::get_order(const String &name) const {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	Setting *setting = s.find(name);
	// -1 signals a missing name, after the error is logged.
	ERR_FAIL_NULL_V_MSG(setting, -1, String("Request for nonexistent project setting: ") + name + String("."));
	return setting->order;
}

// Changing the initial value can make save_custom start or stop writing the setting, and it is
// what a later nil set_setting restores.
void ProjectSettings::set_initial_value(const String &name, const Variant &value) {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	Setting *setting = s.find(name);
	ERR_FAIL_NULL_MSG(setting, String("Request for nonexistent project setting: ") + name + String("."));
	setting->initial = value;
	setting->has_initial = true;
}

// These four calls accept their arguments and keep nothing: the table has no basic, internal, hint
// or restart flags.
void ProjectSettings::set_as_basic(const String &name, bool basic) {}
void ProjectSettings::set_as_internal(const String &name, bool internal) {}
void ProjectSettings::add_property_info(const Dictionary &hint) {}
void ProjectSettings::set_restart_if_changed(const String &name, bool restart) {}

// Erases the entry, default included, so has_setting then reports false and get_setting falls back
// to the caller's default.
void ProjectSettings::clear(const String &name) {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	Setting *setting = s.find(name);
	ERR_FAIL_NULL_MSG(setting, String("Request for nonexistent project setting: ") + name + String("."));
	s.settings.erase(s.settings.begin() + (setting - s.settings.data()));
}

String ProjectSettings::globalize_path(const String &path) const {
	if (path.begins_with("res://")) {
		String resource_path = internal::get_project_folder();
		if (!resource_path.is_empty()) {
			return path.replace("res:/", resource_path);
		}
		return path.replace("res://", "");
	}
	if (path.begins_with("user://")) {
		String data_dir = OS::get_singleton()->get_user_data_dir();
		if (!data_dir.is_empty()) {
			return path.replace("user:/", data_dir);
		}
		return path.replace("user://", "");
	}
	return path;
}

String ProjectSettings::localize_path(const String &path) const {
	String resource_path = internal::get_project_folder();
	String simplified = path.simplify_path();
	if (resource_path.is_empty() || (simplified.is_absolute_path() && !simplified.begins_with(resource_path))) {
		return simplified;
	}

	// A special path (res://) or a protocol stays as it is.
	int64_t protocol = simplified.find("://");
	if (protocol > 0) {
		bool found = true;
		for (int64_t i = 0; i < protocol; i++) {
			if (!is_ascii_alphanumeric(simplified[int(i)])) {
				found = false;
				break;
			}
		}
		if (found) {
			return simplified;
		}
	}

	if (DirAccess::dir_exists_absolute(simplified)) {
		// A folder: compare with a trailing slash so that "/p" does not match "/p_data".
		String folder = simplified.path_join("");
		String res_path = resource_path.path_join("");
		if (!folder.begins_with(res_path)) {
			return simplified;
		}
		return String("res://") + folder.substr(res_path.length());
	}

	int64_t sep = simplified.rfind("/");
	if (sep == -1) {
		return String("res://") + simplified;
	}
	String parent = simplified.substr(0, sep);
	String parent_local = localize_path(parent);
	// An empty result for the parent is passed up unchanged.
	if (parent_local.is_empty()) {
		return String();
	}
	if (parent_local.ends_with("/")) {
		sep += 1;
	}
	return parent_local + simplified.substr(sep);
}

Error ProjectSettings::save() {
	String folder = internal::get_project_folder();
	// Saving needs a project folder and always writes project.godot inside it.
	ERR_FAIL_COND_V_MSG(folder.is_empty(), ERR_UNCONFIGURED, "No project is open.");
	return save_custom(folder.path_join("project.godot"));
}

bool ProjectSettings::load_resource_pack(const String &pack, bool replace_files, int32_t offset) {
	// Resource packs are not loaded; the call reports failure for every input.
	return false;
}

Error ProjectSettings::save_custom(const String &file) {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);

	// Settings that differ from their defaults, by section (sorted) and then by order.
	std::vector<const Setting *> saved;
	for (const Setting &setting : s.settings) {
		if (!setting.is_set) {
			continue;
		}
		// Unchanged defaults are skipped, while a setting without an initial value is always
		// written.
		if (setting.has_initial && setting.value == setting.initial) {
			continue;
		}
		saved.push_back(&setting);
	}
	// The section is the text before the first slash, so application/run/main_scene belongs to
	// application, and a name without a slash has an empty section.
	auto section_of = [](const String &p_name) {
		int64_t div = p_name.find("/");
		return div < 0 ? String() : p_name.substr(0, div);
	};
	// Sections sort as strings, lower order comes first inside a section, and equal orders,
	// possible after set_order, fall back to the name.
	std::stable_sort(saved.begin(), saved.end(), [&](const Setting *a, const Setting *b) {
		String sa = section_of(a->name);
		String sb = section_of(b->name);
		if (sa != sb) {
			return sa < sb;
		}
		if (a->order != b->order) {
			return a->order < b->order;
		}
		return a->name < b->name;
	});

	String text;
	text += "; Engine configuration file.\n";
	text += "; It's best edited using the editor UI and not directly,\n";
	text += "; since the parameters that go here are not all obvious.\n";
	text += ";\n";
	text += "; Format:\n";
	text += ";   [section] ; section goes between []\n";
	text += ";   param=value ; assign values to parameters\n";
	text += "\n";
	text += "config_version=5\n";
	text += "\n";
	String current_section;
	bool first = true;
	for (const Setting *setting : saved) {
		String section = section_of(setting->name);
		// The key keeps everything after the first slash, run/main_scene under [application];
		// names without a slash sort first and are written before any header.
		String key = section.is_empty() ? setting->name : setting->name.substr(section.length() + 1);
		// A blank line separates groups, and each header is followed by a blank line.
		if (first || section != current_section) {
			if (!first) {
				text += "\n";
			}
			if (!section.is_empty()) {
				text += String("[") + section + String("]\n\n");
			}
			current_section = section;
			first = false;
		}
		text += encode_property_name(key) + String("=") + internal::var_to_str(setting->value) + String("\n");
	}
	if (!first) {
		text += "\n";
	}

	// When opening fails, the open error is returned and no text is written; the table stays the
	// same either way.
	Ref<FileAccess> f = FileAccess::open(file, FileAccess::WRITE);
	if (f.is_null()) {
		ERR_FAIL_V_MSG(FileAccess::get_open_error(), String("Couldn't save project.godot - ") + file + String("."));
	}
	f->store_string(text);
	f->close();
	return OK;
}

namespace internal {

Error load_project(const String &p_folder) {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	// Resetting first means settings from an earlier project never survive, and a failed load
	// still leaves the defaults together with the new folder.
	s.reset();

	String folder = p_folder;
	if (folder.is_relative_path()) {
		// A relative folder is joined to the current directory; when "." cannot be opened it stays
		// relative.
		folder = DirAccess::open(".").is_valid() ? DirAccess::open(".")->get_current_dir().path_join(folder) : folder;
	}
	folder = folder.simplify_path();
	// Trailing slashes go but a lone "/" stays, so /home/p/ becomes /home/p and the root remains
	// /.
	while (folder.length() > 1 && folder.ends_with("/")) {
		folder = folder.substr(0, folder.length() - 1);
	}
	s.resource_path = folder;

	Error result = OK;
	String settings_path = folder.path_join("project.godot");
	if (!FileAccess::file_exists(settings_path)) {
		result = ERR_FILE_NOT_FOUND;
	} else {
		Ref<ConfigFile> config;
		config.instantiate();
		result = config->load(settings_path);
		if (result == OK) {
			PackedStringArray sections = config->get_sections();
			for (int64_t i = 0; i < sections.size(); i++) {
				const String &section = sections[int(i)];
				PackedStringArray keys = config->get_section_keys(section);
				for (int64_t j = 0; j < keys.size(); j++) {
					const String &key = keys[int(j)];
					// The config_version line at the top of the file is not a setting.
					if (section.is_empty() && key == "config_version") {
						continue;
					}
					// Keys outside any section keep their bare name and others become section/key,
					// the same split save_custom uses when writing.
					String name = section.is_empty() ? key : section + String("/") + key;
					// Keys that reset already defined keep their order and initial value, so a
					// loaded value equal to the default is not written back; new keys get the next
					// order numbers in file order.
					Setting &setting = s.add(name);
					setting.value = config->get_value(section, key);
					setting.is_set = true;
				}
			}
		}
	}

	// The user data folder is created even when project.godot is missing or fails to parse, and
	// the load result is returned unchanged.
	String user_dir = OS::get_singleton()->get_user_data_dir();
	if (!DirAccess::dir_exists_absolute(user_dir)) {
		DirAccess::make_dir_recursive_absolute(user_dir);
	}
	return result;
}

void reset_project() {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	s.reset();
}

String get_project_folder() {
	ProjectState &s = state();
	std::lock_guard<std::recursive_mutex> lock(s.mutex);
	return s.resource_path;
}

} // namespace internal

} // namespace godot
