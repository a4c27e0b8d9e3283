#include "server/quorl_http_server.h"

#include <godot_cpp/classes/json.hpp>

#include <gtest/gtest.h>

using namespace godot;

namespace {

String reply_json(const String &p_text) {
	Dictionary data;
	data["content"] = p_text;
	return QUORLHTTPServer::escape_json_control_characters(JSON::stringify(data, "", true, false));
}

} // namespace

TEST(HTTPReplyJSON, ControlCharactersAreEscapedAsRFC8259Asks) {
	struct Case {
		const char32_t *text;
		const char *expected;
	} cases[] = {
		{ U"plain", R"({"content":"plain"})" },
		{ U"a\u0001b\u001fc", R"({"content":"a\u0001b\u001fc"})" },
		// The engine writes U+000B as \v, which JSON does not have.
		{ U"tab\vv", R"({"content":"tab\u000bv"})" },
		// A backslash the client sent, followed by "v", is two characters and stays so.
		{ U"\\v \\\u000b", R"({"content":"\\v \\\u000b"})" },
		{ U"\"\u001a\"", R"({"content":"\"\u001a\""})" },
		{ U"\b\f\n\r\t", R"({"content":"\b\f\n\r\t"})" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(reply_json(String(c.text)), String(c.expected)) << c.expected;
	}
	// Every control character, in a key too, leaves nothing raw and parses back to the same text.
	for (char32_t c = 1; c < 0x20; c++) {
		const char32_t text[] = { 'x', c, 'y', 0 };
		Dictionary data;
		data[String(text)] = String(text);
		const String json = QUORLHTTPServer::escape_json_control_characters(JSON::stringify(data, "", true, false));
		for (int64_t i = 0; i < json.length(); i++) {
			EXPECT_GE(json[i], U' ') << int(c);
		}
		EXPECT_FALSE(json.contains("\\v")) << int(c);
		EXPECT_EQ(JSON::parse_string(json), Variant(data)) << int(c);
	}
}
