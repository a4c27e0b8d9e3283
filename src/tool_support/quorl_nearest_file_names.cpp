#include "tool_support/quorl_nearest_file_names.h"

#include "text/quorl_code_points.h"
#include "tool_support/quorl_project_file_walk.h"

#include <algorithm>
#include <cstdlib>

namespace godot {

QUORLNearestFileNames::QUORLNearestFileNames(const String &p_query) {
	if (!p_query.is_empty()) {
		query.assign(p_query.ptr(), size_t(p_query.length()));
	}
}

int32_t QUORLNearestFileNames::distance_limit() const {
	size_t kept = 0;
	for (int32_t distance = 0; distance <= MAX_DISTANCE; distance++) {
		kept += by_distance[distance].size();
		// A file at this distance would come after those already kept at it or nearer.
		if (kept >= MAX_RESULTS) {
			return distance - 1;
		}
	}
	return MAX_DISTANCE;
}

void QUORLNearestFileNames::offer(std::u32string_view p_folder_path, std::u32string_view p_name) {
	const char32_t *name = p_name.data();
	const int64_t length = int64_t(p_name.size());
	const int64_t extension_start = find_extension_start(name, length);
	const int64_t base_length = extension_start < 0 ? length : extension_start - 1;
	const int32_t limit = distance_limit();
	// The distance is at least the difference in length.
	if (std::abs(base_length - int64_t(query.size())) > limit) {
		return;
	}
	const int32_t distance = osa_distance(query, name, base_length, limit, distance_table);
	if (distance <= limit) {
		by_distance[distance].push_back(string_from_code_points(join_project_path(p_folder_path, p_name)));
	}
}

std::vector<String> QUORLNearestFileNames::best() const {
	std::vector<String> paths;
	for (const std::vector<String> &kept : by_distance) {
		for (const String &path : kept) {
			if (paths.size() == MAX_RESULTS) {
				return paths;
			}
			paths.push_back(path);
		}
	}
	return paths;
}

int32_t QUORLNearestFileNames::osa_distance(const std::u32string &p_a, const char32_t *p_b, int64_t p_b_length, int32_t p_limit,
		std::vector<int32_t> &r_table) {
	const int64_t n = int64_t(p_a.size());
	const int64_t m = p_b_length;
	r_table.resize(size_t((n + 1) * (m + 1)));
	auto at = [&r_table, m](int64_t i, int64_t j) -> int32_t & { return r_table[size_t(i * (m + 1) + j)]; };
	for (int64_t j = 0; j <= m; j++) {
		at(0, j) = int32_t(j);
	}
	const char32_t *a = p_a.data();
	const char32_t *b = p_b;
	bool previous_row_beyond = false;
	for (int64_t i = 1; i <= n; i++) {
		at(i, 0) = int32_t(i);
		int32_t row_least = at(i, 0);
		for (int64_t j = 1; j <= m; j++) {
			const int32_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
			int32_t cell = std::min({ at(i - 1, j - 1) + cost, at(i, j - 1) + 1, at(i - 1, j) + 1 });
			if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
				cell = std::min(cell, at(i - 2, j - 2) + 1);
			}
			at(i, j) = cell;
			row_least = std::min(row_least, cell);
		}
		// Every cell of a row comes from the two rows above it plus at least nothing: once two rows in a row are
		// beyond the limit, so is every row after them.
		const bool row_beyond = row_least > p_limit;
		if (row_beyond && previous_row_beyond) {
			return p_limit + 1;
		}
		previous_row_beyond = row_beyond;
	}
	return at(n, m);
}

} // namespace godot
