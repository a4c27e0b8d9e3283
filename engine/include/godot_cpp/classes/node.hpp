/*
 * Declares the scene-tree node: parent, child and sibling links, names and paths, groups,
 * ownership, processing and input switches, and overridable callbacks such as _process and _ready.
 * Tree-specific state sits behind the _nd pointer and is reached through _node_data(). Object
 * supplies call, call_deferred and cast_to, and the thread-group helpers and get_node<T> are built
 * on them. A subclass needs register_virtuals<T, B> to run so that its overrides of the ten
 * callbacks get bound. The enums are exported to Variant at the end of the file so they can cross
 * bound-method boundaries.
 */
#ifndef GODOT_NODE_HPP
#define GODOT_NODE_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

class InputEvent;
class SceneTree;
class Viewport;
class Window;

namespace internal {
// Opaque per-node record; Node holds only a pointer to it, so its layout can change without
// changing this header.
struct NodeData;
}

class Node : public Object {
	GDEXTENSION_CLASS(Node, Object)

	internal::NodeData *_nd = nullptr;

public:
	// These integers, 0 to 4, are what crosses Variant through VARIANT_ENUM_CAST below, so
	// renumbering them changes what bound callers receive.
	enum ProcessMode {
		PROCESS_MODE_INHERIT = 0,
		PROCESS_MODE_PAUSABLE = 1,
		PROCESS_MODE_WHEN_PAUSED = 2,
		PROCESS_MODE_ALWAYS = 3,
		PROCESS_MODE_DISABLED = 4,
	};

	enum ProcessThreadGroup {
		PROCESS_THREAD_GROUP_INHERIT = 0,
		PROCESS_THREAD_GROUP_MAIN_THREAD = 1,
		PROCESS_THREAD_GROUP_SUB_THREAD = 2,
	};

	// Backed by uint64_t so that it fits BitField; ALL is 3, which is the two single flags 1 and 2
	// together.
	enum ProcessThreadMessages : uint64_t {
		FLAG_PROCESS_THREAD_MESSAGES = 1,
		FLAG_PROCESS_THREAD_MESSAGES_PHYSICS = 2,
		FLAG_PROCESS_THREAD_MESSAGES_ALL = 3,
	};

	// Powers of two meant to be ORed; all four together give 15, the default mask of duplicate().
	enum DuplicateFlags {
		DUPLICATE_SIGNALS = 1,
		DUPLICATE_GROUPS = 2,
		DUPLICATE_SCRIPTS = 4,
		DUPLICATE_USE_INSTANTIATION = 8,
	};

	// Used by add_child's internal argument, whose default (Node::InternalMode)0 is
	// INTERNAL_MODE_DISABLED. get_child_count, get_children, get_child and get_index each take an
	// include_internal flag that defaults to false.
	enum InternalMode {
		INTERNAL_MODE_DISABLED = 0,
		INTERNAL_MODE_FRONT = 1,
		INTERNAL_MODE_BACK = 2,
	};

	// Node lifecycle codes occupy 10 to 29. The later blocks use 1002 to 1011 for window and
	// viewport events, 2009 to 2018 for OS and application events, and 9001 and 9002 for editor
	// saves. Every value is distinct, so a _notification switch can tell them apart by value
	// alone.
	static const int NOTIFICATION_ENTER_TREE = 10;
	static const int NOTIFICATION_EXIT_TREE = 11;
	static const int NOTIFICATION_MOVED_IN_PARENT = 12;
	static const int NOTIFICATION_READY = 13;
	static const int NOTIFICATION_PAUSED = 14;
	static const int NOTIFICATION_UNPAUSED = 15;
	static const int NOTIFICATION_PHYSICS_PROCESS = 16;
	static const int NOTIFICATION_PROCESS = 17;
	static const int NOTIFICATION_PARENTED = 18;
	static const int NOTIFICATION_UNPARENTED = 19;
	static const int NOTIFICATION_SCENE_INSTANTIATED = 20;
	static const int NOTIFICATION_DRAG_BEGIN = 21;
	static const int NOTIFICATION_DRAG_END = 22;
	static const int NOTIFICATION_PATH_RENAMED = 23;
	static const int NOTIFICATION_CHILD_ORDER_CHANGED = 24;
	static const int NOTIFICATION_INTERNAL_PROCESS = 25;
	static const int NOTIFICATION_INTERNAL_PHYSICS_PROCESS = 26;
	static const int NOTIFICATION_POST_ENTER_TREE = 27;
	static const int NOTIFICATION_DISABLED = 28;
	static const int NOTIFICATION_ENABLED = 29;
	static const int NOTIFICATION_EDITOR_PRE_SAVE = 9001;
	static const int NOTIFICATION_EDITOR_POST_SAVE = 9002;
	static const int NOTIFICATION_WM_MOUSE_ENTER = 1002;
	static const int NOTIFICATION_WM_MOUSE_EXIT = 1003;
	static const int NOTIFICATION_WM_WINDOW_FOCUS_IN = 1004;
	static const int NOTIFICATION_WM_WINDOW_FOCUS_OUT = 1005;
	static const int NOTIFICATION_WM_CLOSE_REQUEST = 1006;
	static const int NOTIFICATION_WM_GO_BACK_REQUEST = 1007;
	static const int NOTIFICATION_WM_SIZE_CHANGED = 1008;
	static const int NOTIFICATION_WM_DPI_CHANGE = 1009;
	static const int NOTIFICATION_VP_MOUSE_ENTER = 1010;
	static const int NOTIFICATION_VP_MOUSE_EXIT = 1011;
	static const int NOTIFICATION_OS_MEMORY_WARNING = 2009;
	static const int NOTIFICATION_TRANSLATION_CHANGED = 2010;
	static const int NOTIFICATION_WM_ABOUT = 2011;
	static const int NOTIFICATION_CRASH = 2012;
	static const int NOTIFICATION_OS_IME_UPDATE = 2013;
	static const int NOTIFICATION_APPLICATION_RESUMED = 2014;
	static const int NOTIFICATION_APPLICATION_PAUSED = 2015;
	static const int NOTIFICATION_APPLICATION_FOCUS_IN = 2016;
	static const int NOTIFICATION_APPLICATION_FOCUS_OUT = 2017;
	static const int NOTIFICATION_TEXT_SERVER_CHANGED = 2018;

	Node();
	~Node();

	static void print_orphan_nodes();

	void add_sibling(Node *sibling, bool force_readable_name = false);
	void set_name(const String &name);
	StringName get_name() const;
	void add_child(Node *node, bool force_readable_name = false, Node::InternalMode internal = (Node::InternalMode)0);
	void remove_child(Node *node);
	void reparent(Node *new_parent, bool keep_global_transform = true);
	int32_t get_child_count(bool include_internal = false) const;
	TypedArray<Node> get_children(bool include_internal = false) const;
	Node *get_child(int32_t idx, bool include_internal = false) const;
	bool has_node(const NodePath &path) const;
	Node *get_node_or_null(const NodePath &path) const;
	Node *get_parent() const;
	Node *find_child(const String &pattern, bool recursive = true, bool owned = true) const;
	TypedArray<Node> find_children(const String &pattern, const String &type = String(), bool recursive = true, bool owned = true) const;
	Node *find_parent(const String &pattern) const;
	bool has_node_and_resource(const NodePath &path) const;
	Array get_node_and_resource(const NodePath &path);
	bool is_inside_tree() const;
	bool is_ancestor_of(Node *node) const;
	bool is_greater_than(Node *node) const;
	NodePath get_path() const;
	NodePath get_path_to(Node *node, bool use_unique_path = false) const;
	void add_to_group(const StringName &group, bool persistent = false);
	void remove_from_group(const StringName &group);
	bool is_in_group(const StringName &group) const;
	void move_child(Node *child_node, int32_t to_index);
	TypedArray<StringName> get_groups() const;
	void set_owner(Node *owner);
	Node *get_owner() const;
	int32_t get_index(bool include_internal = false) const;
	void print_tree();
	void print_tree_pretty();
	String get_tree_string();
	String get_tree_string_pretty();
	void set_scene_file_path(const String &scene_file_path);
	String get_scene_file_path() const;
	void propagate_notification(int32_t what);
	// args defaults to an empty Array and parent_first to false.
	void propagate_call(const StringName &method, const Array &args = Array(), bool parent_first = false);
	void set_physics_process(bool enable);
	double get_physics_process_delta_time() const;
	bool is_physics_processing() const;
	double get_process_delta_time() const;
	void set_process(bool enable);
	void set_process_priority(int32_t priority);
	int32_t get_process_priority() const;
	void set_physics_process_priority(int32_t priority);
	int32_t get_physics_process_priority() const;
	bool is_processing() const;
	void set_process_input(bool enable);
	bool is_processing_input() const;
	void set_process_shortcut_input(bool enable);
	bool is_processing_shortcut_input() const;
	void set_process_unhandled_input(bool enable);
	bool is_processing_unhandled_input() const;
	void set_process_unhandled_key_input(bool enable);
	bool is_processing_unhandled_key_input() const;
	void set_process_mode(Node::ProcessMode mode);
	Node::ProcessMode get_process_mode() const;
	bool can_process() const;
	void set_process_thread_group(Node::ProcessThreadGroup mode);
	Node::ProcessThreadGroup get_process_thread_group() const;
	// Takes a BitField so that several flags pass at once; for example,
	// FLAG_PROCESS_THREAD_MESSAGES | FLAG_PROCESS_THREAD_MESSAGES_PHYSICS equals
	// FLAG_PROCESS_THREAD_MESSAGES_ALL (3).
	void set_process_thread_messages(BitField<Node::ProcessThreadMessages> flags);
	BitField<Node::ProcessThreadMessages> get_process_thread_messages() const;
	void set_process_thread_group_order(int32_t order);
	int32_t get_process_thread_group_order() const;
	void set_display_folded(bool fold);
	bool is_displayed_folded() const;
	void set_process_internal(bool enable);
	bool is_processing_internal() const;
	void set_physics_process_internal(bool enable);
	bool is_physics_processing_internal() const;
	Window *get_window() const;
	Window *get_last_exclusive_window() const;
	SceneTree *get_tree() const;
	// The default 15 is DUPLICATE_SIGNALS | DUPLICATE_GROUPS | DUPLICATE_SCRIPTS |
	// DUPLICATE_USE_INSTANTIATION (1 + 2 + 4 + 8); a mask of 3 selects only the signal and group
	// flags.
	Node *duplicate(int32_t flags = 15) const;
	void replace_by(Node *node, bool keep_groups = false);
	void set_scene_instance_load_placeholder(bool load_placeholder);
	bool get_scene_instance_load_placeholder() const;
	void set_editable_instance(Node *node, bool is_editable);
	bool is_editable_instance(Node *node) const;
	Viewport *get_viewport() const;
	void queue_free();
	void request_ready();
	bool is_node_ready() const;
	void set_multiplayer_authority(int32_t id, bool recursive = true);
	int32_t get_multiplayer_authority() const;
	bool is_multiplayer_authority() const;
	void set_editor_description(const String &editor_description);
	String get_editor_description() const;
	void set_unique_name_in_owner(bool enable);
	bool is_unique_name_in_owner() const;
	void update_configuration_warnings();
	void set_deferred_thread_group(const StringName &property, const Variant &value);
	void notify_deferred_thread_group(int32_t what);
	void set_thread_safe(const StringName &property, const Variant &value);
	void notify_thread_safe(int32_t what);

	// Forwards the method name and arguments unchanged to Object::call_deferred and returns
	// whatever that returns.
	template <class... Args>
	Variant call_deferred_thread_group(const StringName &p_method, const Args &...p_args) {
		return call_deferred(p_method, p_args...);
	}

	// Forwards unchanged to Object::call, so the result of that call comes back as is.
	template <class... Args>
	Variant call_thread_safe(const StringName &p_method, const Args &...p_args) {
		return call(p_method, p_args...);
	}

	// Errors when the path does not lead to a node.
	Node *get_node_internal(const NodePath &path) const;

	// cast_to yields nullptr when the found node is not a T, so a wrong type gives null rather
	// than a mistyped pointer. A null from get_node_internal also passes through as null, so
	// callers must check before use.
	template <class T>
	T *get_node(const NodePath &p_path) const { return Object::cast_to<T>(get_node_internal(p_path)); }

	// Overridable hooks that register_virtuals binds for a subclass type T.
	virtual void _process(double delta);
	virtual void _physics_process(double delta);
	virtual void _enter_tree();
	virtual void _exit_tree();
	virtual void _ready();
	virtual PackedStringArray _get_configuration_warnings() const;
	virtual void _input(const Ref<InputEvent> &event);
	virtual void _shortcut_input(const Ref<InputEvent> &event);
	virtual void _unhandled_input(const Ref<InputEvent> &event);
	virtual void _unhandled_key_input(const Ref<InputEvent> &event);

	// Chains to Object::register_virtuals<T, B>() before binding Node's ten hooks, so a subclass
	// ends up with both the base and the Node bindings. Each hook goes through
	// GODOT_BIND_VIRTUAL_IF_OVERRIDDEN rather than being bound unconditionally.
	template <class T, class B>
	static void register_virtuals() {
		Object::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_process)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_physics_process)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_enter_tree)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_exit_tree)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_ready)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_configuration_warnings)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_input)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_shortcut_input)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_unhandled_input)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_unhandled_key_input)
	}

	// Stand-in internals.
	internal::NodeData &_node_data() const { return *_nd; }
	// Node's own version of the str() text, which replaces Object's default form.
	String _to_string_internal() const override;
	// Enters (a tree) or leaves (null) the tree with the whole branch, as add_child/remove_child do.
	void _set_tree_internal(SceneTree *p_tree);
	// The process mode after resolving PROCESS_MODE_INHERIT through the parents.
	Node::ProcessMode _get_effective_process_mode() const;
	bool _can_process_when(bool p_paused) const;
	// Tells the branch it has left the tree (tree_exited signals, owners outside the branch dropped).
	void _propagate_after_exit_tree_internal() { _propagate_after_exit_tree(); }

private:
	// Branch walkers for tree entry, readiness, exit and the after-exit step.
	// _propagate_after_exit_tree is private, so outside code reaches it only through the public
	// _propagate_after_exit_tree_internal wrapper.
	void _propagate_enter_tree();
	void _propagate_ready();
	void _propagate_exit_tree();
	void _propagate_after_exit_tree();
	bool _is_enabled() const;
	void _propagate_process_owner_notification(int p_what);
	// Takes the same flag mask as duplicate(), as a plain int.
	Node *_duplicate(int p_flags) const;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	// Property hooks in the engine's _set/_get convention: they return true when the name was
	// handled and false so that the default lookup proceeds.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// Registers each enum with Variant so it can pass through bound methods and Variant values.
// ProcessThreadMessages uses the bitfield form because its values are combined with OR.
VARIANT_ENUM_CAST(Node::ProcessMode);
VARIANT_ENUM_CAST(Node::ProcessThreadGroup);
VARIANT_BITFIELD_CAST(Node::ProcessThreadMessages);
VARIANT_ENUM_CAST(Node::DuplicateFlags);
VARIANT_ENUM_CAST(Node::InternalMode);

#endif // GODOT_NODE_HPP
