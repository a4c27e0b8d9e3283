/*
 * Sets a Control of the scene open in the editor to one of sixteen named layout presets and saves
 * the scene. The constructor fills preset_names and presets_by_name from one table, so the allowed
 * values, the error listing and the lookup share one set of names in one order. execute checks the
 * lowercased name against that list first. It then checks the scene, the node, its type and
 * whether the node is saved with the scene. Only after all of these does it change the anchors,
 * optionally fit the offsets, and save.
 */
#include "quorl_tool_set_anchor_preset.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *TOOL_NAME = "set_anchor_preset";
const char *TOOL_DESCRIPTION = "Applies one of Godot's sixteen layout presets to the anchors of a Control node (a user interface "
							   "node) of the scene open in the editor, then saves the scene. By default the offsets are then "
							   "fitted to the preset too, as the editor's Anchors and Offsets menu does (full_rect makes the "
							   "node fill its parent).";
const char *NODE_PATH_DESCRIPTION = "Path of the Control node, relative to the scene root (e.g. \"UI/Panel\"); the root's own name names the root.";
const char *PRESET = "preset";
const char *PRESET_DESCRIPTION = "The layout preset, by name (case does not matter): the nine points top_left to bottom_right, "
								 "the six wide strips and full_rect.";
const char *KEEP_OFFSETS = "keep_offsets";
const char *KEEP_OFFSETS_DESCRIPTION = "When true, the offsets keep their values, so the node moves along with its new anchors; "
									   "when false (the default), they are recomputed so that the node stays where it is. With "
									   "fit_offsets (the default), the node is then placed anew.";
const char *FIT_OFFSETS = "fit_offsets";
const char *FIT_OFFSETS_DESCRIPTION = "When true (the default), the offsets are then set to fit the preset: the node goes to "
									  "the preset's point at its minimum size, or is stretched along the preset's side or over "
									  "the whole parent.";

const char *UNKNOWN_PRESET_TEXT = "Unknown anchor preset '";
const char *UNKNOWN_PRESET_LIST_TEXT = "'. Use one of: ";
const char *LIST_SEPARATOR = ", ";
const char *PRESET_NOT_LISTED_TEXT = "No layout preset has this name: ";
const char *FITTED_TEXT = "Anchor preset applied, offsets fitted to it, and the scene saved.";
const char *NOT_FITTED_TEXT = "Anchor preset applied (offsets not fitted to it) and the scene saved.";

} // namespace

QUORLToolSetAnchorPreset::QUORLToolSetAnchorPreset() {
	// The order here sets the order of the parameter's allowed values and of the list in the
	// unknown-preset error. A row added here reaches both containers.
	const std::pair<String, Control::LayoutPreset> table[] = {
		{ top_left, Control::PRESET_TOP_LEFT },
		{ center_top, Control::PRESET_CENTER_TOP },
		{ top_right, Control::PRESET_TOP_RIGHT },
		{ center_left, Control::PRESET_CENTER_LEFT },
		{ center, Control::PRESET_CENTER },
		{ center_right, Control::PRESET_CENTER_RIGHT },
		{ bottom_left, Control::PRESET_BOTTOM_LEFT },
		{ center_bottom, Control::PRESET_CENTER_BOTTOM },
		{ bottom_right, Control::PRESET_BOTTOM_RIGHT },
		{ left_wide, Control::PRESET_LEFT_WIDE },
		{ top_wide, Control::PRESET_TOP_WIDE },
		{ right_wide, Control::PRESET_RIGHT_WIDE },
		{ bottom_wide, Control::PRESET_BOTTOM_WIDE },
		{ vcenter_wide, Control::PRESET_VCENTER_WIDE },
		{ hcenter_wide, Control::PRESET_HCENTER_WIDE },
		{ full_rect, Control::PRESET_FULL_RECT },
	};
	for (const std::pair<String, Control::LayoutPreset> &entry : table) {
		preset_names.push_back(entry.first);
		presets_by_name[entry.first] = entry.second;
	}
}

String QUORLToolSetAnchorPreset::get_name() const {
	return TOOL_NAME;
}

String QUORLToolSetAnchorPreset::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolSetAnchorPreset::get_parameters() const {
	TypedArray<String> allowed;
	for (const String &name : preset_names) {
		allowed.push_back(name);
	}
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	// The allowed values are the sixteen lowercase names. execute lowercases what it receives, so
	// "Full_Rect" is accepted as full_rect.
	parameters.push_back(make_parameter(PRESET)->set_required()->set_description(PRESET_DESCRIPTION)->set_allowed_values(allowed));
	parameters.push_back(make_parameter(KEEP_OFFSETS)->set_description(KEEP_OFFSETS_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_BOOLEAN));
	parameters.push_back(make_parameter(FIT_OFFSETS)->set_description(FIT_OFFSETS_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_BOOLEAN));
	return parameters;
}

// execute calls this only after finding the name in preset_names, which holds the same keys, so
// from there the lookup always succeeds. Any other caller gets PRESET_TOP_LEFT and a printed error
// for an unknown name.
Control::LayoutPreset QUORLToolSetAnchorPreset::find_layout_preset(const String &p_name) const {
	const std::map<String, Control::LayoutPreset>::const_iterator found = presets_by_name.find(p_name);
	if (found == presets_by_name.end()) {
		UtilityFunctions::printerr(String(PRESET_NOT_LISTED_TEXT) + p_name);
		return Control::PRESET_TOP_LEFT;
	}
	return found->second;
}

Ref<QUORLToolCallResult> QUORLToolSetAnchorPreset::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String preset_text = p_arguments[PRESET];
	const String preset_name = preset_text.to_lower();
	// With the defaults (keep_offsets false, fit_offsets true), a bare call anchors the node and
	// then refits its offsets to the preset.
	const bool keep_offsets = p_arguments.get(KEEP_OFFSETS, false);
	const bool fit_offsets = p_arguments.get(FIT_OFFSETS, true);

	// One pass both tests membership and gathers the names for the message. An empty or unlisted
	// name such as "fullrect" is refused before the scene is touched, so this error comes even
	// when no scene is open.
	bool listed = false;
	PackedStringArray names;
	for (const String &name : preset_names) {
		listed = listed || name == preset_name;
		names.push_back(name);
	}
	if (preset_name.is_empty() || !listed) {
		return make_error_result(String(UNKNOWN_PRESET_TEXT) + preset_name + String(UNKNOWN_PRESET_LIST_TEXT) + String(LIST_SEPARATOR).join(names));
	}

	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	Node *node = find_node_by_path(root, node_path);
	if (node == nullptr) {
		return explain_missing_node(root, node_path, make_node_not_found_error(node_path));
	}
	Control *control = Object::cast_to<Control>(node);
	if (control == nullptr) {
		return make_not_control_error(node->get_class());
	}
	// Nodes for which is_saved_with_scene is false are refused before anything is changed.
	if (!is_saved_with_scene(root, node)) {
		return make_instanced_node_error(node_path);
	}

	const Control::LayoutPreset preset = find_layout_preset(preset_name);
	// With keep_offsets true the offsets keep their values, so the node moves with its new
	// anchors. With false they are recomputed so the node stays where it was.
	control->set_anchors_preset(preset, keep_offsets);
	if (fit_offsets) {
		// Fitting runs after anchoring and replaces the offsets either way. With margin 0 the node
		// goes to the preset's point at its minimum size, or stretches along its side or over the
		// whole parent.
		control->set_offsets_preset(preset, Control::PRESET_MODE_MINSIZE, 0);
	}
	// The change stays in the open scene even when the save fails. In that case the save's error
	// result is returned instead of success.
	Ref<QUORLToolCallResult> saved = save_edited_scene();
	if (saved->is_error()) {
		return saved;
	}
	return make_success_result(fit_offsets ? FITTED_TEXT : NOT_FITTED_TEXT, QUORLToolCallResult::KIND_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolSetAnchorPreset)

} // namespace godot
