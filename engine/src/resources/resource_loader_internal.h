#ifndef GODOT_STANDIN_RESOURCE_LOADER_INTERNAL_H
#define GODOT_STANDIN_RESOURCE_LOADER_INTERNAL_H

#include <godot_cpp/classes/resource.hpp>

#include <functional>
#include <vector>

namespace godot::internal {

class ResourceLoaderInternals {
public:
	// When true (the default; the editor turns it off), a missing dependency fails the load of a
	// resource and drops the property of a scene node that uses it.
	static bool get_abort_on_missing_resources();
	static void set_abort_on_missing_resources(bool p_abort);
	// A file refers to a resource that cannot be loaded (reported when loads do not abort).
	static void notify_dependency_error(const String &p_path, const String &p_dependency, const String &p_type);
	// Missing dependencies reported for a file since the last call, as "path::type".
	static std::vector<String> take_dependency_errors(const String &p_path);
	// The path a load uses: uid:// texts resolved, relative paths under res://, others localized.
	static String validate_local_path(const String &p_path);
	// The uid that a file declares (its header, or its .import file), or -1.
	static int64_t read_file_uid(const String &p_path);
	// Makes Resource("path") in value texts load through the resource loader (done at engine start).
	static void install_value_text_hook();
};

class ResourceSaverInternals {
public:
	// Decides the uid written for a path (the editor installs one; without it files get none).
	using IdProvider = std::function<int64_t(const String &p_path, bool p_generate)>;
	static void set_resource_id_provider(IdProvider p_provider);
	static int64_t get_resource_id_for_path(const String &p_path, bool p_generate);
	// Called after every successful save of a res:// file (the editor updates its file system).
	using SaveCallback = std::function<void(const Ref<Resource> &p_resource, const String &p_path)>;
	static void set_save_callback(SaveCallback p_callback);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_RESOURCE_LOADER_INTERNAL_H
