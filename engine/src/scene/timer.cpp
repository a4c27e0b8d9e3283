/*
 * Counts down a Timer node's remaining time on idle or physics frames and emits "timeout" when it
 * runs out, then either reloads the wait time or stops for one-shot timers. start() loads
 * _time_left from _wait_time and turns on internal processing through _set_timer_process. That
 * helper chooses idle or physics processing from _process_callback and keeps it off while paused.
 * _processing records whether the timer is meant to run, so set_paused can restore processing
 * later. _notification feeds each frame's delta to _count_down, and on ready it starts autostart
 * timers unless the editor is editing the scene that holds them.
 */
#include <godot_cpp/classes/timer.hpp>

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/scene_tree.hpp>

namespace godot {

void Timer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_READY: {
			if (_autostart) {
				// The editor does not run timers of the scene being edited.
				if (Engine::get_singleton()->is_editor_hint()) {
					SceneTree *tree = get_tree();
					Node *edited = tree ? tree->get_edited_scene_root() : nullptr;
					if (edited && (edited == this || edited->is_ancestor_of(this))) {
						// Breaking here skips start() and leaves _autostart set, so the edited
						// scene keeps its autostart value.
						break;
					}
				}
				start();
				// Cleared after the first start so that a later READY notification does not
				// restart the timer.
				_autostart = false;
			}
		} break;
		case NOTIFICATION_INTERNAL_PROCESS: {
			// Both internal notifications can arrive, so the callback check lets only the
			// configured kind subtract time; otherwise a frame could count twice.
			if (!_processing || _process_callback == TIMER_PROCESS_PHYSICS || !is_processing_internal()) {
				return;
			}
			_count_down(get_process_delta_time());
		} break;
		case NOTIFICATION_INTERNAL_PHYSICS_PROCESS: {
			if (!_processing || _process_callback == TIMER_PROCESS_IDLE || !is_physics_processing_internal()) {
				return;
			}
			_count_down(get_physics_process_delta_time());
		} break;
	}
}

void Timer::_count_down(double p_delta) {
	// An overshoot carries into the next cycle: with wait 1.0, 0.05 left and a delta of 0.1, time
	// goes to -0.05 and then to 0.95. At most one timeout fires per frame, even when the delta
	// spans several wait times.
	_time_left -= p_delta;
	if (_time_left < 0) {
		if (!_one_shot) {
			_time_left += _wait_time;
		} else {
			stop();
		}
		emit_signal("timeout");
	}
}

void Timer::_set_timer_process(bool p_process) {
	switch (_process_callback) {
		case TIMER_PROCESS_PHYSICS:
			// While paused, processing stays off but _processing still records the request, so
			// unpausing can resume it.
			set_physics_process_internal(p_process && !_paused);
			break;
		case TIMER_PROCESS_IDLE:
			set_process_internal(p_process && !_paused);
			break;
	}
	_processing = p_process;
}

void Timer::set_wait_time(double time_sec) {
	// Zero or negative times are rejected and the previous wait time stays.
	ERR_FAIL_COND_MSG(time_sec <= 0, "Time should be greater than zero.");
	_wait_time = time_sec;
}

double Timer::get_wait_time() const {
	return _wait_time;
}

void Timer::set_one_shot(bool enable) {
	_one_shot = enable;
}

bool Timer::is_one_shot() const {
	return _one_shot;
}

void Timer::set_autostart(bool enable) {
	_autostart = enable;
}

bool Timer::has_autostart() const {
	return _autostart;
}

void Timer::start(double time_sec) {
	ERR_FAIL_COND_MSG(!is_inside_tree(), "Timer was not added to the SceneTree. Either add it or set autostart to true.");
	// A non-positive argument, such as the default, keeps the current wait time.
	if (time_sec > 0) {
		set_wait_time(time_sec);
	}
	_time_left = _wait_time;
	_set_timer_process(true);
}

void Timer::stop() {
	// -1 makes get_time_left clamp to 0, so is_stopped reports true.
	_time_left = -1;
	_set_timer_process(false);
	// Also cancels a pending autostart, so a stopped timer is not started on ready.
	_autostart = false;
}

void Timer::set_paused(bool paused) {
	if (_paused == paused) {
		return;
	}
	_paused = paused;
	_set_timer_process(_processing);
}

bool Timer::is_paused() const {
	return _paused;
}

bool Timer::is_stopped() const {
	return get_time_left() <= 0;
}

double Timer::get_time_left() const {
	return _time_left > 0 ? _time_left : 0;
}

void Timer::set_timer_process_callback(Timer::TimerProcessCallback callback) {
	if (_process_callback == callback) {
		return;
	}
	// If the old mode's processing is running, it is handed over to the other kind of processing
	// before the mode field changes.
	switch (_process_callback) {
		case TIMER_PROCESS_PHYSICS:
			if (is_physics_processing_internal()) {
				set_physics_process_internal(false);
				set_process_internal(true);
			}
			break;
		case TIMER_PROCESS_IDLE:
			if (is_processing_internal()) {
				set_process_internal(false);
				set_physics_process_internal(true);
			}
			break;
	}
	_process_callback = callback;
}

Timer::TimerProcessCallback Timer::get_timer_process_callback() const {
	return _process_callback;
}

bool Timer::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "wait_time") {
		set_wait_time(p_value);
	} else if (name == "one_shot") {
		set_one_shot(p_value);
	} else if (name == "autostart") {
		set_autostart(p_value);
	} else if (name == "paused") {
		set_paused(p_value);
	} else if (name == "process_callback") {
		// The integer is cast to the enum without a range check.
		set_timer_process_callback(TimerProcessCallback(int64_t(p_value)));
	} else {
		return false;
	}
	return true;
}

bool Timer::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "wait_time") {
		r_ret = get_wait_time();
	} else if (name == "one_shot") {
		r_ret = is_one_shot();
	} else if (name == "autostart") {
		r_ret = has_autostart();
	} else if (name == "paused") {
		r_ret = is_paused();
	} else if (name == "process_callback") {
		r_ret = int64_t(get_timer_process_callback());
	} else if (name == "time_left") {
		// time_left can only be read; _set has no branch for it.
		r_ret = get_time_left();
	} else {
		return false;
	}
	return true;
}

} // namespace godot
