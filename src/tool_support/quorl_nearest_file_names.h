#ifndef QUORL_NEAREST_FILE_NAMES_H
#define QUORL_NEAREST_FILE_NAMES_H

#include <godot_cpp/variant/string.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace godot {

// The files whose base name (the name without its extension) is nearest to a query by optimal string alignment
// distance, up to MAX_DISTANCE: the best MAX_RESULTS, nearest first, files at the same distance in the order they
// were offered. Only the files that can still be among the best are kept.
class QUORLNearestFileNames {
public:
	static constexpr int32_t MAX_DISTANCE = 7;
	static constexpr size_t MAX_RESULTS = 10;

private:
	std::u32string query;
	// The kept paths by their distance.
	std::array<std::vector<String>, MAX_DISTANCE + 1> by_distance;
	std::vector<int32_t> distance_table;

	// The greatest distance at which a file offered now would still be among the best; -1 when none would.
	int32_t distance_limit() const;

public:
	explicit QUORLNearestFileNames(const String &p_query);

	// Offers the file p_name of the folder p_folder_path.
	void offer(std::u32string_view p_folder_path, std::u32string_view p_name);
	// The paths of the best files, nearest first.
	std::vector<String> best() const;

	// The optimal string alignment distance of a and b (insertions, deletions, substitutions and swaps of two
	// neighbours, each 1); any number above p_limit when it is above p_limit. r_table is working space.
	static int32_t osa_distance(const std::u32string &p_a, const char32_t *p_b, int64_t p_b_length, int32_t p_limit,
			std::vector<int32_t> &r_table);
};

} // namespace godot

#endif // QUORL_NEAREST_FILE_NAMES_H
