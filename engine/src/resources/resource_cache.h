#ifndef GODOT_STANDIN_RESOURCE_CACHE_H
#define GODOT_STANDIN_RESOURCE_CACHE_H

#include <godot_cpp/classes/resource.hpp>

#include <mutex>
#include <vector>

namespace godot::internal {

// Resources by path while they are alive; a resource leaves the cache when it is freed or changes path.
class ResourceCache {
public:
	static bool has(const String &p_path);
	// The live resource cached under a path, or null.
	static Ref<Resource> get_ref(const String &p_path);
	static std::vector<Ref<Resource>> get_cached_resources();

	// Bookkeeping for Resource; callers hold the lock.
	static std::recursive_mutex &lock();
	static Resource *get_raw(const String &p_path);
	static void put(const String &p_path, Resource *p_resource);
	static void erase(const String &p_path, Resource *p_resource);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_RESOURCE_CACHE_H
