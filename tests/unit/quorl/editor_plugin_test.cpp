#include "editor/quorl_mcp_editor_plugin.h"
#include "server/quorl_mcp_server.h"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "../engine/io_test_support.h"
#include "core/class_registry.h"
#include "core/message_queue.h"
#include "editor/editor_node.h"
#include "editor_test_support.h"
#include "io/services.h"
#include "scene/scene_loop.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace godot {

// What a child of the plugin looked like when it entered the tree, before its _ready.
struct EnteredNode {
	std::string class_name;
	bool back_pointer_set = false;
	bool field_set = false;
	bool ready = false;
};

class QUORLTestTreeWatch : public Object {
	GDCLASS(QUORLTestTreeWatch, Object)

protected:
	static void _bind_methods() {}

public:
	std::vector<EnteredNode> entered;

	void on_node_added(Node *p_node) {
		QUORLMCPEditorPlugin *plugin = Object::cast_to<QUORLMCPEditorPlugin>(p_node->get_parent());
		if (plugin == nullptr) {
			return;
		}
		EnteredNode entry;
		entry.class_name = p_node->get_class().utf8().get_data();
		entry.ready = p_node->is_node_ready();
		if (QUORLMCPServer *server = Object::cast_to<QUORLMCPServer>(p_node)) {
			entry.back_pointer_set = server->editor_plugin == plugin;
			entry.field_set = plugin->mcp_server == server;
		}
		entered.push_back(entry);
	}
};

} // namespace godot

using namespace godot;

namespace {

// The classes the plugin puts under itself, in order, among those that exist.
std::vector<std::string> expected_children() {
	std::vector<std::string> classes;
	for (const char *name : { "QUORLEvent", "QUORLMCPServer" }) {
		if (internal::ClassRegistry::exists(name)) {
			classes.push_back(name);
		}
	}
	return classes;
}

std::vector<std::string> child_classes(Node *p_node) {
	std::vector<std::string> classes;
	for (int i = 0; i < p_node->get_child_count(); i++) {
		classes.push_back(p_node->get_child(i)->get_class().utf8().get_data());
	}
	return classes;
}

// The plugin in the stand-in editor, over a temporary project (the log goes to its user folder).
class EditorPluginTest : public QUORLEditorTest {
protected:
	QUORLTestTreeWatch watch;

	void SetUp() override {
		QUORLEditorTest::SetUp();
		editor->get_tree()->connect("node_added", callable_mp(&watch, &QUORLTestTreeWatch::on_node_added));
	}

	QUORLMCPEditorPlugin *add_plugin() {
		editor->add_extension_editor_plugin(QUORLMCPEditorPlugin::get_class_static());
		EXPECT_EQ(editor->get_editor_plugins().size(), 1u);
		return editor->get_editor_plugins().empty() ? nullptr : Object::cast_to<QUORLMCPEditorPlugin>(editor->get_editor_plugins()[0]);
	}
};

} // namespace

TEST_F(EditorPluginTest, EnteringBuildsTheSetWithEveryPointerSetBeforeAnyReady) {
	QUORLMCPEditorPlugin *plugin = add_plugin();
	ASSERT_NE(plugin, nullptr);
	EXPECT_FALSE(plugin->_get_plugin_name().is_empty());

	EXPECT_EQ(child_classes(plugin), expected_children());
	ASSERT_NE(plugin->mcp_server, nullptr);
	EXPECT_EQ(plugin->mcp_server->get_parent(), plugin);
	EXPECT_EQ(plugin->mcp_server->editor_plugin, plugin);
	EXPECT_TRUE(plugin->mcp_server->is_node_ready());
	if (!internal::ClassRegistry::exists("QUORLEvent")) {
		EXPECT_EQ(plugin->event, nullptr);
	}
	if (!internal::ClassRegistry::exists("QUORLMCPDock")) {
		EXPECT_EQ(plugin->dock, nullptr);
		EXPECT_EQ(editor->get_bottom_panel_items().size(), 2u); // the editor's Output and Debugger panels only
	}

	// Each child already found its back pointer and the plugin's field when it entered the tree.
	ASSERT_EQ(watch.entered.size(), expected_children().size());
	for (const EnteredNode &entry : watch.entered) {
		SCOPED_TRACE(entry.class_name);
		EXPECT_FALSE(entry.ready);
		if (entry.class_name == "QUORLMCPServer") {
			EXPECT_TRUE(entry.back_pointer_set);
			EXPECT_TRUE(entry.field_set);
		}
	}
}

TEST_F(EditorPluginTest, LeavingFreesTheSetAndEnteringAgainBuildsAFreshOne) {
	QUORLMCPEditorPlugin *plugin = add_plugin();
	ASSERT_NE(plugin, nullptr);
	QUORLMCPServer *first = plugin->mcp_server;
	ASSERT_NE(first, nullptr);
	const uint64_t first_id = first->get_instance_id();

	// Leaving: the server stops in its own _exit_tree and is freed at the end of the frame; the
	// plugin's field keeps its old value.
	editor->remove_child(plugin);
	EXPECT_FALSE(first->is_listening());
	EXPECT_EQ(plugin->mcp_server, first);
	frame();
	EXPECT_EQ(ObjectDB::get_instance(first_id), nullptr);
	EXPECT_EQ(plugin->get_child_count(), 0);

	// Entering again builds a new set.
	editor->add_child(plugin);
	ASSERT_NE(plugin->mcp_server, nullptr);
	const uint64_t second_id = plugin->mcp_server->get_instance_id();
	EXPECT_NE(second_id, first_id);
	EXPECT_EQ(child_classes(plugin), expected_children());
	EXPECT_EQ(plugin->mcp_server->editor_plugin, plugin);

	// Leaving and entering within one frame: the earlier set goes at the frame's end, the new one stays.
	editor->remove_child(plugin);
	editor->add_child(plugin);
	const uint64_t third_id = plugin->mcp_server->get_instance_id();
	frame();
	EXPECT_EQ(ObjectDB::get_instance(second_id), nullptr);
	EXPECT_NE(ObjectDB::get_instance(third_id), nullptr);
	EXPECT_EQ(child_classes(plugin), expected_children());
	EXPECT_EQ(plugin->mcp_server->get_instance_id(), third_id);

	// Unloading the library deletes the plugin and its children with it.
	editor->remove_extension_editor_plugin(QUORLMCPEditorPlugin::get_class_static());
	frame();
	EXPECT_EQ(ObjectDB::get_instance(third_id), nullptr);
	EXPECT_TRUE(editor->get_editor_plugins().empty());
}
