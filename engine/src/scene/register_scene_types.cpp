/*
 * Registers the core scene classes with the class registry and exposes their signals and
 * script-callable methods: Node, MainLoop and SceneTree, timers, viewports and windows, canvas and
 * 3D nodes, and Control with Container. Node-typed signal arguments come from node_arg, and
 * SCENE_BIND's braced lists give defaults for trailing parameters. A few methods are bound under a
 * script name that differs from their C++ member, and SceneTree's call_group is bound by hand as a
 * variadic call. A second registration step adds the parts that need resources, including the
 * loader that duplicate() uses for scenes instanced from a file.
 */
#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/canvas_layer.hpp>
#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/main_loop.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/node3d.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/theme.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/method_bind.h"
#include "scene/node_data.h"
#include "scene/theme_lookup.h"
#include "scene/window_data.h"

namespace godot::internal {

namespace {

// Builds a signal parameter typed as a Node object, used by every Node and SceneTree signal that
// reports a node.
PropertyInfo node_arg(const char *p_name) {
	return PropertyInfo(Variant::OBJECT, p_name, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "Node");
}

// Same helper as in the control registration; both copies live in anonymous namespaces, so they
// don't clash at link time.
void add_signals(const StringName &p_class, std::initializer_list<MethodInfo> p_signals) {
	for (const MethodInfo &signal : p_signals) {
		ClassRegistry::add_signal(p_class, signal);
	}
}

// Registers Node, declares its tree and lifecycle signals, and binds its hierarchy, lookup, group,
// processing, ownership and printing methods.
void register_node() {
	ClassRegistry::register_engine_class<Node>();
	// The class name from get_class_static is kept in cls for the signal list and the hand-named
	// bindings below.
	const StringName cls = Node::get_class_static();
	add_signals(cls, {
							 MethodInfo("ready"),
							 MethodInfo("renamed"),
							 MethodInfo("tree_entered"),
							 MethodInfo("tree_exiting"),
							 MethodInfo("tree_exited"),
							 MethodInfo("child_entered_tree", node_arg("node")),
							 MethodInfo("child_exiting_tree", node_arg("node")),
							 MethodInfo("child_order_changed"),
							 MethodInfo("replacing_by", node_arg("node")),
					 });
	SCENE_BIND(Node, add_sibling, { false });
	SCENE_BIND(Node, set_name);
	SCENE_BIND(Node, get_name);
	// add_child defaults its two trailing parameters to false and 0, and get_child_count,
	// get_children and get_child default theirs to false.
	SCENE_BIND(Node, add_child, { false, 0 });
	SCENE_BIND(Node, remove_child);
	SCENE_BIND(Node, reparent, { true });
	SCENE_BIND(Node, get_child_count, { false });
	SCENE_BIND(Node, get_children, { false });
	SCENE_BIND(Node, get_child, { false });
	SCENE_BIND(Node, has_node);
	SCENE_BIND(Node, get_node_or_null);
	// Node::get_node_internal is exposed to scripts as get_node; calls by the script name reach
	// this member.
	bind_scene_method(cls, "get_node", &Node::get_node_internal);
	SCENE_BIND(Node, get_parent);
	SCENE_BIND(Node, find_child, { true, true });
	SCENE_BIND(Node, find_children, { String(), true, true });
	SCENE_BIND(Node, find_parent);
	SCENE_BIND(Node, is_inside_tree);
	SCENE_BIND(Node, is_ancestor_of);
	SCENE_BIND(Node, is_greater_than);
	SCENE_BIND(Node, get_path);
	SCENE_BIND(Node, get_path_to, { false });
	SCENE_BIND(Node, add_to_group, { false });
	SCENE_BIND(Node, remove_from_group);
	SCENE_BIND(Node, is_in_group);
	SCENE_BIND(Node, move_child);
	SCENE_BIND(Node, get_groups);
	SCENE_BIND(Node, set_owner);
	SCENE_BIND(Node, get_owner);
	SCENE_BIND(Node, get_index, { false });
	SCENE_BIND(Node, print_tree);
	SCENE_BIND(Node, print_tree_pretty);
	SCENE_BIND(Node, get_tree_string);
	SCENE_BIND(Node, get_tree_string_pretty);
	SCENE_BIND(Node, set_scene_file_path);
	SCENE_BIND(Node, get_scene_file_path);
	SCENE_BIND(Node, propagate_notification);
	SCENE_BIND(Node, propagate_call, { Array(), false });
	SCENE_BIND(Node, set_physics_process);
	SCENE_BIND(Node, get_physics_process_delta_time);
	SCENE_BIND(Node, is_physics_processing);
	SCENE_BIND(Node, get_process_delta_time);
	SCENE_BIND(Node, set_process);
	SCENE_BIND(Node, is_processing);
	SCENE_BIND(Node, set_process_priority);
	SCENE_BIND(Node, get_process_priority);
	SCENE_BIND(Node, set_process_internal);
	SCENE_BIND(Node, is_processing_internal);
	SCENE_BIND(Node, set_physics_process_internal);
	SCENE_BIND(Node, is_physics_processing_internal);
	SCENE_BIND(Node, set_process_input);
	SCENE_BIND(Node, is_processing_input);
	SCENE_BIND(Node, set_process_unhandled_input);
	SCENE_BIND(Node, is_processing_unhandled_input);
	SCENE_BIND(Node, set_process_mode);
	SCENE_BIND(Node, get_process_mode);
	SCENE_BIND(Node, can_process);
	SCENE_BIND(Node, get_window);
	SCENE_BIND(Node, get_tree);
	// duplicate uses scene_file_instantiator, which is only assigned in
	// register_scene_resource_types below.
	SCENE_BIND(Node, duplicate, { 15 });
	SCENE_BIND(Node, replace_by, { false });
	SCENE_BIND(Node, get_viewport);
	SCENE_BIND(Node, queue_free);
	SCENE_BIND(Node, request_ready);
	SCENE_BIND(Node, is_node_ready);
	SCENE_BIND(Node, set_editor_description);
	SCENE_BIND(Node, get_editor_description);
	SCENE_BIND(Node, set_unique_name_in_owner);
	SCENE_BIND(Node, is_unique_name_in_owner);
	SCENE_BIND(Node, set_display_folded);
	SCENE_BIND(Node, is_displayed_folded);
	SCENE_BIND(Node, update_configuration_warnings);
	// notification is an Object member, bound here on Node with its trailing parameter defaulted
	// to false.
	bind_scene_method(cls, "notification", &Object::notification, { false });
}

// Registers MainLoop with its permission-result signal, then SceneTree with its signals and
// methods, and SceneTreeTimer with its timeout signal and time-left accessors.
void register_main_loop() {
	ClassRegistry::register_engine_class<MainLoop>();
	ClassRegistry::add_signal("MainLoop", MethodInfo("on_request_permissions_result", PropertyInfo(Variant::STRING, "permission"), PropertyInfo(Variant::BOOL, "granted")));

	ClassRegistry::register_engine_class<SceneTree>();
	const StringName cls = SceneTree::get_class_static();
	add_signals(cls, {
							 MethodInfo("tree_changed"),
							 MethodInfo("tree_process_mode_changed"),
							 MethodInfo("node_added", node_arg("node")),
							 MethodInfo("node_removed", node_arg("node")),
							 MethodInfo("node_renamed", node_arg("node")),
							 MethodInfo("node_configuration_warning_changed", node_arg("node")),
							 MethodInfo("process_frame"),
							 MethodInfo("physics_frame"),
					 });
	SCENE_BIND(SceneTree, get_root);
	SCENE_BIND(SceneTree, has_group);
	SCENE_BIND(SceneTree, set_edited_scene_root);
	SCENE_BIND(SceneTree, get_edited_scene_root);
	SCENE_BIND(SceneTree, set_pause);
	SCENE_BIND(SceneTree, is_paused);
	// create_timer defaults its three trailing flags to true, false, false, and quit defaults its
	// one parameter to 0.
	SCENE_BIND(SceneTree, create_timer, { true, false, false });
	SCENE_BIND(SceneTree, get_node_count);
	SCENE_BIND(SceneTree, get_frame);
	SCENE_BIND(SceneTree, quit, { 0 });
	SCENE_BIND(SceneTree, queue_delete);
	SCENE_BIND(SceneTree, notify_group);
	SCENE_BIND(SceneTree, set_group);
	SCENE_BIND(SceneTree, get_nodes_in_group);
	SCENE_BIND(SceneTree, get_first_node_in_group);
	SCENE_BIND(SceneTree, set_current_scene);
	SCENE_BIND(SceneTree, get_current_scene);
	SCENE_BIND(SceneTree, unload_current_scene);
	SCENE_BIND(SceneTree, _change_scene);
	// call_group is bound by hand because it takes any number of arguments after the group and
	// method name. The lambda reads p_args[0] and p_args[1] as those two and forwards the rest
	// with GROUP_CALL_DEFAULT. For call_group("enemies", "hit", 5, true), p_argcount is 4, rest
	// holds pointers to 5 and true plus a trailing null, and the call receives a count of 2.
	ClassRegistry::bind_method(cls, "call_group", 2, -1, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &r_error) -> Variant {
		SceneTree *tree = Object::cast_to<SceneTree>(p_self);
		// Copies the pointers to the extra arguments, from index 2 to the end; with exactly two
		// arguments the vector starts empty.
		std::vector<const Variant *> rest(p_args + 2, p_args + p_argcount);
		// The trailing null gives rest.data() storage to point at even when there are no extra
		// arguments; it is not counted in the length passed on.
		rest.push_back(nullptr);
		tree->_call_group_flags_args(SceneTree::GROUP_CALL_DEFAULT, *p_args[0], *p_args[1], rest.data(), p_argcount - 2);
		// The script always gets nil back, whatever the group calls did.
		return Variant();
	});

	ClassRegistry::register_engine_class<SceneTreeTimer>();
	ClassRegistry::add_signal("SceneTreeTimer", MethodInfo("timeout"));
	SCENE_BIND(SceneTreeTimer, set_time_left);
	SCENE_BIND(SceneTreeTimer, get_time_left);
}

// Registers Timer with its timeout signal and its wait, one-shot, autostart, pause and start/stop
// methods; start defaults its one parameter to -1.0.
void register_timer() {
	ClassRegistry::register_engine_class<Timer>();
	ClassRegistry::add_signal("Timer", MethodInfo("timeout"));
	SCENE_BIND(Timer, set_wait_time);
	SCENE_BIND(Timer, get_wait_time);
	SCENE_BIND(Timer, set_one_shot);
	SCENE_BIND(Timer, is_one_shot);
	SCENE_BIND(Timer, set_autostart);
	SCENE_BIND(Timer, has_autostart);
	SCENE_BIND(Timer, start, { -1.0 });
	SCENE_BIND(Timer, stop);
	SCENE_BIND(Timer, set_paused);
	SCENE_BIND(Timer, is_paused);
	SCENE_BIND(Timer, is_stopped);
	SCENE_BIND(Timer, get_time_left);
}

// Registers Viewport with its size and focus signals and input, focus and transparency methods,
// then Window with its signals, geometry, visibility, popup and theme override methods.
void register_viewports() {
	ClassRegistry::register_engine_class<Viewport>(true);
	add_signals("Viewport", {
									MethodInfo("size_changed"),
									MethodInfo("gui_focus_changed", PropertyInfo(Variant::OBJECT, "node", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "Control")),
							});
	SCENE_BIND(Viewport, get_visible_rect);
	SCENE_BIND(Viewport, set_transparent_background);
	SCENE_BIND(Viewport, has_transparent_background);
	SCENE_BIND(Viewport, set_input_as_handled);
	SCENE_BIND(Viewport, is_input_handled);
	SCENE_BIND(Viewport, gui_release_focus);
	SCENE_BIND(Viewport, gui_get_focus_owner);

	ClassRegistry::register_engine_class<Window>();
	add_signals("Window", {
								  MethodInfo("window_input", PropertyInfo(Variant::OBJECT, "event", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "InputEvent")),
								  MethodInfo("files_dropped", PropertyInfo(Variant::PACKED_STRING_ARRAY, "files")),
								  MethodInfo("mouse_entered"),
								  MethodInfo("mouse_exited"),
								  MethodInfo("focus_entered"),
								  MethodInfo("focus_exited"),
								  MethodInfo("close_requested"),
								  MethodInfo("go_back_requested"),
								  MethodInfo("visibility_changed"),
								  MethodInfo("about_to_popup"),
								  MethodInfo("theme_changed"),
								  MethodInfo("dpi_changed"),
								  MethodInfo("titlebar_changed"),
						  });
	SCENE_BIND(Window, set_title);
	SCENE_BIND(Window, get_title);
	SCENE_BIND(Window, set_position);
	SCENE_BIND(Window, get_position);
	SCENE_BIND(Window, set_size);
	SCENE_BIND(Window, get_size);
	SCENE_BIND(Window, set_visible);
	SCENE_BIND(Window, is_visible);
	SCENE_BIND(Window, show);
	SCENE_BIND(Window, hide);
	SCENE_BIND(Window, grab_focus);
	SCENE_BIND(Window, has_focus);
	// The popup variants default their area or size to an empty Rect2i or Vector2i,
	// popup_centered_ratio to 0.8, and popup_centered_clamped's last parameter to 0.75.
	SCENE_BIND(Window, popup, { Rect2i() });
	SCENE_BIND(Window, popup_centered, { Vector2i() });
	SCENE_BIND(Window, popup_centered_ratio, { 0.8 });
	SCENE_BIND(Window, popup_centered_clamped, { Vector2i(), 0.75 });
	SCENE_BIND(Window, add_theme_color_override);
	SCENE_BIND(Window, add_theme_constant_override);
	SCENE_BIND(Window, add_theme_font_size_override);
}

// Registers CanvasItem and Node2D, then Node3D and CanvasLayer. CanvasItem, Node3D and CanvasLayer
// each declare their own visibility_changed, since Node3D and CanvasLayer are not CanvasItems.
void register_canvas() {
	ClassRegistry::register_engine_class<CanvasItem>(true);
	add_signals("CanvasItem", {
									  MethodInfo("draw"),
									  MethodInfo("visibility_changed"),
									  MethodInfo("hidden"),
									  MethodInfo("item_rect_changed"),
							  });
	SCENE_BIND(CanvasItem, set_visible);
	SCENE_BIND(CanvasItem, is_visible);
	SCENE_BIND(CanvasItem, is_visible_in_tree);
	SCENE_BIND(CanvasItem, show);
	SCENE_BIND(CanvasItem, hide);
	SCENE_BIND(CanvasItem, queue_redraw);
	SCENE_BIND(CanvasItem, set_modulate);
	SCENE_BIND(CanvasItem, get_modulate);
	SCENE_BIND(CanvasItem, set_self_modulate);
	SCENE_BIND(CanvasItem, get_self_modulate);
	SCENE_BIND(CanvasItem, set_z_index);
	SCENE_BIND(CanvasItem, get_z_index);
	SCENE_BIND(CanvasItem, get_global_transform);
	SCENE_BIND(CanvasItem, get_viewport_rect);

	ClassRegistry::register_engine_class<Node2D>();
	SCENE_BIND(Node2D, set_position);
	SCENE_BIND(Node2D, get_position);
	SCENE_BIND(Node2D, set_rotation);
	SCENE_BIND(Node2D, get_rotation);
	SCENE_BIND(Node2D, set_rotation_degrees);
	SCENE_BIND(Node2D, get_rotation_degrees);
	SCENE_BIND(Node2D, set_scale);
	SCENE_BIND(Node2D, get_scale);
	SCENE_BIND(Node2D, set_skew);
	SCENE_BIND(Node2D, get_skew);
	SCENE_BIND(Node2D, set_global_position);
	SCENE_BIND(Node2D, get_global_position);
	SCENE_BIND(Node2D, set_global_transform);
	SCENE_BIND(Node2D, set_transform);

	ClassRegistry::register_engine_class<Node3D>();
	ClassRegistry::add_signal("Node3D", MethodInfo("visibility_changed"));
	SCENE_BIND(Node3D, set_position);
	SCENE_BIND(Node3D, get_position);
	SCENE_BIND(Node3D, set_rotation);
	SCENE_BIND(Node3D, get_rotation);
	SCENE_BIND(Node3D, set_scale);
	SCENE_BIND(Node3D, get_scale);
	SCENE_BIND(Node3D, set_transform);
	SCENE_BIND(Node3D, get_transform);
	SCENE_BIND(Node3D, set_global_transform);
	SCENE_BIND(Node3D, get_global_transform);
	SCENE_BIND(Node3D, set_visible);
	SCENE_BIND(Node3D, is_visible);
	SCENE_BIND(Node3D, show);
	SCENE_BIND(Node3D, hide);

	ClassRegistry::register_engine_class<CanvasLayer>();
	ClassRegistry::add_signal("CanvasLayer", MethodInfo("visibility_changed"));
	SCENE_BIND(CanvasLayer, set_layer);
	SCENE_BIND(CanvasLayer, get_layer);
	SCENE_BIND(CanvasLayer, set_visible);
	SCENE_BIND(CanvasLayer, is_visible);
	SCENE_BIND(CanvasLayer, show);
	SCENE_BIND(CanvasLayer, hide);
	SCENE_BIND(CanvasLayer, set_offset);
	SCENE_BIND(CanvasLayer, get_offset);
}

// Registers Control with its layout, sizing, focus, mouse, tooltip and theme override methods,
// then Container with its sorting signals and methods; the theme accessors that take resources are
// bound later in register_scene_resource_types.
void register_control() {
	ClassRegistry::register_engine_class<Control>();
	add_signals("Control", {
								   MethodInfo("resized"),
								   MethodInfo("gui_input", PropertyInfo(Variant::OBJECT, "event", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "InputEvent")),
								   MethodInfo("mouse_entered"),
								   MethodInfo("mouse_exited"),
								   MethodInfo("focus_entered"),
								   MethodInfo("focus_exited"),
								   MethodInfo("size_flags_changed"),
								   MethodInfo("minimum_size_changed"),
								   MethodInfo("theme_changed"),
						   });
	// Preset and anchor setters default their trailing parameters as listed, for instance
	// set_anchor to false and true.
	SCENE_BIND(Control, set_anchors_preset, { false });
	SCENE_BIND(Control, set_offsets_preset, { 0, 0 });
	SCENE_BIND(Control, set_anchors_and_offsets_preset, { 0, 0 });
	SCENE_BIND(Control, set_anchor, { false, true });
	SCENE_BIND(Control, get_anchor);
	SCENE_BIND(Control, set_offset);
	SCENE_BIND(Control, get_offset);
	SCENE_BIND(Control, set_anchor_and_offset, { false });
	SCENE_BIND(Control, set_position, { false });
	SCENE_BIND(Control, get_position);
	SCENE_BIND(Control, set_size, { false });
	SCENE_BIND(Control, get_size);
	SCENE_BIND(Control, reset_size);
	SCENE_BIND(Control, set_global_position, { false });
	SCENE_BIND(Control, get_global_position);
	SCENE_BIND(Control, set_custom_minimum_size);
	SCENE_BIND(Control, get_custom_minimum_size);
	SCENE_BIND(Control, get_minimum_size);
	SCENE_BIND(Control, get_combined_minimum_size);
	SCENE_BIND(Control, get_rect);
	SCENE_BIND(Control, get_global_rect);
	SCENE_BIND(Control, grab_focus);
	SCENE_BIND(Control, release_focus);
	SCENE_BIND(Control, has_focus);
	SCENE_BIND(Control, set_mouse_filter);
	SCENE_BIND(Control, get_mouse_filter);
	SCENE_BIND(Control, set_tooltip_text);
	SCENE_BIND(Control, get_tooltip_text);
	SCENE_BIND(Control, add_theme_color_override);
	SCENE_BIND(Control, add_theme_constant_override);
	SCENE_BIND(Control, add_theme_font_size_override);
	SCENE_BIND(Control, has_theme_color_override);
	SCENE_BIND(Control, has_theme_constant_override);
	SCENE_BIND(Control, has_theme_font_size_override);
	SCENE_BIND(Control, update_minimum_size);
	SCENE_BIND(Control, get_parent_control);
	// Binds _update_minimum_size_deferred under the script name _update_minimum_size, so calls by
	// that name reach the deferred member.
	bind_scene_method("Control", "_update_minimum_size", &Control::_update_minimum_size_deferred);
	// Control's properties are passed to _validate_layout_property; the static_cast takes for
	// granted that the registry calls this only for Controls and their subclasses.
	ClassRegistry::add_property_validator("Control", [](const Object *p_object, PropertyInfo &r_property) {
		static_cast<const Control *>(p_object)->_validate_layout_property(r_property);
	});

	ClassRegistry::register_engine_class<Container>();
	add_signals("Container", {
									 MethodInfo("pre_sort_children"),
									 MethodInfo("sort_children"),
							 });
	SCENE_BIND(Container, queue_sort);
	SCENE_BIND(Container, fit_child_in_rect);
	// _sort_children is bound so it can be called by name, alongside queue_sort.
	SCENE_BIND(Container, _sort_children);
}

} // namespace

// Entry point for the core scene classes; Node is registered first and Control last, with
// Container after Control inside register_control.
GODOT_STANDIN_REGISTER_TYPES(register_scene_types, 200) {
	register_node();
	register_main_loop();
	register_timer();
	register_viewports();
	register_canvas();
	register_control();
}

// The parts of the scene classes that use resources: theme override properties, viewport textures,
// scenes loaded from files.
GODOT_STANDIN_REGISTER_TYPES(register_scene_resource_types, 250) {
	// Appends a Control's theme override entries to its property list, built by
	// list_theme_overrides from the overrides the Control holds.
	ClassRegistry::add_property_list_extender("Control", [](const Object *p_object, std::vector<PropertyInfo> &r_list) {
		list_theme_overrides(p_object, static_cast<const Control *>(p_object)->_theme_overrides(), r_list);
	});
	// Windows hand over the theme_overrides held in their window data; the static_cast assumes the
	// object is a Window.
	ClassRegistry::add_property_list_extender("Window", [](const Object *p_object, std::vector<PropertyInfo> &r_list) {
		list_theme_overrides(p_object, static_cast<const Window *>(p_object)->_window_data().theme_overrides, r_list);
	});
	// ViewportTexture is registered here, and the lines after it bind further methods on Viewport,
	// SceneTree and Control, which register_scene_types registered already.
	ClassRegistry::register_engine_class<ViewportTexture>();
	SCENE_BIND(ViewportTexture, set_viewport_path_in_scene);
	SCENE_BIND(ViewportTexture, get_viewport_path_in_scene);
	SCENE_BIND(Viewport, get_texture);
	SCENE_BIND(SceneTree, change_scene_to_file);
	SCENE_BIND(SceneTree, change_scene_to_packed);
	SCENE_BIND(SceneTree, reload_current_scene);
	SCENE_BIND(Control, add_theme_stylebox_override);
	SCENE_BIND(Control, add_theme_font_override);
	SCENE_BIND(Control, add_theme_icon_override);
	// The theme getters default their second parameter to an empty StringName.
	SCENE_BIND(Control, get_theme_stylebox, { StringName() });
	SCENE_BIND(Control, get_theme_font, { StringName() });
	SCENE_BIND(Control, get_theme_icon, { StringName() });
	// Scenes instanced from a file duplicate by instancing the file again.
	scene_file_instantiator() = [](const String &p_path) -> Node * {
		// ResourceLoader::load yields a generic resource; assigning it to Ref<PackedScene> leaves
		// packed invalid when the load fails or the resource is not a PackedScene.
		Ref<PackedScene> packed = ResourceLoader::get_singleton()->load(p_path);
		// In that case the caller gets nullptr rather than a node.
		return packed.is_valid() ? packed->instantiate() : nullptr;
	};
}

} // namespace godot::internal
