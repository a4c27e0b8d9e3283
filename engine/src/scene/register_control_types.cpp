/*
 * Registers the GUI control classes with the class registry in five groups: labels and buttons,
 * simple controls and text editors, Tree with TreeItem, containers, and popups. Each group
 * registers a class, declares its signals through add_signals, whose parameter lists come from
 * arg, and then binds its script-callable methods with SCENE_BIND, where a braced list gives
 * defaults for the trailing parameters. Two property validators hide the vertical property on the
 * fixed-direction box and split subclasses. The registration entry at the end runs the groups in a
 * fixed order.
 */
#include <godot_cpp/classes/base_button.hpp>
#include <godot_cpp/classes/box_container.hpp>
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/center_container.hpp>
#include <godot_cpp/classes/code_edit.hpp>
#include <godot_cpp/classes/color_rect.hpp>
#include <godot_cpp/classes/grid_container.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/h_split_container.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/link_button.hpp>
#include <godot_cpp/classes/margin_container.hpp>
#include <godot_cpp/classes/panel.hpp>
#include <godot_cpp/classes/panel_container.hpp>
#include <godot_cpp/classes/popup.hpp>
#include <godot_cpp/classes/popup_panel.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scroll_container.hpp>
#include <godot_cpp/classes/split_container.hpp>
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/text_edit.hpp>
#include <godot_cpp/classes/texture_rect.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/v_split_container.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/method_bind.h"

namespace godot::internal {

namespace {

// Builds a plain signal parameter with no hint and default usage; p_class names the object class
// and stays empty for non-object types, as it is set only for Tree's item parameter typed
// TreeItem.
PropertyInfo arg(Variant::Type p_type, const char *p_name, const char *p_class = "") {
	return PropertyInfo(p_type, p_name, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, p_class);
}

// Declares each signal of the list on p_class, in list order; the anonymous namespace keeps this
// copy local to the file.
void add_signals(const StringName &p_class, std::initializer_list<MethodInfo> p_signals) {
	for (const MethodInfo &signal : p_signals) {
		ClassRegistry::add_signal(p_class, signal);
	}
}

// Registers text display and button classes. The button signals are declared on BaseButton only;
// Button and LinkButton bind just their own text, flat and uri accessors.
void register_labels_and_buttons() {
	ClassRegistry::register_engine_class<Label>();
	SCENE_BIND(Label, set_text);
	SCENE_BIND(Label, get_text);
	SCENE_BIND(Label, set_horizontal_alignment);
	SCENE_BIND(Label, set_vertical_alignment);
	SCENE_BIND(Label, get_line_count);

	ClassRegistry::register_engine_class<BaseButton>();
	// toggled passes the new pressed state as its one bool argument; the other three signals take
	// none.
	add_signals("BaseButton", {
									  MethodInfo("pressed"),
									  MethodInfo("button_up"),
									  MethodInfo("button_down"),
									  MethodInfo("toggled", arg(Variant::BOOL, "toggled_on")),
							  });
	SCENE_BIND(BaseButton, set_pressed);
	SCENE_BIND(BaseButton, is_pressed);
	SCENE_BIND(BaseButton, set_pressed_no_signal);
	SCENE_BIND(BaseButton, set_toggle_mode);
	SCENE_BIND(BaseButton, is_toggle_mode);
	SCENE_BIND(BaseButton, set_disabled);
	SCENE_BIND(BaseButton, is_disabled);

	ClassRegistry::register_engine_class<Button>();
	SCENE_BIND(Button, set_text);
	SCENE_BIND(Button, get_text);
	SCENE_BIND(Button, set_flat);
	SCENE_BIND(Button, is_flat);

	ClassRegistry::register_engine_class<LinkButton>();
	SCENE_BIND(LinkButton, set_text);
	SCENE_BIND(LinkButton, get_text);
	SCENE_BIND(LinkButton, set_uri);
	SCENE_BIND(LinkButton, get_uri);

	ClassRegistry::register_engine_class<RichTextLabel>();
	// Each meta signal passes one argument typed NIL with PROPERTY_USAGE_NIL_IS_VARIANT, which
	// marks it as accepting any Variant rather than only nil, so the arg helper with its default
	// usage cannot build it.
	add_signals("RichTextLabel", {
										 MethodInfo("meta_clicked", PropertyInfo(Variant::NIL, "meta", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NIL_IS_VARIANT)),
										 MethodInfo("meta_hover_started", PropertyInfo(Variant::NIL, "meta", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NIL_IS_VARIANT)),
										 MethodInfo("meta_hover_ended", PropertyInfo(Variant::NIL, "meta", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NIL_IS_VARIANT)),
										 MethodInfo("finished"),
								 });
	SCENE_BIND(RichTextLabel, get_parsed_text);
	SCENE_BIND(RichTextLabel, add_text);
	SCENE_BIND(RichTextLabel, set_text);
	SCENE_BIND(RichTextLabel, get_text);
	SCENE_BIND(RichTextLabel, newline);
	SCENE_BIND(RichTextLabel, append_text);
	SCENE_BIND(RichTextLabel, parse_bbcode);
	SCENE_BIND(RichTextLabel, clear);
	SCENE_BIND(RichTextLabel, pop);
	SCENE_BIND(RichTextLabel, push_color);
	SCENE_BIND(RichTextLabel, set_use_bbcode);
	SCENE_BIND(RichTextLabel, is_using_bbcode);
	SCENE_BIND(RichTextLabel, get_line_count);
	SCENE_BIND(RichTextLabel, get_paragraph_count);
}

// Registers static display controls, then the single-line and multi-line text editors, and
// CodeEdit with its breakpoint and symbol signals.
void register_simple_controls() {
	ClassRegistry::register_engine_class<Panel>();
	ClassRegistry::register_engine_class<ColorRect>();
	SCENE_BIND(ColorRect, set_color);
	SCENE_BIND(ColorRect, get_color);
	ClassRegistry::register_engine_class<TextureRect>();
	SCENE_BIND(TextureRect, set_expand_mode);
	SCENE_BIND(TextureRect, set_stretch_mode);

	ClassRegistry::register_engine_class<LineEdit>();
	add_signals("LineEdit", {
									MethodInfo("text_changed", arg(Variant::STRING, "new_text")),
									MethodInfo("text_change_rejected", arg(Variant::STRING, "rejected_substring")),
									MethodInfo("text_submitted", arg(Variant::STRING, "new_text")),
							});
	SCENE_BIND(LineEdit, set_text);
	SCENE_BIND(LineEdit, get_text);
	SCENE_BIND(LineEdit, clear);
	SCENE_BIND(LineEdit, set_placeholder);
	SCENE_BIND(LineEdit, get_placeholder);
	SCENE_BIND(LineEdit, set_editable);
	SCENE_BIND(LineEdit, is_editable);
	SCENE_BIND(LineEdit, select_all);
	SCENE_BIND(LineEdit, insert_text_at_caret);

	ClassRegistry::register_engine_class<TextEdit>();
	// lines_edited_from and gutter_clicked carry two ints each; the rest take no arguments.
	add_signals("TextEdit", {
									MethodInfo("text_set"),
									MethodInfo("text_changed"),
									MethodInfo("lines_edited_from", arg(Variant::INT, "from_line"), arg(Variant::INT, "to_line")),
									MethodInfo("caret_changed"),
									MethodInfo("gutter_clicked", arg(Variant::INT, "line"), arg(Variant::INT, "gutter")),
									MethodInfo("gutter_added"),
									MethodInfo("gutter_removed"),
							});
	SCENE_BIND(TextEdit, set_text);
	SCENE_BIND(TextEdit, get_text);
	SCENE_BIND(TextEdit, clear);
	SCENE_BIND(TextEdit, get_line_count);
	SCENE_BIND(TextEdit, get_line);
	SCENE_BIND(TextEdit, set_line);
	// The braced values fill the trailing parameters in order: set_caret_line gets four, so a
	// script may pass only the line number; get_caret_line and get_caret_column default their one
	// parameter to 0.
	SCENE_BIND(TextEdit, set_caret_line, { true, true, 0, 0 });
	SCENE_BIND(TextEdit, get_caret_line, { 0 });
	SCENE_BIND(TextEdit, set_caret_column, { true, 0 });
	SCENE_BIND(TextEdit, get_caret_column, { 0 });
	// insert_text_at_caret and get_selected_text default their last parameter to -1.
	SCENE_BIND(TextEdit, insert_text_at_caret, { -1 });
	SCENE_BIND(TextEdit, select_all);
	SCENE_BIND(TextEdit, get_selected_text, { -1 });
	SCENE_BIND(TextEdit, undo);
	SCENE_BIND(TextEdit, redo);
	SCENE_BIND(TextEdit, tag_saved_version);
	SCENE_BIND(TextEdit, get_version);
	SCENE_BIND(TextEdit, set_editable);
	SCENE_BIND(TextEdit, is_editable);
	// Binds the C++ method _text_changed_deferred under the script name _text_changed_emit, so
	// anything that calls it by name must use the latter name.
	bind_scene_method("TextEdit", "_text_changed_emit", &TextEdit::_text_changed_deferred);

	ClassRegistry::register_engine_class<CodeEdit>();
	// Line and column positions are passed as ints, symbols as strings.
	add_signals("CodeEdit", {
									MethodInfo("breakpoint_toggled", arg(Variant::INT, "line")),
									MethodInfo("code_completion_requested"),
									MethodInfo("symbol_lookup", arg(Variant::STRING, "symbol"), arg(Variant::INT, "line"), arg(Variant::INT, "column")),
									MethodInfo("symbol_validate", arg(Variant::STRING, "symbol")),
							});
	SCENE_BIND(CodeEdit, set_line_as_breakpoint);
	SCENE_BIND(CodeEdit, is_line_breakpointed);
	SCENE_BIND(CodeEdit, get_breakpointed_lines);
}

// Registers Tree with its signals and item-building methods, then TreeItem with its text,
// metadata, navigation and collapse accessors.
void register_tree() {
	ClassRegistry::register_engine_class<Tree>();
	// Built once and copied into every signal that reports an item, so all of them type it as a
	// TreeItem object.
	PropertyInfo item = arg(Variant::OBJECT, "item", "TreeItem");
	add_signals("Tree", {
								MethodInfo("item_selected"),
								MethodInfo("cell_selected"),
								MethodInfo("multi_selected", item, arg(Variant::INT, "column"), arg(Variant::BOOL, "selected")),
								MethodInfo("item_mouse_selected", arg(Variant::VECTOR2, "position"), arg(Variant::INT, "mouse_button_index")),
								MethodInfo("empty_clicked", arg(Variant::VECTOR2, "position"), arg(Variant::INT, "mouse_button_index")),
								MethodInfo("item_edited"),
								MethodInfo("custom_item_clicked", arg(Variant::INT, "mouse_button_index")),
								MethodInfo("item_icon_double_clicked"),
								MethodInfo("item_collapsed", item),
								MethodInfo("check_propagated_to_item", item, arg(Variant::INT, "column")),
								MethodInfo("button_clicked", item, arg(Variant::INT, "column"), arg(Variant::INT, "id"), arg(Variant::INT, "mouse_button_index")),
								MethodInfo("custom_popup_edited", arg(Variant::BOOL, "arrow_clicked")),
								MethodInfo("item_activated"),
								MethodInfo("column_title_clicked", arg(Variant::INT, "column"), arg(Variant::INT, "mouse_button_index")),
								MethodInfo("nothing_selected"),
						});
	SCENE_BIND(Tree, clear);
	// create_item defaults to a nil parent Variant and index -1.
	SCENE_BIND(Tree, create_item, { Variant(), -1 });
	SCENE_BIND(Tree, get_root);
	SCENE_BIND(Tree, get_selected);
	SCENE_BIND(Tree, set_columns);
	SCENE_BIND(Tree, get_columns);
	SCENE_BIND(Tree, set_hide_root);

	ClassRegistry::register_engine_class<TreeItem>(true);
	SCENE_BIND(TreeItem, set_text);
	SCENE_BIND(TreeItem, get_text);
	SCENE_BIND(TreeItem, set_metadata);
	SCENE_BIND(TreeItem, get_metadata);
	SCENE_BIND(TreeItem, get_next);
	SCENE_BIND(TreeItem, get_parent);
	SCENE_BIND(TreeItem, get_first_child);
	SCENE_BIND(TreeItem, get_child_count);
	SCENE_BIND(TreeItem, get_children);
	SCENE_BIND(TreeItem, select);
	SCENE_BIND(TreeItem, set_collapsed);
	SCENE_BIND(TreeItem, is_collapsed);
}

// Registers the layout containers. BoxContainer and SplitContainer each get a property validator
// checked against their fixed-direction subclasses, while TabContainer gets tab signals that pass
// an int index, except pre_popup_pressed.
void register_containers() {
	ClassRegistry::register_engine_class<BoxContainer>();
	SCENE_BIND(BoxContainer, add_spacer);
	SCENE_BIND(BoxContainer, set_alignment);
	SCENE_BIND(BoxContainer, get_alignment);
	// Boxes and splits of a fixed direction neither show nor store "vertical".
	ClassRegistry::add_property_validator("BoxContainer", [](const Object *p_object, PropertyInfo &r_property) {
		// The check casts to the concrete subclasses, so a plain BoxContainer still lists
		// vertical; setting usage to PROPERTY_USAGE_NONE clears every usage flag at once.
		if (r_property.name == StringName("vertical") && (Object::cast_to<VBoxContainer>(p_object) || Object::cast_to<HBoxContainer>(p_object))) {
			r_property.usage = PROPERTY_USAGE_NONE;
		}
	});
	ClassRegistry::register_engine_class<VBoxContainer>();
	ClassRegistry::register_engine_class<HBoxContainer>();
	ClassRegistry::register_engine_class<GridContainer>();
	SCENE_BIND(GridContainer, set_columns);
	SCENE_BIND(GridContainer, get_columns);
	ClassRegistry::register_engine_class<ScrollContainer>();
	add_signals("ScrollContainer", {
										   MethodInfo("scroll_started"),
										   MethodInfo("scroll_ended"),
								   });
	SCENE_BIND(ScrollContainer, set_h_scroll);
	SCENE_BIND(ScrollContainer, get_h_scroll);
	SCENE_BIND(ScrollContainer, set_v_scroll);
	SCENE_BIND(ScrollContainer, get_v_scroll);
	SCENE_BIND(ScrollContainer, ensure_control_visible);
	ClassRegistry::register_engine_class<SplitContainer>();
	// dragged passes the split offset as an int.
	ClassRegistry::add_signal("SplitContainer", MethodInfo("dragged", arg(Variant::INT, "offset")));
	SCENE_BIND(SplitContainer, set_split_offset);
	SCENE_BIND(SplitContainer, get_split_offset);
	SCENE_BIND(SplitContainer, set_collapsed);
	SCENE_BIND(SplitContainer, is_collapsed);
	// Same rule for splits: only VSplitContainer and HSplitContainer lose vertical, while a plain
	// SplitContainer keeps it.
	ClassRegistry::add_property_validator("SplitContainer", [](const Object *p_object, PropertyInfo &r_property) {
		if (r_property.name == StringName("vertical") && (Object::cast_to<VSplitContainer>(p_object) || Object::cast_to<HSplitContainer>(p_object))) {
			r_property.usage = PROPERTY_USAGE_NONE;
		}
	});
	ClassRegistry::register_engine_class<HSplitContainer>();
	ClassRegistry::register_engine_class<VSplitContainer>();
	ClassRegistry::register_engine_class<MarginContainer>();
	ClassRegistry::register_engine_class<CenterContainer>();
	ClassRegistry::register_engine_class<PanelContainer>();
	ClassRegistry::register_engine_class<TabContainer>();
	// Every tab signal passes one int, the index of the tab involved or, for
	// active_tab_rearranged, the destination index; pre_popup_pressed passes none.
	add_signals("TabContainer", {
										MethodInfo("active_tab_rearranged", arg(Variant::INT, "idx_to")),
										MethodInfo("tab_changed", arg(Variant::INT, "tab")),
										MethodInfo("tab_clicked", arg(Variant::INT, "tab")),
										MethodInfo("tab_hovered", arg(Variant::INT, "tab")),
										MethodInfo("tab_selected", arg(Variant::INT, "tab")),
										MethodInfo("tab_button_pressed", arg(Variant::INT, "tab")),
										MethodInfo("pre_popup_pressed"),
								});
	SCENE_BIND(TabContainer, get_tab_count);
	SCENE_BIND(TabContainer, set_current_tab);
	SCENE_BIND(TabContainer, get_current_tab);
	SCENE_BIND(TabContainer, get_current_tab_control);
	SCENE_BIND(TabContainer, set_tab_title);
	SCENE_BIND(TabContainer, get_tab_title);
}

// Registers Popup with the popup_hide signal that Popup::_notification emits on hide, then
// PopupPanel, which binds no methods here.
void register_popups() {
	ClassRegistry::register_engine_class<Popup>();
	ClassRegistry::add_signal("Popup", MethodInfo("popup_hide"));
	ClassRegistry::register_engine_class<PopupPanel>();
}

} // namespace

// Entry point that runs the five groups in order; within each group a class is registered before
// its signals, validators and methods are added.
GODOT_STANDIN_REGISTER_TYPES(register_control_types, 300) {
	register_labels_and_buttons();
	register_simple_controls();
	register_tree();
	register_containers();
	register_popups();
}

} // namespace godot::internal
