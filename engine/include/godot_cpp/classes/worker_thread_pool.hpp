/*
 * Declares the binding for the engine's worker thread pool, which is reached through
 * get_singleton(). Work is submitted as a Callable or as a plain function with a user-data
 * pointer. It can run as one task, or as a group task spread over a number of elements. Each
 * submission gets a 64-bit ID, which is then polled or awaited.
 */
#ifndef GODOT_WORKER_THREAD_POOL_HPP
#define GODOT_WORKER_THREAD_POOL_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/callable.hpp>

namespace godot {

class WorkerThreadPool : public Object {
	// Expands to GDCLASS, which gives the class its name string, its parent link and a private
	// assignment operator.
	GDEXTENSION_CLASS(WorkerThreadPool, Object)

protected:
	static void _bind_methods() {}

public:
	enum {
		INVALID_TASK_ID = -1
	};

	// Both are int64_t, the same type the Callable-based methods take and return for IDs.
	typedef int64_t TaskID;
	typedef int64_t GroupID;

	WorkerThreadPool();
	~WorkerThreadPool();

	static WorkerThreadPool *get_singleton();

	int64_t add_task(const Callable &action, bool high_priority = false, const String &description = String());
	bool is_task_completed(int64_t task_id) const;
	Error wait_for_task_completion(int64_t task_id);
	int64_t add_group_task(const Callable &action, int32_t elements, int32_t tasks_needed = -1, bool high_priority = false, const String &description = String());
	bool is_group_task_completed(int64_t group_id) const;
	uint32_t get_group_processed_element_count(int64_t group_id) const;
	void wait_for_group_task_completion(int64_t group_id);

	TaskID add_native_task(void (*p_func)(void *), void *p_userdata, bool p_high_priority = false, const String &p_description = String());
	GroupID add_native_group_task(void (*p_func)(void *, uint32_t), void *p_userdata, int p_elements, int p_tasks = -1, bool p_high_priority = false, const String &p_description = String());
};

} // namespace godot

#endif // GODOT_WORKER_THREAD_POOL_HPP
