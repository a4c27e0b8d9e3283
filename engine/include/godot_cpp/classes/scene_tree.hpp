/*
 * Declares SceneTree, the main loop that owns the node tree. Its state lives in an internal
 * SceneTreeData behind a raw pointer. It exposes the root window, groups, pausing, timers, the
 * current scene and quitting. Group calls with any argument list funnel through call_group_flags,
 * which packs the arguments into Variants and hands call_group_flags_internal an array of pointers
 * to them.
 */
#ifndef GODOT_SCENE_TREE_HPP
#define GODOT_SCENE_TREE_HPP

#include <godot_cpp/classes/main_loop.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <array>

namespace godot {

class Node;
class PackedScene;
class Window;

namespace internal {
struct SceneTreeData;
}

class SceneTree : public MainLoop {
	GDEXTENSION_CLASS(SceneTree, MainLoop)

	internal::SceneTreeData *_sd = nullptr;

	void call_group_flags_internal(int64_t p_flags, const StringName &p_group, const StringName &p_method, const Variant **p_args, int p_argcount);

public:
	// The flags are separate bits that can be ORed, so GROUP_CALL_REVERSE | GROUP_CALL_DEFERRED is
	// 3. GROUP_CALL_DEFAULT, 0, sets none.
	enum GroupCallFlags {
		GROUP_CALL_DEFAULT = 0,
		GROUP_CALL_REVERSE = 1,
		GROUP_CALL_DEFERRED = 2,
		GROUP_CALL_UNIQUE = 4,
	};

	SceneTree();
	~SceneTree();

	Window *get_root() const;
	bool has_group(const StringName &name) const;
	bool is_auto_accept_quit() const;
	void set_auto_accept_quit(bool enabled);
	bool is_quit_on_go_back() const;
	void set_quit_on_go_back(bool enabled);
	void set_debug_collisions_hint(bool enable);
	bool is_debugging_collisions_hint() const;
	void set_debug_paths_hint(bool enable);
	bool is_debugging_paths_hint() const;
	void set_debug_navigation_hint(bool enable);
	bool is_debugging_navigation_hint() const;
	void set_edited_scene_root(Node *scene);
	Node *get_edited_scene_root() const;
	void set_pause(bool enable);
	bool is_paused() const;
	// These defaults match SceneTreeTimer's own field defaults: process_always true, and
	// process_in_physics and ignore_time_scale false.
	Ref<SceneTreeTimer> create_timer(double time_sec, bool process_always = true, bool process_in_physics = false, bool ignore_time_scale = false);
	int32_t get_node_count() const;
	int64_t get_frame() const;
	void quit(int32_t exit_code = 0);
	void queue_delete(Object *obj);
	void notify_group_flags(uint32_t call_flags, const StringName &group, int32_t notification);
	void set_group_flags(uint32_t call_flags, const StringName &group, const String &property, const Variant &value);
	void notify_group(const StringName &group, int32_t notification);
	void set_group(const StringName &group, const String &property, const Variant &value);
	TypedArray<Node> get_nodes_in_group(const StringName &group);
	Node *get_first_node_in_group(const StringName &group);
	void set_current_scene(Node *child_node);
	Node *get_current_scene() const;
	Error change_scene_to_file(const String &path);
	Error change_scene_to_packed(const Ref<PackedScene> &packed_scene);
	Error reload_current_scene();
	void unload_current_scene();
	void set_multiplayer_poll_enabled(bool enabled);
	bool is_multiplayer_poll_enabled() const;

	template <class... Args>
	void call_group_flags(int64_t p_flags, const StringName &p_group, const StringName &p_method, const Args &...p_args) {
		// Each argument becomes one Variant here. The pointer array below points into this array,
		// so those pointers are valid only until the call returns.
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		// One slot more than there are arguments, so the array is never zero-length and data() is
		// a real pointer even for a call with no arguments; the extra slot stays null. For two
		// arguments, vargs holds 2 Variants, argptrs has 3 slots, and the count passed on is 2.
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i] = &vargs[i];
		}
		call_group_flags_internal(p_flags, p_group, p_method, argptrs.data(), int(vargs.size()));
	}

	template <class... Args>
	void call_group(const StringName &p_group, const StringName &p_method, const Args &...p_args) {
		// call_group is call_group_flags with no flags set.
		call_group_flags(GROUP_CALL_DEFAULT, p_group, p_method, p_args...);
	}

	// Stand-in internals.
	internal::SceneTreeData &_tree_data() const { return *_sd; }
	// Frees the current scene and makes p_to (added under the root) the new one.
	void _change_scene(Node *p_to);
	// Lets other engine code pass an already built argument pointer array to the private group
	// call without going through the variadic template.
	void _call_group_flags_args(int64_t p_flags, const StringName &p_group, const StringName &p_method, const Variant **p_args, int p_argcount) {
		call_group_flags_internal(p_flags, p_group, p_method, p_args, p_argcount);
	}

protected:
	static void _bind_methods() {}
};

} // namespace godot

// Lets GroupCallFlags values pass through Variant bindings as integers.
VARIANT_ENUM_CAST(SceneTree::GroupCallFlags);

#endif // GODOT_SCENE_TREE_HPP
