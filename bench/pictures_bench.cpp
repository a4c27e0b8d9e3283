// Benchmarks the pictures: the editor screenshot tool on a 1920x1080 editor at scale 0.8 in each
// format, and the main-thread cost of the game's screenshot service, in one process over a
// temporary project. Usage: pictures_bench [runs per format]
#include "core/engine_types.h"
#include "editor/editor_node.h"
#include "editor/editor_scenes.h"
#include "io/services.h"
#include "register_types.h"
#include "runtime/quorl_runtime_server.h"
#include "scene/scene_loop.h"
#include "tools/quorl_tool_get_editor_screenshot.h"

#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/classes/worker_thread_pool.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace godot;
using Clock = std::chrono::steady_clock;

namespace {

// Written as main.tscn into the temporary project. It has a Node2D root with two coloured rects, a
// Label named Title, and a Panel holding a Button.
const char *SCENE = R"([gd_scene format=3]

[node name="Main" type="Node2D"]

[node name="Back" type="ColorRect" parent="."]
offset_right = 1152.0
offset_bottom = 648.0
color = Color(0.1, 0.2, 0.6, 1)

[node name="Box" type="ColorRect" parent="."]
offset_left = 100.0
offset_top = 100.0
offset_right = 300.0
offset_bottom = 250.0
color = Color(0.9, 0.3, 0.2, 1)

[node name="Panel" type="Panel" parent="."]
offset_left = 400.0
offset_top = 100.0
offset_right = 700.0
offset_bottom = 300.0

[node name="Title" type="Label" parent="."]
offset_left = 32.0
offset_top = 32.0
offset_right = 432.0
offset_bottom = 58.0
text = "Benchmark scene"

[node name="Button" type="Button" parent="Panel"]
offset_left = 20.0
offset_top = 20.0
offset_right = 160.0
offset_bottom = 60.0
text = "Press me"
)";

double millis(Clock::duration p_duration) {
	return std::chrono::duration<double, std::milli>(p_duration).count();
}

struct Stats {
	double mean = 0;
	double median = 0;
	double p99 = 0;
};

// Sorts a copy of the values. The mean is built from v / n terms. The median is element n / 2,
// which is the upper middle when n is even. p99 uses index floor(n × 0.99), clamped to the last
// element; for example, 20 values give 19.8, so index 19.
Stats stats(std::vector<double> p_values) {
	Stats s;
	if (p_values.empty()) {
		return s;
	}
	std::sort(p_values.begin(), p_values.end());
	for (double v : p_values) {
		s.mean += v / p_values.size();
	}
	s.median = p_values[p_values.size() / 2];
	s.p99 = p_values[std::min(p_values.size() - 1, size_t(p_values.size() * 0.99))];
	return s;
}

// Turns on editor mode and builds a 1920x1080 tree with an editor node. It runs one loop iteration
// before opening main.tscn and one after, then times the screenshot tool in each format.
void bench_editor_screenshot(int p_runs) {
	internal::set_editor_hint(true);
	SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1920, 1080));
	tree->get_root()->add_child(memnew(internal::EditorNode));
	internal::SceneLoop::iteration(0.0069);
	internal::EditorScenes::get_singleton()->open_scene_from_path("res://main.tscn");
	internal::SceneLoop::iteration(0.0069);
	Ref<QUORLToolGetEditorScreenshot> tool;
	tool.instantiate();
	std::printf("Editor screenshot, 1920x1080 editor at scale 0.8 (%d runs per format):\n", p_runs);
	std::printf("| format | mean | median | p99 | bytes |\n|---|---|---|---|---|\n");
	for (const char *format : { "jpg", "webp", "png" }) {
		Dictionary arguments;
		arguments["format"] = format;
		std::vector<double> times;
		int64_t bytes = 0;
		// The loop runs p_runs + 1 times. The first, untimed call warms up, leaving p_runs
		// samples.
		for (int i = 0; i <= p_runs; i++) {
			Clock::time_point start = Clock::now();
			Ref<QUORLToolCallResult> result = tool->execute(arguments);
			if (i > 0) {
				times.push_back(millis(Clock::now() - start));
			}
			// Taken from the last run as three quarters of the reply text length; for example,
			// 40000 characters give 30000.
			bytes = result->get_reply_text().length() * 3 / 4;
		}
		Stats s = stats(times);
		std::printf("| %s | %.1f ms | %.1f ms | %.1f ms | %lld |\n", format, s.mean, s.median, s.p99, (long long)bytes);
	}
	// The editor hint is reset here, so the benches that follow run as the game.
	internal::SceneLoop::finalize();
	internal::set_editor_hint(false);
}

// Frame times of p_frames frames paced at 60 per second: only the frame's own work is timed.
std::vector<double> run_frames(int p_frames) {
	std::vector<double> times;
	Clock::time_point next = Clock::now();
	for (int i = 0; i < p_frames; i++) {
		Clock::time_point start = Clock::now();
		internal::SceneLoop::iteration(1.0 / 60.0);
		times.push_back(millis(Clock::now() - start));
		next += std::chrono::microseconds(16667);
		std::this_thread::sleep_until(next);
	}
	return times;
}

// Three measured phases share one tree: the game alone, the game after the texture read, and the
// game with the service added. Each measured phase follows some unmeasured frames. The capture
// estimate assumes one capture every 0.5 s; for example, 600 frames are 10 s, or about 20
// captures.
void bench_service(int p_frames) {
	SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1152, 648));
	Ref<PackedScene> scene = ResourceLoader::get_singleton()->load("res://main.tscn");
	tree->get_root()->add_child(scene->instantiate());
	run_frames(30);
	Stats plain = stats(run_frames(p_frames));

	// Reading the picture from another thread makes the stand-in draw every frame, as a GPU would.
	Ref<ViewportTexture> texture = tree->get_root()->get_texture();
	// The lambda holds its own reference to the texture. The thread is joined after five frames
	// have run while it reads.
	std::thread reader([texture]() { texture->get_image(); });
	run_frames(5);
	reader.join();
	Stats drawn = stats(run_frames(p_frames));

	QUORLRuntimeServer *service = memnew(QUORLRuntimeServer);
	tree->get_root()->add_child(service);
	run_frames(30);
	std::vector<double> with_service_times = run_frames(p_frames);
	Stats with_service = stats(with_service_times);
	// The two frames after queue_free let the queued deletion happen before the loop is finalized.
	service->queue_free();
	run_frames(2);
	internal::SceneLoop::finalize();

	const double seconds = p_frames / 60.0;
	const double captures = seconds / 0.5;
	std::printf("\nGame screenshot service, 1152x648 game, %d frames at 60 per second (about %.0f captures):\n", p_frames, captures);
	std::printf("| run | mean frame | median | p99 |\n|---|---|---|---|\n");
	std::printf("| game alone | %.3f ms | %.3f ms | %.3f ms |\n", plain.mean, plain.median, plain.p99);
	std::printf("| game drawn every frame | %.3f ms | %.3f ms | %.3f ms |\n", drawn.mean, drawn.median, drawn.p99);
	std::printf("| game drawn every frame, with the service | %.3f ms | %.3f ms | %.3f ms |\n", with_service.mean, with_service.median, with_service.p99);
}

// The pool task body: it does nothing with the texture it is bound to.
void save_nothing(const Ref<ViewportTexture> &p_texture) {
}

// The main thread's share of one capture, as the service does it: fetch the viewport's texture and
// queue the save as a pool task (here a task that saves nothing, so the pool stays idle).
void bench_capture_share(int p_captures) {
	// Only the texture fetch and add_task are timed. Waiting for the task happens outside that
	// span, so each capture starts with the pool idle.
	SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1152, 648));
	Ref<PackedScene> scene = ResourceLoader::get_singleton()->load("res://main.tscn");
	tree->get_root()->add_child(scene->instantiate());
	internal::SceneLoop::iteration(1.0 / 60.0);
	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	std::vector<double> times;
	for (int i = 0; i < p_captures; i++) {
		Clock::time_point start = Clock::now();
		Viewport *viewport = tree->get_root();
		Ref<ViewportTexture> texture = viewport->get_texture();
		int64_t task = pool->add_task(callable_mp_static(&save_nothing).bind(texture), false, String());
		times.push_back(millis(Clock::now() - start));
		pool->wait_for_task_completion(task);
	}
	internal::SceneLoop::finalize();
	Stats s = stats(times);
	std::printf("Capture's share of the main thread (texture fetched, save queued), %d captures: mean %.4f ms, median %.4f ms, p99 %.4f ms\n",
			p_captures, s.mean, s.median, s.p99);
}

} // namespace

int main(int argc, char **argv) {
	// The run count comes from argv[1], is at least 1 and defaults to 20. The service bench gets
	// 30 frames per run and the capture bench 100 captures per run.
	const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
	char pattern[] = "/tmp/pictures_bench_XXXXXX";
	const std::filesystem::path root = mkdtemp(pattern);
	const std::filesystem::path project = root / "project";
	std::filesystem::create_directories(project);
	std::ofstream(project / "project.godot") << "config_version=5\n\n[application]\n\nconfig/name=\"Pictures Bench\"\n";
	std::ofstream(project / "main.tscn") << SCENE;
	// XDG_DATA_HOME is pointed inside the temporary root, so data written there is removed with it
	// by remove_all.
	setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

	// Types are registered, the project is loaded and the module is initialized before any bench
	// builds a tree.
	internal::EngineTypes::register_all();
	internal::load_project(String::utf8(project.c_str()));
	initialize_module(MODULE_INITIALIZATION_LEVEL_SCENE);

	bench_editor_screenshot(runs);
	bench_service(runs * 30);
	bench_capture_share(runs * 100);

	std::filesystem::remove_all(root);
	return 0;
}
