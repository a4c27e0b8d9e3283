/*
 * Declares SplitContainer, a Container that keeps a split offset, collapse and orientation flags
 * and a dragger visibility mode in private fields behind public setters and getters. _set and _get
 * serve as the generic property hooks.
 */
#ifndef GODOT_SPLIT_CONTAINER_HPP
#define GODOT_SPLIT_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class SplitContainer : public Container {
	GDEXTENSION_CLASS(SplitContainer, Container)

public:
	// DRAGGER_HIDDEN and DRAGGER_HIDDEN_COLLAPSED are separate values, so hiding the dragger and
	// hiding it collapsed are distinct modes.
	enum DraggerVisibility {
		DRAGGER_VISIBLE = 0,
		DRAGGER_HIDDEN = 1,
		DRAGGER_HIDDEN_COLLAPSED = 2,
	};

private:
	// By default the split is horizontal, not collapsed, at offset 0, and the dragger is visible.
	int32_t _split_offset = 0;
	bool _collapsed = false;
	bool _vertical = false;
	DraggerVisibility _dragger_visibility = DRAGGER_VISIBLE;

	void _resort();
	int32_t _separation() const;

public:
	void set_split_offset(int32_t offset);
	int32_t get_split_offset() const;
	void clamp_split_offset();
	void set_collapsed(bool collapsed);
	bool is_collapsed() const;
	void set_dragger_visibility(SplitContainer::DraggerVisibility mode);
	SplitContainer::DraggerVisibility get_dragger_visibility() const;
	void set_vertical(bool vertical);
	bool is_vertical() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(SplitContainer::DraggerVisibility);

#endif // GODOT_SPLIT_CONTAINER_HPP
