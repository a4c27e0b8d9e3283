/*
 * Declares the ResourceLoader singleton, reached through get_singleton, which loads resources by
 * path. It can load at once with load, or in the background, where load_threaded_request,
 * load_threaded_get_status and load_threaded_get are all keyed by the same path string. CacheMode
 * chooses how a load treats resources already cached, and _load is the same load with the failure
 * reason written to r_error.
 */
#ifndef GODOT_RESOURCE_LOADER_HPP
#define GODOT_RESOURCE_LOADER_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

class ResourceLoader : public Object {
	GDEXTENSION_CLASS(ResourceLoader, Object)

protected:
	static void _bind_methods() {}

public:
	// The status values run from 0 to 3, so they fit the int returned across the binding.
	enum ThreadLoadStatus {
		THREAD_LOAD_INVALID_RESOURCE = 0,
		THREAD_LOAD_IN_PROGRESS = 1,
		THREAD_LOAD_FAILED = 2,
		THREAD_LOAD_LOADED = 3,
	};

	enum CacheMode {
		CACHE_MODE_IGNORE = 0,
		CACHE_MODE_REUSE = 1,
		CACHE_MODE_REPLACE = 2,
	};

	static ResourceLoader *get_singleton();

	// The default cache mode, cast from 1, is CACHE_MODE_REUSE; the same default applies to load.
	Error load_threaded_request(const String &path, const String &type_hint = String(), bool use_sub_threads = false, ResourceLoader::CacheMode cache_mode = (ResourceLoader::CacheMode)1);
	ResourceLoader::ThreadLoadStatus load_threaded_get_status(const String &path, const Array &progress = Array());
	Ref<Resource> load_threaded_get(const String &path);
	Ref<Resource> load(const String &path, const String &type_hint = String(), ResourceLoader::CacheMode cache_mode = (ResourceLoader::CacheMode)1);
	PackedStringArray get_recognized_extensions_for_type(const String &type);
	void set_abort_on_missing_resources(bool abort);
	PackedStringArray get_dependencies(const String &path);
	bool has_cached(const String &path);
	bool exists(const String &path, const String &type_hint = String());
	int64_t get_resource_uid(const String &path);

	// Stand-in internals: a load that also reports why it failed.
	Ref<Resource> _load(const String &p_path, const String &p_type_hint, ResourceLoader::CacheMode p_cache_mode, Error *r_error);
};

} // namespace godot

// Lets both enums pass through Variant-based bindings as their integer values.
VARIANT_ENUM_CAST(ResourceLoader::ThreadLoadStatus);
VARIANT_ENUM_CAST(ResourceLoader::CacheMode);

#endif // GODOT_RESOURCE_LOADER_HPP
