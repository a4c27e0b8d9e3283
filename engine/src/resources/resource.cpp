/*
 * Implements the core of Resource: a path-keyed cache of live resources, path changes that keep
 * that cache consistent, duplication by stored properties, and scene-unique id generation. The
 * cache map and its recursive mutex are created on first use; the public ResourceCache lookups
 * take the lock themselves, while get_raw, put and erase expect the caller to hold it, as
 * _set_path and the destructor do. Entries are plain pointers, so lookups treat a resource with
 * zero references as absent, and entries leave only through the destructor or a path change.
 */
#include <godot_cpp/classes/resource.hpp>

#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/object_data.h"
#include "resources/class_catalogue.h"
#include "resources/resource_cache.h"

#include <random>
#include <unordered_map>

namespace godot {

// Godot 4.2 names a resource of these families by the family's base class in the files that refer
// to it ([ext_resource type="Shape2D"] for a RectangleShape2D); other resources by their own class.
String Resource::_get_save_class() const {
	// Checked in this order; the first family the class descends from wins.
	static const char *const families[] = { "AudioStream", "Material", "Script", "Shader", "Shape2D", "Shape3D",
		"StyleBox", "Texture2D", "Translation", "VideoStream" };
	const String own_class = get_class();
	for (const char *family : families) {
		if (internal::ClassRegistry::is_parent_class(own_class, family)) {
			return family;
		}
	}
	return own_class;
}

// ---------------------------------------------------------------- cache

namespace internal {

namespace {

std::unordered_map<String, Resource *> &cache_map() {
	// Allocated once and never deleted, so the map stays reachable from Resource destructors that
	// run while the program exits.
	static std::unordered_map<String, Resource *> *map = new std::unordered_map<String, Resource *>();
	return *map;
}

} // namespace

std::recursive_mutex &ResourceCache::lock() {
	static std::recursive_mutex *mutex = new std::recursive_mutex();
	return *mutex;
}

Resource *ResourceCache::get_raw(const String &p_path) {
	auto it = cache_map().find(p_path);
	return it == cache_map().end() ? nullptr : it->second;
}

void ResourceCache::put(const String &p_path, Resource *p_resource) {
	cache_map()[p_path] = p_resource;
}

void ResourceCache::erase(const String &p_path, Resource *p_resource) {
	auto it = cache_map().find(p_path);
	// Only removes the entry if it still points at this resource, so a resource that has since
	// taken over the path keeps its entry.
	if (it != cache_map().end() && it->second == p_resource) {
		cache_map().erase(it);
	}
}

bool ResourceCache::has(const String &p_path) {
	std::lock_guard<std::recursive_mutex> guard(lock());
	Resource *resource = get_raw(p_path);
	// A zero reference count means no Ref holds the object, so it is treated as not cached.
	return resource != nullptr && resource->get_reference_count() > 0;
}

Ref<Resource> ResourceCache::get_ref(const String &p_path) {
	std::lock_guard<std::recursive_mutex> guard(lock());
	Resource *resource = get_raw(p_path);
	if (resource == nullptr || resource->get_reference_count() <= 0) {
		return Ref<Resource>();
	}
	return Ref<Resource>(resource);
}

std::vector<Ref<Resource>> ResourceCache::get_cached_resources() {
	std::lock_guard<std::recursive_mutex> guard(lock());
	std::vector<Ref<Resource>> list;
	for (const auto &entry : cache_map()) {
		// Only resources still referenced are returned, each wrapped in a new Ref.
		if (entry.second->get_reference_count() > 0) {
			list.push_back(Ref<Resource>(entry.second));
		}
	}
	return list;
}

} // namespace internal

// ---------------------------------------------------------------- Resource

Resource::Resource() {}

Resource::~Resource() {
	// A resource without a path was never put in the cache, so there is nothing to remove.
	if (!_path.is_empty()) {
		std::lock_guard<std::recursive_mutex> guard(internal::ResourceCache::lock());
		internal::ResourceCache::erase(_path, this);
	}
}

bool Resource::_set(const StringName &p_name, const Variant &p_value) {
	if (p_name == StringName("resource_path")) {
		// Routed through set_path so the cache is updated, not just the field.
		set_path(p_value);
		return true;
	}
	if (p_name == StringName("resource_name")) {
		set_name(p_value);
		return true;
	}
	if (p_name == StringName("resource_local_to_scene")) {
		set_local_to_scene(p_value);
		return true;
	}
	return false;
}

bool Resource::_get(const StringName &p_name, Variant &r_value) const {
	if (p_name == StringName("resource_path")) {
		r_value = _path;
		return true;
	}
	if (p_name == StringName("resource_name")) {
		r_value = _name;
		return true;
	}
	if (p_name == StringName("resource_local_to_scene")) {
		r_value = _local_to_scene;
		return true;
	}
	return false;
}

void Resource::_notification(int p_what) {
	if (p_what == NOTIFICATION_POSTINITIALIZE) {
		// Values a fresh instance of this exact class has for properties its ancestors declare.
		StringName name = _get_class_namev();
		// Unknown classes and catalogue-only classes get no initial values.
		if (internal::ClassCatalogue::has(name) && !internal::ClassCatalogue::is_catalogue_only(name)) {
			for (const auto &value : internal::ClassCatalogue::get_initial_values(name)) {
				// Values already present are left alone; each copy is deep, so instances never
				// share arrays or dictionaries with the catalogue or with each other.
				if (_data().properties.find(value.first) == _data().properties.end()) {
					_data().properties[value.first] = value.second.duplicate(true);
				}
			}
		}
	}
}

void Resource::_set_path(const String &p_path, bool p_take_over) {
	if (_path == p_path) {
		return;
	}
	// An empty path never takes over: clearing a path only releases this resource's own entry.
	bool take_over = p_path.is_empty() ? false : p_take_over;
	std::lock_guard<std::recursive_mutex> guard(internal::ResourceCache::lock());
	Resource *existing = internal::ResourceCache::get_raw(p_path);
	// Only a different, still referenced resource is a conflict; a stale entry is simply
	// overwritten by put below.
	if (existing && existing != this && existing->get_reference_count() > 0) {
		if (take_over) {
			existing->_path = String();
			internal::ResourceCache::erase(p_path, existing);
		} else {
			// On a conflict without take-over the path stays unchanged and the cache is not
			// touched.
			ERR_FAIL_MSG(String("Another resource is loaded from path '") + p_path + String("' (possible cyclic resource inclusion)."));
		}
	}
	// The old path is released before the new one is claimed, so a resource is cached under at
	// most one path.
	if (!_path.is_empty()) {
		internal::ResourceCache::erase(_path, this);
	}
	_path = p_path;
	if (!_path.is_empty()) {
		internal::ResourceCache::put(_path, this);
	}
}

void Resource::set_path(const String &path) {
	_set_path(path, false);
}

void Resource::take_over_path(const String &path) {
	_set_path(path, true);
}

String Resource::get_path() const {
	return _path;
}

void Resource::set_name(const String &name) {
	_name = name;
	emit_changed();
}

String Resource::get_name() const {
	return _name;
}

RID Resource::get_rid() const {
	return RID();
}

void Resource::set_local_to_scene(bool enable) {
	_local_to_scene = enable;
}

bool Resource::is_local_to_scene() const {
	return _local_to_scene;
}

Node *Resource::get_local_scene() const {
	return nullptr;
}

void Resource::setup_local_to_scene() {
	_setup_local_to_scene();
}

void Resource::_setup_local_to_scene() {
}

void Resource::emit_changed() {
	emit_signal("changed");
}

Ref<Resource> Resource::duplicate(bool subresources) const {
	// Builds a blank instance of the same engine class, then copies every property whose usage
	// includes PROPERTY_USAGE_STORAGE.
	Object *object = internal::ClassRegistry::instantiate(_get_engine_class_name());
	Ref<Resource> copy = Object::cast_to<Resource>(object);
	ERR_FAIL_COND_V(copy.is_null(), Ref<Resource>());
	TypedArray<Dictionary> list = get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		Dictionary info = list[i];
		uint32_t usage = uint32_t(int64_t(info.get("usage", 0)));
		if (!(usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		StringName name = info.get("name", StringName());
		Variant value = get(name);
		switch (value.get_type()) {
			case Variant::DICTIONARY:
			case Variant::ARRAY:
			case Variant::PACKED_BYTE_ARRAY:
			case Variant::PACKED_INT32_ARRAY:
			case Variant::PACKED_INT64_ARRAY:
			case Variant::PACKED_FLOAT32_ARRAY:
			case Variant::PACKED_FLOAT64_ARRAY:
			case Variant::PACKED_STRING_ARRAY:
			case Variant::PACKED_VECTOR2_ARRAY:
			case Variant::PACKED_VECTOR3_ARRAY:
			case Variant::PACKED_COLOR_ARRAY:
				// Containers are copied, deeply when subresources is true, so the copy does not
				// share them with the original.
				copy->set(name, value.duplicate(subresources));
				break;
			case Variant::OBJECT: {
				Ref<Resource> sub = value;
				// Example: with subresources false, a sub-resource is shared unless its usage has
				// ALWAYS_DUPLICATE; NEVER_DUPLICATE keeps it shared even when subresources is
				// true.
				if (sub.is_valid() && !(usage & PROPERTY_USAGE_NEVER_DUPLICATE) && (subresources || (usage & PROPERTY_USAGE_ALWAYS_DUPLICATE))) {
					copy->set(name, sub->duplicate(subresources));
				} else {
					copy->set(name, value);
				}
			} break;
			default:
				copy->set(name, value);
		}
	}
	return copy;
}

bool Resource::_is_built_in() const {
	return _path.is_empty() || _path.contains("::") || _path.begins_with("local://");
}

String Resource::_get_id_for_path(const String &p_path) const {
	auto it = _ids_for_paths.find(p_path);
	return it == _ids_for_paths.end() ? String() : it->second;
}

void Resource::_set_id_for_path(const String &p_path, const String &p_id) {
	// An empty id removes the mapping instead of storing an empty string.
	if (p_id.is_empty()) {
		_ids_for_paths.erase(p_path);
	} else {
		_ids_for_paths[p_path] = p_id;
	}
}

void Resource::_reset_state() {
	_data().properties.clear();
}

String Resource::_generate_scene_unique_id() {
	static std::mutex mutex;
	static std::mt19937_64 generator(std::random_device{}());
	uint64_t hash;
	{
		std::lock_guard<std::mutex> guard(mutex);
		hash = generator();
	}
	// Letters 'a'..'y' and digits '0'..'8', as the engine's generator produces them.
	const uint32_t char_count = 'z' - 'a';
	// char_count is 25 and base is 34: remainders 0 to 24 become letters and 25 to 33 digits, so a
	// remainder of 27 gives '2'.
	const uint32_t base = char_count + ('9' - '0');
	String id;
	// Five base-34 digits are taken from the low end of the hash, which allows 34^5, about 45
	// million, different ids.
	for (int i = 0; i < 5; i++) {
		uint32_t c = uint32_t(hash % base);
		id += c < char_count ? char32_t('a' + c) : char32_t('0' + (c - char_count));
		hash /= base;
	}
	return id;
}

namespace internal {

// Registers Resource and the changed signal that emit_changed fires.
GODOT_STANDIN_REGISTER_TYPES(register_resource_types, 100) {
	ClassRegistry::register_engine_class<Resource>();
	ClassRegistry::add_signal("Resource", MethodInfo("changed"));
}

} // namespace internal

} // namespace godot
