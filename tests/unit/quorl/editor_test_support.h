#ifndef EDITOR_TEST_SUPPORT_H
#define EDITOR_TEST_SUPPORT_H

#include "editor/quorl_mcp_editor_plugin.h"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

#include "../engine/io_test_support.h"
#include "core/class_registry.h"
#include "core/message_queue.h"
#include "core/print.h"
#include "editor/editor_node.h"
#include "scene/scene_loop.h"

#include <gtest/gtest.h>

#include <memory>

namespace godot {

// The stand-in editor over a temporary project: its editor node in a fresh scene tree, quiet on the
// console, with the plugin's class registered as the engine registers an extension's editor plugin.
class QUORLEditorTest : public ::testing::Test {
protected:
	// The length of an editor frame (its low-processor-usage sleep).
	static constexpr double EDITOR_FRAME_SECONDS = 0.0069;

	std::unique_ptr<io_test::TempProject> project;
	internal::EditorNode *editor = nullptr;

	void SetUp() override {
		project = std::make_unique<io_test::TempProject>();
		internal::set_editor_hint(true);
		internal::set_print_to_console(false);
		SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1024, 600));
		editor = memnew(internal::EditorNode);
		tree->get_root()->add_child(editor);
		frame();
		if (!internal::ClassRegistry::exists(QUORLMCPEditorPlugin::get_class_static())) {
			ClassDB::register_internal_class<QUORLMCPEditorPlugin>();
		}
	}

	void TearDown() override {
		internal::SceneLoop::finalize();
		internal::MessageQueue::clear();
		internal::set_print_to_console(true);
		internal::set_editor_hint(false);
		project.reset();
	}

	void frame(double p_delta = EDITOR_FRAME_SECONDS) { internal::SceneLoop::iteration(p_delta); }
};

} // namespace godot

#endif // EDITOR_TEST_SUPPORT_H
