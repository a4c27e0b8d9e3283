#ifndef QUORL_RUNTIME_SERVER_H
#define QUORL_RUNTIME_SERVER_H

#include "logging/quorl_logger.h"

#include <godot_cpp/classes/mutex.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>

namespace godot {

// Placed in a game's scene, saves the game's view as a PNG file twice a second, for the editor's
// running-game screenshot tool. Works only in a game started from the editor.
class QUORLRuntimeServer : public Node {
	GDCLASS(QUORLRuntimeServer, Node)

	Ref<QUORLLogger> logger;
	Ref<Thread> thread;
	Ref<Mutex> mutex;
	bool stop_requested = false;
	// The pool task of the save in flight, or -1: one save at a time.
	int64_t save_task = -1;

	void capture_loop();
	void capture_viewport();
	static void save_capture(const Ref<ViewportTexture> &p_texture);
	// Waits for the save in flight, if any, and forgets it.
	void finish_save_task();

protected:
	static void _bind_methods() {}

public:
	// The feature tag of a game started from the editor.
	static constexpr const char *FEATURE_TAG = "editor";
	static constexpr const char *SCREENSHOT_PATH = "user://quorl_mcp/running_scene_screenshot.png";
	// Written first, then renamed over SCREENSHOT_PATH, so that no reader sees half a file.
	static constexpr const char *SCREENSHOT_TEMPORARY_PATH = "user://quorl_mcp/running_scene_screenshot.tmp.png";
	static constexpr int32_t CAPTURE_INTERVAL_MSEC = 500;

	// Whether this process is a game that the editor started (not the editor, not an exported game).
	static bool is_service_enabled();

	QUORLRuntimeServer();
	~QUORLRuntimeServer();

	void _exit_tree() override;
	void _ready() override;
};

} // namespace godot

#endif // QUORL_RUNTIME_SERVER_H
