/*
 * Declares a Control subclass that lays out its children: queue_sort asks for a deferred sort,
 * _sort_children carries it out over the controls from _get_sortable_children, and
 * fit_child_in_rect places one child. Its two notification codes, 50 and 51, sit just above
 * Control's 40–49 block and below its 60 and 61, so the codes do not collide.
 */
#ifndef GODOT_CONTAINER_HPP
#define GODOT_CONTAINER_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/rect2.hpp>

namespace godot {

class Container : public Control {
	GDEXTENSION_CLASS(Container, Control)

	bool _pending_sort = false;

public:
	static const int NOTIFICATION_PRE_SORT_CHILDREN = 50;
	static const int NOTIFICATION_SORT_CHILDREN = 51;

	Container();

	void queue_sort();
	void fit_child_in_rect(Control *child, const Rect2 &rect);

	virtual PackedInt32Array _get_allowed_size_flags_horizontal() const;
	virtual PackedInt32Array _get_allowed_size_flags_vertical() const;

	// Chains to Control's registration first, so a subclass of a container still gets every
	// Control hook bound, then adds the two size-flag hooks.
	template <class T, class B>
	static void register_virtuals() {
		Control::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_allowed_size_flags_horizontal)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_allowed_size_flags_vertical)
	}

	// Stand-in internals: the deferred sort queued by queue_sort().
	void _sort_children();
	// The visible children that the container places.
	std::vector<Control *> _get_sortable_children() const;

protected:
	// The empty body binds no methods or properties of its own.
	static void _bind_methods() {}
	void _notification(int p_what);
};

} // namespace godot

#endif // GODOT_CONTAINER_HPP
