#ifndef GODOT_STANDIN_CONTAINERS_INTERNAL_H
#define GODOT_STANDIN_CONTAINERS_INTERNAL_H

#include <godot_cpp/variant/variant.hpp>

#include "variant/variant_ops.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace godot::internal {

struct VariantHasher {
	size_t operator()(const Variant &p_v) const { return p_v.hash(); }
};

// Key identity as dictionaries see it: same type and same value (1 and 1.0 are different keys),
// except that a String and a StringName with the same text are the same key.
struct VariantKeyEqual {
	bool operator()(const Variant &p_a, const Variant &p_b) const { return variant_string_like_equal(p_a, p_b); }
};

struct ArrayData {
	std::vector<Variant> items;
	int typed_builtin = Variant::NIL;
	StringName typed_class_name;
	Variant typed_script;
	bool read_only = false;
};

// Entries in insertion order, each in an allocation of its own as the engine's hash map elements are,
// so that a dictionary that grows leaves no large blocks behind; the index maps a key's hash to the
// positions of the entries with that hash, so that each key is stored once.
struct DictionaryData {
	std::vector<std::unique_ptr<std::pair<Variant, Variant>>> entries;
	std::unordered_multimap<size_t, size_t> index;
	bool read_only = false;

	// The position of p_key's entry, or -1.
	int64_t find(const Variant &p_key) const {
		auto range = index.equal_range(VariantHasher()(p_key));
		for (auto it = range.first; it != range.second; ++it) {
			if (VariantKeyEqual()(entries[it->second]->first, p_key)) {
				return int64_t(it->second);
			}
		}
		return -1;
	}

	void add(const Variant &p_key, const Variant &p_value) {
		entries.push_back(std::make_unique<std::pair<Variant, Variant>>(p_key, p_value));
		index.emplace(VariantHasher()(entries.back()->first), entries.size() - 1);
	}

	void reindex() {
		index.clear();
		for (size_t i = 0; i < entries.size(); i++) {
			index.emplace(VariantHasher()(entries[i]->first), i);
		}
	}
};

} // namespace godot::internal

#endif // GODOT_STANDIN_CONTAINERS_INTERNAL_H
