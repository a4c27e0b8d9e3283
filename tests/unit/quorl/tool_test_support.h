#ifndef QUORL_TOOL_TEST_SUPPORT_H
#define QUORL_TOOL_TEST_SUPPORT_H

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/print.h"
#include "io/http_transfer.h"
#include "register_types.h"
#include "server/quorl_http_server.h"
#include "server/quorl_mcp_server.h"
#include "server/quorl_received_http_request.h"
#include "tool_support/quorl_base_tool.h"
#include "tool_support/quorl_tool_call_result.h"
#include "tool_support/quorl_tool_parameter.h"
#include "tools/quorl_tool_manager.h"
#include "usage/quorl_event.h"

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <vector>

// Collects the lines printed with printerr while it lives.
class ErrorLineCapture {
	int handler_id = -1;

public:
	std::vector<godot::String> lines;

	ErrorLineCapture() {
		handler_id = godot::internal::add_print_handler([this](const godot::internal::PrintMessage &p_message) {
			if (p_message.kind == godot::internal::PrintKind::ERROR_TEXT) {
				lines.push_back(p_message.text);
			}
		});
	}
	~ErrorLineCapture() { godot::internal::remove_print_handler(handler_id); }
};

namespace godot {

// A tool with one parameter of each type; "path" and "count" are required.
class QUORLTestTool : public QUORLBaseTool {
	GDCLASS(QUORLTestTool, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	int executions = 0;
	Dictionary last_arguments;

	String get_name() const override { return "test_tool"; }
	String get_description() const override { return "A tool for tests."; }
	TypedArray<QUORLToolParameter> get_parameters() const override {
		TypedArray<QUORLToolParameter> parameters;
		parameters.push_back(make_parameter("path")->set_description("A project path.")->set_required());
		parameters.push_back(make_parameter("count")->set_type(QUORLToolParameter::TYPE_NUMBER)->set_required());
		parameters.push_back(make_parameter("flag")->set_type(QUORLToolParameter::TYPE_BOOLEAN));
		parameters.push_back(make_parameter("items")->set_type(QUORLToolParameter::TYPE_ARRAY));
		return parameters;
	}
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override {
		executions++;
		last_arguments = p_arguments;
		if (p_arguments.has("fail")) {
			return make_error_result("it failed");
		}
		if (p_arguments.has("image")) {
			Ref<QUORLToolCallResult> image = make_success_result(p_arguments["image"], QUORLToolCallResult::KIND_IMAGE);
			image->set_mime_type("image/png");
			return image;
		}
		return make_success_result(String("ran with ") + UtilityFunctions::var_to_str(p_arguments), QUORLToolCallResult::KIND_TEXT);
	}
};

// A tool without parameters.
class QUORLTestPlainTool : public QUORLBaseTool {
	GDCLASS(QUORLTestPlainTool, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	String get_name() const override { return "plain_tool"; }
	String get_description() const override { return "No parameters."; }
	TypedArray<QUORLToolParameter> get_parameters() const override { return TypedArray<QUORLToolParameter>(); }
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override { return make_success_result("plain"); }
};

// Keeps the completion of each call and answers only when the test says so.
class QUORLTestLaterTool : public QUORLBaseTool {
	GDCLASS(QUORLTestLaterTool, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	Callable completion;

	String get_name() const override { return "later_tool"; }
	String get_description() const override { return "Answers later."; }
	TypedArray<QUORLToolParameter> get_parameters() const override { return TypedArray<QUORLToolParameter>(); }
	void execute_async(const Dictionary &p_arguments, const Callable &p_completion) override { completion = p_completion; }
};

// Receives tool results through a method callable.
class QUORLTestResultRecorder : public RefCounted {
	GDCLASS(QUORLTestResultRecorder, RefCounted)

protected:
	static void _bind_methods() {}

public:
	std::vector<Ref<QUORLToolCallResult>> results;
	void on_result(const Ref<QUORLToolCallResult> &p_result) { results.push_back(p_result); }
};

// Registers the engine's classes and the classes under test once, before any test runs.
class QUORLTestClasses : public testing::Environment {
	template <class T>
	static void add() {
		if (!internal::ClassRegistry::exists(T::get_class_static())) {
			ClassDB::register_class<T>();
		}
	}

public:
	void SetUp() override {
		// The loggers write into a user folder of this test process's own (ctest runs tests side by side).
		setenv("XDG_DATA_HOME", (testing::TempDir() + "quorl_unit_user_data_" + std::to_string(getpid())).c_str(), 1);
		internal::EngineTypes::register_all();
		// No usage event leaves the machine: the collector's name leads to a closed loopback port.
		internal::map_http_host(QUORLEvent::COLLECTOR_HOST, "127.0.0.1", 9);
		// The extension's own scene-level classes, the tools among them, as the engine registers them.
		if (!internal::ClassRegistry::exists(QUORLToolManager::get_class_static())) {
			initialize_module(MODULE_INITIALIZATION_LEVEL_SCENE);
		}
		add<QUORLTestTool>();
		add<QUORLTestPlainTool>();
		add<QUORLTestLaterTool>();
		add<QUORLTestResultRecorder>();
	}

	void TearDown() override {
		std::error_code error;
		std::filesystem::remove_all(testing::TempDir() + "quorl_unit_user_data_" + std::to_string(getpid()), error);
	}
};

inline testing::Environment *const quorl_test_classes = testing::AddGlobalTestEnvironment(new QUORLTestClasses);

} // namespace godot

#endif // QUORL_TOOL_TEST_SUPPORT_H
