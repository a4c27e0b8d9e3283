/*
 * Runs Callables and native function pointers on a pool of threads, one per reported processor,
 * started on first use. Single tasks and group tasks both become Task entries in one deque. A
 * group is split into several Tasks that share a Group and pull element indices from its atomic
 * counter until all are handed out. One mutex guards the queue, the id maps and the completed and
 * waiting flags; work_available wakes workers and work_done wakes waiters. Waiting on a task or
 * group removes its id, so each id can be waited on once.
 */
#include <godot_cpp/classes/worker_thread_pool.hpp>

#include <godot_cpp/classes/os.hpp>

#include "io/services.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace godot {

namespace {

// Shared by the Tasks of one group task. next_index hands out each element index once, processed
// counts finished calls, workers_left counts Tasks still running, and the last one sets completed.
struct Group {
	std::function<void(uint32_t)> run;
	uint32_t elements = 0;
	std::atomic<uint32_t> next_index{ 0 };
	std::atomic<uint32_t> processed{ 0 };
	int workers_left = 0;
	bool completed = false;
	bool waiting = false;
};

// One queued unit of work. group is set only for the Tasks of a group task, and it keeps that
// Group alive while the Task runs.
struct Task {
	int64_t id = 0;
	std::function<void()> run;
	std::shared_ptr<Group> group;
	bool started = false;
	bool completed = false;
	bool waiting = false;
};

class Pool {
	std::mutex mutex;
	std::condition_variable work_available;
	std::condition_variable work_done;
	std::deque<std::shared_ptr<Task>> queue;
	std::map<int64_t, std::shared_ptr<Task>> tasks;
	std::map<int64_t, std::shared_ptr<Group>> groups;
	std::vector<std::thread> threads;
	int64_t next_id = 0;
	bool exiting = false;

	// Called with the mutex held. Threads start on the first enqueue rather than when the pool is
	// built, and never after finish().
	void start_threads_locked() {
		if (!threads.empty() || exiting) {
			return;
		}
		int count = std::max(1, int(OS::get_singleton()->get_processor_count()));
		for (int i = 0; i < count; i++) {
			threads.emplace_back([this]() { worker_loop(); });
		}
	}

	// The task body runs without the lock so other workers and waiters can proceed; only the
	// bookkeeping after it is locked. Clearing run releases the Callable and whatever it captured.
	void execute(const std::shared_ptr<Task> &p_task) {
		p_task->run();
		std::lock_guard<std::mutex> lock(mutex);
		p_task->run = nullptr; // drop what the task holds
		p_task->completed = true;
		if (p_task->group) {
			p_task->group->workers_left--;
			// The last Task of a group marks the group complete and clears run, which also tells
			// wait_for_group there is nothing left to help with.
			if (p_task->group->workers_left == 0) {
				p_task->group->completed = true;
				p_task->group->run = nullptr;
			}
		}
		work_done.notify_all();
	}

	void worker_loop() {
		while (true) {
			std::shared_ptr<Task> task;
			{
				std::unique_lock<std::mutex> lock(mutex);
				// Wakes on new work or on shutdown. Once exiting is set, queued work is no longer
				// taken.
				work_available.wait(lock, [this]() { return exiting || !queue.empty(); });
				if (exiting) {
					return;
				}
				task = queue.front();
				queue.pop_front();
				task->started = true;
			}
			execute(task);
		}
	}

	int64_t enqueue_locked(std::shared_ptr<Task> p_task, bool p_high_priority) {
		p_task->id = next_id++;
		if (p_high_priority) {
			// High-priority entries go to the front of the deque, so among them the latest one
			// runs first.
			queue.push_front(p_task);
		} else {
			queue.push_back(p_task);
		}
		start_threads_locked();
		work_available.notify_one();
		return p_task->id;
	}

public:
	int64_t add_task(std::function<void()> p_run, bool p_high_priority) {
		std::lock_guard<std::mutex> lock(mutex);
		std::shared_ptr<Task> task = std::make_shared<Task>();
		task->run = std::move(p_run);
		int64_t id = enqueue_locked(task, p_high_priority);
		// Only single tasks are kept in tasks; the Tasks of a group are reachable only through the
		// queue and their Group.
		tasks[id] = task;
		return id;
	}

	int64_t add_group(std::function<void(uint32_t)> p_run, int p_elements, int p_tasks, bool p_high_priority) {
		std::lock_guard<std::mutex> lock(mutex);
		std::shared_ptr<Group> group = std::make_shared<Group>();
		group->run = std::move(p_run);
		group->elements = uint32_t(std::max(0, p_elements));
		// Groups draw ids from the same counter as tasks, so a group id never equals a task id.
		int64_t group_id = next_id++;
		groups[group_id] = group;
		int workers = p_tasks < 0 ? std::max(1, int(OS::get_singleton()->get_processor_count())) : std::max(1, p_tasks);
		// Workers are capped by the element count. 3 elements with tasks_needed -1 on 8 processors
		// give 3 workers. 0 elements still give 1 Task, which finds no index and completes the
		// group.
		workers = std::max(1, std::min<int>(workers, int(std::max<uint32_t>(1, group->elements))));
		group->workers_left = workers;
		for (int i = 0; i < workers; i++) {
			std::shared_ptr<Task> task = std::make_shared<Task>();
			task->group = group;
			// A raw pointer is enough here because each Task also holds the Group through
			// task->group.
			Group *g = group.get();
			task->run = [g]() {
				uint32_t index;
				// fetch_add gives each index to exactly one caller, and the first index past
				// elements ends the loop.
				while ((index = g->next_index.fetch_add(1)) < g->elements) {
					g->run(index);
					g->processed.fetch_add(1);
				}
			};
			enqueue_locked(task, p_high_priority);
		}
		return group_id;
	}

	bool is_task_completed(int64_t p_id) {
		std::lock_guard<std::mutex> lock(mutex);
		auto found = tasks.find(p_id);
		ERR_FAIL_COND_V_MSG(found == tasks.end(), false, "Invalid Task ID");
		return found->second->completed;
	}

	Error wait_for_task(int64_t p_id) {
		std::shared_ptr<Task> task;
		bool run_here = false;
		{
			std::lock_guard<std::mutex> lock(mutex);
			auto found = tasks.find(p_id);
			ERR_FAIL_COND_V_MSG(found == tasks.end(), ERR_INVALID_PARAMETER, "Invalid Task ID");
			task = found->second;
			// Only one thread may wait on a given task.
			ERR_FAIL_COND_V_MSG(task->waiting, ERR_ALREADY_IN_USE, "Another thread is waiting on this task.");
			task->waiting = true;
			if (!task->started) {
				// Not picked up yet: run it on the waiting thread.
				queue.erase(std::remove(queue.begin(), queue.end(), task), queue.end());
				task->started = true;
				run_here = true;
			}
		}
		if (run_here) {
			execute(task);
		}
		std::unique_lock<std::mutex> lock(mutex);
		work_done.wait(lock, [&task]() { return task->completed; });
		// The id is dropped after completion, so later calls with it fail as invalid.
		tasks.erase(p_id);
		return OK;
	}

	bool is_group_completed(int64_t p_id) {
		std::lock_guard<std::mutex> lock(mutex);
		auto found = groups.find(p_id);
		ERR_FAIL_COND_V_MSG(found == groups.end(), false, "Invalid Group ID");
		return found->second->completed;
	}

	uint32_t group_processed(int64_t p_id) {
		std::lock_guard<std::mutex> lock(mutex);
		auto found = groups.find(p_id);
		ERR_FAIL_COND_V_MSG(found == groups.end(), 0, "Invalid Group ID");
		return found->second->processed.load();
	}

	void wait_for_group(int64_t p_id) {
		std::shared_ptr<Group> group;
		{
			std::lock_guard<std::mutex> lock(mutex);
			auto found = groups.find(p_id);
			ERR_FAIL_COND_MSG(found == groups.end(), "Invalid Group ID");
			group = found->second;
		}
		// Help with the elements that are left, then wait for the workers.
		std::function<void(uint32_t)> run;
		{
			std::lock_guard<std::mutex> lock(mutex);
			// run is read under the lock because the last worker clears it. An empty copy means
			// the group is already done and there is nothing to help with.
			run = group->run;
		}
		if (run) {
			uint32_t index;
			// The waiting thread pulls indices from the same counter as the workers, so no element
			// runs twice.
			while ((index = group->next_index.fetch_add(1)) < group->elements) {
				run(index);
				group->processed.fetch_add(1);
			}
		}
		std::unique_lock<std::mutex> lock(mutex);
		work_done.wait(lock, [&group]() { return group->completed; });
		groups.erase(p_id);
	}

	void finish() {
		std::vector<std::thread> joining;
		{
			std::lock_guard<std::mutex> lock(mutex);
			exiting = true;
			// Queued work that has not started is dropped, while tasks already running finish
			// before their thread is joined.
			queue.clear();
			// Threads are moved out and joined after the lock is released, because workers need
			// the lock to finish a task and to see exiting.
			joining.swap(threads);
		}
		work_available.notify_all();
		for (std::thread &thread : joining) {
			if (thread.joinable()) {
				thread.join();
			}
		}
	}
};

Pool &pool() {
	// Built once on first use and never deleted; the atexit handler joins the workers at process
	// exit.
	static Pool *instance = [] {
		Pool *created = new Pool();
		std::atexit([] { pool().finish(); });
		return created;
	}();
	return *instance;
}

} // namespace

WorkerThreadPool::WorkerThreadPool() {}
WorkerThreadPool::~WorkerThreadPool() {}

WorkerThreadPool *WorkerThreadPool::get_singleton() {
	static WorkerThreadPool *singleton = memnew(WorkerThreadPool);
	return singleton;
}

int64_t WorkerThreadPool::add_task(const Callable &action, bool high_priority, const String &description) {
	ERR_FAIL_COND_V(!action.is_valid(), INVALID_TASK_ID);
	Callable callable = action;
	// The Callable is copied into the closure and called with no arguments, and its return value
	// is discarded.
	return pool().add_task([callable]() {
		Variant result;
		GDExtensionCallError error;
		callable.callp(nullptr, 0, result, error);
	},
			high_priority);
}

bool WorkerThreadPool::is_task_completed(int64_t task_id) const {
	return pool().is_task_completed(task_id);
}

Error WorkerThreadPool::wait_for_task_completion(int64_t task_id) {
	return pool().wait_for_task(task_id);
}

int64_t WorkerThreadPool::add_group_task(const Callable &action, int32_t elements, int32_t tasks_needed, bool high_priority, const String &description) {
	ERR_FAIL_COND_V(!action.is_valid(), INVALID_TASK_ID);
	ERR_FAIL_COND_V(elements < 0, INVALID_TASK_ID);
	Callable callable = action;
	return pool().add_group([callable](uint32_t p_index) {
		// The element index is passed as the only argument, as an int64 Variant.
		Variant index = int64_t(p_index);
		const Variant *args[1] = { &index };
		Variant result;
		GDExtensionCallError error;
		callable.callp(args, 1, result, error);
	},
			elements, tasks_needed, high_priority);
}

bool WorkerThreadPool::is_group_task_completed(int64_t group_id) const {
	return pool().is_group_completed(group_id);
}

uint32_t WorkerThreadPool::get_group_processed_element_count(int64_t group_id) const {
	return pool().group_processed(group_id);
}

void WorkerThreadPool::wait_for_group_task_completion(int64_t group_id) {
	pool().wait_for_group(group_id);
}

WorkerThreadPool::TaskID WorkerThreadPool::add_native_task(void (*p_func)(void *), void *p_userdata, bool p_high_priority, const String &p_description) {
	ERR_FAIL_NULL_V(p_func, INVALID_TASK_ID);
	// p_userdata is passed through as given, and the pool neither owns nor frees it.
	return pool().add_task([p_func, p_userdata]() { p_func(p_userdata); }, p_high_priority);
}

WorkerThreadPool::GroupID WorkerThreadPool::add_native_group_task(void (*p_func)(void *, uint32_t), void *p_userdata, int p_elements, int p_tasks, bool p_high_priority, const String &p_description) {
	ERR_FAIL_NULL_V(p_func, INVALID_TASK_ID);
	return pool().add_group([p_func, p_userdata](uint32_t p_index) { p_func(p_userdata, p_index); }, p_elements, p_tasks, p_high_priority);
}

namespace internal {

void finish_worker_thread_pool() {
	pool().finish();
}

} // namespace internal

} // namespace godot
