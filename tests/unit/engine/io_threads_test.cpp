/*
 * Checks the engine's threading classes from C++: Thread start, restart and return values, Mutex
 * recursion and exclusivity, and WorkerThreadPool single and group tasks. FunctionCallable lets
 * each test hand a C++ lambda to these APIs as a Callable. Captured atomics carry results back to
 * the test. Release flags keep a task running until the test has checked its state.
 */
#include <godot_cpp/classes/mutex.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/classes/worker_thread_pool.hpp>
#include <godot_cpp/variant/callable.hpp>

#include "io_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace godot;

namespace {

// A callable that runs a C++ function.
class FunctionCallable : public CallableCustom {
	std::function<Variant(const Variant **, int)> function;

public:
	explicit FunctionCallable(std::function<Variant(const Variant **, int)> p_function) :
			function(std::move(p_function)) {}
	// Identity is the object's address. Hash, equality and ordering all compare pointers, so two
	// wrappers of the same function are distinct.
	uint32_t hash() const override { return uint32_t(reinterpret_cast<uintptr_t>(this)); }
	String get_as_text() const override { return "FunctionCallable"; }
	CompareEqualFunc get_compare_equal_func() const override {
		return [](const CallableCustom *a, const CallableCustom *b) { return a == b; };
	}
	CompareLessFunc get_compare_less_func() const override {
		return [](const CallableCustom *a, const CallableCustom *b) { return a < b; };
	}
	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }
	// Arguments are passed straight to the function, and the call always reports success.
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const override {
		r_return_value = function(p_arguments, p_argcount);
		r_call_error.error = GDEXTENSION_CALL_OK;
	}
};

Callable make_callable(std::function<Variant(const Variant **, int)> p_function) {
	return Callable(new FunctionCallable(std::move(p_function)));
}

} // namespace

TEST(IoThreads, ThreadRunsAndReturnsItsValue) {
	internal::EngineTypes::register_all();
	Ref<Thread> thread;
	thread.instantiate();
	EXPECT_FALSE(thread->is_started());
	// release holds the thread inside its callable. That way is_alive and the refused second start
	// are checked while the thread is certainly still running.
	std::atomic<bool> release{ false };
	std::atomic<uint64_t> ran_on{ 0 };
	ASSERT_EQ(thread->start(make_callable([&](const Variant **, int) {
		ran_on = OS::get_singleton()->get_thread_caller_id();
		while (!release) {
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return Variant(42);
	})),
			OK);
	EXPECT_TRUE(thread->is_started());
	EXPECT_TRUE(thread->is_alive());
	EXPECT_FALSE(thread->get_id().is_empty());
	EXPECT_EQ(thread->start(make_callable([](const Variant **, int) { return Variant(); })), ERR_ALREADY_IN_USE);
	release = true;
	EXPECT_EQ(int64_t(thread->wait_to_finish()), 42);
	EXPECT_FALSE(thread->is_started());
	EXPECT_FALSE(thread->is_alive());
	// The callable recorded its caller id, which must differ from the test thread's id to show it
	// ran elsewhere.
	EXPECT_NE(ran_on.load(), OS::get_singleton()->get_thread_caller_id());
	// A finished thread can be started again.
	ASSERT_EQ(thread->start(make_callable([](const Variant **, int) { return Variant("again"); }), Thread::PRIORITY_HIGH), OK);
	EXPECT_EQ(thread->wait_to_finish().operator String(), String("again"));
}

TEST(IoThreads, MutexIsRecursiveAndExclusive) {
	Ref<Mutex> mutex;
	mutex.instantiate();
	mutex->lock();
	EXPECT_TRUE(mutex->try_lock()); // the owner may lock again
	// One unlock still leaves the mutex held once by this thread, so the other thread's try_lock
	// must fail.
	mutex->unlock();
	bool other_got_it = true;
	std::thread other([&]() { other_got_it = mutex->try_lock(); });
	other.join();
	EXPECT_FALSE(other_got_it);
	mutex->unlock();
	// After the second unlock the mutex is free. The later thread releases what it took, so the
	// mutex ends unlocked.
	std::thread later([&]() {
		other_got_it = mutex->try_lock();
		if (other_got_it) {
			mutex->unlock();
		}
	});
	later.join();
	EXPECT_TRUE(other_got_it);
}

TEST(IoThreads, WorkerPoolRunsTasks) {
	internal::EngineTypes::register_all();
	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	std::atomic<int> sum{ 0 };
	std::vector<int64_t> ids;
	for (int i = 1; i <= 20; i++) {
		// i is captured by value so each task adds its own number, and tasks with even i go in as
		// high priority. The sum of 1 to 20 is 210.
		ids.push_back(pool->add_task(make_callable([&sum, i](const Variant **, int) {
			sum += i;
			return Variant();
		}),
				i % 2 == 0, "add"));
	}
	for (int64_t id : ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	EXPECT_EQ(sum.load(), 210);
	EXPECT_EQ(pool->wait_for_task_completion(ids[0]), ERR_INVALID_PARAMETER); // already waited for
	EXPECT_EQ(pool->wait_for_task_completion(-5), ERR_INVALID_PARAMETER);

	std::atomic<bool> release{ false };
	// The task spins until release is set, so it cannot have completed when is_task_completed is
	// asked.
	int64_t slow = pool->add_task(make_callable([&release](const Variant **, int) {
		while (!release) {
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return Variant();
	}));
	EXPECT_FALSE(pool->is_task_completed(slow));
	release = true;
	EXPECT_EQ(pool->wait_for_task_completion(slow), OK);

	std::atomic<int64_t> group_sum{ 0 };
	// Each of the 100 group elements gets its index, 0 to 99, as the first argument; 0 + 1 + ... +
	// 99 = 4950.
	int64_t group = pool->add_group_task(make_callable([&group_sum](const Variant **p_args, int p_count) {
		group_sum += int64_t(*p_args[0]);
		return Variant();
	}),
			100);
	pool->wait_for_group_task_completion(group);
	EXPECT_EQ(group_sum.load(), 4950);
}
