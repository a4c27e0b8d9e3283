/*
 * Implements the set_anchor_values tool. execute reads a node path and four anchor numbers, and
 * refuses any number outside 0..1 before it touches the scene. It then finds the Control through
 * QUORLSceneEdit and orders each pair so that the smaller value goes to the top or left side. It
 * applies the anchors through apply_anchor_values and lets the edit save the scene, with a message
 * that repeats the applied values. The pair helper picks the order of its two set_anchor calls so
 * that neither anchor is clamped against the other.
 */
#include "tools/quorl_tool_set_anchor_values.h"

#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/node.hpp>

#include <algorithm>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Sets the four anchors of a Control node (a user interface node) of the scene open in the editor "
							   "to fractions of its parent's rectangle, from 0.0 (left or top edge) to 1.0 (right or bottom "
							   "edge), then saves the scene. The node keeps its place on screen: its offsets are recomputed "
							   "from the new anchors. A top value greater than the bottom value (or left greater than right) "
							   "is swapped.";
const char *NODE_PATH_DESCRIPTION = "Path of the Control node, relative to the scene root (e.g. \"UI/Panel\"); the root's own name names the root.";
const char *ANCHOR_TOP_DESCRIPTION = "Top anchor, from 0.0 (the parent's top edge) to 1.0 (its bottom edge).";
const char *ANCHOR_BOTTOM_DESCRIPTION = "Bottom anchor, from 0.0 (the parent's top edge) to 1.0 (its bottom edge).";
const char *ANCHOR_LEFT_DESCRIPTION = "Left anchor, from 0.0 (the parent's left edge) to 1.0 (its right edge).";
const char *ANCHOR_RIGHT_DESCRIPTION = "Right anchor, from 0.0 (the parent's left edge) to 1.0 (its right edge).";

const char *RANGE_TEXT = "'%s' must be between 0.0 and 1.0 (a fraction of the parent's size); received %s.";
const char *SET_TEXT = "Anchors set and the scene saved: top=%s, bottom=%s, left=%s, right=%s";

// Both bounds are inclusive, so 0.0 and 1.0 are accepted.
bool is_out_of_range(float p_value) {
	return p_value < 0.0f || p_value > 1.0f;
}

// Without pushing the opposite anchor, the engine clamps an anchor that would pass it; setting the
// side that moves away from the other first keeps both values as given.
void apply_anchor_pair(Control *p_control, Side p_begin_side, float p_begin, Side p_end_side, float p_end) {
	// Example: the current bottom is 0.3 and the new pair is top 0.6, bottom 0.9. Because 0.6 >
	// 0.3, bottom goes to 0.9 first and top 0.6 then lies below it. With a current bottom of 1.0
	// and a new top of 0.2, the else branch sets top first.
	if (p_begin > p_control->get_anchor(p_end_side)) {
		p_control->set_anchor(p_end_side, p_end, false, false);
		p_control->set_anchor(p_begin_side, p_begin, false, false);
	} else {
		p_control->set_anchor(p_begin_side, p_begin, false, false);
		p_control->set_anchor(p_end_side, p_end, false, false);
	}
}

// An anchor value as the answers write it: the shortest text of the single-precision value.
String anchor_text(float p_value) {
	return String::num(p_value, -1);
}

// The error for an anchor value outside 0..1, naming the parameter.
Ref<QUORLToolCallResult> make_anchor_range_error(const String &p_label, float p_value) {
	return make_error_result(vformat(RANGE_TEXT, p_label, anchor_text(p_value)));
}

} // namespace

// Each axis is handled on its own, top with bottom and then left with right; callers must pass
// each pair already ordered.
void apply_anchor_values(Control *p_control, float p_top, float p_bottom, float p_left, float p_right) {
	apply_anchor_pair(p_control, SIDE_TOP, p_top, SIDE_BOTTOM, p_bottom);
	apply_anchor_pair(p_control, SIDE_LEFT, p_left, SIDE_RIGHT, p_right);
}

String QUORLToolSetAnchorValues::get_name() const {
	return TOOL_NAME;
}

String QUORLToolSetAnchorValues::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolSetAnchorValues::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	// Every parameter is required; the four anchors are declared as numbers and the path as plain
	// text.
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(ANCHOR_TOP)->set_required()->set_description(ANCHOR_TOP_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_NUMBER));
	parameters.push_back(make_parameter(ANCHOR_BOTTOM)->set_required()->set_description(ANCHOR_BOTTOM_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_NUMBER));
	parameters.push_back(make_parameter(ANCHOR_LEFT)->set_required()->set_description(ANCHOR_LEFT_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_NUMBER));
	parameters.push_back(make_parameter(ANCHOR_RIGHT)->set_required()->set_description(ANCHOR_RIGHT_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_NUMBER));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolSetAnchorValues::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	// The order of labels fixes the indices used below: 0 top, 1 bottom, 2 left, 3 right.
	const char *labels[] = { ANCHOR_TOP, ANCHOR_BOTTOM, ANCHOR_LEFT, ANCHOR_RIGHT };
	float values[4];
	for (int i = 0; i < 4; i++) {
		values[i] = p_arguments[labels[i]];
	}

	// The range check runs before the scene lookup, so a bad number returns without finding or
	// saving anything. Only the first out-of-range value, in label order, is reported.
	for (int i = 0; i < 4; i++) {
		if (is_out_of_range(values[i])) {
			return make_anchor_range_error(labels[i], values[i]);
		}
	}

	// A lookup error is returned as it stands; otherwise the edit holds the node that is cast to
	// Control below.
	const QUORLSceneEdit edit = QUORLSceneEdit::find_saved_control(node_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	Control *control = Object::cast_to<Control>(edit.get_node());

	// Swapping a reversed pair: top 0.8, bottom 0.2 becomes top 0.2, bottom 0.8, and the same
	// holds for left and right.
	const float top = std::min(values[0], values[1]);
	const float bottom = std::max(values[0], values[1]);
	const float left = std::min(values[2], values[3]);
	const float right = std::max(values[2], values[3]);
	apply_anchor_values(control, top, bottom, left, right);
	// The message shows the values after ordering, which may differ from the order in which they
	// were sent.
	return edit.save(vformat(SET_TEXT, anchor_text(top), anchor_text(bottom), anchor_text(left), anchor_text(right)));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolSetAnchorValues)

} // namespace godot
