/*
 * Declares TabContainer, a Container whose tabs correspond to the Controls gathered by
 * _tab_controls. Per-tab title, hidden and disabled flags, icon and metadata live in _tab_info,
 * keyed by a 64-bit value rather than by tab position. _current and _previous track the selected
 * tab and the one before it.
 */
#ifndef GODOT_TAB_CONTAINER_HPP
#define GODOT_TAB_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <map>

namespace godot {

// A forward declaration is enough here, because icons come in as Ref<Texture2D> and are stored as
// Variant.
class Texture2D;

class TabContainer : public Container {
	GDEXTENSION_CLASS(TabContainer, Container)

	struct TabInfo {
		String title;
		bool hidden = false;
		bool disabled = false;
		// Held as a Variant, so this struct can store an icon without the full Texture2D type.
		Variant icon;
		Variant metadata;
	};

	int32_t _current = 0;
	// -1 means no previous tab yet, while _current starts at 0.
	int32_t _previous = -1;
	bool _tabs_visible = true;
	bool _all_tabs_in_front = false;
	bool _clip_tabs = true;
	bool _drag_to_rearrange = false;
	bool _use_hidden_tabs_for_min_size = false;
	int32_t _tab_alignment = 0;
	int32_t _tabs_rearrange_group = -1;
	// Reached through _info, which returns a mutable entry, and through _info_or_null, which
	// returns a pointer so that const callers can treat a missing entry as null.
	std::map<uint64_t, TabInfo> _tab_info;

	// Returns a fresh vector by value from a const method; no cached list of controls is kept
	// among the fields.
	std::vector<Control *> _tab_controls() const;
	TabInfo &_info(int32_t p_tab);
	const TabInfo *_info_or_null(int32_t p_tab) const;
	void _refresh();
	int32_t _tab_bar_height() const;

public:
	int32_t get_tab_count() const;
	void set_current_tab(int32_t tab_idx);
	int32_t get_current_tab() const;
	int32_t get_previous_tab() const;
	bool select_previous_available();
	bool select_next_available();
	Control *get_current_tab_control() const;
	Control *get_tab_control(int32_t tab_idx) const;
	void set_tab_alignment(HorizontalAlignment alignment);
	HorizontalAlignment get_tab_alignment() const;
	void set_clip_tabs(bool clip_tabs);
	bool get_clip_tabs() const;
	void set_tabs_visible(bool visible);
	bool are_tabs_visible() const;
	void set_all_tabs_in_front(bool is_front);
	bool is_all_tabs_in_front() const;
	void set_tab_title(int32_t tab_idx, const String &title);
	String get_tab_title(int32_t tab_idx) const;
	void set_tab_icon(int32_t tab_idx, const Ref<Texture2D> &icon);
	Ref<Texture2D> get_tab_icon(int32_t tab_idx) const;
	void set_tab_disabled(int32_t tab_idx, bool disabled);
	bool is_tab_disabled(int32_t tab_idx) const;
	void set_tab_hidden(int32_t tab_idx, bool hidden);
	bool is_tab_hidden(int32_t tab_idx) const;
	void set_tab_metadata(int32_t tab_idx, const Variant &metadata);
	Variant get_tab_metadata(int32_t tab_idx) const;
	int32_t get_tab_idx_at_point(const Vector2 &point) const;
	int32_t get_tab_idx_from_control(Control *control) const;
	void set_drag_to_rearrange_enabled(bool enabled);
	bool get_drag_to_rearrange_enabled() const;
	void set_tabs_rearrange_group(int32_t group_id);
	int32_t get_tabs_rearrange_group() const;
	void set_use_hidden_tabs_for_min_size(bool enabled);
	bool get_use_hidden_tabs_for_min_size() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_TAB_CONTAINER_HPP
