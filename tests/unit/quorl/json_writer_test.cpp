/*
 * Checks that write_json_utf8 yields exactly the bytes of the engine's route for a range of
 * values, and returns false for values it does not write. In the engine's route, JSON::stringify
 * is called with no indent, sorted keys and no full precision, the HTTP server escapes control
 * characters, and the result is converted to UTF-8. When the writer returns false,
 * QUORLHTTPServer::encode_json is expected to answer with the engine's bytes.
 */
#include "server/quorl_http_server.h"
#include "text/quorl_json_writer.h"

#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace godot;

namespace {

// The bytes of the engine's route: its JSON text, control characters escaped, then its UTF-8 conversion.
std::string engine_bytes(const Variant &p_value) {
	// Sorted keys and no full precision are passed explicitly, so the unsorted dictionary and
	// numbers such as 0.1 and 1e20 below are compared against that exact form.
	const PackedByteArray bytes = QUORLHTTPServer::escape_json_control_characters(JSON::stringify(p_value, "", true, false)).to_utf8_buffer();
	return std::string(reinterpret_cast<const char *>(bytes.ptr()), size_t(bytes.size()));
}

// Wraps a value under one key, so every case reaches the writer as a dictionary.
Dictionary entry(const String &p_key, const Variant &p_value) {
	Dictionary entries;
	entries[p_key] = p_value;
	return entries;
}

} // namespace

TEST(JSONWriter, WritesTheBytesOfTheEnginesStringifierAndEscapes) {
	String every_character;
	// Code points 1 to 255 cover every C0 control, DEL and the Latin-1 range; zero is left out.
	for (char32_t c = 1; c < 0x100; c++) {
		every_character += String::chr(c);
	}
	Array nested;
	nested.push_back(entry("b", Array()));
	nested.push_back(Dictionary());
	nested.push_back(Variant());
	nested.push_back(true);
	nested.push_back(false);
	nested.push_back(String());
	// Insertion order differs from sorted order: the empty key, "Zeta" before "a", and "é" after
	// "zeta". The writer must order keys as the engine does.
	Dictionary unsorted;
	unsorted["zeta"] = 1;
	unsorted["Zeta"] = 2;
	unsorted["alpha"] = "é";
	unsorted["\u00e9"] = "after z";
	unsorted["a"] = 0.5;
	unsorted[""] = -3;
	const Variant cases[] = {
		Dictionary(),
		entry("content", String()),
		entry("content", every_character),
		entry("content", String(U"quote \" backslash \\ slash / \\v \v \b\f\n\r\t \u0001\u001f\u007f")),
		entry("content", String(U"non-ASCII \u00e9\u65e5\u672c \u2028\uffff, emoji \U0001F600 and \U0010FFFF")),
		entry("content", String(U"%s %d {} [lb]")),
		entry(String(U"key \u000b\"\\ \U0001F600"), String(U"\u000b")),
		entry("nested", nested),
		unsorted,
		entry("numbers", Array::make(0, -1, 1.5, 1e20, int64_t(123456789012), 0.1)),
	};
	for (const Variant &value : cases) {
		std::string written;
		// On false, the message shows the engine's bytes for the case, and ASSERT ends the test so
		// a declined case is not compared.
		ASSERT_TRUE(write_json_utf8(value, written)) << engine_bytes(value);
		EXPECT_EQ(written, engine_bytes(value));
	}
}

TEST(JSONWriter, LeavesToTheEngineWhatItDoesNotWrite) {
	std::string written;
	// A lone surrogate, a Vector2 and a non-string key are each declined.
	EXPECT_FALSE(write_json_utf8(entry("content", String::chr(0xD800)), written));
	EXPECT_FALSE(write_json_utf8(entry("content", Vector2(1, 2)), written));
	Dictionary number_key;
	number_key[1] = "one";
	EXPECT_FALSE(write_json_utf8(number_key, written));
	// The reply's bytes are the engine's then.
	const Dictionary surrogate = entry("content", String::chr(0xD800) + String("x"));
	const PackedByteArray encoded = QUORLHTTPServer::encode_json(surrogate);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(encoded.ptr()), size_t(encoded.size())), engine_bytes(surrogate));
}
