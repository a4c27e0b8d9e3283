/*
 * Declares BoxContainer, a Container that lays out its children along one axis. It keeps a
 * vertical switch, off by default, and an alignment, which starts at the beginning. Layout runs
 * through the private _resort, reached from the class's own _notification, and the class supplies
 * its own minimum size through an override.
 */
#ifndef GODOT_BOX_CONTAINER_HPP
#define GODOT_BOX_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class BoxContainer : public Container {
	GDEXTENSION_CLASS(BoxContainer, Container)

public:
	enum AlignmentMode {
		ALIGNMENT_BEGIN = 0,
		ALIGNMENT_CENTER = 1,
		ALIGNMENT_END = 2,
	};

private:
	bool _vertical = false;
	AlignmentMode _alignment = ALIGNMENT_BEGIN;

	// Because this is private, only BoxContainer's own members can trigger a re-layout this way.
	void _resort();

public:
	// The bool chooses the end that the spacer is added at. The returned Control is that spacer.
	Control *add_spacer(bool begin);
	void set_alignment(BoxContainer::AlignmentMode alignment);
	BoxContainer::AlignmentMode get_alignment() const;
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

VARIANT_ENUM_CAST(BoxContainer::AlignmentMode);

#endif // GODOT_BOX_CONTAINER_HPP
