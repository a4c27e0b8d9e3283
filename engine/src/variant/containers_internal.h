#ifndef GODOT_STANDIN_CONTAINERS_INTERNAL_H
#define GODOT_STANDIN_CONTAINERS_INTERNAL_H

#include <godot_cpp/variant/variant.hpp>

#include "variant/variant_ops.h"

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

struct DictionaryData {
	std::vector<std::pair<Variant, Variant>> entries;
	std::unordered_map<Variant, size_t, VariantHasher, VariantKeyEqual> index;
	bool read_only = false;

	void reindex() {
		index.clear();
		for (size_t i = 0; i < entries.size(); i++) {
			index[entries[i].first] = i;
		}
	}
};

} // namespace godot::internal

#endif // GODOT_STANDIN_CONTAINERS_INTERNAL_H
