/*
 * Checks the engine's RegEx and RegExMatch against expected results: table-driven substitutions,
 * group and name lookups on a match, and the report for a pattern that fails to compile. The
 * fixture registers engine types before each test.
 */
#include <godot_cpp/classes/reg_ex.hpp>
#include <godot_cpp/classes/reg_ex_match.hpp>

#include "core/engine_types.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

using namespace godot;

namespace {

struct SubCase {
	const char *pattern;
	const char *subject;
	const char *replacement;
	// Replace every match rather than only the first.
	bool all;
	int offset;
	// Exclusive end of the searched range; -1 searches to the end of the subject.
	int end;
	const char *expected;
};

class ValuesRegEx : public ::testing::Test {
protected:
	void SetUp() override { godot::internal::EngineTypes::register_all(); }
};

} // namespace

TEST_F(ValuesRegEx, SubstitutesAsTheEngineDoes) {
	static const SubCase cases[] = {
		{ "[^0-9]", "6-dev", "", true, 0, -1, "6" },
		{ "[^0-9]", "a1b2c3", "", false, 0, -1, "1b2c3" },
		{ "o", "foo boo", "0", true, 0, -1, "f00 b00" },
		{ "(\\w+)@(\\w+)", "me@host", "$2 at $1", false, 0, -1, "host at me" },
		{ "x", "no match", "y", true, 0, -1, "no match" },
		{ "é", "café é", "e", true, 0, -1, "cafe e" },
		{ "a", "aaaa", "b", true, 2, -1, "aabb" },
		// Matching stops at `end`; what follows is kept.
		{ "a", "aaaa", "b", true, 0, 2, "bbaa" },
		{ "", "ab", "-", true, 0, -1, "-a-b-" },
	};
	for (const SubCase &row : cases) {
		// Patterns and subjects pass through String::utf8 so the non-ASCII rows keep their
		// characters.
		Ref<RegEx> regex = RegEx::create_from_string(String::utf8(row.pattern));
		ASSERT_TRUE(regex->is_valid()) << row.pattern;
		EXPECT_EQ(regex->sub(String::utf8(row.subject), String::utf8(row.replacement), row.all, row.offset, row.end), String::utf8(row.expected)) << row.pattern << " on " << row.subject;
	}
}

TEST_F(ValuesRegEx, SearchesGroupsAndNames) {
	Ref<RegEx> regex;
	regex.instantiate();
	ASSERT_EQ(regex->compile("(?<major>\\d+)\\.(\\d+)(x)?"), OK);
	// The named group is counted along with the two unnamed ones.
	EXPECT_EQ(regex->get_group_count(), 3);
	EXPECT_EQ(regex->get_names(), PackedStringArray({ "major" }));

	// The search starts at offset 1; "10.25" begins at index 2, and group 2, "25", spans indices 5
	// to 7.
	Ref<RegExMatch> match = regex->search("v 10.25 and 3.4", 1);
	ASSERT_TRUE(match.is_valid());
	EXPECT_EQ(match->get_string(), String("10.25"));
	EXPECT_EQ(match->get_string("major"), String("10"));
	EXPECT_EQ(match->get_start(2), 5);
	EXPECT_EQ(match->get_end(2), 7);
	// An unmatched group and an unknown name read as empty at -1.
	EXPECT_EQ(match->get_string(3), String());
	EXPECT_EQ(match->get_start(3), -1);
	EXPECT_EQ(match->get_start("minor"), -1);
	EXPECT_EQ(match->get_strings(), PackedStringArray({ "10.25", "10", "25", "" }));

	TypedArray<RegExMatch> all = regex->search_all("1.2 3.4 5.6");
	ASSERT_EQ(all.size(), 3);
	EXPECT_EQ(Ref<RegExMatch>(all[2])->get_string(), String("5.6"));
	EXPECT_TRUE(regex->search("none").is_null());

	// Empty matches advance by one character instead of looping.
	Ref<RegEx> empty = RegEx::create_from_string("x*");
	// The empty matches fall at positions 0, 1 and 2.
	EXPECT_EQ(empty->search_all("ab").size(), 3);
}

TEST_F(ValuesRegEx, BadPatternIsReportedAndLeavesNoExpression) {
	scene_test::ErrorCapture errors;
	// Console printing is off only around the failing compile, while ErrorCapture still receives
	// the message.
	godot::internal::set_print_to_console(false);
	Ref<RegEx> regex;
	regex.instantiate();
	ASSERT_EQ(regex->compile("a"), OK);
	EXPECT_EQ(regex->compile("(unclosed"), FAILED);
	godot::internal::set_print_to_console(true);
	EXPECT_FALSE(regex->is_valid());
	// A failed compile also drops the earlier pattern "a".
	EXPECT_EQ(regex->get_pattern(), String());
	EXPECT_NE(errors.text().find("missing closing parenthesis"), std::string::npos) << errors.text();
}
