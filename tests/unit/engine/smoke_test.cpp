/*
 * Checks that splitting "a,,b" on commas keeps the empty middle piece, giving three parts.
 */
#include <godot_cpp/variant/utility_functions.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <gtest/gtest.h>

using namespace godot;

TEST(Values, StringSplitKeepsEmptyPieces) {
	PackedStringArray parts = String("a,,b").split(",");
	ASSERT_EQ(parts.size(), 3);
	EXPECT_EQ(parts[1], String());
}
