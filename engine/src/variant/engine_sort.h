/*
 * Sorts a raw array in place with an EngineSort object whose array pointer and report flag are
 * state shared by its helpers during one sort() call. sort() first runs introsort, which
 * partitions ranges longer than 16 but leaves each final range unsorted inside, and switches to
 * heap-based partial_sort when the depth budget runs out. One insertion pass then finishes the
 * array. Bounds checks inside the otherwise unguarded loops call bad_compare, which prints at most
 * once per sorter.
 */
#ifndef GODOT_STANDIN_ENGINE_SORT_H
#define GODOT_STANDIN_ENGINE_SORT_H

#include <godot_cpp/core/error_macros.hpp>

#include <utility>
#include <vector>

namespace godot::internal {

// The engine's sort: introsort (median-of-three quicksort, heapsort past a depth limit) with a final
// insertion sort; ranges of up to 16 elements are only insertion-sorted, so they keep the order of
// equal elements. Matching it keeps the order of equal or incomparable elements as the engine leaves it.
// Comparisons that are not a strict weak order are reported instead of running past the range.
template <class T, class Less>
class EngineSort {
	static const int THRESHOLD = 16;
	Less _less;
	T *_a = nullptr;
	bool _bad_reported = false;

	void bad_compare() {
		if (!_bad_reported) {
			ERR_PRINT("bad comparison function; sorting will be broken");
			_bad_reported = true;
		}
	}

	const T &median_of_3(const T &a, const T &b, const T &c) {
		if (_less(a, b)) {
			if (_less(b, c)) {
				return b;
			}
			return _less(a, c) ? c : a;
		}
		if (_less(a, c)) {
			return a;
		}
		return _less(b, c) ? c : b;
	}

	// Gives floor(log2 n) for n >= 1, and sort() only calls it with n >= 2. For n = 100 it gives
	// 6, so introsort may partition 12 levels deep.
	static int bitlog(int n) {
		int k = 0;
		for (; n != 1; n >>= 1) {
			k++;
		}
		return k;
	}

	void push_heap(int first, int hole, int top, T value) {
		int parent = (hole - 1) / 2;
		while (hole > top && _less(_a[first + parent], value)) {
			_a[first + hole] = std::move(_a[first + parent]);
			hole = parent;
			parent = (hole - 1) / 2;
		}
		_a[first + hole] = std::move(value);
	}

	// Sifts the hole down to a leaf, always moving up the larger child (second is the right child,
	// second - 1 the left), then push_heap lifts value back toward top. The second == len case is
	// a last node that has only a left child.
	void adjust_heap(int first, int hole, int len, T value) {
		int top = hole;
		int second = 2 * hole + 2;
		while (second < len) {
			if (_less(_a[first + second], _a[first + (second - 1)])) {
				second--;
			}
			_a[first + hole] = std::move(_a[first + second]);
			hole = second;
			second = 2 * (second + 1);
		}
		if (second == len) {
			_a[first + hole] = std::move(_a[first + (second - 1)]);
			hole = second - 1;
		}
		push_heap(first, hole, top, std::move(value));
	}

	// value is taken by value because callers pass the element at result, which is overwritten
	// with the heap's maximum before value is placed.
	void pop_heap(int first, int last, int result, T value) {
		_a[result] = std::move(_a[first]);
		adjust_heap(first, 0, last - first, std::move(value));
	}

	void make_heap(int first, int last) {
		if (last - first < 2) {
			return;
		}
		int len = last - first;
		int parent = (len - 2) / 2;
		while (true) {
			adjust_heap(first, parent, len, _a[first + parent]);
			if (parent == 0) {
				return;
			}
			parent--;
		}
	}

	// The heap on [first, middle) holds the smallest elements seen so far, with their maximum at
	// first; each later element smaller than that maximum replaces it. Repeatedly popping the
	// maximum to the end then sorts the heap. introsort calls this with middle == last, which
	// makes it a plain heapsort.
	void partial_sort(int first, int last, int middle) {
		make_heap(first, middle);
		for (int i = middle; i < last; i++) {
			if (_less(_a[i], _a[first])) {
				pop_heap(first, middle, i, _a[i]);
			}
		}
		while (middle - first > 1) {
			middle--;
			pop_heap(first, middle, middle, _a[middle]);
		}
	}

	// pivot is a copy, because the swaps would change a pivot that referred into the array. With a
	// consistent order the pivot's value lies in the range and stops both scans, so the end and
	// begin checks only fire when it does not.
	int partition(int first, int last, T pivot) {
		const int begin = first;
		const int end = last;
		while (true) {
			while (_less(_a[first], pivot)) {
				if (first == end - 1) {
					bad_compare();
					break;
				}
				first++;
			}
			last--;
			while (_less(pivot, _a[last])) {
				if (last == begin) {
					bad_compare();
					break;
				}
				last--;
			}
			if (!(first < last)) {
				return first;
			}
			std::swap(_a[first], _a[last]);
			first++;
		}
	}

	void introsort(int first, int last, int depth) {
		while (last - first > THRESHOLD) {
			if (depth == 0) {
				partial_sort(first, last, last);
				return;
			}
			depth--;
			// Recursion handles the right part while the loop continues on the left, so only
			// ranges of 16 or fewer elements remain for the insertion pass.
			int cut = partition(first, last, median_of_3(_a[first], _a[first + (last - first) / 2], _a[last - 1]));
			introsort(cut, last, depth);
			last = cut;
		}
	}

	void unguarded_linear_insert(int last, T value) {
		int next = last - 1;
		while (_less(value, _a[next])) {
			if (next == 0) {
				bad_compare();
				break;
			}
			_a[last] = std::move(_a[next]);
			last = next;
			next--;
		}
		_a[last] = std::move(value);
	}

	void linear_insert(int first, int last) {
		T value = _a[last];
		if (_less(value, _a[first])) {
			for (int i = last; i > first; i--) {
				_a[i] = std::move(_a[i - 1]);
			}
			_a[first] = std::move(value);
		} else {
			unguarded_linear_insert(last, std::move(value));
		}
	}

	void insertion_sort(int first, int last) {
		if (first == last) {
			return;
		}
		for (int i = first + 1; i != last; i++) {
			linear_insert(first, i);
		}
	}

public:
	explicit EngineSort(Less p_less) :
			_less(std::move(p_less)) {}

	void sort(T *p_array, int p_len) {
		if (p_len < 2) {
			return;
		}
		_a = p_array;
		introsort(0, p_len, bitlog(p_len) * 2);
		// After introsort the smallest element lies within the first 16, so once those are sorted
		// each later insertion meets a smaller-or-equal element before index 0.
		if (p_len > THRESHOLD) {
			insertion_sort(0, THRESHOLD);
			for (int i = THRESHOLD; i != p_len; i++) {
				unguarded_linear_insert(i, _a[i]);
			}
		} else {
			insertion_sort(0, p_len);
		}
	}
};

template <class T, class Less>
void engine_sort(std::vector<T> &r_items, Less p_less) {
	EngineSort<T, Less> sorter(std::move(p_less));
	sorter.sort(r_items.data(), int(r_items.size()));
}

} // namespace godot::internal

#endif // GODOT_STANDIN_ENGINE_SORT_H
