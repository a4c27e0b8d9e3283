/*
 * Shows one child control at a time as the current tab and places every tab control below a tab
 * bar whose height comes from the text line height. Tabs are the non-top-level Control children in
 * child order, recomputed on each call, so a tab index is a position in that list. Per-tab title,
 * icon, disabled, hidden and metadata live in a map keyed by the control's instance id, so they
 * follow a control when children are reordered. _refresh clamps the current index and toggles
 * visibility. It runs on ready, on child order changes and after set_current_tab.
 */
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include "scene/text_metrics.h"

namespace godot {

void TabContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_CHILD_ORDER_CHANGED:
		case NOTIFICATION_READY: {
			_refresh();
		} break;
		case NOTIFICATION_SORT_CHILDREN: {
			int32_t bar = _tab_bar_height();
			Vector2 size = get_size();
			// Every tab control, shown or not, gets the area below the bar, so switching tabs
			// needs only a visibility change.
			for (Control *c : _tab_controls()) {
				fit_child_in_rect(c, Rect2(0, real_t(bar), size.x, size.y - real_t(bar)));
			}
		} break;
	}
}

std::vector<Control *> TabContainer::_tab_controls() const {
	std::vector<Control *> controls;
	for (int32_t i = 0; i < get_child_count(); i++) {
		Control *c = Object::cast_to<Control>(get_child(i));
		// Top-level controls are skipped, so they neither count as tabs nor shift the indices of
		// later tabs.
		if (c && !c->is_set_as_top_level()) {
			controls.push_back(c);
		}
	}
	return controls;
}

TabContainer::TabInfo &TabContainer::_info(int32_t p_tab) {
	Control *c = get_tab_control(p_tab);
	// operator[] inserts a default TabInfo when none exists yet, so setters can write straight
	// into it. The setters check the index before calling this.
	return _tab_info[c ? c->get_instance_id() : 0];
}

// A read-only lookup that never inserts. A control with no stored info yields null, which the
// getters treat as default values.
const TabContainer::TabInfo *TabContainer::_info_or_null(int32_t p_tab) const {
	Control *c = get_tab_control(p_tab);
	if (!c) {
		return nullptr;
	}
	auto it = _tab_info.find(c->get_instance_id());
	return it == _tab_info.end() ? nullptr : &it->second;
}

int32_t TabContainer::_tab_bar_height() const {
	// With tabs hidden the bar takes no space, so content starts at the top and the minimum size
	// adds nothing for it.
	return _tabs_visible ? int32_t(internal::TextMetrics::line_height()) + 8 : 0;
}

void TabContainer::_refresh() {
	std::vector<Control *> tabs = _tab_controls();
	int32_t count = int32_t(tabs.size());
	// With no tabs the index resets to 0, and no visibility or layout update is made.
	if (count == 0) {
		_current = 0;
		return;
	}
	if (_current < 0) {
		_current = 0;
	}
	if (_current >= count) {
		_current = count - 1;
	}
	// Only the clamped current tab stays visible. For example, current 5 with 3 tabs becomes 2,
	// and only tab 2 is shown.
	for (int32_t i = 0; i < count; i++) {
		tabs[size_t(i)]->set_visible(i == _current);
	}
	update_minimum_size();
	queue_sort();
}

int32_t TabContainer::get_tab_count() const {
	return int32_t(_tab_controls().size());
}

void TabContainer::set_current_tab(int32_t tab_idx) {
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	if (tab_idx == _current) {
		return;
	}
	// Previous is recorded only on a real change, since equal indices return above.
	_previous = _current;
	_current = tab_idx;
	// The refresh runs before the signals, so handlers already see the new tab visible and the
	// index updated.
	_refresh();
	emit_signal("tab_changed", tab_idx);
	emit_signal("tab_selected", tab_idx);
}

int32_t TabContainer::get_current_tab() const {
	return _current;
}

int32_t TabContainer::get_previous_tab() const {
	return _previous;
}

bool TabContainer::select_previous_available() {
	// Scans from the current tab toward index 0 and picks the nearest tab that is neither disabled
	// nor hidden. It returns false and keeps the selection when no such tab exists.
	// select_next_available does the same toward the end.
	for (int32_t i = _current - 1; i >= 0; i--) {
		if (!is_tab_disabled(i) && !is_tab_hidden(i)) {
			set_current_tab(i);
			return true;
		}
	}
	return false;
}

bool TabContainer::select_next_available() {
	for (int32_t i = _current + 1; i < get_tab_count(); i++) {
		if (!is_tab_disabled(i) && !is_tab_hidden(i)) {
			set_current_tab(i);
			return true;
		}
	}
	return false;
}

Control *TabContainer::get_current_tab_control() const {
	return get_tab_control(_current);
}

Control *TabContainer::get_tab_control(int32_t tab_idx) const {
	std::vector<Control *> tabs = _tab_controls();
	if (tab_idx < 0 || tab_idx >= int32_t(tabs.size())) {
		return nullptr;
	}
	return tabs[size_t(tab_idx)];
}

void TabContainer::set_tab_alignment(HorizontalAlignment alignment) {
	_tab_alignment = alignment;
}

HorizontalAlignment TabContainer::get_tab_alignment() const {
	return HorizontalAlignment(_tab_alignment);
}

void TabContainer::set_clip_tabs(bool clip_tabs) {
	_clip_tabs = clip_tabs;
}

bool TabContainer::get_clip_tabs() const {
	return _clip_tabs;
}

void TabContainer::set_tabs_visible(bool visible) {
	// Toggling the bar changes both the content area below it and the minimum height.
	_tabs_visible = visible;
	update_minimum_size();
	queue_sort();
}

bool TabContainer::are_tabs_visible() const {
	return _tabs_visible;
}

void TabContainer::set_all_tabs_in_front(bool is_front) {
	_all_tabs_in_front = is_front;
}

bool TabContainer::is_all_tabs_in_front() const {
	return _all_tabs_in_front;
}

void TabContainer::set_tab_title(int32_t tab_idx, const String &title) {
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	_info(tab_idx).title = title;
}

String TabContainer::get_tab_title(int32_t tab_idx) const {
	ERR_FAIL_INDEX_V(tab_idx, get_tab_count(), String());
	const TabInfo *info = _info_or_null(tab_idx);
	// An unset or empty title falls back to the control's node name.
	if (info && !info->title.is_empty()) {
		return info->title;
	}
	return String(get_tab_control(tab_idx)->get_name());
}

void TabContainer::set_tab_disabled(int32_t tab_idx, bool disabled) {
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	_info(tab_idx).disabled = disabled;
}

bool TabContainer::is_tab_disabled(int32_t tab_idx) const {
	const TabInfo *info = _info_or_null(tab_idx);
	return info && info->disabled;
}

void TabContainer::set_tab_hidden(int32_t tab_idx, bool hidden) {
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	_info(tab_idx).hidden = hidden;
}

bool TabContainer::is_tab_hidden(int32_t tab_idx) const {
	const TabInfo *info = _info_or_null(tab_idx);
	return info && info->hidden;
}

void TabContainer::set_tab_metadata(int32_t tab_idx, const Variant &metadata) {
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	_info(tab_idx).metadata = metadata;
}

Variant TabContainer::get_tab_metadata(int32_t tab_idx) const {
	const TabInfo *info = _info_or_null(tab_idx);
	return info ? info->metadata : Variant();
}

int32_t TabContainer::get_tab_idx_at_point(const Vector2 &point) const {
	return -1;
}

int32_t TabContainer::get_tab_idx_from_control(Control *control) const {
	std::vector<Control *> tabs = _tab_controls();
	for (size_t i = 0; i < tabs.size(); i++) {
		if (tabs[i] == control) {
			return int32_t(i);
		}
	}
	return -1;
}

void TabContainer::set_drag_to_rearrange_enabled(bool enabled) {
	_drag_to_rearrange = enabled;
}

bool TabContainer::get_drag_to_rearrange_enabled() const {
	return _drag_to_rearrange;
}

void TabContainer::set_tabs_rearrange_group(int32_t group_id) {
	_tabs_rearrange_group = group_id;
}

int32_t TabContainer::get_tabs_rearrange_group() const {
	return _tabs_rearrange_group;
}

void TabContainer::set_use_hidden_tabs_for_min_size(bool enabled) {
	_use_hidden_tabs_for_min_size = enabled;
	update_minimum_size();
}

bool TabContainer::get_use_hidden_tabs_for_min_size() const {
	return _use_hidden_tabs_for_min_size;
}

Vector2 TabContainer::_get_engine_minimum_size() const {
	Vector2 max;
	std::vector<Control *> tabs = _tab_controls();
	for (size_t i = 0; i < tabs.size(); i++) {
		// Unless hidden tabs count, only the current tab's minimum matters. For example, tabs of
		// 100x50 and 80x120 with tab 0 current give 100x50 plus the bar height. Counting hidden
		// tabs gives 100x120 plus the bar.
		if (!_use_hidden_tabs_for_min_size && int32_t(i) != _current) {
			continue;
		}
		Vector2 s = tabs[i]->get_combined_minimum_size();
		max.x = MAX(max.x, s.x);
		max.y = MAX(max.y, s.y);
	}
	max.y += real_t(_tab_bar_height());
	return max;
}

bool TabContainer::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "current_tab") {
		// With no tab controls yet, the raw index is stored without validation, because
		// set_current_tab would reject it. _refresh clamps it once tabs exist.
		if (get_tab_count() == 0) {
			_current = int32_t(int64_t(p_value));
		} else {
			set_current_tab(p_value);
		}
	} else if (name == "tabs_visible") {
		set_tabs_visible(p_value);
	} else if (name == "all_tabs_in_front") {
		set_all_tabs_in_front(p_value);
	} else if (name == "clip_tabs") {
		set_clip_tabs(p_value);
	} else if (name == "tab_alignment") {
		set_tab_alignment(HorizontalAlignment(int64_t(p_value)));
	} else if (name == "drag_to_rearrange_enabled") {
		set_drag_to_rearrange_enabled(p_value);
	} else if (name == "tabs_rearrange_group") {
		set_tabs_rearrange_group(p_value);
	} else if (name == "use_hidden_tabs_for_min_size") {
		set_use_hidden_tabs_for_min_size(p_value);
	} else {
		return false;
	}
	return true;
}

bool TabContainer::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "current_tab") {
		r_ret = get_current_tab();
	} else if (name == "tabs_visible") {
		r_ret = are_tabs_visible();
	} else if (name == "all_tabs_in_front") {
		r_ret = is_all_tabs_in_front();
	} else if (name == "clip_tabs") {
		r_ret = get_clip_tabs();
	} else if (name == "tab_alignment") {
		r_ret = int64_t(get_tab_alignment());
	} else if (name == "drag_to_rearrange_enabled") {
		r_ret = get_drag_to_rearrange_enabled();
	} else if (name == "tabs_rearrange_group") {
		r_ret = get_tabs_rearrange_group();
	} else if (name == "use_hidden_tabs_for_min_size") {
		r_ret = get_use_hidden_tabs_for_min_size();
	} else {
		return false;
	}
	return true;
}

void TabContainer::set_tab_icon(int32_t tab_idx, const Ref<Texture2D> &icon) {
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	_info(tab_idx).icon = icon;
}

Ref<Texture2D> TabContainer::get_tab_icon(int32_t tab_idx) const {
	const TabInfo *info = _info_or_null(tab_idx);
	// Missing info yields an empty reference.
	return info ? Ref<Texture2D>(info->icon) : Ref<Texture2D>();
}

} // namespace godot
