/*
 * Drives a scene tree one frame at a time through the fixture's frame() and checks the order of
 * work inside each frame: node processing by priority and tree order, process modes and pause,
 * deferred calls and queue_free, scene-tree timers, Timer nodes, groups and the frame signals.
 * Ticker writes each callback it receives into the shared frame_log. SetUp points frame_log at the
 * fixture's log and TearDown resets it to null, so each test compares one ordered list of strings.
 * Idle overrides no callback and is the control case for automatic processing.
 */
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "scene_test_support.h"

#include <string>
#include <vector>

using namespace godot;

namespace {

// Non-null only between SetUp and TearDown; while it is null, log_line drops every line.
std::vector<std::string> *frame_log = nullptr;

void log_line(const std::string &p_line) {
	if (frame_log) {
		frame_log->push_back(p_line);
	}
}

// Overrides _process and _physics_process only: the engine must turn processing on by itself.
class Ticker : public Node {
	GDCLASS(Ticker, Node)

protected:
	// Nothing is bound, because deferred and on_timeout are reached only through callable_mp.
	static void _bind_methods() {}

public:
	// These are read directly by the tests; last_delta keeps only the delta of the most recent
	// _process.
	int processed = 0;
	int physics_processed = 0;
	double last_delta = 0;

	void _process(double p_delta) override {
		processed++;
		last_delta = p_delta;
		// Logs the current node name rather than a fixed label, so after call_group renames the
		// node the log reads "process Renamed".
		log_line("process " + std::string(String(get_name()).utf8().get_data()));
	}
	void _physics_process(double p_delta) override { physics_processed++; }

	// The prefixes tell deferred calls and timeouts apart in the same log; GroupsSignalsAndQuit
	// also reuses deferred as a plain signal handler that logs its bound text.
	void deferred(const String &p_what) { log_line("deferred " + std::string(p_what.utf8().get_data())); }
	void on_timeout(const String &p_what) { log_line("timeout " + std::string(p_what.utf8().get_data())); }
};

// Overrides nothing: it stays idle.
class Idle : public Node {
	GDCLASS(Idle, Node)

protected:
	static void _bind_methods() {}
};

// Registers the test node classes and wires frame_log to this fixture's log for the length of one
// test.
class SceneFrames : public scene_test::SceneTest {
protected:
	std::vector<std::string> log;

	void SetUp() override {
		SceneTest::SetUp();
		// ClassDB registration outlives a single test in the same process, so it is skipped once
		// Ticker exists; Idle is registered together with it.
		if (!internal::ClassRegistry::exists("Ticker")) {
			ClassDB::register_class<Ticker>();
			ClassDB::register_class<Idle>();
		}
		frame_log = &log;
	}
	void TearDown() override {
		// Cleared before the tree is finalized, so callbacks fired during teardown write nothing
		// into this fixture's log.
		frame_log = nullptr;
		SceneTest::TearDown();
	}

	// Adds a named Ticker under p_parent, or under the root window when none is given, so the node
	// is inside the tree when this returns.
	Ticker *ticker(const char *p_name, Node *p_parent = nullptr) {
		Ticker *t = memnew(Ticker);
		t->set_name(p_name);
		(p_parent ? p_parent : root)->add_child(t);
		return t;
	}
};

} // namespace

TEST_F(SceneFrames, OverriddenProcessTurnsProcessingOnInTreeOrder) {
	Ticker *a = ticker("A");
	Ticker *b = ticker("B", a);
	Ticker *c = ticker("C");
	Idle *idle = memnew(Idle);
	root->add_child(idle);
	// Ticker never calls set_process, so true here shows that adding a node with overridden
	// callbacks turns processing on.
	EXPECT_TRUE(a->is_processing());
	EXPECT_TRUE(a->is_physics_processing());
	EXPECT_FALSE(idle->is_processing());
	// One 0.25 s frame runs each _process once, in tree order: A, then A's child B, then C.
	frame(0.25);
	EXPECT_EQ(log, (std::vector<std::string>{ "process A", "process B", "process C" }));
	EXPECT_DOUBLE_EQ(b->last_delta, 0.25);
	EXPECT_EQ(c->physics_processed, 8) << "0.25 s of physics at 60 ticks, at most 8 steps a frame";

	// Priority comes before tree order; a disabled branch does not process.
	c->set_process_priority(-1);
	// Disabling A also stops its child B through inheritance, and the priority of -1 alone would
	// put C first, so only C is left.
	a->set_process_mode(Node::PROCESS_MODE_DISABLED);
	log.clear();
	frame();
	EXPECT_EQ(log, (std::vector<std::string>{ "process C" }));

	// Pausing stops pausable nodes and keeps those that always process.
	a->set_process_mode(Node::PROCESS_MODE_INHERIT);
	// A returns to inherit so that only the pause decides; A and C inherit and stop, while B keeps
	// processing.
	b->set_process_mode(Node::PROCESS_MODE_ALWAYS);
	tree->set_pause(true);
	log.clear();
	frame();
	EXPECT_EQ(log, (std::vector<std::string>{ "process B" }));
}

TEST_F(SceneFrames, DeferredCallsRunOnceAtTheFrameAndQueueFreeAtItsEnd) {
	Ticker *a = ticker("A");
	Node *doomed = memnew(Node);
	root->add_child(doomed);
	uint64_t doomed_id = doomed->get_instance_id();

	// Queues a single call of deferred("one") with the argument bound.
	callable_mp(a, &Ticker::deferred).bind(String("one")).call_deferred();
	// The queue_free request is itself deferred, so A still processes in this frame before it is
	// queued.
	a->call_deferred("queue_free");
	doomed->queue_free();
	EXPECT_TRUE(doomed->is_queued_for_deletion());
	EXPECT_NE(ObjectDB::get_instance(doomed_id), nullptr) << "freed only at the end of the frame";
	// A frame shorter than a physics tick: processing, then the deferred calls, then the deletions.
	frame(0.001);
	EXPECT_EQ(log, (std::vector<std::string>{ "process A", "deferred one" }));
	// doomed is gone after the frame, so its instance id no longer resolves.
	EXPECT_EQ(ObjectDB::get_instance(doomed_id), nullptr);
	EXPECT_EQ(root->get_child_count(), 0) << "queue_free called deferred frees at the same frame end";

	log.clear();
	frame();
	EXPECT_TRUE(log.empty()) << "a deferred call runs once";

	// With a physics step in the frame, deferred calls already run at its end.
	Ticker *b = ticker("B");
	// With processing off, only the deferred call can reach the log.
	b->set_process(false);
	callable_mp(b, &Ticker::deferred).bind(String("two")).call_deferred();
	b->queue_free();
	// Exactly one physics tick long (1/60 s), so the frame contains a physics step.
	frame(1.0 / 60.0);
	EXPECT_EQ(log, (std::vector<std::string>{ "deferred two" }));
	EXPECT_EQ(root->get_child_count(), 0);
}

TEST_F(SceneFrames, SceneTreeTimersTimeOutOnceAfterTheirTime) {
	Ticker *a = ticker("A");
	Ref<SceneTreeTimer> timer = tree->create_timer(0.5);
	timer->connect("timeout", callable_mp(a, &Ticker::on_timeout).bind(String("tree")));
	// Passing true and true asks for a timer that keeps running while paused and counts physics
	// time.
	Ref<SceneTreeTimer> physics_timer = tree->create_timer(0.05, true, true);
	physics_timer->connect("timeout", callable_mp(a, &Ticker::on_timeout).bind(String("physics")));
	// Processing off keeps process lines out of the log, so it holds only timeouts.
	a->set_process(false);
	// Two 0.2 s frames give 0.4 s: past the 0.05 s physics timer, and 0.5 - 0.4 = 0.1 s short of
	// the tree timer.
	for (int i = 0; i < 2; i++) {
		frame(0.2);
	}
	EXPECT_EQ(log, (std::vector<std::string>{ "timeout physics" }));
	EXPECT_NEAR(timer->get_time_left(), 0.1, 1e-9);
	// Two more frames bring the total to 0.8 s, past 0.5 s, and the tree timer adds one entry
	// only.
	frame(0.2);
	frame(0.2);
	EXPECT_EQ(log, (std::vector<std::string>{ "timeout physics", "timeout tree" }));

	// A timer that does not process while paused waits.
	Ref<SceneTreeTimer> pausable = tree->create_timer(0.1, false);
	pausable->connect("timeout", callable_mp(a, &Ticker::on_timeout).bind(String("pausable")));
	tree->set_pause(true);
	frame(0.2);
	// The count is still 2 after a paused 0.2 s frame, even though that is longer than the 0.1 s
	// wait.
	EXPECT_EQ(log.size(), 2u);
	tree->set_pause(false);
	// The first unpaused 0.2 s frame covers the whole 0.1 s wait.
	frame(0.2);
	EXPECT_EQ(log.back(), "timeout pausable");
}

TEST_F(SceneFrames, TimerNodesRepeatOrStopAndAutostart) {
	Ticker *a = ticker("A");
	a->set_process(false);
	Timer *repeating = memnew(Timer);
	repeating->set_wait_time(0.3);
	// An autostart timer starts when it enters the tree, so it is running right after add_child.
	repeating->set_autostart(true);
	repeating->connect("timeout", callable_mp(a, &Ticker::on_timeout).bind(String("repeating")));
	root->add_child(repeating);
	EXPECT_FALSE(repeating->is_stopped());

	Timer *once = memnew(Timer);
	once->set_one_shot(true);
	// This timer counts physics time instead of idle time.
	once->set_timer_process_callback(Timer::TIMER_PROCESS_PHYSICS);
	once->connect("timeout", callable_mp(a, &Ticker::on_timeout).bind(String("once")));
	root->add_child(once);
	// Without autostart, a timer added to the tree stays stopped until start is called.
	EXPECT_TRUE(once->is_stopped());
	// start(0.1) also sets the wait time for this run.
	once->start(0.1);

	// Seven 0.1 s frames give 0.7 s: once fires at 0.1 s and then stops, and repeating (0.3 s)
	// fires at 0.3 s and 0.6 s, which gives the three entries.
	for (int i = 0; i < 7; i++) {
		frame(0.1);
	}
	EXPECT_EQ(log, (std::vector<std::string>{ "timeout once", "timeout repeating", "timeout repeating" }));
	EXPECT_TRUE(once->is_stopped());
	EXPECT_DOUBLE_EQ(once->get_time_left(), 0.0);
	// After stop, a full second passes without a new timeout.
	repeating->stop();
	frame(1.0);
	EXPECT_EQ(log.size(), 3u);

	Timer *outside = memnew(Timer);
	// Created before start so that the error line is captured for comparison.
	scene_test::ErrorCapture errors;
	outside->start();
	EXPECT_EQ(errors.text(), "ERROR: Timer was not added to the SceneTree. Either add it or set autostart to true.");
	// outside never joined a tree, so it is deleted by hand.
	memdelete(outside);
}

TEST_F(SceneFrames, GroupsSignalsAndQuit) {
	Ticker *a = ticker("A");
	Ticker *b = ticker("B");
	a->set_process(false);
	b->set_process(false);
	// B joins before A, yet the group lists A first, so members follow tree order and not join
	// order.
	b->add_to_group("g");
	a->add_to_group("g");
	TypedArray<Node> members = tree->get_nodes_in_group("g");
	ASSERT_EQ(members.size(), 2);
	EXPECT_EQ(Object::cast_to<Node>(members[0].operator Object *()), a) << "members in tree order";
	// Calls run in tree order, so A takes "Renamed" and its sibling B, colliding with it, gets
	// "Renamed2".
	tree->call_group("g", "set_name", "Renamed");
	EXPECT_EQ(String(a->get_name()), String("Renamed"));
	EXPECT_EQ(String(b->get_name()), String("Renamed2"));

	// The frame signals come before the nodes process: physics first.
	a->set_process(true);
	// deferred serves here as a plain handler that logs its bound signal name.
	tree->connect("process_frame", callable_mp(a, &Ticker::deferred).bind(String("process_frame")));
	tree->connect("physics_frame", callable_mp(a, &Ticker::deferred).bind(String("physics_frame")));
	log.clear();
	int64_t frame_before = tree->get_frame();
	// Calls the loop directly to read its return value; false means no quit was requested.
	EXPECT_FALSE(internal::SceneLoop::iteration(1.0 / 60.0));
	EXPECT_EQ(tree->get_frame(), frame_before + 1);
	EXPECT_EQ(log, (std::vector<std::string>{ "deferred physics_frame", "deferred process_frame", "process Renamed" }));
	// quit takes effect in the next iteration, which returns true and leaves exit code 3.
	tree->quit(3);
	EXPECT_TRUE(internal::SceneLoop::iteration(1.0 / 60.0));
	EXPECT_TRUE(internal::SceneLoop::is_quit_requested());
	EXPECT_EQ(internal::SceneLoop::get_exit_code(), 3);
}
