/*
 * Finds, records and loads GDExtension libraries for the current project, then drives their
 * initialization levels and takes them down again. scan_project walks the project folder for
 * .gdextension files, and the extension list file keeps the chosen paths between runs.
 * load_extension reads a configuration and checks its compatibility_minimum against the engine
 * version. It then picks the library whose feature tags match best and hands it to open_library,
 * which dlopens it and calls its entry symbol. initialize_level and deinitialize_level call each
 * loaded library's callbacks and track the highest level each one reached. unload_all, which the
 * destructor also calls, takes every level down and records the classes each library left
 * registered before closing its handle.
 */
#include "extension_loader.h"

#include <godot_cpp/classes/config_file.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/extension_interface.h"
#include "core/print.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace godot::host {

namespace {

// Reports an error under this file's name, with the caller's function and line filled in by
// HOST_ERROR.
void host_error(const char *p_function, int p_line, const String &p_message) {
	internal::print_error_report(p_function, "engine/host/extension_loader.cpp", p_line, p_message, String(), false, false);
}

#define HOST_ERROR(m_message) host_error(__FUNCTION__, __LINE__, m_message)

// What a 4.0 engine hands to the entry point in place of the lookup function.
void print_error_40(const char *p_description, const char *p_function, const char *p_file, int32_t p_line) {
	internal::print_error_report(p_function, p_file, p_line, String::utf8(p_description), String(), false, false);
}

// These memory callbacks go straight to the C allocator, so memory a 4.0 library gets through the
// table is plain malloc memory.
void *mem_alloc_40(size_t p_bytes) {
	return malloc(p_bytes);
}

void *mem_realloc_40(void *p_ptr, size_t p_bytes) {
	return realloc(p_ptr, p_bytes);
}

void mem_free_40(void *p_ptr) {
	free(p_ptr);
}

// Both head and version_text are static, so the pointers placed in the table stay valid after the
// function returns. Each call refills the version fields from the running engine.
GDExtensionInterface40Head *interface_40() {
	static GDExtensionInterface40Head head;
	static CharString version_text;
	const internal::EngineVersion &version = internal::engine_version();
	version_text = version.full_string().utf8();
	head.version_major = version.major;
	head.version_minor = version.minor;
	head.version_patch = version.patch;
	head.version_string = version_text.get_data();
	head.mem_alloc = reinterpret_cast<void *>(&mem_alloc_40);
	head.mem_realloc = reinterpret_cast<void *>(&mem_realloc_40);
	head.mem_free = reinterpret_cast<void *>(&mem_free_40);
	head.print_error = &print_error_40;
	return &head;
}

// True only for 4.0 itself; 4.0.x patch releases also count, 4.1 and later do not.
bool is_engine_40() {
	const internal::EngineVersion &version = internal::engine_version();
	return version.major == 4 && version.minor == 0;
}

String globalize(const String &p_path) {
	return ProjectSettings::get_singleton()->globalize_path(p_path);
}

bool should_skip_directory(const std::filesystem::path &p_dir, const std::filesystem::path &p_root) {
	std::string name = p_dir.filename().string();
	if (name.empty() || name[0] == '.') {
		return true; // hidden folders, the project's .godot data folder among them
	}
	std::error_code ec;
	if (std::filesystem::exists(p_dir / ".gdignore", ec)) {
		return true;
	}
	// A nested project is not part of this one.
	return p_dir != p_root && std::filesystem::exists(p_dir / "project.godot", ec);
}

void scan_folder(const std::filesystem::path &p_dir, const std::filesystem::path &p_root, std::vector<String> &r_found) {
	std::error_code ec;
	for (std::filesystem::directory_iterator it(p_dir, ec), end; !ec && it != end; it.increment(ec)) {
		const std::filesystem::path &path = it->path();
		std::string name = path.filename().string();
		if (it->is_directory(ec)) {
			if (!should_skip_directory(path, p_root)) {
				scan_folder(path, p_root, r_found);
			}
		} else if (!name.empty() && name[0] != '.' && path.extension() == ".gdextension") {
			std::string relative = std::filesystem::relative(path, p_root, ec).generic_string();
			r_found.push_back(String("res://") + String::utf8(relative.c_str()));
		}
	}
}

// "4.2" -> {4, 2, 0}; parts that are not numbers count as 0.
void parse_version(const String &p_text, uint32_t r_version[3]) {
	PackedStringArray parts = p_text.split(".");
	for (int i = 0; i < 3; i++) {
		r_version[i] = 0;
		if (i < parts.size() && parts[i].is_valid_int() && parts[i].to_int() >= 0) {
			r_version[i] = uint32_t(parts[i].to_int());
		}
	}
}

} // namespace

ExtensionLoader::~ExtensionLoader() {
	// Every library is taken down and closed when the loader is destroyed.
	unload_all();
}

std::vector<String> ExtensionLoader::scan_project() {
	std::vector<String> found;
	CharString root_text = globalize("res://").utf8();
	std::filesystem::path root(root_text.get_data());
	scan_folder(root, root, found);
	// Sorting gives the same order on every run, whatever order the directory listing returns.
	std::sort(found.begin(), found.end(), [](const String &a, const String &b) { return a < b; });
	return found;
}

String ExtensionLoader::extension_list_path() {
	return "res://.godot/extension_list.cfg";
}

// A missing or unreadable file gives an empty list. Each line is trimmed, and blank lines are
// dropped.
std::vector<String> ExtensionLoader::read_extension_list() {
	std::vector<String> paths;
	CharString file = globalize(extension_list_path()).utf8();
	std::ifstream in(file.get_data());
	std::string line;
	while (std::getline(in, line)) {
		String path = String::utf8(line.c_str()).strip_edges();
		if (!path.is_empty()) {
			paths.push_back(path);
		}
	}
	return paths;
}

// The .godot folder is created first, so writing works in a project that has never been opened.
// Each path goes on its own line.
void ExtensionLoader::write_extension_list(const std::vector<String> &p_paths) {
	String file = globalize(extension_list_path());
	std::error_code ec;
	CharString folder = file.get_base_dir().utf8();
	std::filesystem::create_directories(folder.get_data(), ec);
	CharString file_text = file.utf8();
	if (p_paths.empty()) {
		// The engine removes the list when the project has no extension left.
		std::filesystem::remove(file_text.get_data(), ec);
		return;
	}
	std::ofstream out(file_text.get_data(), std::ios::trunc);
	for (const String &path : p_paths) {
		out << path.utf8().get_data() << "\n";
	}
	if (!out) {
		HOST_ERROR(String("Cannot write ") + file);
	}
}

// Each key is a set of dot-separated feature tags, every one of which must be an OS feature. For
// example, "linux.debug.x86_64" needs three. The matching key with the most tags wins, and a tie
// keeps the earlier key because the test is strictly greater. No match returns an empty path.
String ExtensionLoader::find_library(const String &p_config_path, const std::vector<std::pair<String, String>> &p_libraries) {
	OS *os = OS::get_singleton();
	String best_path;
	int best_tags = 0;
	for (const std::pair<String, String> &entry : p_libraries) {
		PackedStringArray tags = entry.first.split(".");
		bool all_met = true;
		for (int i = 0; i < tags.size(); i++) {
			if (!os->has_feature(tags[i].strip_edges())) {
				all_met = false;
				break;
			}
		}
		if (all_met && int(tags.size()) > best_tags) {
			best_path = entry.second;
			best_tags = int(tags.size());
		}
	}
	return best_path;
}

bool ExtensionLoader::load_extension(const String &p_config_path) {
	Ref<ConfigFile> config;
	config.instantiate();
	Error err = config->load(p_config_path);
	if (err != OK) {
		HOST_ERROR(String("Error loading GDExtension configuration file: ") + p_config_path);
		return false;
	}
	if (!config->has_section_key("configuration", "entry_symbol")) {
		HOST_ERROR(String("GDExtension configuration file must contain a \"configuration/entry_symbol\" key: ") + p_config_path);
		return false;
	}
	String entry_symbol = config->get_value("configuration", "entry_symbol");

	// Engines from 4.1 on read the library's minimum engine version; 4.0 did not know the key.
	if (!is_engine_40()) {
		if (!config->has_section_key("configuration", "compatibility_minimum")) {
			HOST_ERROR(String("GDExtension configuration file must contain a \"configuration/compatibility_minimum\" key: ") + p_config_path);
			return false;
		}
		uint32_t minimum[3];
		parse_version(config->get_value("configuration", "compatibility_minimum"), minimum);
		String minimum_text = String::num_int64(minimum[0]) + String(".") + String::num_int64(minimum[1]) + String(".") + String::num_int64(minimum[2]);
		// Anything below 4.1 is rejected; for example, "4.0.5" and "3.9" both fail.
		if (minimum[0] < 4 || (minimum[0] == 4 && minimum[1] == 0)) {
			HOST_ERROR(String("GDExtension's compatibility_minimum (") + minimum_text + String(") must be at least 4.1.0: ") + p_config_path);
			return false;
		}
		const internal::EngineVersion &version = internal::engine_version();
		bool compatible = true;
		// Compares major, then minor, then patch. For example, engine 4.2.0 against minimum 4.3.0
		// fails on minor 2 < 3, and engine 4.3.1 against 4.3.1 passes.
		if (version.major != minimum[0]) {
			compatible = version.major > minimum[0];
		} else if (version.minor != minimum[1]) {
			compatible = version.minor > minimum[1];
		} else {
			compatible = version.patch >= minimum[2];
		}
		if (!compatible) {
			HOST_ERROR(String("GDExtension only compatible with Godot version ") + minimum_text + String(" or later: ") + p_config_path);
			return false;
		}
	}

	std::vector<std::pair<String, String>> libraries;
	if (config->has_section("libraries")) {
		PackedStringArray keys = config->get_section_keys("libraries");
		for (int i = 0; i < keys.size(); i++) {
			libraries.emplace_back(keys[i], String(config->get_value("libraries", keys[i])));
		}
	}
	String library_path = find_library(p_config_path, libraries);
	if (library_path.is_empty()) {
		HOST_ERROR(String("No GDExtension library found for current OS and architecture (linux.x86_64) in configuration file: ") + p_config_path);
		return false;
	}
	if (!library_path.begins_with("res://") && !library_path.begins_with("user://") && !library_path.is_absolute_path()) {
		library_path = p_config_path.get_base_dir().path_join(library_path);
	}

	// The record's address is what the library receives as its token. The record joins the list
	// only after open_library succeeds; otherwise the unique_ptr frees it.
	std::unique_ptr<LoadedExtension> extension(new LoadedExtension());
	extension->config_path = p_config_path;
	extension->library_path = globalize(library_path);
	if (!open_library(*extension, entry_symbol)) {
		return false;
	}
	extensions.push_back(std::move(extension));
	return true;
}

// RTLD_NOW resolves every symbol at dlopen time, so a library with unresolved symbols fails here
// instead of later. Each failure after dlopen closes the handle again. The handle is stored only
// on success.
bool ExtensionLoader::open_library(LoadedExtension &p_extension, const String &p_entry_symbol) {
	CharString path = p_extension.library_path.utf8();
	void *handle = dlopen(path.get_data(), RTLD_NOW);
	if (handle == nullptr) {
		const char *reason = dlerror();
		HOST_ERROR(String("Can't open dynamic library: ") + p_extension.library_path + String(". Error: ") + String::utf8(reason ? reason : "") + String("."));
		HOST_ERROR(String("GDExtension dynamic library not found: ") + p_extension.library_path);
		return false;
	}
	CharString symbol = p_entry_symbol.utf8();
	void *entry = dlsym(handle, symbol.get_data());
	if (entry == nullptr) {
		HOST_ERROR(String("GDExtension entry point '") + p_entry_symbol + String("' not found in library ") + p_extension.library_path);
		dlclose(handle);
		return false;
	}

	GDExtensionInterfaceGetProcAddress lookup = &internal::extension_get_proc_address;
	if (is_engine_40()) {
		// A 4.0 engine passes its interface table where later ones pass the lookup function.
		lookup = reinterpret_cast<GDExtensionInterfaceGetProcAddress>(reinterpret_cast<void *>(interface_40()));
	}
	GDExtensionInitializationFunction init = reinterpret_cast<GDExtensionInitializationFunction>(entry);
	// The library fills p_extension.initialization with its callbacks. The address of p_extension
	// is the library value that snapshot_classes and unload_all later match against class records.
	GDExtensionBool ok = init(lookup, &p_extension, &p_extension.initialization);
	if (!ok) {
		HOST_ERROR(String("GDExtension initialization function '") + p_entry_symbol + String("' returned an error."));
		dlclose(handle);
		return false;
	}
	p_extension.handle = handle;
	return true;
}

// A library is skipped if it has already reached this level or has no initialize callback. Levels
// must therefore be raised in ascending order; a lower level called after a higher one is ignored.
// The level is recorded before the callback runs.
void ExtensionLoader::initialize_level(GDExtensionInitializationLevel p_level) {
	for (std::unique_ptr<LoadedExtension> &extension : extensions) {
		if (int(p_level) <= extension->level_initialized || extension->initialization.initialize == nullptr) {
			continue;
		}
		extension->level_initialized = int(p_level);
		extension->initialization.initialize(extension->initialization.userdata, p_level);
	}
}

// A library is skipped if it never reached this level. Afterwards its level drops by one; for
// example, taking down level 2 leaves it at 1.
void ExtensionLoader::deinitialize_level(GDExtensionInitializationLevel p_level) {
	// Libraries loaded last are taken down first.
	for (auto it = extensions.rbegin(); it != extensions.rend(); ++it) {
		LoadedExtension &extension = **it;
		if (int(p_level) > extension.level_initialized || extension.initialization.deinitialize == nullptr) {
			continue;
		}
		extension.level_initialized = int(p_level) - 1;
		extension.initialization.deinitialize(extension.initialization.userdata, p_level);
	}
}

// Replaces each library's class list with the classes registered by that library right now, and
// records the level it had reached at that moment.
void ExtensionLoader::snapshot_classes() {
	for (std::unique_ptr<LoadedExtension> &extension : extensions) {
		extension->classes.clear();
		extension->level_at_snapshot = extension->level_initialized;
		for (internal::ClassRecord *record : internal::ClassRegistry::list()) {
			if (record->library == extension.get()) {
				extension->classes.push_back({ record->name, record->parent_name, record->is_exposed, int(record->level) });
			}
		}
	}
}

// top is the highest level any library reached, or −1 when none has, and every level from top down
// to 0 is taken down. Class names still registered for a library are then recorded, and its handle
// is closed and cleared. A second call therefore finds every level at −1 and no handle left to
// close.
void ExtensionLoader::unload_all() {
	int top = -1;
	for (std::unique_ptr<LoadedExtension> &extension : extensions) {
		top = std::max(top, extension->level_initialized);
	}
	for (int level = top; level >= 0; level--) {
		deinitialize_level(GDExtensionInitializationLevel(level));
	}
	for (std::unique_ptr<LoadedExtension> &extension : extensions) {
		extension->classes_left_after_unload.clear();
		for (internal::ClassRecord *record : internal::ClassRegistry::list()) {
			if (record->library == extension.get()) {
				extension->classes_left_after_unload.push_back(record->name);
			}
		}
		if (extension->handle != nullptr) {
			dlclose(extension->handle);
			extension->handle = nullptr;
		}
	}
}

} // namespace godot::host
