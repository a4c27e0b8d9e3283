/*
 * Checks how escapes in quoted strings are read by two parsers, the JSON class and the engine's
 * value-text parser. Each table row gives the source text and either the decoded string or the
 * exact error message. JSON rows use a fresh JSON object per row. Value-text rows are read both by
 * str_to_var and inside a list assignment, since only the second path reports an error text.
 */
#include <godot_cpp/classes/json.hpp>

#include "core/engine_types.h"
#include "variant/text_formats.h"

#include <gtest/gtest.h>

using namespace godot;

// Escapes in quoted strings as a real Godot 4.2 reads them: JSON refuses unknown escapes and pairs
// surrogates only as \uXXXX\uXXXX; value texts keep unknown escapes, take six-digit \U and pair a
// lead surrogate with whichever escape follows it.

namespace {

// Exact error messages the parsers must produce.
const char *LEAD = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
const char *TRAIL = "Invalid UTF-16 sequence in string, unpaired trail surrogate";
const char *HEX = "Malformed hex constant in string";
const char *UNTERMINATED = "Unterminated String";

struct EscapeRow {
	const char *text;
	// The string read, or nullptr when the text is refused.
	const char32_t *value;
	// Why it is refused.
	const char *error;
};

std::string shown(const String &p_text) {
	return p_text.utf8().get_data();
}

// The error of a file assignment whose value is a list holding p_text, closed when p_text is a whole string.
String error_inside_list(const String &p_text) {
	// A lone opening quote also ends with a quote, so the length must exceed 1 before the list is
	// closed: "x" becomes ["x"], while "abc stays unclosed and still fails as unterminated.
	String list = String("[") + p_text + (p_text.length() > 1 && p_text.ends_with("\"") ? String("]") : String());
	internal::VariantTextParser parser(String("x = ") + list);
	internal::VariantTextParser::Tag tag;
	String assign;
	Variant value;
	String error;
	// The whole "x = ..." text must parse; success maps to an empty String so accepted and refused
	// rows compare the same way.
	return parser.parse_tag_assign_eof(tag, assign, value, error) == OK ? String() : error;
}

} // namespace

TEST(ValuesStringEscapes, Json) {
	internal::EngineTypes::register_all();
	const EscapeRow rows[] = {
		{ R"("\b\t\n\f\r\"\\\/")", U"\b\t\n\f\r\"\\/", nullptr },
		{ R"("\u00e9\u0041\uFFFF")", U"\u00e9A\uFFFF", nullptr },
		{ R"("\ud83d\ude00")", U"\U0001F600", nullptr },
		{ R"("\uD83D\uDE00")", U"\U0001F600", nullptr },
		{ R"("\x")", nullptr, "Invalid escape sequence." },
		{ R"("\a")", nullptr, "Invalid escape sequence." },
		{ R"("\v")", nullptr, "Invalid escape sequence." },
		{ R"("\0")", nullptr, "Invalid escape sequence." },
		{ R"("\'")", nullptr, "Invalid escape sequence." },
		{ R"("\U01F600")", nullptr, "Invalid escape sequence." },
		{ R"("\ud83dx")", nullptr, LEAD },
		{ R"("\ud83d")", nullptr, LEAD },
		{ R"("\ud83d\ud83d")", nullptr, LEAD },
		{ R"("\ud83d\n")", nullptr, LEAD },
		{ R"("\ud83d\U00DE00")", nullptr, LEAD },
		{ R"("\ud83d)", nullptr, LEAD },
		{ R"("\ud83d\)", nullptr, LEAD },
		{ R"("\ude00")", nullptr, TRAIL },
		{ R"("\ude00\ud83d")", nullptr, TRAIL },
		{ R"("\u12G4")", nullptr, HEX },
		{ R"("\uZ")", nullptr, HEX },
		{ R"("\ud83d\uZZZZ")", nullptr, HEX },
		{ R"("\u12)", nullptr, UNTERMINATED },
		{ R"("\)", nullptr, UNTERMINATED },
		{ R"("abc)", nullptr, UNTERMINATED },
		{ R"("\ud83d\u12)", nullptr, UNTERMINATED },
	};
	for (const EscapeRow &row : rows) {
		Ref<JSON> json;
		json.instantiate();
		Error err = json->parse(String(row.text));
		if (row.value != nullptr) {
			EXPECT_EQ(err, OK) << row.text << ": " << shown(json->get_error_message());
			EXPECT_EQ(json->get_data().get_type(), Variant::STRING) << row.text;
			// Compares UTF-32 code points, so a joined surrogate pair must decode to a single code
			// point.
			EXPECT_EQ(String(json->get_data().operator String())._get_std(), std::u32string(row.value)) << row.text;
		} else {
			EXPECT_EQ(err, ERR_PARSE_ERROR) << row.text;
			EXPECT_EQ(shown(json->get_error_message()), row.error) << row.text;
			// Refused text leaves no data behind.
			EXPECT_EQ(json->get_data().get_type(), Variant::NIL) << row.text;
		}
	}
}

TEST(ValuesStringEscapes, ValueText) {
	internal::EngineTypes::register_all();
	const EscapeRow rows[] = {
		{ R"("\b\t\n\f\r\"\\\/")", U"\b\t\n\f\r\"\\/", nullptr },
		{ R"("\x\a\v\0\'")", U"xav0'", nullptr },
		{ R"("\U01F600")", U"\U0001F600", nullptr },
		{ R"("\U01f600x")", U"\U0001F600x", nullptr },
		{ R"("\u00e9\u0041\uFFFF")", U"\u00e9A\uFFFF", nullptr },
		{ R"("\ud83d\ude00")", U"\U0001F600", nullptr },
		{ R"("\ud83d\U00DE00")", U"\U0001F600", nullptr },
		{ R"("\U00D83D\U00DE00")", U"\U0001F600", nullptr },
		{ R"("\U00D83D\ude00")", U"\U0001F600", nullptr },
		{ R"(&"\x\ud83d\ude00")", U"x\U0001F600", nullptr },
		{ R"("\ud83dx")", nullptr, LEAD },
		{ R"("\ud83d")", nullptr, LEAD },
		{ R"("\ud83d\ud83d")", nullptr, LEAD },
		{ R"("\ud83d\n")", nullptr, LEAD },
		{ R"("\ud83d\x")", nullptr, LEAD },
		{ R"(&"\ud83d")", nullptr, LEAD },
		{ R"("\ude00")", nullptr, TRAIL },
		{ R"("\ude00\ud83d")", nullptr, TRAIL },
		{ R"("\U1F600")", nullptr, HEX },
		{ R"("\u12G4")", nullptr, HEX },
		{ R"("\uZ")", nullptr, HEX },
		{ R"("\U12345G")", nullptr, HEX },
		{ R"("\u12)", nullptr, UNTERMINATED },
		{ R"("\U1234)", nullptr, UNTERMINATED },
		{ R"("\)", nullptr, UNTERMINATED },
		{ R"("abc)", nullptr, UNTERMINATED },
		{ R"("\ud83d)", nullptr, UNTERMINATED },
		{ R"("\ud83d\)", nullptr, UNTERMINATED },
		{ R"("\ud83d\u12)", nullptr, UNTERMINATED },
	};
	for (const EscapeRow &row : rows) {
		String text(row.text);
		Variant value = internal::str_to_var(text);
		if (row.value != nullptr) {
			// A leading & makes the text a StringName rather than a String.
			EXPECT_EQ(value.get_type(), text.begins_with("&") ? Variant::STRING_NAME : Variant::STRING) << row.text;
			EXPECT_EQ(String(value.operator String())._get_std(), std::u32string(row.value)) << row.text;
			// Accepted text must also parse without error inside a list.
			EXPECT_EQ(shown(error_inside_list(text)), "") << row.text;
		} else {
			// str_to_var gives NIL on failure and no message, so the message is checked through
			// the list parse.
			EXPECT_EQ(value.get_type(), Variant::NIL) << row.text;
			EXPECT_EQ(shown(error_inside_list(text)), row.error) << row.text;
		}
	}
}

// Line breaks inside a string count as lines; an escaped one does not.
TEST(ValuesStringEscapes, LinesInsideStrings) {
	internal::VariantTextParser parser(String("\"a\nb\\nc\" 1"));
	Variant value;
	String error;
	// parse_value reads only the first value and leaves the trailing 1 unread.
	ASSERT_EQ(parser.parse_value(value, error), OK);
	EXPECT_EQ(String(value.operator String()), String("a\nb\nc"));
	// The one raw break inside the string moves the line count from 1 to 2.
	EXPECT_EQ(parser.get_line(), 2);

	Ref<JSON> json;
	json.instantiate();
	EXPECT_EQ(json->parse(String("[\"a\nb\\nc\", \"\\q\"]")), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_error_line(), 1);
}
