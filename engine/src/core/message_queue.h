#ifndef GODOT_STANDIN_MESSAGE_QUEUE_H
#define GODOT_STANDIN_MESSAGE_QUEUE_H

#include <godot_cpp/variant/variant.hpp>

namespace godot::internal {

// Calls deferred to the main loop's next flush. Safe to push from any thread.
class MessageQueue {
public:
	static void push_callable(const Callable &p_callable, const Variant **p_args, int p_argcount);
	static void push_set(uint64_t p_object_id, const StringName &p_property, const Variant &p_value);
	// Runs every queued call, including those queued while flushing.
	static void flush();
	static bool is_empty();
	// Whether a flush is running on this thread (a deferred call is being made).
	static bool is_flushing();
	static void clear();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_MESSAGE_QUEUE_H
