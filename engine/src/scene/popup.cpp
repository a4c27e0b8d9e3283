/*
 * Sets a Popup up as a hidden, transient, borderless, fixed-size popup window, and emits
 * popup_hide each time a visibility change leaves it hidden.
 */
#include <godot_cpp/classes/popup.hpp>

namespace godot {

Popup::Popup() {
	set_visible(false);
	set_wrap_controls(true);
	set_transient(true);
	set_flag(FLAG_BORDERLESS, true);
	set_flag(FLAG_RESIZE_DISABLED, true);
	set_flag(FLAG_POPUP, true);
}

void Popup::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_VISIBILITY_CHANGED: {
			if (!is_visible()) {
				emit_signal("popup_hide");
			}
		} break;
	}
}

} // namespace godot
