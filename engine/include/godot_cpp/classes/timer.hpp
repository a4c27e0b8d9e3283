/*
 * Declares a countdown node that keeps its configured wait time separate from the time remaining.
 * It has one-shot, autostart and pause flags, and a setting that picks the physics or the idle
 * process callback for counting down.
 */
#ifndef GODOT_TIMER_HPP
#define GODOT_TIMER_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class Timer : public Node {
	GDEXTENSION_CLASS(Timer, Node)

public:
	enum TimerProcessCallback {
		TIMER_PROCESS_PHYSICS = 0,
		TIMER_PROCESS_IDLE = 1,
	};

private:
	double _wait_time = 1.0;
	// Starts at -1.0 rather than copying _wait_time, so remaining time and configured duration are
	// separate values.
	double _time_left = -1.0;
	bool _one_shot = false;
	bool _autostart = false;
	bool _paused = false;
	bool _processing = false;
	TimerProcessCallback _process_callback = TIMER_PROCESS_IDLE;

	void _set_timer_process(bool p_process);
	void _count_down(double p_delta);

public:
	void set_wait_time(double time_sec);
	double get_wait_time() const;
	void set_one_shot(bool enable);
	bool is_one_shot() const;
	void set_autostart(bool enable);
	bool has_autostart() const;
	// The default of -1 is negative, so a call with no argument can be told apart from any
	// positive duration.
	void start(double time_sec = -1);
	void stop();
	void set_paused(bool paused);
	bool is_paused() const;
	bool is_stopped() const;
	double get_time_left() const;
	void set_timer_process_callback(Timer::TimerProcessCallback callback);
	Timer::TimerProcessCallback get_timer_process_callback() const;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// Sits after the namespace closes and gives the enum the type traits needed to pass it through
// bound methods as a Variant.
VARIANT_ENUM_CAST(Timer::TimerProcessCallback);

#endif // GODOT_TIMER_HPP
