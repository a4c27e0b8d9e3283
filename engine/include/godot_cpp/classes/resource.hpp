#ifndef GODOT_RESOURCE_HPP
#define GODOT_RESOURCE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Node;

class Resource : public RefCounted {
	GDEXTENSION_CLASS(Resource, RefCounted)

	String _path;
	String _name;
	bool _local_to_scene = false;

protected:
	static void _bind_methods() {}

public:
	Resource();
	~Resource();

	void set_path(const String &p_path);
	void take_over_path(const String &p_path);
	String get_path() const;
	void set_name(const String &p_name);
	String get_name() const;
	RID get_rid() const;
	void set_local_to_scene(bool p_enable);
	bool is_local_to_scene() const;
	Node *get_local_scene() const;
	void setup_local_to_scene();
	void emit_changed();
	Ref<Resource> duplicate(bool p_subresources = false) const;

	// Stand-in internals: the path without the resource cache's bookkeeping.
	void _set_path_raw(const String &p_path) { _path = p_path; }
};

} // namespace godot

#endif // GODOT_RESOURCE_HPP
