/*
 * Runs the running-game screenshot service. A worker thread wakes every CAPTURE_INTERVAL_MSEC and
 * defers a capture to the main thread. The capture hands the viewport texture to a worker-pool
 * task, which writes a PNG and renames it into place. At most one save is in flight, and a capture
 * that finds one unfinished is skipped. _ready starts the thread; _exit_tree stops it through
 * stop_requested under the mutex and then waits for any pending save, and both do nothing unless
 * is_service_enabled.
 */
#include "runtime/quorl_runtime_server.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/worker_thread_pool.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

namespace godot {

namespace {

const char *LOGGER_NAME = "RuntimeServer";
const char *START_TEXT = "Running-game screenshot service started; saving the game's view every 500 ms.";

} // namespace

bool QUORLRuntimeServer::is_service_enabled() {
	// The editor process has the tag too: a service node in a scene open in the editor stays idle.
	return OS::get_singleton()->has_feature(FEATURE_TAG) && !Engine::get_singleton()->is_editor_hint();
}

QUORLRuntimeServer::QUORLRuntimeServer() :
		logger(make_logger(LOGGER_NAME)) {
}

QUORLRuntimeServer::~QUORLRuntimeServer() {
	mutex.unref();
	thread.unref();
	logger.unref();
}

void QUORLRuntimeServer::_ready() {
	if (!is_service_enabled()) {
		return;
	}
	logger->log_info(START_TEXT, true);
	// Creates the screenshot folder before the first save writes into it.
	DirAccess::make_dir_recursive_absolute(String(SCREENSHOT_PATH).get_base_dir());
	mutex.instantiate();
	thread.instantiate();
	thread->start(callable_mp(this, &QUORLRuntimeServer::capture_loop), Thread::PRIORITY_NORMAL);
}

void QUORLRuntimeServer::_exit_tree() {
	if (!is_service_enabled()) {
		return;
	}
	// The refs are null if the node leaves the tree before _ready created them. The flag is set
	// under the same lock that capture_loop reads it under.
	if (mutex.is_valid()) {
		mutex->lock();
		stop_requested = true;
		mutex->unlock();
	}
	if (thread.is_valid()) {
		if (thread->is_started()) {
			// Joins the loop before dropping the refs it checks.
			thread->wait_to_finish();
		}
		thread.unref();
	}
	mutex.unref();
	// Waits for a save already handed to the pool, so none is left writing once the node has left.
	finish_save_task();
}

void QUORLRuntimeServer::capture_loop() {
	while (thread.is_valid()) {
		if (mutex.is_null()) {
			return;
		}
		mutex->lock();
		const bool stop = stop_requested;
		mutex->unlock();
		if (stop) {
			return;
		}
		// The capture runs deferred on the main thread, not on this worker thread; this loop only
		// paces it.
		callable_mp(this, &QUORLRuntimeServer::capture_viewport).call_deferred();
		OS::get_singleton()->delay_msec(CAPTURE_INTERVAL_MSEC);
	}
}

void QUORLRuntimeServer::capture_viewport() {
	Viewport *viewport = get_viewport();
	if (viewport == nullptr) {
		return;
	}
	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	if (save_task >= 0) {
		if (!pool->is_task_completed(save_task)) {
			return; // the last save is still being written: skip this capture
		}
		finish_save_task();
	}
	Ref<ViewportTexture> texture = viewport->get_texture();
	// The texture is bound into a static task, so the save needs nothing from this node. save_task
	// lets the next capture tell whether that save has finished.
	save_task = pool->add_task(callable_mp_static(&QUORLRuntimeServer::save_capture).bind(texture), false, String());
}

void QUORLRuntimeServer::finish_save_task() {
	if (save_task >= 0) {
		WorkerThreadPool::get_singleton()->wait_for_task_completion(save_task);
		save_task = -1;
	}
}

void QUORLRuntimeServer::save_capture(const Ref<ViewportTexture> &p_texture) {
	if (p_texture.is_null()) {
		return;
	}
	Ref<Image> image = p_texture->get_image();
	if (image.is_null()) {
		return;
	}
	// The rename happens only after a successful write, so a failed save leaves the previous
	// screenshot in place.
	if (image->save_png(SCREENSHOT_TEMPORARY_PATH) == OK) {
		DirAccess::rename_absolute(SCREENSHOT_TEMPORARY_PATH, SCREENSHOT_PATH);
	}
}

} // namespace godot
