#ifndef GODOT_RESOURCE_UID_HPP
#define GODOT_RESOURCE_UID_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <map>
#include <mutex>

namespace godot {

class ResourceUID : public Object {
	GDEXTENSION_CLASS(ResourceUID, Object)

	mutable std::recursive_mutex _mutex;
	std::map<int64_t, String> unique_ids;
	bool _changed = false;
	String _loaded_project; // the project folder whose cache the table holds

	void _ensure_loaded() const;

protected:
	static void _bind_methods() {}

public:
	static const int INVALID_ID = -1;

	static ResourceUID *get_singleton();

	String id_to_text(int64_t id) const;
	int64_t text_to_id(const String &text_id) const;
	int64_t create_id();
	bool has_id(int64_t id) const;
	void add_id(int64_t id, const String &path);
	void set_id(int64_t id, const String &path);
	String get_id_path(int64_t id) const;
	void remove_id(int64_t id);

	// Stand-in internals: the project's UID table in res://.godot/uid_cache.bin.
	static String _get_cache_file();
	Error _load_from_cache();
	// Writes the table when it changed since the last load or save (or always with p_force).
	Error _save_to_cache(bool p_force = false);
	void _clear();
	// The UID registered for a path, or INVALID_ID.
	int64_t _get_id_for_path(const String &p_path) const;
};

} // namespace godot

#endif // GODOT_RESOURCE_UID_HPP
