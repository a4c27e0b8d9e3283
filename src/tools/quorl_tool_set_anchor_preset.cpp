/*
 * Applies a named Control layout preset to a node of the edited scene and saves the scene. The
 * sixteen names live in one table, which feeds the parameter's allowed values, the list of names
 * in the error and the lookup. execute lowercases the name and refuses an unknown one before
 * touching the scene. It then finds the node as a Control through QUORLSceneEdit and sets its
 * anchors. Unless fit_offsets is false, it also fits the offsets to the preset at the node's
 * minimum size.
 */
#include "tools/quorl_tool_set_anchor_preset.h"

#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Applies one of Godot's sixteen layout presets to the anchors of a Control node (a user interface "
							   "node) of the scene open in the editor, then saves the scene. By default the offsets are then "
							   "fitted to the preset at the node's minimum size: at one of the nine points the node shrinks to "
							   "its minimum size (an empty 200x100 Panel becomes 0x0), along a side or over the whole parent it "
							   "is stretched (full_rect makes it fill its parent). Unlike the editor's Anchors and Offsets menu, "
							   "this does not keep the node's size: give fit_offsets: false (keep_offsets staying false) to keep its "
							   "size and place.";
const char *NODE_PATH_DESCRIPTION = "Path of the Control node, relative to the scene root (e.g. \"UI/Panel\"); the root's own name names the root.";
const char *PRESET_DESCRIPTION = "The layout preset, by name (case does not matter): the nine points top_left to bottom_right, "
								 "the six wide strips and full_rect.";
const char *KEEP_OFFSETS_DESCRIPTION = "When true, the offsets keep their values, so the node moves along with its new anchors; "
									   "when false (the default), they are recomputed so that the node stays where it is. With "
									   "fit_offsets (the default), the node is then placed anew at its minimum size either way.";
const char *FIT_OFFSETS_DESCRIPTION = "When true (the default), the offsets are then set to fit the preset: the node goes to "
									  "the preset's point at its minimum size, or is stretched along the preset's side or over "
									  "the whole parent. When false, the offsets stay as the anchors' move left them: with keep_offsets "
									  "false, the node keeps its size and place.";

const char *UNKNOWN_PRESET_TEXT = "Unknown anchor preset '%s'. Use one of: %s";
const char *LIST_SEPARATOR = ", ";
const char *PRESET_NOT_LISTED_TEXT = "No layout preset has this name: %s";
const char *FITTED_TEXT = "Anchor preset applied, offsets fitted to it, and the scene saved.";
const char *NOT_FITTED_TEXT = "Anchor preset applied (offsets not fitted to it) and the scene saved.";

// Pairs a preset name that clients send with the engine's enum value.
struct NamedPreset {
	const char *name;
	Control::LayoutPreset preset;
};

// The presets in the engine's order (Control::LayoutPreset).
const NamedPreset PRESETS[] = {
	{ "top_left", Control::PRESET_TOP_LEFT },
	{ "center_top", Control::PRESET_CENTER_TOP },
	{ "top_right", Control::PRESET_TOP_RIGHT },
	{ "center_left", Control::PRESET_CENTER_LEFT },
	{ "center", Control::PRESET_CENTER },
	{ "center_right", Control::PRESET_CENTER_RIGHT },
	{ "bottom_left", Control::PRESET_BOTTOM_LEFT },
	{ "center_bottom", Control::PRESET_CENTER_BOTTOM },
	{ "bottom_right", Control::PRESET_BOTTOM_RIGHT },
	{ "left_wide", Control::PRESET_LEFT_WIDE },
	{ "top_wide", Control::PRESET_TOP_WIDE },
	{ "right_wide", Control::PRESET_RIGHT_WIDE },
	{ "bottom_wide", Control::PRESET_BOTTOM_WIDE },
	{ "vcenter_wide", Control::PRESET_VCENTER_WIDE },
	{ "hcenter_wide", Control::PRESET_HCENTER_WIDE },
	{ "full_rect", Control::PRESET_FULL_RECT },
};

// Exact, case-sensitive match over the table, so execute lowercases the name before calling.
// Returns a pointer into the static table, or null.
const NamedPreset *find_named_preset(const String &p_name) {
	for (const NamedPreset &entry : PRESETS) {
		if (p_name == entry.name) {
			return &entry;
		}
	}
	return nullptr;
}

// Names in table order for the unknown-preset message, which joins them with commas: top_left,
// center_top, and so on up to full_rect.
PackedStringArray get_preset_names() {
	PackedStringArray names;
	for (const NamedPreset &entry : PRESETS) {
		names.push_back(entry.name);
	}
	return names;
}

} // namespace

String QUORLToolSetAnchorPreset::get_name() const {
	return TOOL_NAME;
}

String QUORLToolSetAnchorPreset::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolSetAnchorPreset::get_parameters() const {
	// The allowed values come from the same table, so a preset added there reaches clients, the
	// error list and the lookup together.
	TypedArray<String> allowed;
	for (const NamedPreset &entry : PRESETS) {
		allowed.push_back(entry.name);
	}
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(PRESET)->set_required()->set_description(PRESET_DESCRIPTION)->set_allowed_values(allowed));
	parameters.push_back(make_parameter(KEEP_OFFSETS)->set_description(KEEP_OFFSETS_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_BOOLEAN));
	parameters.push_back(make_parameter(FIT_OFFSETS)->set_description(FIT_OFFSETS_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_BOOLEAN));
	return parameters;
}

// Falls back to top_left and prints to the error output when the name is not in the table. execute
// checks the same name with find_named_preset first, so its own call here finds the preset every
// time.
Control::LayoutPreset QUORLToolSetAnchorPreset::find_layout_preset(const String &p_name) {
	const NamedPreset *found = find_named_preset(p_name);
	if (found == nullptr) {
		UtilityFunctions::printerr(vformat(PRESET_NOT_LISTED_TEXT, p_name));
		return Control::PRESET_TOP_LEFT;
	}
	return found->preset;
}

Ref<QUORLToolCallResult> QUORLToolSetAnchorPreset::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String preset_text = p_arguments[PRESET];
	// Lowercasing lets Full_Rect or FULL_RECT select full_rect; the error message echoes the
	// lowercased form.
	const String preset_name = preset_text.to_lower();
	const bool keep_offsets = p_arguments.get(KEEP_OFFSETS, false);
	const bool fit_offsets = p_arguments.get(FIT_OFFSETS, true);
	// The preset is checked before the node is looked up, so a bad preset name is reported even
	// when the node path is also wrong.
	if (find_named_preset(preset_name) == nullptr) {
		return make_error_result(vformat(UNKNOWN_PRESET_TEXT, preset_name, String(LIST_SEPARATOR).join(get_preset_names())));
	}

	const QUORLSceneEdit edit = QUORLSceneEdit::find_saved_control(node_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	Control *control = Object::cast_to<Control>(edit.get_node());

	const Control::LayoutPreset preset = find_layout_preset(preset_name);
	// Anchors are set first; set_offsets_preset then works from the anchors that this call left.
	control->set_anchors_preset(preset, keep_offsets);
	if (fit_offsets) {
		// PRESET_MODE_MINSIZE with margin 0 sizes the node to its minimum size for a point preset,
		// so an empty 200x100 Panel becomes 0x0 at top_left; with full_rect the node fills its
		// parent with no margin.
		control->set_offsets_preset(preset, Control::PRESET_MODE_MINSIZE, 0);
	}
	// The message of the save says whether the offsets were fitted, so the client can tell the two
	// outcomes apart.
	return edit.save(fit_offsets ? FITTED_TEXT : NOT_FITTED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolSetAnchorPreset)

} // namespace godot
