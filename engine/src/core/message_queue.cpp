/*
 * Queues deferred work, either a Callable with copied arguments or a property set on an object id,
 * and runs it in flush(). Pushes and pops share one mutex, but each message runs with the lock
 * released. A deferred call may therefore queue more work, and flush() picks that up in the same
 * pass.
 */
#include "core/message_queue.h"

#include <godot_cpp/core/object.hpp>

#include <deque>
#include <mutex>
#include <vector>

namespace godot::internal {

namespace {

// A set message has a non-zero set_object_id; a callable message leaves it 0, and flush() tells
// the two apart that way.
struct Message {
	Callable callable;
	std::vector<Variant> args;
	uint64_t set_object_id = 0;
	StringName set_property;
	Variant set_value;
};

std::mutex &queue_mutex() {
	static std::mutex mutex;
	return mutex;
}

std::deque<Message> &queue() {
	// Allocated and never deleted, so the queue is still usable during static destruction at exit.
	static std::deque<Message> *messages = new std::deque<Message>();
	return *messages;
}

} // namespace

void MessageQueue::push_callable(const Callable &p_callable, const Variant **p_args, int p_argcount) {
	Message message;
	message.callable = p_callable;
	for (int i = 0; i < p_argcount; i++) {
		// Arguments are copied into the message, since the caller's Variants may be gone by the
		// time of the flush.
		message.args.push_back(*p_args[i]);
	}
	std::lock_guard<std::mutex> lock(queue_mutex());
	queue().push_back(std::move(message));
}

void MessageQueue::push_set(uint64_t p_object_id, const StringName &p_property, const Variant &p_value) {
	Message message;
	message.set_object_id = p_object_id;
	message.set_property = p_property;
	message.set_value = p_value;
	std::lock_guard<std::mutex> lock(queue_mutex());
	queue().push_back(std::move(message));
}

namespace {

thread_local int flush_depth = 0;

} // namespace

bool MessageQueue::is_flushing() {
	return flush_depth > 0;
}

void MessageQueue::flush() {
	// Keeps flush_depth raised for the whole flush and lowers it on every exit, including the
	// return when the queue empties.
	struct FlushScope {
		FlushScope() { flush_depth++; }
		~FlushScope() { flush_depth--; }
	} scope;
	while (true) {
		Message message;
		{
			std::lock_guard<std::mutex> lock(queue_mutex());
			if (queue().empty()) {
				return;
			}
			message = std::move(queue().front());
			queue().pop_front();
		}
		if (message.set_object_id != 0) {
			// Looked up by id at flush time, so an object freed after push_set is skipped
			// silently.
			Object *obj = ObjectDB::get_instance(message.set_object_id);
			if (obj != nullptr) {
				obj->set(message.set_property, message.set_value);
			}
			continue;
		}
		if (message.callable.get_object() == nullptr && (!message.callable.is_custom() || !message.callable.is_valid())) {
			continue; // the target was freed meanwhile
		}
		std::vector<const Variant *> ptrs;
		for (const Variant &v : message.args) {
			ptrs.push_back(&v);
		}
		Variant ret;
		GDExtensionCallError error;
		message.callable.callp(ptrs.data(), int(ptrs.size()), ret, error);
		// INSTANCE_IS_NULL is not reported, so a target lost between the check above and the call
		// stays quiet.
		if (error.error == GDEXTENSION_CALL_ERROR_INVALID_METHOD) {
			ERR_PRINT(String("Error calling deferred method: '") + Variant(message.callable).stringify() + String("': Method not found."));
		} else if (error.error != GDEXTENSION_CALL_OK && error.error != GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL) {
			ERR_PRINT(String("Error calling deferred method: '") + Variant(message.callable).stringify() + String("'."));
		}
	}
}

bool MessageQueue::is_empty() {
	std::lock_guard<std::mutex> lock(queue_mutex());
	return queue().empty();
}

void MessageQueue::clear() {
	std::lock_guard<std::mutex> lock(queue_mutex());
	queue().clear();
}

} // namespace godot::internal
