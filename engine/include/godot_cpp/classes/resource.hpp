#ifndef GODOT_RESOURCE_HPP
#define GODOT_RESOURCE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/rid.hpp>

#include <map>

namespace godot {

class Node;

class Resource : public RefCounted {
	GDEXTENSION_CLASS(Resource, RefCounted)

	String _path;
	String _name;
	bool _local_to_scene = false;
	String _scene_unique_id;
	std::map<String, String> _ids_for_paths;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;
	void _notification(int p_what);

public:
	Resource();
	~Resource();

	void set_path(const String &path);
	void take_over_path(const String &path);
	String get_path() const;
	void set_name(const String &name);
	String get_name() const;
	RID get_rid() const;
	void set_local_to_scene(bool enable);
	bool is_local_to_scene() const;
	Node *get_local_scene() const;
	void setup_local_to_scene();
	void emit_changed();
	Ref<Resource> duplicate(bool subresources = false) const;

	virtual void _setup_local_to_scene();

	template <class T, class B>
	static void register_virtuals() {
		RefCounted::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_setup_local_to_scene)
	}

	// Stand-in internals.
	// Sets the path; with p_take_over a resource cached under that path gives it up, otherwise that is an error.
	void _set_path(const String &p_path, bool p_take_over = false);
	// The path without the resource cache's bookkeeping (loads that ignore the cache).
	void _set_path_raw(const String &p_path) { _path = p_path; }
	// Built into a scene or resource file (no path of its own, or "file::id").
	bool _is_built_in() const;
	// The id of a built-in resource inside its file ("Class_xxxxx").
	String _get_scene_unique_id() const { return _scene_unique_id; }
	void _set_scene_unique_id(const String &p_id) { _scene_unique_id = p_id; }
	// The external-resource id this resource had in a file that referenced it, so a re-save keeps it.
	String _get_id_for_path(const String &p_path) const;
	void _set_id_for_path(const String &p_path, const String &p_id);
	// The class that files referring to this resource name it by.
	virtual String _get_save_class() const;
	// Clears the state before a reload fills the same object (cache mode replace).
	virtual void _reset_state();
	// Five random characters as the engine uses them in file-local ids.
	static String _generate_scene_unique_id();
};

} // namespace godot

#endif // GODOT_RESOURCE_HPP
