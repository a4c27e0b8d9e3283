/*
 * Tests the definition dictionary QUORLBaseTool builds. It is an entry with a kind and a
 * definition holding name, description, strict flag and an input schema built from the tool's
 * parameters. Other tests cover what the base class does when its operations are not overridden
 * and that execute_async reports through its callback before returning. The last checks that
 * QUORLToolManager finds tools by exact name and passes its plugin pointer to every tool it holds.
 */
#include "tool_support/quorl_base_tool.h"
#include "tool_test_support.h"
#include "tools/quorl_tool_manager.h"

#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <gtest/gtest.h>

using namespace godot;

TEST(ToolDefinition, EntryDefinitionAndSchemaHoldTheirEntries) {
	Ref<QUORLTestTool> tool = memnew(QUORLTestTool);
	const Dictionary entry = tool->get_definition();
	// Exactly two keys, the kind and the definition, so any key added to the entry changes this
	// count.
	ASSERT_EQ(entry.size(), 2);
	EXPECT_EQ(entry[QUORLBaseTool::ENTRY_KIND_KEY], Variant(QUORLBaseTool::ENTRY_KIND));

	const Dictionary definition = entry[QUORLBaseTool::DEFINITION_KEY];
	// The four keys are name, description, strict and the input schema.
	ASSERT_EQ(definition.size(), 4);
	EXPECT_EQ(definition[QUORLBaseTool::NAME_KEY], Variant("test_tool"));
	EXPECT_EQ(definition[QUORLBaseTool::DESCRIPTION_KEY], Variant("A tool for tests."));
	EXPECT_EQ(definition[QUORLBaseTool::STRICT_KEY], Variant(true));

	const Dictionary schema = definition[QUORLBaseTool::INPUT_SCHEMA_KEY];
	// The four keys are type, additional properties, required and properties.
	ASSERT_EQ(schema.size(), 4);
	EXPECT_EQ(schema[QUORLBaseTool::SCHEMA_TYPE_KEY], Variant(QUORLBaseTool::SCHEMA_TYPE));
	EXPECT_EQ(schema[QUORLBaseTool::ADDITIONAL_PROPERTIES_KEY], Variant(false));
	// Only path and count are required, in the tool's declared order; its other two parameters are
	// optional.
	const Array required = schema[QUORLBaseTool::REQUIRED_KEY];
	ASSERT_EQ(required.size(), 2);
	EXPECT_EQ(required[0], Variant("path"));
	EXPECT_EQ(required[1], Variant("count"));

	const Dictionary properties = schema[QUORLBaseTool::PROPERTIES_KEY];
	// Dictionary keys keep insertion order, so the first and last names show the parameters stay
	// in declared order, from path to items.
	const Array names = properties.keys();
	ASSERT_EQ(names.size(), 4);
	EXPECT_EQ(names[0], Variant("path"));
	EXPECT_EQ(names[3], Variant("items"));
	const Dictionary count = properties["count"];
	EXPECT_EQ(count[QUORLToolParameter::KEY_TYPE], Variant(QUORLToolParameter::TYPE_NUMBER));
}

TEST(ToolDefinition, ToolWithoutParametersHasEmptyPropertiesAndRequired) {
	Ref<QUORLTestPlainTool> tool = memnew(QUORLTestPlainTool);
	const Dictionary definition = tool->get_definition()[QUORLBaseTool::DEFINITION_KEY];
	const Dictionary schema = definition[QUORLBaseTool::INPUT_SCHEMA_KEY];
	const Dictionary properties = schema[QUORLBaseTool::PROPERTIES_KEY];
	const Array required = schema[QUORLBaseTool::REQUIRED_KEY];
	// With no parameters, properties and required are still present as empty containers rather
	// than left out.
	EXPECT_TRUE(properties.is_empty());
	EXPECT_TRUE(required.is_empty());
}

TEST(BaseTool, OperationsNotOverriddenPrintAnErrorEach) {
	Ref<QUORLBaseTool> tool = memnew(QUORLBaseTool);
	// Collects the error lines printed while it lives, so the counts below include only errors
	// from this test.
	ErrorLineCapture errors;
	const Dictionary entry = tool->get_definition();
	// Name, description and parameters: one error each, naming the class.
	ASSERT_EQ(errors.lines.size(), 3u);
	for (const String &line : errors.lines) {
		EXPECT_TRUE(line.contains("QUORLBaseTool")) << line.utf8().get_data();
	}
	const Dictionary definition = entry[QUORLBaseTool::DEFINITION_KEY];
	// With no override, the definition's name is empty.
	EXPECT_EQ(definition[QUORLBaseTool::NAME_KEY], Variant(""));

	Ref<QUORLToolCallResult> result = tool->execute(Dictionary());
	EXPECT_TRUE(result->is_error());
	EXPECT_FALSE(result->get_reply_text().is_empty());
	// execute adds one more error line and returns an error result that still carries reply text.
	EXPECT_EQ(errors.lines.size(), 4u);
}

TEST(BaseTool, ExecuteAsyncCompletesOnceBeforeReturning) {
	Ref<QUORLTestTool> tool = memnew(QUORLTestTool);
	Ref<QUORLTestResultRecorder> recorder = memnew(QUORLTestResultRecorder);
	Dictionary arguments;
	arguments["path"] = "res://a";
	// The result must have reached the recorder, exactly once, by the time execute_async returns.
	tool->execute_async(arguments, callable_mp(recorder.ptr(), &QUORLTestResultRecorder::on_result));
	ASSERT_EQ(recorder->results.size(), 1u);
	ASSERT_TRUE(recorder->results[0].is_valid());
	EXPECT_TRUE(recorder->results[0]->is_success());
	EXPECT_EQ(tool->executions, 1);
	// The tool received the arguments exactly as passed.
	EXPECT_EQ(tool->last_arguments, arguments);
}

TEST(ToolManager, LookupIsExactAndEveryToolHasThePluginPointer) {
	Ref<QUORLToolManager> manager = memnew(QUORLToolManager);
	const int64_t built_in = manager->get_tools().size();
	// A Godot array shares its data between copies, so pushing onto the array get_tools returns
	// adds to the manager's own list.
	manager->get_tools().push_back(Ref<QUORLBaseTool>(memnew(QUORLTestTool)));
	manager->get_tools().push_back(Ref<QUORLBaseTool>(memnew(QUORLTestPlainTool)));
	ASSERT_EQ(manager->get_tools().size(), built_in + 2);

	Ref<QUORLBaseTool> found = manager->get_tool("test_tool");
	ASSERT_TRUE(found.is_valid());
	EXPECT_EQ(found->get_name(), String("test_tool"));
	// Until set_editor_plugin is called, a tool's plugin pointer is null.
	EXPECT_EQ(found->editor_plugin, nullptr);

	// The pointer is only stored and compared below, never used, so static aligned storage is
	// enough to supply a distinct address.
	alignas(8) static char plugin_storage[8];
	QUORLMCPEditorPlugin *plugin = reinterpret_cast<QUORLMCPEditorPlugin *>(plugin_storage);
	manager->set_editor_plugin(plugin);
	EXPECT_EQ(manager->get_editor_plugin(), plugin);
	const TypedArray<QUORLBaseTool> tools = manager->get_tools();
	// The loop covers the built-in tools and the two pushed above, so tools added through
	// get_tools also receive the pointer.
	for (int64_t i = 0; i < tools.size(); i++) {
		const Ref<QUORLBaseTool> tool = tools[i];
		EXPECT_EQ(tool->editor_plugin, plugin) << tool->get_name().utf8().get_data();
	}
	EXPECT_EQ(manager->get_tool("plain_tool")->editor_plugin, plugin);

	// A client's unknown name is the server's to log; nothing is printed to the editor's output.
	ErrorLineCapture errors;
	// Lookup matches letter case exactly, so "Test_Tool" does not find "test_tool".
	EXPECT_TRUE(manager->get_tool("Test_Tool").is_null());
	EXPECT_TRUE(errors.lines.empty());
}
