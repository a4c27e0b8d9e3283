#include "text/quorl_code_points.h"
#include "tool_support/quorl_nearest_file_names.h"

#include <godot_cpp/variant/variant.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace godot;

namespace {

int32_t distance(const char32_t *p_a, const char32_t *p_b, int32_t p_limit) {
	std::vector<int32_t> table;
	const std::u32string b(p_b);
	return QUORLNearestFileNames::osa_distance(std::u32string(p_a), b.data(), int64_t(b.size()), p_limit, table);
}

} // namespace

TEST(NearestFileNames, DistanceCountsEditsAndSwapsUpToTheLimit) {
	struct Case {
		const char32_t *a;
		const char32_t *b;
		int32_t expected;
	};
	const Case cases[] = {
		{ U"player", U"player", 0 },
		{ U"player", U"plyaer", 1 }, // one swap of neighbours
		{ U"player", U"Player", 1 },
		{ U"ca", U"abc", 3 }, // a swapped pair is not edited again
		{ U"", U"abc", 3 },
		{ U"abc", U"", 3 },
		{ U"kitten", U"sitting", 3 },
		{ U"qqqqqqqqqqqq", U"qqqqqqqqqqqqzzzzzzz", 7 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE((String(c.a) + String(" / ") + String(c.b)).utf8().get_data());
		EXPECT_EQ(distance(c.a, c.b, 7), c.expected);
		// Under a lower limit the exact distance is kept when within it, and only "beyond" told otherwise.
		const int32_t limited = distance(c.a, c.b, 1);
		if (c.expected <= 1) {
			EXPECT_EQ(limited, c.expected);
		} else {
			EXPECT_GT(limited, 1);
		}
	}
	EXPECT_GT(distance(U"aaaaaaaaaaaaaaaaaaaa", U"bbbbbbbbbbbbbbbbbbbb", 7), 7);
}

TEST(NearestFileNames, KeepsTheTenNearestInTheOrderOffered) {
	QUORLNearestFileNames nearest("item");
	// Twelve at distance 1, then one exact name, one at distance 2 and names beyond the limit.
	for (int i = 0; i < 12; i++) {
		nearest.offer(U"res://a", to_code_points(vformat("ite%d.gd", i)));
	}
	nearest.offer(U"res://b/", U"item.tscn");
	nearest.offer(U"res://b", U"it.gd");
	nearest.offer(U"res://b", U"completely_different.gd");
	nearest.offer(U"res://b", U"item.with.dots");

	std::vector<String> expected = { "res://b/item.tscn" };
	for (int i = 0; i < 9; i++) {
		expected.push_back(vformat("res://a/ite%d.gd", i));
	}
	EXPECT_EQ(nearest.best(), expected);
}
