#ifndef GODOT_STANDIN_EXTENSION_LOADER_H
#define GODOT_STANDIN_EXTENSION_LOADER_H

#include <gdextension_interface.h>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <memory>
#include <vector>

namespace godot::host {

// A class that a library registered, as the class database recorded it.
struct ExtensionClassInfo {
	StringName name;
	StringName parent;
	bool exposed = true;
	int level = 0;
};

// One extension configuration file and the library it loaded.
struct LoadedExtension {
	String config_path; // res:// path of the .gdextension file
	String library_path; // absolute path of the opened library
	void *handle = nullptr;
	GDExtensionInitialization initialization = {};
	int level_initialized = -1;
	// Snapshot of what the library registered, taken once every level has been initialised.
	std::vector<ExtensionClassInfo> classes;
	// The highest level initialised when the snapshot was taken.
	int level_at_snapshot = -1;
	// Classes of the library still registered after it was de-initialised (empty when it cleaned up).
	std::vector<StringName> classes_left_after_unload;
};

// Finds, loads, initialises and unloads a project's extensions as the engine does.
class ExtensionLoader {
public:
	~ExtensionLoader();

	// Every *.gdextension file of the project (res:// paths, sorted), skipping hidden folders and
	// folders that hold a .gdignore file.
	static std::vector<String> scan_project();
	// The project's list of extensions (res://.godot/extension_list.cfg).
	static String extension_list_path();
	static std::vector<String> read_extension_list();
	static void write_extension_list(const std::vector<String> &p_paths);

	// Picks the [libraries] entry whose feature tags all hold, preferring the one with the most tags.
	// Returns an empty String when none fits; a relative result is relative to the configuration's folder.
	static String find_library(const String &p_config_path, const std::vector<std::pair<String, String>> &p_libraries);

	// Loads one configuration file and calls the library's entry point. Returns false (after printing
	// the engine's error) when it is not usable.
	bool load_extension(const String &p_config_path);
	void initialize_level(GDExtensionInitializationLevel p_level);
	void deinitialize_level(GDExtensionInitializationLevel p_level);
	// Records, per library, the classes it registered.
	void snapshot_classes();
	// De-initialises every initialised level in reverse order and closes the libraries.
	void unload_all();

	const std::vector<std::unique_ptr<LoadedExtension>> &get_extensions() const { return extensions; }

private:
	std::vector<std::unique_ptr<LoadedExtension>> extensions;
	bool open_library(LoadedExtension &p_extension, const String &p_entry_symbol);
};

} // namespace godot::host

#endif // GODOT_STANDIN_EXTENSION_LOADER_H
