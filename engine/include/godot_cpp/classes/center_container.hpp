/*
 * Declares CenterContainer, a Container that places its children by a private _resort reached from
 * its own _notification. A single option, use_top_left, starts false, and the class reports its
 * own minimum size.
 */
#ifndef GODOT_CENTER_CONTAINER_HPP
#define GODOT_CENTER_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class CenterContainer : public Container {
	GDEXTENSION_CLASS(CenterContainer, Container)

	bool _use_top_left = false;

	// Private, so re-layout is started only from within CenterContainer, such as from
	// _notification.
	void _resort();

public:
	void set_use_top_left(bool enable);
	bool is_using_top_left() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_CENTER_CONTAINER_HPP
