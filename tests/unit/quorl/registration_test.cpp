/*
 * Checks that objects the engine's class database creates by name are complete default instances.
 * The tool manager gets a nonempty tool list, the same size as one built with memnew. A logger, a
 * tool parameter and a received HTTP request all start with empty fields.
 */
#include "logging/quorl_logger.h"
#include "server/quorl_received_http_request.h"
#include "tool_support/quorl_tool_parameter.h"
#include "tools/quorl_tool_manager.h"

#include <godot_cpp/classes/class_db_singleton.hpp>

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace godot;

// What the engine creates through a class's create callback is a fully built default instance.
TEST(Registration, EngineCreatedInstancesAreFullyBuilt) {
	ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();

	Ref<QUORLToolManager> manager = class_db->instantiate("QUORLToolManager");
	ASSERT_TRUE(manager.is_valid());
	Ref<QUORLToolManager> own = memnew(QUORLToolManager);
	EXPECT_GT(manager->get_tools().size(), 0);
	// Matching the count of a directly constructed manager shows the engine's create path runs the
	// same construction that fills the tool list.
	EXPECT_EQ(manager->get_tools().size(), own->get_tools().size());

	Ref<QUORLLogger> logger = class_db->instantiate("QUORLLogger");
	ASSERT_TRUE(logger.is_valid());
	EXPECT_EQ(logger->get_name(), String());

	Ref<QUORLToolParameter> parameter = class_db->instantiate("QUORLToolParameter");
	ASSERT_TRUE(parameter.is_valid());
	EXPECT_EQ(parameter->get_name(), String());

	Ref<QUORLReceivedHTTPRequest> request = class_db->instantiate("QUORLReceivedHTTPRequest");
	ASSERT_TRUE(request.is_valid());
	EXPECT_TRUE(request->method.is_empty());
	EXPECT_TRUE(request->path.is_empty());
	EXPECT_TRUE(request->body.is_empty());
}
