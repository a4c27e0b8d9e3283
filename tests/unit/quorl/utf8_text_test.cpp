#include "text/quorl_utf8_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace godot;

namespace {

PackedByteArray bytes_of(const std::string &p_text) {
	PackedByteArray bytes;
	for (const char c : p_text) {
		bytes.push_back(uint8_t(c));
	}
	return bytes;
}

} // namespace

TEST(Utf8Text, OnlyValidUtf8WithoutNulIsText) {
	const struct {
		std::string bytes;
		bool text;
	} cases[] = {
		{ "", true },
		{ "extends Node\n\tpass\r\n", true },
		{ std::string("\xEF\xBB\xBF") + "extends Node", true }, // byte order mark
		{ "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true }, // up to U+10FFFF
		{ std::string("a\0b", 3), false },
		{ std::string("\0", 1), false },
		{ "caf\xE9", false }, // Latin-1
		{ std::string("\xFF\xFE") + std::string("e\0x\0", 4), false }, // UTF-16 with its byte order mark
		{ "\xC3", false }, // cut short at the end
		{ "\xE2\x82", false },
		{ "\xC3(", false }, // no continuation byte
		{ "\x80", false }, // continuation byte without a lead
		{ "\xC0\xAF", false }, // overlong
		{ "\xE0\x80\xAF", false },
		{ "\xF0\x80\x80\xAF", false },
		{ "\xED\xA0\x80", false }, // surrogate
		{ "\xF4\x90\x80\x80", false }, // above U+10FFFF
		{ "\xF8\x88\x80\x80\x80", false }, // five-byte form
	};
	for (const auto &c : cases) {
		EXPECT_EQ(is_utf8_text(bytes_of(c.bytes)), c.text) << testing::PrintToString(c.bytes);
	}
}
