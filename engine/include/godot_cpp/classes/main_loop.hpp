/*
 * Declares the base main loop object. It has four virtual callbacks: initialize, physics process,
 * process and finalize. It also defines a block of notification codes. register_virtuals connects
 * a subclass T's overrides after the Object-level registration.
 */
#ifndef GODOT_MAIN_LOOP_HPP
#define GODOT_MAIN_LOOP_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class MainLoop : public Object {
	GDEXTENSION_CLASS(MainLoop, Object)

public:
	// The notification codes run consecutively from 2009 to 2018.
	static const int NOTIFICATION_OS_MEMORY_WARNING = 2009;
	static const int NOTIFICATION_TRANSLATION_CHANGED = 2010;
	static const int NOTIFICATION_WM_ABOUT = 2011;
	static const int NOTIFICATION_CRASH = 2012;
	static const int NOTIFICATION_OS_IME_UPDATE = 2013;
	static const int NOTIFICATION_APPLICATION_RESUMED = 2014;
	static const int NOTIFICATION_APPLICATION_PAUSED = 2015;
	static const int NOTIFICATION_APPLICATION_FOCUS_IN = 2016;
	static const int NOTIFICATION_APPLICATION_FOCUS_OUT = 2017;
	static const int NOTIFICATION_TEXT_SERVER_CHANGED = 2018;

	virtual void _initialize();
	// Both process callbacks take a delta and return a bool.
	virtual bool _physics_process(double delta);
	virtual bool _process(double delta);
	virtual void _finalize();

	// Object::register_virtuals<T, B> runs first. Each of the four MainLoop callbacks then goes
	// through GODOT_BIND_VIRTUAL_IF_OVERRIDDEN.
	template <class T, class B>
	static void register_virtuals() {
		Object::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_initialize)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_physics_process)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_process)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_finalize)
	}

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_MAIN_LOOP_HPP
