/*
 * Implements the base UI control, whose state lives in a ControlData object (_cd) that it owns.
 * Position and size are derived values: four anchors, as fractions of the parent's anchorable
 * rect, and four pixel offsets give the edges. _size_changed turns them into pos_cache and
 * size_cache, applying the minimum size, the grow direction and right-to-left mirroring, and then
 * propagates to anchored children. set_position, set_size and the presets go the other way,
 * rewriting offsets or anchors and then calling _size_changed. Minimum-size updates are batched
 * through the message queue, focus is an instance id kept in the viewport, and named properties
 * map onto these setters.
 */
#include <godot_cpp/classes/control.hpp>

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/theme.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/class_registry.h"
#include "core/message_queue.h"
#include "scene/control_data.h"
#include "scene/node_data.h"
#include "scene/scene_loop.h"
#include "scene/theme_lookup.h"
#include "scene/viewport_data.h"

#include <cmath>

namespace godot {

namespace {

const double RAD_TO_DEG = 180.0 / 3.14159265358979323846;
const double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

// Indexed by Side, so entry i is the property name for side i in _set and _get.
const char *const ANCHOR_PROPERTIES[4] = { "anchor_left", "anchor_top", "anchor_right", "anchor_bottom" };
const char *const OFFSET_PROPERTIES[4] = { "offset_left", "offset_top", "offset_right", "offset_bottom" };
const char *const NEIGHBOR_PROPERTIES[4] = { "focus_neighbor_left", "focus_neighbor_top", "focus_neighbor_right", "focus_neighbor_bottom" };

} // namespace

// The data is heap-owned by this control and freed in the destructor; every accessor dereferences
// _cd directly, so it must live as long as the object.
Control::Control() :
		_cd(new internal::ControlData()) {
}

Control::~Control() {
	delete _cd;
	_cd = nullptr;
}

void Control::_notification(int p_what) {
	internal::ControlData &data = *_cd;
	switch (p_what) {
		case NOTIFICATION_PARENTED: {
			// Cached for is_layout_rtl, update_minimum_size and get_parent_control; it is null
			// when the parent is not a Control.
			data.parent_control = Object::cast_to<Control>(get_parent());
			// This must run after parent_control is set, because _get_layout_mode reads it: a
			// Container parent yields container mode and no parent control yields uncontrolled.
			int computed = _get_layout_mode();
			if (data.stored_layout_mode != computed) {
				data.stored_layout_mode = computed;
			}
		} break;
		case NOTIFICATION_UNPARENTED: {
			data.parent_control = nullptr;
		} break;
		case NOTIFICATION_POST_ENTER_TREE: {
			// Seeded before the first layout so _update_minimum_size_deferred reports only later
			// changes.
			data.last_minimum_size = get_combined_minimum_size();
			_size_changed();
		} break;
		case NOTIFICATION_EXIT_TREE: {
			// The focus owner is stored by instance id in the viewport, so releasing here keeps it
			// from naming a control that is no longer in the tree.
			release_focus();
		} break;
		case NOTIFICATION_RESIZED: {
			emit_signal("resized");
		} break;
		case NOTIFICATION_FOCUS_ENTER: {
			emit_signal("focus_entered");
		} break;
		case NOTIFICATION_FOCUS_EXIT: {
			emit_signal("focus_exited");
		} break;
		case NOTIFICATION_THEME_CHANGED: {
			emit_signal("theme_changed");
		} break;
		case NOTIFICATION_VISIBILITY_CHANGED: {
			// A hidden control drops focus, and a Container parent re-sorts because hidden
			// children are left out of its layout.
			if (!is_visible_in_tree()) {
				release_focus();
			}
			Container *container = Object::cast_to<Container>(get_parent());
			if (container) {
				container->queue_sort();
			}
		} break;
	}
}

// ---------------------------------------------------------------- layout

Rect2 Control::_get_anchorable_rect() const {
	// Children anchor against this control's own local area, with the origin at its top-left
	// corner.
	return Rect2(Point2(), get_size());
}

Rect2 Control::_get_parent_anchorable_rect() const {
	// With an empty rect, anchors contribute nothing and only the offsets place the control.
	if (!is_inside_tree()) {
		return Rect2();
	}
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		return pi->_get_anchorable_rect();
	}
	// Controls at the top of the scene being edited anchor to the project's window size.
	SceneTree *tree = get_tree();
	Node *edited_scene_root = tree ? tree->get_edited_scene_root() : nullptr;
	if (edited_scene_root && (edited_scene_root == this || edited_scene_root->is_ancestor_of(const_cast<Control *>(this)))) {
		return Rect2(Point2(), internal::SceneLoop::get_project_viewport_size());
	}
	Viewport *vp = get_viewport();
	return vp ? vp->get_visible_rect() : Rect2();
}

void Control::_update_layout() {
	_size_changed();
}

void Control::_size_changed() {
	internal::ControlData &data = *_cd;
	Rect2 parent_rect = _get_parent_anchorable_rect();

	// The edges are left, top, right and bottom; i & 1 picks the width for the horizontal sides
	// and the height for the vertical ones. Example: a parent of 800x600, anchors 0,0,1,1 and
	// offsets 10,10,-10,-10 give edges 10,10,790,590, so the position is (10,10) and the size
	// (780,580).
	real_t edge_pos[4];
	for (int i = 0; i < 4; i++) {
		real_t area = parent_rect.size[i & 1];
		edge_pos[i] = data.offset[i] + (data.anchor[i] * area);
	}

	Point2 new_pos_cache = Point2(edge_pos[0], edge_pos[1]);
	Size2 new_size_cache = Point2(edge_pos[2], edge_pos[3]) - new_pos_cache;

	Size2 minimum_size = get_combined_minimum_size();

	// When the anchored width is below the minimum, the grow direction decides which edge moves:
	// BEGIN keeps the right edge, BOTH splits the excess, and any other value keeps the left edge.
	// Example: width 50, minimum 80 and BOTH shift x by -15 and set the width to 80.
	if (minimum_size.width > new_size_cache.width) {
		if (data.h_grow == GROW_DIRECTION_BEGIN) {
			new_pos_cache.x += new_size_cache.width - minimum_size.width;
		} else if (data.h_grow == GROW_DIRECTION_BOTH) {
			new_pos_cache.x += 0.5 * (new_size_cache.width - minimum_size.width);
		}
		new_size_cache.width = minimum_size.width;
	}

	// Mirroring happens after the width clamp, so it uses the final width. Example: parent width
	// 800, x 10 and width 100 give x 690.
	if (is_layout_rtl()) {
		new_pos_cache.x = parent_rect.size.x - new_pos_cache.x - new_size_cache.x;
	}

	if (minimum_size.height > new_size_cache.height) {
		if (data.v_grow == GROW_DIRECTION_BEGIN) {
			new_pos_cache.y += new_size_cache.height - minimum_size.height;
		} else if (data.v_grow == GROW_DIRECTION_BOTH) {
			new_pos_cache.y += 0.5 * (new_size_cache.height - minimum_size.height);
		}
		new_size_cache.height = minimum_size.height;
	}

	// The change flags are computed before the caches are overwritten, since they compare against
	// the old values.
	bool pos_changed = new_pos_cache != data.pos_cache;
	bool size_changed = new_size_cache != data.size_cache;
	data.pos_cache = new_pos_cache;
	data.size_cache = new_size_cache;

	// Outside the tree the caches are updated without notifications or signals.
	if (is_inside_tree() && (pos_changed || size_changed)) {
		if (size_changed) {
			notification(NOTIFICATION_RESIZED);
		}
		emit_signal("item_rect_changed");
		if (size_changed) {
			// Children anchored to this control follow its new size.
			std::vector<Node *> children = _node_data().children;
			for (Node *child : children) {
				Control *c = Object::cast_to<Control>(child);
				if (c && c->_get_parent_item() == this) {
					c->_size_changed();
				}
			}
		}
		_notify_transform_changed();
	}
}

// This inverts the edge formula in _size_changed: each offset is the wanted edge minus anchor
// times parent size, with x mirrored first in right-to-left layout. Example: parent width 800,
// left anchor 0, right anchor 1 and a rect at x 10 that is 780 wide give offsets 10 and -10.
void Control::_compute_offsets(const Rect2 &p_rect, const real_t p_anchors[4], real_t (&r_offsets)[4]) {
	Size2 parent_rect_size = _get_parent_anchorable_rect().size;
	real_t x = p_rect.position.x;
	if (is_layout_rtl()) {
		x = parent_rect_size.x - x - p_rect.size.x;
	}
	r_offsets[0] = x - (p_anchors[0] * parent_rect_size.x);
	r_offsets[1] = p_rect.position.y - (p_anchors[1] * parent_rect_size.y);
	r_offsets[2] = x + p_rect.size.x - (p_anchors[2] * parent_rect_size.x);
	r_offsets[3] = p_rect.position.y + p_rect.size.y - (p_anchors[3] * parent_rect_size.y);
}

// This solves the same formula for the anchors with the offsets held fixed. A zero parent size
// returns before any division and leaves r_anchors untouched. Example: parent width 800, zero
// offsets and a rect at x 200 that is 400 wide give anchors 0.25 and 0.75.
void Control::_compute_anchors(const Rect2 &p_rect, const real_t p_offsets[4], real_t (&r_anchors)[4]) {
	Size2 parent_rect_size = _get_parent_anchorable_rect().size;
	ERR_FAIL_COND(parent_rect_size.x == 0.0);
	ERR_FAIL_COND(parent_rect_size.y == 0.0);
	real_t x = p_rect.position.x;
	if (is_layout_rtl()) {
		x = parent_rect_size.x - x - p_rect.size.x;
	}
	r_anchors[0] = (x - p_offsets[0]) / parent_rect_size.x;
	r_anchors[1] = (p_rect.position.y - p_offsets[1]) / parent_rect_size.y;
	r_anchors[2] = (x + p_rect.size.x - p_offsets[2]) / parent_rect_size.x;
	r_anchors[3] = (p_rect.position.y + p_rect.size.y - p_offsets[3]) / parent_rect_size.y;
}

void Control::set_anchor(Side side, double anchor, bool keep_offset, bool push_opposite_anchor) {
	internal::ControlData &data = *_cd;
	ERR_FAIL_INDEX((int)side, 4);
	Side p_side = side;
	real_t p_anchor = real_t(anchor);

	Rect2 parent_rect = _get_parent_anchorable_rect();
	real_t parent_range = (p_side == SIDE_LEFT || p_side == SIDE_RIGHT) ? parent_rect.size.x : parent_rect.size.y;
	// Both edge positions are captured before the anchor moves, so the offsets can be rewritten
	// later to keep the edges where they were.
	real_t previous_pos = data.offset[p_side] + data.anchor[p_side] * parent_range;
	real_t previous_opposite_pos = data.offset[(p_side + 2) % 4] + data.anchor[(p_side + 2) % 4] * parent_range;

	data.anchor[p_side] = p_anchor;

	// Keeps a begin anchor from passing its end anchor. Example: setting left to 0.8 while right
	// is 0.5 either pushes right to 0.8 or clamps left back to 0.5.
	if (((p_side == SIDE_LEFT || p_side == SIDE_TOP) && data.anchor[p_side] > data.anchor[(p_side + 2) % 4]) ||
			((p_side == SIDE_RIGHT || p_side == SIDE_BOTTOM) && data.anchor[p_side] < data.anchor[(p_side + 2) % 4])) {
		if (push_opposite_anchor) {
			data.anchor[(p_side + 2) % 4] = data.anchor[p_side];
		} else {
			data.anchor[p_side] = data.anchor[(p_side + 2) % 4];
		}
	}

	if (!keep_offset) {
		// Example: parent width 800, an old left anchor of 0 and an offset of 100 put the edge at
		// 100; a new anchor of 0.5 gives offset 100 - 400 = -300, and the edge stays at 100. The
		// opposite offset is rewritten only when its anchor may have been pushed.
		data.offset[p_side] = previous_pos - data.anchor[p_side] * parent_range;
		if (push_opposite_anchor) {
			data.offset[(p_side + 2) % 4] = previous_opposite_pos - data.anchor[(p_side + 2) % 4] * parent_range;
		}
	}
	// Outside the tree the layout is not recomputed here; POST_ENTER_TREE does it later.
	if (is_inside_tree()) {
		_size_changed();
	}
	queue_redraw();
}

double Control::get_anchor(Side side) const {
	ERR_FAIL_INDEX_V(int(side), 4, 0.0);
	return _cd->anchor[side];
}

void Control::set_offset(Side side, double offset) {
	ERR_FAIL_INDEX((int)side, 4);
	real_t value = real_t(offset);
	// An unchanged value returns early, which avoids a relayout and its signals.
	if (_cd->offset[side] == value) {
		return;
	}
	_cd->offset[side] = value;
	_size_changed();
}

double Control::get_offset(Side offset) const {
	ERR_FAIL_INDEX_V(int(offset), 4, 0.0);
	return _cd->offset[offset];
}

void Control::set_anchor_and_offset(Side side, double anchor, double offset, bool push_opposite_anchor) {
	// Moving the anchor first with keep_offset false and then writing the offset makes the given
	// offset the final value.
	set_anchor(side, anchor, false, push_opposite_anchor);
	set_offset(side, offset);
}

void Control::set_begin(const Vector2 &position) {
	// Begin is the pair of left and top offsets, not the derived position.
	if (_cd->offset[0] == position.x && _cd->offset[1] == position.y) {
		return;
	}
	_cd->offset[0] = position.x;
	_cd->offset[1] = position.y;
	_size_changed();
}

void Control::set_end(const Vector2 &position) {
	if (_cd->offset[2] == position.x && _cd->offset[3] == position.y) {
		return;
	}
	_cd->offset[2] = position.x;
	_cd->offset[3] = position.y;
	_size_changed();
}

Vector2 Control::get_begin() const {
	return Vector2(_cd->offset[0], _cd->offset[1]);
}

Vector2 Control::get_end() const {
	return Vector2(_cd->offset[2], _cd->offset[3]);
}

void Control::set_anchors_preset(Control::LayoutPreset preset, bool keep_offsets) {
	ERR_FAIL_INDEX((int)preset, 16);

	// Each switch sets one side, in the order left, top, right, bottom. Because set_anchor checks
	// every new anchor against the opposite one, a side set before its partner can be pushed or
	// clamped by the partner's old value. With keep_offsets false, each edge stays in place while
	// its anchor moves.
	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_BOTTOM_LEFT:
		case PRESET_CENTER_LEFT:
		case PRESET_TOP_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_LEFT_WIDE:
		case PRESET_HCENTER_WIDE:
		case PRESET_FULL_RECT:
			set_anchor(SIDE_LEFT, ANCHOR_BEGIN, keep_offsets);
			break;
		case PRESET_CENTER_TOP:
		case PRESET_CENTER_BOTTOM:
		case PRESET_CENTER:
		case PRESET_VCENTER_WIDE:
			set_anchor(SIDE_LEFT, 0.5, keep_offsets);
			break;
		case PRESET_TOP_RIGHT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_RIGHT:
		case PRESET_RIGHT_WIDE:
			set_anchor(SIDE_LEFT, ANCHOR_END, keep_offsets);
			break;
	}

	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_TOP_RIGHT:
		case PRESET_CENTER_TOP:
		case PRESET_LEFT_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_TOP_WIDE:
		case PRESET_VCENTER_WIDE:
		case PRESET_FULL_RECT:
			set_anchor(SIDE_TOP, ANCHOR_BEGIN, keep_offsets);
			break;
		case PRESET_CENTER_LEFT:
		case PRESET_CENTER_RIGHT:
		case PRESET_CENTER:
		case PRESET_HCENTER_WIDE:
			set_anchor(SIDE_TOP, 0.5, keep_offsets);
			break;
		case PRESET_BOTTOM_LEFT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_BOTTOM:
		case PRESET_BOTTOM_WIDE:
			set_anchor(SIDE_TOP, ANCHOR_END, keep_offsets);
			break;
	}

	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_BOTTOM_LEFT:
		case PRESET_CENTER_LEFT:
		case PRESET_LEFT_WIDE:
			set_anchor(SIDE_RIGHT, ANCHOR_BEGIN, keep_offsets);
			break;
		case PRESET_CENTER_TOP:
		case PRESET_CENTER_BOTTOM:
		case PRESET_CENTER:
		case PRESET_VCENTER_WIDE:
			set_anchor(SIDE_RIGHT, 0.5, keep_offsets);
			break;
		case PRESET_TOP_RIGHT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_RIGHT:
		case PRESET_TOP_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_HCENTER_WIDE:
		case PRESET_FULL_RECT:
			set_anchor(SIDE_RIGHT, ANCHOR_END, keep_offsets);
			break;
	}

	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_TOP_RIGHT:
		case PRESET_CENTER_TOP:
		case PRESET_TOP_WIDE:
			set_anchor(SIDE_BOTTOM, ANCHOR_BEGIN, keep_offsets);
			break;
		case PRESET_CENTER_LEFT:
		case PRESET_CENTER_RIGHT:
		case PRESET_CENTER:
		case PRESET_HCENTER_WIDE:
			set_anchor(SIDE_BOTTOM, 0.5, keep_offsets);
			break;
		case PRESET_BOTTOM_LEFT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_BOTTOM:
		case PRESET_LEFT_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_VCENTER_WIDE:
		case PRESET_FULL_RECT:
			set_anchor(SIDE_BOTTOM, ANCHOR_END, keep_offsets);
			break;
	}
}

void Control::set_offsets_preset(Control::LayoutPreset preset, Control::LayoutPresetMode resize_mode, int32_t margin) {
	internal::ControlData &data = *_cd;
	ERR_FAIL_INDEX((int)preset, 16);
	ERR_FAIL_INDEX((int)resize_mode, 4);
	int p_margin = margin;

	// This uses get_minimum_size, not the combined minimum, so a custom minimum size does not
	// shrink the control here.
	Size2 min_size = get_minimum_size();
	Size2 new_size = get_size();
	// MINSIZE shrinks both axes to the minimum, KEEP_HEIGHT only the width, KEEP_WIDTH only the
	// height, and KEEP_SIZE neither.
	if (resize_mode == PRESET_MODE_MINSIZE || resize_mode == PRESET_MODE_KEEP_HEIGHT) {
		new_size.x = min_size.x;
	}
	if (resize_mode == PRESET_MODE_MINSIZE || resize_mode == PRESET_MODE_KEEP_WIDTH) {
		new_size.y = min_size.y;
	}

	Rect2 parent_rect = _get_parent_anchorable_rect();

	// Each offset is the target edge (parent size times the preset's fraction, plus or minus
	// margin and size, shifted by the parent's position) minus what the current anchor already
	// contributes. Example: CENTER with a parent 800 wide at x 0, anchor 0.5 and width 100 gives a
	// left offset of 0 - 50 = -50.
	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_BOTTOM_LEFT:
		case PRESET_CENTER_LEFT:
		case PRESET_TOP_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_LEFT_WIDE:
		case PRESET_HCENTER_WIDE:
		case PRESET_FULL_RECT:
			data.offset[0] = parent_rect.size.x * (0.0 - data.anchor[0]) + p_margin + parent_rect.position.x;
			break;
		case PRESET_CENTER_TOP:
		case PRESET_CENTER_BOTTOM:
		case PRESET_CENTER:
		case PRESET_VCENTER_WIDE:
			data.offset[0] = parent_rect.size.x * (0.5 - data.anchor[0]) - new_size.x / 2 + parent_rect.position.x;
			break;
		case PRESET_TOP_RIGHT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_RIGHT:
		case PRESET_RIGHT_WIDE:
			// Example: parent width 800, anchor 1, width 100 and margin 8 give offset 0 - 100 - 8
			// = -108, so the left edge lands at 692.
			data.offset[0] = parent_rect.size.x * (1.0 - data.anchor[0]) - new_size.x - p_margin + parent_rect.position.x;
			break;
	}

	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_TOP_RIGHT:
		case PRESET_CENTER_TOP:
		case PRESET_LEFT_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_TOP_WIDE:
		case PRESET_VCENTER_WIDE:
		case PRESET_FULL_RECT:
			data.offset[1] = parent_rect.size.y * (0.0 - data.anchor[1]) + p_margin + parent_rect.position.y;
			break;
		case PRESET_CENTER_LEFT:
		case PRESET_CENTER_RIGHT:
		case PRESET_CENTER:
		case PRESET_HCENTER_WIDE:
			data.offset[1] = parent_rect.size.y * (0.5 - data.anchor[1]) - new_size.y / 2 + parent_rect.position.y;
			break;
		case PRESET_BOTTOM_LEFT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_BOTTOM:
		case PRESET_BOTTOM_WIDE:
			data.offset[1] = parent_rect.size.y * (1.0 - data.anchor[1]) - new_size.y - p_margin + parent_rect.position.y;
			break;
	}

	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_BOTTOM_LEFT:
		case PRESET_CENTER_LEFT:
		case PRESET_LEFT_WIDE:
			// For left-aligned presets the right edge is the left edge plus the width, so the
			// margin shifts both edges together.
			data.offset[2] = parent_rect.size.x * (0.0 - data.anchor[2]) + new_size.x + p_margin + parent_rect.position.x;
			break;
		case PRESET_CENTER_TOP:
		case PRESET_CENTER_BOTTOM:
		case PRESET_CENTER:
		case PRESET_VCENTER_WIDE:
			data.offset[2] = parent_rect.size.x * (0.5 - data.anchor[2]) + new_size.x / 2 + parent_rect.position.x;
			break;
		case PRESET_TOP_RIGHT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_RIGHT:
		case PRESET_TOP_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_HCENTER_WIDE:
		case PRESET_FULL_RECT:
			data.offset[2] = parent_rect.size.x * (1.0 - data.anchor[2]) - p_margin + parent_rect.position.x;
			break;
	}

	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_TOP_RIGHT:
		case PRESET_CENTER_TOP:
		case PRESET_TOP_WIDE:
			data.offset[3] = parent_rect.size.y * (0.0 - data.anchor[3]) + new_size.y + p_margin + parent_rect.position.y;
			break;
		case PRESET_CENTER_LEFT:
		case PRESET_CENTER_RIGHT:
		case PRESET_CENTER:
		case PRESET_HCENTER_WIDE:
			data.offset[3] = parent_rect.size.y * (0.5 - data.anchor[3]) + new_size.y / 2 + parent_rect.position.y;
			break;
		case PRESET_BOTTOM_LEFT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_BOTTOM:
		case PRESET_LEFT_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_VCENTER_WIDE:
		case PRESET_FULL_RECT:
			data.offset[3] = parent_rect.size.y * (1.0 - data.anchor[3]) - p_margin + parent_rect.position.y;
			break;
	}

	// One relayout after all four offsets are written, so no half-updated rect is ever laid out.
	_size_changed();
}

void Control::set_anchors_and_offsets_preset(Control::LayoutPreset preset, Control::LayoutPresetMode resize_mode, int32_t margin) {
	// The anchors must be set first, because set_offsets_preset computes the offsets against the
	// current anchors.
	set_anchors_preset(preset);
	set_offsets_preset(preset, resize_mode, margin);
}

namespace {

// Controls attached to the left or top grow toward the end, those on the right or bottom grow
// toward the beginning, and centered or wide ones grow both ways. A control forced past its
// anchored size therefore expands away from the edge it is attached to.
void grow_direction_preset(Control *p_control, Control::LayoutPreset p_preset) {
	switch (p_preset) {
		case Control::PRESET_TOP_LEFT:
		case Control::PRESET_BOTTOM_LEFT:
		case Control::PRESET_CENTER_LEFT:
		case Control::PRESET_LEFT_WIDE:
			p_control->set_h_grow_direction(Control::GROW_DIRECTION_END);
			break;
		case Control::PRESET_TOP_RIGHT:
		case Control::PRESET_BOTTOM_RIGHT:
		case Control::PRESET_CENTER_RIGHT:
		case Control::PRESET_RIGHT_WIDE:
			p_control->set_h_grow_direction(Control::GROW_DIRECTION_BEGIN);
			break;
		case Control::PRESET_CENTER_TOP:
		case Control::PRESET_CENTER_BOTTOM:
		case Control::PRESET_CENTER:
		case Control::PRESET_TOP_WIDE:
		case Control::PRESET_BOTTOM_WIDE:
		case Control::PRESET_VCENTER_WIDE:
		case Control::PRESET_HCENTER_WIDE:
		case Control::PRESET_FULL_RECT:
			p_control->set_h_grow_direction(Control::GROW_DIRECTION_BOTH);
			break;
	}
	switch (p_preset) {
		case Control::PRESET_TOP_LEFT:
		case Control::PRESET_TOP_RIGHT:
		case Control::PRESET_CENTER_TOP:
		case Control::PRESET_TOP_WIDE:
			p_control->set_v_grow_direction(Control::GROW_DIRECTION_END);
			break;
		case Control::PRESET_BOTTOM_LEFT:
		case Control::PRESET_BOTTOM_RIGHT:
		case Control::PRESET_CENTER_BOTTOM:
		case Control::PRESET_BOTTOM_WIDE:
			p_control->set_v_grow_direction(Control::GROW_DIRECTION_BEGIN);
			break;
		case Control::PRESET_CENTER_LEFT:
		case Control::PRESET_CENTER_RIGHT:
		case Control::PRESET_CENTER:
		case Control::PRESET_LEFT_WIDE:
		case Control::PRESET_RIGHT_WIDE:
		case Control::PRESET_VCENTER_WIDE:
		case Control::PRESET_HCENTER_WIDE:
		case Control::PRESET_FULL_RECT:
			p_control->set_v_grow_direction(Control::GROW_DIRECTION_BOTH);
			break;
	}
}

} // namespace

void Control::_set_anchors_layout_preset(int p_preset) {
	internal::ControlData &data = *_cd;
	// In position or container mode the anchors are not user-controlled, so the request is
	// ignored.
	if (data.stored_layout_mode != internal::LAYOUT_MODE_UNCONTROLLED && data.stored_layout_mode != internal::LAYOUT_MODE_ANCHORS) {
		// Presets only apply to anchored controls.
		return;
	}
	// Preset -1 means custom anchors. The first switch to custom resets to top-left anchors once;
	// after that the anchors are left as the user edits them.
	if (p_preset == -1) {
		if (!data.stored_use_custom_anchors) {
			set_anchors_preset(PRESET_TOP_LEFT);
			data.stored_use_custom_anchors = true;
		}
		return;
	}
	data.stored_use_custom_anchors = false;
	ERR_FAIL_INDEX(p_preset, 16);
	LayoutPreset preset = LayoutPreset(p_preset);
	set_anchors_preset(preset);
	// Corner and center presets keep the current size. Wide presets use the minimum size across
	// the stretched direction, while the anchors span the other axis.
	switch (preset) {
		case PRESET_TOP_LEFT:
		case PRESET_TOP_RIGHT:
		case PRESET_BOTTOM_LEFT:
		case PRESET_BOTTOM_RIGHT:
		case PRESET_CENTER_LEFT:
		case PRESET_CENTER_TOP:
		case PRESET_CENTER_RIGHT:
		case PRESET_CENTER_BOTTOM:
		case PRESET_CENTER:
			set_offsets_preset(preset, PRESET_MODE_KEEP_SIZE);
			break;
		case PRESET_LEFT_WIDE:
		case PRESET_TOP_WIDE:
		case PRESET_RIGHT_WIDE:
		case PRESET_BOTTOM_WIDE:
		case PRESET_VCENTER_WIDE:
		case PRESET_HCENTER_WIDE:
		case PRESET_FULL_RECT:
			set_offsets_preset(preset, PRESET_MODE_MINSIZE);
			break;
	}
	grow_direction_preset(this, preset);
}

int Control::_get_anchors_layout_preset() const {
	const internal::ControlData &data = *_cd;
	// Placed by position or by a container, a control reads as the top-left preset.
	if (data.stored_layout_mode != internal::LAYOUT_MODE_UNCONTROLLED && data.stored_layout_mode != internal::LAYOUT_MODE_ANCHORS) {
		return int(PRESET_TOP_LEFT);
	}
	// Custom anchors read back as -1 even when they happen to equal a preset.
	if (data.stored_use_custom_anchors) {
		return -1;
	}
	float left = data.anchor[SIDE_LEFT];
	float right = data.anchor[SIDE_RIGHT];
	float top = data.anchor[SIDE_TOP];
	float bottom = data.anchor[SIDE_BOTTOM];
	struct PresetAnchors {
		float left, top, right, bottom;
	};
	// Rows must follow the LayoutPreset numbering, because the index of the first matching row is
	// returned as the preset.
	static const PresetAnchors presets[16] = {
		{ 0, 0, 0, 0 }, // PRESET_TOP_LEFT
		{ 1, 0, 1, 0 }, // PRESET_TOP_RIGHT
		{ 0, 1, 0, 1 }, // PRESET_BOTTOM_LEFT
		{ 1, 1, 1, 1 }, // PRESET_BOTTOM_RIGHT
		{ 0, 0.5, 0, 0.5 }, // PRESET_CENTER_LEFT
		{ 0.5, 0, 0.5, 0 }, // PRESET_CENTER_TOP
		{ 1, 0.5, 1, 0.5 }, // PRESET_CENTER_RIGHT
		{ 0.5, 1, 0.5, 1 }, // PRESET_CENTER_BOTTOM
		{ 0.5, 0.5, 0.5, 0.5 }, // PRESET_CENTER
		{ 0, 0, 0, 1 }, // PRESET_LEFT_WIDE
		{ 0, 0, 1, 0 }, // PRESET_TOP_WIDE
		{ 1, 0, 1, 1 }, // PRESET_RIGHT_WIDE
		{ 0, 1, 1, 1 }, // PRESET_BOTTOM_WIDE
		{ 0.5, 0, 0.5, 1 }, // PRESET_VCENTER_WIDE
		{ 0, 0.5, 1, 0.5 }, // PRESET_HCENTER_WIDE
		{ 0, 0, 1, 1 }, // PRESET_FULL_RECT
	};
	for (int i = 0; i < 16; i++) {
		const PresetAnchors &p = presets[i];
		// Exact float comparison: anchors 0,0,1,1 match row 15, while anchors such as 0.25 match
		// no row and give -1.
		if (left == p.left && top == p.top && right == p.right && bottom == p.bottom) {
			return i;
		}
	}
	return -1;
}

void Control::_set_layout_mode(int p_mode) {
	internal::ControlData &data = *_cd;
	data.stored_layout_mode = p_mode;
	// Switching to uncontrolled resets the anchors, offsets and grow directions to top-left while
	// keeping the size; other modes only store the value.
	if (p_mode == internal::LAYOUT_MODE_UNCONTROLLED) {
		data.stored_use_custom_anchors = false;
		set_anchors_and_offsets_preset(PRESET_TOP_LEFT, PRESET_MODE_KEEP_SIZE);
		grow_direction_preset(this, PRESET_TOP_LEFT);
	}
}

int Control::_get_layout_mode() const {
	// Checks run in order: no parent control gives uncontrolled, a Container parent gives
	// container mode, any anchors other than top-left (custom included) give anchors mode, and
	// otherwise the stored mode decides.
	Node *parent_node = get_parent_control();
	if (!parent_node) {
		return internal::LAYOUT_MODE_UNCONTROLLED;
	}
	if (Object::cast_to<Container>(parent_node)) {
		return internal::LAYOUT_MODE_CONTAINER;
	}
	if (_get_anchors_layout_preset() != int(PRESET_TOP_LEFT)) {
		return internal::LAYOUT_MODE_ANCHORS;
	}
	return _cd->stored_layout_mode;
}

void Control::_validate_layout_property(PropertyInfo &r_property) const {
	String name = r_property.name;
	// Anchor, offset and grow properties are shown or hidden as one group.
	bool anchoring = name.begins_with("anchor_") || name.begins_with("offset_") || name.begins_with("grow_");
	Control *parent = get_parent_control();
	if (!parent) {
		// Without a parent control the mode is fixed; the anchoring details show only for custom anchors.
		if (name == "layout_mode") {
			r_property.usage |= PROPERTY_USAGE_READ_ONLY;
		}
		if (anchoring && _get_anchors_layout_preset() >= 0) {
			r_property.usage &= ~uint32_t(PROPERTY_USAGE_EDITOR);
		}
	} else if (Object::cast_to<Container>(parent)) {
		// The container places the control: nothing of the anchoring is shown or stored.
		if (anchoring || name == "anchors_preset") {
			r_property.usage &= ~uint32_t(PROPERTY_USAGE_DEFAULT);
		} else if (name == "layout_mode") {
			r_property.usage |= PROPERTY_USAGE_READ_ONLY;
		}
	} else {
		if (name.begins_with("size_flags_")) {
			r_property.usage &= ~uint32_t(PROPERTY_USAGE_EDITOR);
		}
		// Under a plain Control parent, the preset shows only in anchors mode and the individual
		// anchors, offsets and grow settings show only when the anchors are custom.
		bool use_anchors = _get_layout_mode() == internal::LAYOUT_MODE_ANCHORS;
		if (!use_anchors && name == "anchors_preset") {
			r_property.usage &= ~uint32_t(PROPERTY_USAGE_EDITOR);
		}
		bool use_custom_anchors = use_anchors && _get_anchors_layout_preset() < 0;
		if (!use_custom_anchors && anchoring) {
			r_property.usage &= ~uint32_t(PROPERTY_USAGE_EDITOR);
		}
	}
}

void Control::set_position(const Vector2 &position, bool keep_offsets) {
	internal::ControlData &data = *_cd;
	if (keep_offsets) {
		// keep_offsets true recomputes the anchors so the offsets stay; false recomputes the
		// offsets and keeps the anchors. The size comes from the cache either way.
		_compute_anchors(Rect2(position, data.size_cache), data.offset, data.anchor);
	} else {
		_compute_offsets(Rect2(position, data.size_cache), data.anchor, data.offset);
	}
	_size_changed();
}

void Control::set_size(const Vector2 &size, bool keep_offsets) {
	internal::ControlData &data = *_cd;
	Size2 new_size = size;
	Size2 min = get_combined_minimum_size();
	// Clamped per axis to the combined minimum before the offsets are computed; _size_changed
	// would clamp anyway, but the stored offsets would then disagree with the laid-out size.
	if (new_size.x < min.x) {
		new_size.x = min.x;
	}
	if (new_size.y < min.y) {
		new_size.y = min.y;
	}
	if (keep_offsets) {
		_compute_anchors(Rect2(data.pos_cache, new_size), data.offset, data.anchor);
	} else {
		_compute_offsets(Rect2(data.pos_cache, new_size), data.anchor, data.offset);
	}
	_size_changed();
}

void Control::_set_rect_internal(const Rect2 &p_rect) {
	// Keeps the anchors and rewrites the offsets; Container::fit_child_in_rect places children
	// this way.
	_compute_offsets(p_rect, _cd->anchor, _cd->offset);
	_size_changed();
}

void Control::reset_size() {
	// A zero request is clamped up to the combined minimum, so the control shrinks to its smallest
	// allowed size.
	set_size(Vector2());
}

void Control::set_global_position(const Vector2 &position, bool keep_offsets) {
	Transform2D inv;
	CanvasItem *pi = _get_parent_item();
	// Without a parent item the identity transform is used and the position is taken as already
	// local.
	if (pi) {
		inv = pi->get_global_transform().affine_inverse();
	}
	set_position(inv.xform(position), keep_offsets);
}

Vector2 Control::get_position() const {
	return _cd->pos_cache;
}

Vector2 Control::get_size() const {
	return _cd->size_cache;
}

Vector2 Control::get_global_position() const {
	return get_global_transform().get_origin();
}

Vector2 Control::get_screen_position() const {
	return get_screen_transform().get_origin();
}

Rect2 Control::get_rect() const {
	return Rect2(get_position(), get_size());
}

Rect2 Control::get_global_rect() const {
	// Rotation is ignored: the rect is axis-aligned at the global origin, with the size scaled per
	// axis.
	Transform2D xform = get_global_transform();
	Vector2 scale = xform.get_scale();
	Vector2 size = get_size();
	return Rect2(xform.get_origin(), Vector2(scale.x * size.x, scale.y * size.y));
}

Vector2 Control::get_parent_area_size() const {
	return _get_parent_anchorable_rect().size;
}

void Control::set_rotation(double radians) {
	_cd->rotation = real_t(radians);
	_notify_transform_changed();
}

void Control::set_rotation_degrees(double degrees) {
	set_rotation(degrees * DEG_TO_RAD);
}

double Control::get_rotation() const {
	return _cd->rotation;
}

double Control::get_rotation_degrees() const {
	return _cd->rotation * RAD_TO_DEG;
}

void Control::set_scale(const Vector2 &scale) {
	_cd->scale = scale;
	// A zero scale is replaced by CMP_EPSILON so the transform stays invertible, which
	// set_global_position relies on through affine_inverse.
	if (_cd->scale.x == 0) {
		_cd->scale.x = real_t(CMP_EPSILON);
	}
	if (_cd->scale.y == 0) {
		_cd->scale.y = real_t(CMP_EPSILON);
	}
	_notify_transform_changed();
}

Vector2 Control::get_scale() const {
	return _cd->scale;
}

void Control::set_pivot_offset(const Vector2 &pivot_offset) {
	_cd->pivot_offset = pivot_offset;
	_notify_transform_changed();
}

Vector2 Control::get_pivot_offset() const {
	return _cd->pivot_offset;
}

Transform2D Control::get_transform() const {
	const internal::ControlData &data = *_cd;
	// Rotation and scale about the pivot, then the position.
	Transform2D rot_scale(data.rotation, data.scale, 0, Vector2());
	Transform2D offset;
	offset.set_origin(-data.pivot_offset);
	Transform2D xform = offset.affine_inverse() * (rot_scale * offset);
	xform.columns[2] += get_position();
	return xform;
}

// ---------------------------------------------------------------- minimum size

Vector2 Control::_get_engine_minimum_size() const {
	return Vector2();
}

Vector2 Control::get_minimum_size() const {
	// A script or extension override of _get_minimum_size takes precedence, found through the
	// class registry.
	if (internal::ClassRegistry::is_virtual_overridden(_get_engine_class_name(), "_get_minimum_size")) {
		return _get_minimum_size();
	}
	return _get_engine_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
	Vector2 min = get_minimum_size();
	Vector2 custom = _cd->custom_minimum_size;
	// Per-axis maximum. Example: a minimum of (20,40) and a custom minimum of (50,10) give
	// (50,40).
	return Vector2(MAX(min.x, custom.x), MAX(min.y, custom.y));
}

void Control::set_custom_minimum_size(const Vector2 &size) {
	if (size == _cd->custom_minimum_size) {
		return;
	}
	_cd->custom_minimum_size = size;
	update_minimum_size();
}

Vector2 Control::get_custom_minimum_size() const {
	return _cd->custom_minimum_size;
}

void Control::_update_minimum_size_deferred() {
	internal::ControlData &data = *_cd;
	// Cleared first so changes made during this update can queue a new one.
	data.updating_last_minimum_size = false;
	if (!is_inside_tree()) {
		return;
	}
	Size2 minsize = get_combined_minimum_size();
	// A relayout, the signal and the container re-sort happen only when the combined minimum
	// actually changed since the last report.
	if (minsize != data.last_minimum_size) {
		data.last_minimum_size = minsize;
		_size_changed();
		emit_signal("minimum_size_changed");
		Container *container = Object::cast_to<Container>(get_parent());
		if (container) {
			container->queue_sort();
		}
	}
}

void Control::update_minimum_size() {
	internal::ControlData &data = *_cd;
	if (!is_inside_tree()) {
		return;
	}
	// Containers above size themselves from their children.
	Control *parent = data.parent_control;
	if (parent && !is_set_as_top_level()) {
		parent->update_minimum_size();
	}
	// At most one deferred update per control is pending at a time.
	if (data.updating_last_minimum_size) {
		return;
	}
	data.updating_last_minimum_size = true;
	// Queued rather than run now, so several changes before the queue is flushed lead to one
	// recomputation.
	internal::MessageQueue::push_callable(Callable(this, "_update_minimum_size"), nullptr, 0);
}

// ---------------------------------------------------------------- focus, flags, misc

void Control::accept_event() {
	Viewport *vp = get_viewport();
	if (vp) {
		vp->set_input_as_handled();
	}
}

void Control::set_focus_mode(Control::FocusMode mode) {
	ERR_FAIL_INDEX(int(mode), 3);
	// Switching to FOCUS_NONE drops any focus the control currently holds.
	if (mode == FOCUS_NONE && has_focus()) {
		release_focus();
	}
	_cd->focus_mode = mode;
}

Control::FocusMode Control::get_focus_mode() const {
	return _cd->focus_mode;
}

bool Control::has_focus() const {
	Viewport *vp = get_viewport();
	// Focus is compared by instance id, so a control that is not in a viewport never reports
	// focus.
	return vp && vp->_viewport_data().focus_owner == get_instance_id();
}

void Control::grab_focus() {
	ERR_FAIL_COND(!is_inside_tree());
	if (_cd->focus_mode == FOCUS_NONE) {
		WARN_PRINT("This control can't grab focus. Use set_focus_mode() and set_focus_behavior_recursive() to allow a control to get focus.");
		return;
	}
	Viewport *vp = get_viewport();
	// An id of 0 or a freed object yields a null previous control, and the exit notification is
	// then skipped.
	uint64_t previous_id = vp->_viewport_data().focus_owner;
	if (previous_id == get_instance_id()) {
		return;
	}
	Control *previous = Object::cast_to<Control>(ObjectDB::get_instance(previous_id));
	// The owner is updated before the notifications, so has_focus is already true during
	// FOCUS_ENTER and already false for the previous control during FOCUS_EXIT.
	vp->_viewport_data().focus_owner = get_instance_id();
	if (previous) {
		previous->notification(NOTIFICATION_FOCUS_EXIT);
	}
	notification(NOTIFICATION_FOCUS_ENTER);
	vp->emit_signal("gui_focus_changed", this);
}

void Control::grab_click_focus() {
	grab_focus();
}

void Control::release_focus() {
	if (!has_focus()) {
		return;
	}
	// Cleared to 0 before the notification, so has_focus is false in the FOCUS_EXIT handler.
	get_viewport()->_viewport_data().focus_owner = 0;
	notification(NOTIFICATION_FOCUS_EXIT);
}

Control *Control::find_prev_valid_focus() const {
	return nullptr;
}

Control *Control::find_next_valid_focus() const {
	return nullptr;
}

void Control::set_h_size_flags(BitField<Control::SizeFlags> flags) {
	// An unchanged value returns early, so no signal or re-sort is triggered.
	if (_cd->h_size_flags == int64_t(flags)) {
		return;
	}
	_cd->h_size_flags = int64_t(flags);
	// A Container parent re-sorts, since size flags decide how it places this control.
	emit_signal("size_flags_changed");
	Container *container = Object::cast_to<Container>(get_parent());
	if (container) {
		container->queue_sort();
	}
}

BitField<Control::SizeFlags> Control::get_h_size_flags() const {
	return BitField<Control::SizeFlags>(_cd->h_size_flags);
}

void Control::set_v_size_flags(BitField<Control::SizeFlags> flags) {
	if (_cd->v_size_flags == int64_t(flags)) {
		return;
	}
	_cd->v_size_flags = int64_t(flags);
	emit_signal("size_flags_changed");
	Container *container = Object::cast_to<Container>(get_parent());
	if (container) {
		container->queue_sort();
	}
}

BitField<Control::SizeFlags> Control::get_v_size_flags() const {
	return BitField<Control::SizeFlags>(_cd->v_size_flags);
}

void Control::set_stretch_ratio(double ratio) {
	if (_cd->stretch_ratio == real_t(ratio)) {
		return;
	}
	_cd->stretch_ratio = real_t(ratio);
	emit_signal("size_flags_changed");
	Container *container = Object::cast_to<Container>(get_parent());
	if (container) {
		container->queue_sort();
	}
}

double Control::get_stretch_ratio() const {
	return _cd->stretch_ratio;
}

Control *Control::get_parent_control() const {
	return _cd->parent_control;
}

void Control::set_h_grow_direction(Control::GrowDirection direction) {
	if (_cd->h_grow == direction) {
		return;
	}
	ERR_FAIL_INDEX(int(direction), 3);
	_cd->h_grow = direction;
	_size_changed();
}

Control::GrowDirection Control::get_h_grow_direction() const {
	return _cd->h_grow;
}

void Control::set_v_grow_direction(Control::GrowDirection direction) {
	if (_cd->v_grow == direction) {
		return;
	}
	ERR_FAIL_INDEX(int(direction), 3);
	_cd->v_grow = direction;
	_size_changed();
}

Control::GrowDirection Control::get_v_grow_direction() const {
	return _cd->v_grow;
}

void Control::set_tooltip_text(const String &hint) {
	_cd->tooltip = hint;
}

String Control::get_tooltip_text() const {
	return _cd->tooltip;
}

String Control::get_tooltip(const Vector2 &at_position) const {
	// An override of _get_tooltip takes precedence; otherwise the stored tooltip text is returned
	// for any position.
	if (internal::ClassRegistry::is_virtual_overridden(_get_engine_class_name(), "_get_tooltip")) {
		return _get_tooltip(at_position);
	}
	return _cd->tooltip;
}

void Control::set_default_cursor_shape(Control::CursorShape shape) {
	ERR_FAIL_INDEX(int(shape), 17);
	_cd->default_cursor = shape;
}

Control::CursorShape Control::get_default_cursor_shape() const {
	return _cd->default_cursor;
}

Control::CursorShape Control::get_cursor_shape(const Vector2 &position) const {
	return _cd->default_cursor;
}

void Control::set_focus_neighbor(Side side, const NodePath &neighbor) {
	ERR_FAIL_INDEX(int(side), 4);
	_cd->focus_neighbor[side] = neighbor;
}

NodePath Control::get_focus_neighbor(Side side) const {
	ERR_FAIL_INDEX_V(int(side), 4, NodePath());
	return _cd->focus_neighbor[side];
}

void Control::set_focus_next(const NodePath &next) {
	_cd->focus_next = next;
}

NodePath Control::get_focus_next() const {
	return _cd->focus_next;
}

void Control::set_focus_previous(const NodePath &previous) {
	_cd->focus_prev = previous;
}

NodePath Control::get_focus_previous() const {
	return _cd->focus_prev;
}

void Control::force_drag(const Variant &data, Control *preview) {}

void Control::set_mouse_filter(Control::MouseFilter filter) {
	ERR_FAIL_INDEX(int(filter), 3);
	_cd->mouse_filter = filter;
}

Control::MouseFilter Control::get_mouse_filter() const {
	return _cd->mouse_filter;
}

void Control::set_force_pass_scroll_events(bool force_pass_scroll_events) {
	_cd->force_pass_scroll_events = force_pass_scroll_events;
}

bool Control::is_force_pass_scroll_events() const {
	return _cd->force_pass_scroll_events;
}

void Control::set_clip_contents(bool enable) {
	_cd->clip_contents = enable;
}

bool Control::is_clipping_contents() {
	return _cd->clip_contents;
}

void Control::set_drag_forwarding(const Callable &drag_func, const Callable &can_drop_func, const Callable &drop_func) {}

void Control::set_drag_preview(Control *control) {}

bool Control::is_drag_successful() const {
	return false;
}

void Control::warp_mouse(const Vector2 &position) {
	Viewport *vp = get_viewport();
	if (vp) {
		vp->warp_mouse(get_global_transform().xform(position));
	}
}

void Control::set_shortcut_context(Node *node) {
	// Kept as an instance id, so a freed node reads back as null through ObjectDB instead of
	// leaving a stale pointer.
	_cd->shortcut_context = node ? node->get_instance_id() : 0;
}

Node *Control::get_shortcut_context() const {
	return Object::cast_to<Node>(ObjectDB::get_instance(_cd->shortcut_context));
}

void Control::set_layout_direction(Control::LayoutDirection direction) {
	ERR_FAIL_INDEX(int(direction), 4);
	_cd->layout_dir = direction;
	// Relayout is needed because the direction decides the x mirroring in _size_changed.
	_size_changed();
}

Control::LayoutDirection Control::get_layout_direction() const {
	return _cd->layout_dir;
}

bool Control::is_layout_rtl() const {
	// Walks up through parent controls: RTL returns true, while LTR and LOCALE return false. Any
	// other value defers to the parent, and if no ancestor decides, the answer is false.
	for (const Control *c = this; c; c = c->_cd->parent_control) {
		switch (c->_cd->layout_dir) {
			case LAYOUT_DIRECTION_RTL:
				return true;
			case LAYOUT_DIRECTION_LTR:
			case LAYOUT_DIRECTION_LOCALE:
				return false;
			default:
				break;
		}
	}
	return false;
}

void Control::set_auto_translate(bool enable) {
	_cd->auto_translate = enable;
}

bool Control::is_auto_translating() const {
	return _cd->auto_translate;
}

void Control::set_localize_numeral_system(bool enable) {
	_cd->localize_numeral_system = enable;
}

bool Control::is_localizing_numeral_system() const {
	return _cd->localize_numeral_system;
}

// ---------------------------------------------------------------- theme

void Control::set_theme_type_variation(const StringName &theme_type) {
	_cd->theme_type_variation = theme_type;
	notification(NOTIFICATION_THEME_CHANGED);
}

StringName Control::get_theme_type_variation() const {
	return _cd->theme_type_variation;
}

void Control::begin_bulk_theme_override() {
	// Nested bulk sections are counted. Example: two begins, three overrides and two ends give one
	// THEME_CHANGED, sent at the outermost end.
	_cd->theme_overrides.bulk_depth++;
}

void Control::end_bulk_theme_override() {
	// An end with no matching begin fails and leaves the depth at 0.
	ERR_FAIL_COND(_cd->theme_overrides.bulk_depth == 0);
	_cd->theme_overrides.bulk_depth--;
	if (_cd->theme_overrides.bulk_depth == 0) {
		notification(NOTIFICATION_THEME_CHANGED);
	}
}

void Control::_theme_override_changed() {
	// Inside a bulk section the notification waits for end_bulk_theme_override.
	if (_cd->theme_overrides.bulk_depth == 0) {
		notification(NOTIFICATION_THEME_CHANGED);
	}
}

void Control::add_theme_font_size_override(const StringName &name, int32_t font_size) {
	_cd->theme_overrides.set(internal::ThemeOverrides::FONT_SIZES, name, font_size);
	_theme_override_changed();
}

void Control::add_theme_color_override(const StringName &name, const Color &color) {
	_cd->theme_overrides.set(internal::ThemeOverrides::COLORS, name, color);
	_theme_override_changed();
}

void Control::add_theme_constant_override(const StringName &name, int32_t constant) {
	_cd->theme_overrides.set(internal::ThemeOverrides::CONSTANTS, name, constant);
	_theme_override_changed();
}

void Control::remove_theme_icon_override(const StringName &name) {
	_cd->theme_overrides.remove(internal::ThemeOverrides::ICONS, name);
	_theme_override_changed();
}

void Control::remove_theme_stylebox_override(const StringName &name) {
	_cd->theme_overrides.remove(internal::ThemeOverrides::STYLES, name);
	_theme_override_changed();
}

void Control::remove_theme_font_override(const StringName &name) {
	_cd->theme_overrides.remove(internal::ThemeOverrides::FONTS, name);
	_theme_override_changed();
}

void Control::remove_theme_font_size_override(const StringName &name) {
	_cd->theme_overrides.remove(internal::ThemeOverrides::FONT_SIZES, name);
	_theme_override_changed();
}

void Control::remove_theme_color_override(const StringName &name) {
	_cd->theme_overrides.remove(internal::ThemeOverrides::COLORS, name);
	_theme_override_changed();
}

void Control::remove_theme_constant_override(const StringName &name) {
	_cd->theme_overrides.remove(internal::ThemeOverrides::CONSTANTS, name);
	_theme_override_changed();
}

bool Control::has_theme_icon_override(const StringName &name) const {
	return _cd->theme_overrides.has(internal::ThemeOverrides::ICONS, name);
}

bool Control::has_theme_stylebox_override(const StringName &name) const {
	return _cd->theme_overrides.has(internal::ThemeOverrides::STYLES, name);
}

bool Control::has_theme_font_override(const StringName &name) const {
	return _cd->theme_overrides.has(internal::ThemeOverrides::FONTS, name);
}

bool Control::has_theme_font_size_override(const StringName &name) const {
	return _cd->theme_overrides.has(internal::ThemeOverrides::FONT_SIZES, name);
}

bool Control::has_theme_color_override(const StringName &name) const {
	return _cd->theme_overrides.has(internal::ThemeOverrides::COLORS, name);
}

bool Control::has_theme_constant_override(const StringName &name) const {
	return _cd->theme_overrides.has(internal::ThemeOverrides::CONSTANTS, name);
}

double Control::get_theme_default_base_scale() const {
	return 1.0;
}

int32_t Control::get_theme_default_font_size() const {
	return 16;
}

internal::ThemeOverrides &Control::_theme_overrides() const {
	return _cd->theme_overrides;
}

// ---------------------------------------------------------------- virtuals

bool Control::_has_point(const Vector2 &point) const {
	// The point is in local coordinates, and the test covers the control's own rect from the
	// origin.
	return Rect2(Vector2(), get_size()).has_point(point);
}

TypedArray<Vector3i> Control::_structured_text_parser(const Array &args, const String &text) const {
	return TypedArray<Vector3i>();
}

Vector2 Control::_get_minimum_size() const {
	return Vector2();
}

String Control::_get_tooltip(const Vector2 &at_position) const {
	return _cd->tooltip;
}

Variant Control::_get_drag_data(const Vector2 &at_position) {
	return Variant();
}

bool Control::_can_drop_data(const Vector2 &at_position, const Variant &data) const {
	return false;
}

void Control::_drop_data(const Vector2 &at_position, const Variant &data) {}

Object *Control::_make_custom_tooltip(const String &for_text) const {
	return nullptr;
}

void Control::_gui_input(const Ref<InputEvent> &event) {}

// ---------------------------------------------------------------- properties by name

bool Control::_set(const StringName &p_name, const Variant &p_value) {
	// Theme override names are tried first, so they are consumed before the fixed property names
	// below.
	if (_cd->theme_overrides.set_property(p_name, p_value)) {
		_theme_override_changed();
		return true;
	}
	String name = p_name;
	for (int i = 0; i < 4; i++) {
		if (name == ANCHOR_PROPERTIES[i]) {
			// Through the property the offsets stay and the opposite anchor is pushed.
			set_anchor(Side(i), double(p_value), true, true);
			return true;
		}
		if (name == OFFSET_PROPERTIES[i]) {
			set_offset(Side(i), double(p_value));
			return true;
		}
		if (name == NEIGHBOR_PROPERTIES[i]) {
			set_focus_neighbor(Side(i), p_value);
			return true;
		}
	}
	if (name == "layout_mode") {
		// The Variant is read as int64_t and narrowed to int before the mode and preset handlers
		// take it.
		_set_layout_mode(int(int64_t(p_value)));
	} else if (name == "anchors_preset") {
		_set_anchors_layout_preset(int(int64_t(p_value)));
	} else if (name == "clip_contents") {
		set_clip_contents(p_value);
	} else if (name == "custom_minimum_size") {
		set_custom_minimum_size(p_value);
	} else if (name == "layout_direction") {
		set_layout_direction(LayoutDirection(int64_t(p_value)));
	} else if (name == "grow_horizontal") {
		set_h_grow_direction(GrowDirection(int64_t(p_value)));
	} else if (name == "grow_vertical") {
		set_v_grow_direction(GrowDirection(int64_t(p_value)));
	} else if (name == "size") {
		set_size(p_value);
	} else if (name == "position") {
		set_position(p_value);
	} else if (name == "global_position") {
		set_global_position(p_value);
	} else if (name == "rotation") {
		set_rotation(p_value);
	} else if (name == "rotation_degrees") {
		set_rotation_degrees(p_value);
	} else if (name == "scale") {
		set_scale(p_value);
	} else if (name == "pivot_offset") {
		set_pivot_offset(p_value);
	} else if (name == "size_flags_horizontal") {
		set_h_size_flags(int64_t(p_value));
	} else if (name == "size_flags_vertical") {
		set_v_size_flags(int64_t(p_value));
	} else if (name == "size_flags_stretch_ratio") {
		set_stretch_ratio(p_value);
	} else if (name == "auto_translate") {
		set_auto_translate(p_value);
	} else if (name == "localize_numeral_system") {
		set_localize_numeral_system(p_value);
	} else if (name == "tooltip_text") {
		set_tooltip_text(p_value);
	} else if (name == "focus_next") {
		set_focus_next(p_value);
	} else if (name == "focus_previous") {
		set_focus_previous(p_value);
	} else if (name == "focus_mode") {
		set_focus_mode(FocusMode(int64_t(p_value)));
	} else if (name == "mouse_filter") {
		set_mouse_filter(MouseFilter(int64_t(p_value)));
	} else if (name == "mouse_force_pass_scroll_events") {
		set_force_pass_scroll_events(p_value);
	} else if (name == "mouse_default_cursor_shape") {
		set_default_cursor_shape(CursorShape(int64_t(p_value)));
	} else if (name == "shortcut_context") {
		// A Variant holding no Node gives null, which set_shortcut_context stores as id 0.
		set_shortcut_context(Object::cast_to<Node>(p_value.operator Object *()));
	} else if (name == "theme") {
		// Equivalent to set_theme: the reference is stored and THEME_CHANGED is sent.
		_cd->theme = p_value;
		notification(NOTIFICATION_THEME_CHANGED);
	} else if (name == "theme_type_variation") {
		set_theme_type_variation(p_value);
	} else {
		// false tells the caller this name is not handled here.
		return false;
	}
	return true;
}

bool Control::_get(const StringName &p_name, Variant &r_ret) const {
	// Override names are answered first, as in _set.
	if (_cd->theme_overrides.get_property(p_name, r_ret)) {
		return true;
	}
	String name = p_name;
	for (int i = 0; i < 4; i++) {
		if (name == ANCHOR_PROPERTIES[i]) {
			r_ret = get_anchor(Side(i));
			return true;
		}
		if (name == OFFSET_PROPERTIES[i]) {
			r_ret = get_offset(Side(i));
			return true;
		}
		if (name == NEIGHBOR_PROPERTIES[i]) {
			r_ret = get_focus_neighbor(Side(i));
			return true;
		}
	}
	if (name == "layout_mode") {
		r_ret = int64_t(_get_layout_mode());
	} else if (name == "anchors_preset") {
		r_ret = int64_t(_get_anchors_layout_preset());
	} else if (name == "clip_contents") {
		r_ret = _cd->clip_contents;
	} else if (name == "custom_minimum_size") {
		r_ret = get_custom_minimum_size();
	} else if (name == "layout_direction") {
		r_ret = int64_t(get_layout_direction());
	} else if (name == "grow_horizontal") {
		r_ret = int64_t(get_h_grow_direction());
	} else if (name == "grow_vertical") {
		r_ret = int64_t(get_v_grow_direction());
	} else if (name == "size") {
		r_ret = get_size();
	} else if (name == "position") {
		r_ret = get_position();
	} else if (name == "global_position") {
		r_ret = get_global_position();
	} else if (name == "rotation") {
		r_ret = get_rotation();
	} else if (name == "rotation_degrees") {
		r_ret = get_rotation_degrees();
	} else if (name == "scale") {
		r_ret = get_scale();
	} else if (name == "pivot_offset") {
		r_ret = get_pivot_offset();
	} else if (name == "size_flags_horizontal") {
		// The raw int64_t flag values are returned, not a BitField.
		r_ret = _cd->h_size_flags;
	} else if (name == "size_flags_vertical") {
		r_ret = _cd->v_size_flags;
	} else if (name == "size_flags_stretch_ratio") {
		r_ret = get_stretch_ratio();
	} else if (name == "auto_translate") {
		r_ret = is_auto_translating();
	} else if (name == "localize_numeral_system") {
		r_ret = is_localizing_numeral_system();
	} else if (name == "tooltip_text") {
		r_ret = get_tooltip_text();
	} else if (name == "focus_next") {
		r_ret = get_focus_next();
	} else if (name == "focus_previous") {
		r_ret = get_focus_previous();
	} else if (name == "focus_mode") {
		r_ret = int64_t(get_focus_mode());
	} else if (name == "mouse_filter") {
		r_ret = int64_t(get_mouse_filter());
	} else if (name == "mouse_force_pass_scroll_events") {
		r_ret = is_force_pass_scroll_events();
	} else if (name == "mouse_default_cursor_shape") {
		r_ret = int64_t(get_default_cursor_shape());
	} else if (name == "shortcut_context") {
		r_ret = Variant(static_cast<const Object *>(get_shortcut_context()));
	} else if (name == "theme") {
		r_ret = _cd->theme;
	} else if (name == "theme_type_variation") {
		r_ret = get_theme_type_variation();
	} else {
		return false;
	}
	return true;
}

namespace {

using Category = internal::ThemeOverrides::Category;
using internal::lookup;
using internal::theme_chain;

} // namespace

void Control::set_theme(const Ref<Theme> &theme) {
	_cd->theme = theme;
	// THEME_CHANGED is sent even when the same theme is set again.
	notification(NOTIFICATION_THEME_CHANGED);
}

Ref<Theme> Control::get_theme() const {
	return _cd->theme;
}

void Control::add_theme_icon_override(const StringName &name, const Ref<Texture2D> &texture) {
	// Null resources are rejected, so the override table holds only valid icons.
	ERR_FAIL_COND(texture.is_null());
	_cd->theme_overrides.set(Category::ICONS, name, texture);
	_theme_override_changed();
}

void Control::add_theme_stylebox_override(const StringName &name, const Ref<StyleBox> &stylebox) {
	ERR_FAIL_COND(stylebox.is_null());
	_cd->theme_overrides.set(Category::STYLES, name, stylebox);
	_theme_override_changed();
}

void Control::add_theme_font_override(const StringName &name, const Ref<Font> &font) {
	ERR_FAIL_COND(font.is_null());
	_cd->theme_overrides.set(Category::FONTS, name, font);
	_theme_override_changed();
}

Ref<Texture2D> Control::get_theme_icon(const StringName &name, const StringName &theme_type) const {
	// The override table, the requested name and type, the type variation and icon-specific
	// has/get callbacks all go to the shared lookup, with an empty texture as the fallback.
	return lookup<Ref<Texture2D>>(
			this, _cd->theme_overrides, Category::ICONS, name, theme_type, _cd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_icon(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_icon(n, ty); }, Ref<Texture2D>());
}

Ref<StyleBox> Control::get_theme_stylebox(const StringName &name, const StringName &theme_type) const {
	return lookup<Ref<StyleBox>>(
			this, _cd->theme_overrides, Category::STYLES, name, theme_type, _cd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_stylebox(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_stylebox(n, ty); }, Ref<StyleBox>());
}

Ref<Font> Control::get_theme_font(const StringName &name, const StringName &theme_type) const {
	// The fallback argument get_theme_default_font() is evaluated on every call, before lookup
	// runs, even when an override or theme supplies the font.
	return lookup<Ref<Font>>(
			this, _cd->theme_overrides, Category::FONTS, name, theme_type, _cd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_font(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_font(n, ty); }, get_theme_default_font());
}

Ref<Font> Control::get_theme_default_font() const {
	// Returns the first valid default font in theme_chain order, or an empty reference if no theme
	// in the chain has one.
	for (const Ref<Theme> &theme : theme_chain(this)) {
		Ref<Font> font = theme->get_default_font();
		if (font.is_valid()) {
			return font;
		}
	}
	return Ref<Font>();
}

// The macro gets the same override table and type variation as the getters above.
SCENE_THEME_VALUE_GETTERS(Control, _cd->theme_overrides, _cd->theme_type_variation)

} // namespace godot
