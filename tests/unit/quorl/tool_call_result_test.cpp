/*
 * Tests the results made by make_success_result and make_error_result: reply text, success and
 * error flags, kind and MIME type.
 */
#include "tool_support/quorl_tool_call_result.h"

#include <gtest/gtest.h>

using namespace godot;

TEST(ToolCallResult, ReplyTextAddsThePrefixOnlyToUnmarkedErrors) {
	const String prefix = QUORLToolCallResult::ERROR_PREFIX;
	struct Case {
		const char *text;
		bool success;
		String reply;
	};
	// An error gets ERROR_PREFIX in front unless its text already starts with "error" in any
	// letter case. So "ErRoR x" is kept as is, "File not found…" gains the prefix, and an empty
	// error becomes the prefix alone. These success texts come back unchanged, including empty.
	const Case cases[] = {
		{ "error: disk full", false, "error: disk full" },
		{ "ERROR in line 3", false, "ERROR in line 3" },
		{ "ErRoR x", false, "ErRoR x" },
		{ "File not found: res://a.gd", false, prefix + String("File not found: res://a.gd") },
		{ "", false, prefix },
		{ "Node added", true, "Node added" },
		{ "", true, "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		Ref<QUORLToolCallResult> result = c.success ? make_success_result(c.text) : make_error_result(c.text);
		EXPECT_EQ(result->get_reply_text(), c.reply);
		EXPECT_EQ(result->is_success(), c.success);
		EXPECT_EQ(result->is_error(), !c.success);
	}
}

TEST(ToolCallResult, KindsAndMimeType) {
	Ref<QUORLToolCallResult> text = make_success_result("t");
	EXPECT_EQ(text->get_kind(), QUORLToolCallResult::KIND_TEXT);
	EXPECT_EQ(text->get_kind_name(), String("text"));
	// An image result carries its data as text and has no MIME type until one is set.
	Ref<QUORLToolCallResult> image = make_success_result("aGVsbG8=", QUORLToolCallResult::KIND_IMAGE);
	EXPECT_EQ(image->get_kind(), QUORLToolCallResult::KIND_IMAGE);
	EXPECT_EQ(image->get_kind_name(), String("image"));
	EXPECT_TRUE(image->get_mime_type().is_empty());
	image->set_mime_type("image/png");
	EXPECT_EQ(image->get_mime_type(), String("image/png"));
	// This error result is of the text kind and has no MIME type.
	Ref<QUORLToolCallResult> error = make_error_result("bad");
	EXPECT_EQ(error->get_kind(), QUORLToolCallResult::KIND_TEXT);
	EXPECT_EQ(error->get_kind_name(), String("text"));
	EXPECT_TRUE(error->get_mime_type().is_empty());
}
