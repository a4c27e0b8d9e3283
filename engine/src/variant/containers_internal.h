#ifndef GODOT_STANDIN_CONTAINERS_INTERNAL_H
#define GODOT_STANDIN_CONTAINERS_INTERNAL_H

#include <godot_cpp/variant/variant.hpp>

#include "variant/variant_ops.h"

#include <memory>
#include <vector>

namespace godot::internal {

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
// so that a dictionary that grows leaves no large blocks behind. The index is an open-addressed table
// (linear probing, at most three quarters full) of each entry's hash and position, so that each key is
// stored once and an entry costs the index eight bytes or so, as the engine's hash map does.
struct DictionaryData {
	std::vector<std::unique_ptr<std::pair<Variant, Variant>>> entries;
	bool read_only = false;

	// The position of p_key's entry, or -1.
	int64_t find(const Variant &p_key) const {
		if (slots.empty()) {
			return -1;
		}
		const uint32_t hash = p_key.hash();
		const size_t mask = slots.size() - 1;
		for (size_t i = hash & mask;; i = (i + 1) & mask) {
			const Slot &slot = slots[i];
			if (slot.position == 0) {
				return -1;
			}
			if (slot.hash == hash && VariantKeyEqual()(entries[slot.position - 1]->first, p_key)) {
				return int64_t(slot.position - 1);
			}
		}
	}

	void add(const Variant &p_key, const Variant &p_value) {
		entries.push_back(std::make_unique<std::pair<Variant, Variant>>(p_key, p_value));
		if (entries.size() * 4 > slots.size() * 3) {
			grow();
		} else {
			place(entries.back()->first.hash(), uint32_t(entries.size()));
		}
	}

	// Indexes the entries again after some were removed.
	void reindex() {
		slots.assign(slots.size(), Slot());
		for (size_t i = 0; i < entries.size(); i++) {
			place(entries[i]->first.hash(), uint32_t(i + 1));
		}
	}

	void clear() {
		entries.clear();
		slots.clear();
	}

private:
	static constexpr size_t MIN_SLOTS = 8;

	// position is the entry's position plus one; 0 marks a free slot.
	struct Slot {
		uint32_t hash = 0;
		uint32_t position = 0;
	};
	std::vector<Slot> slots;

	void place(uint32_t p_hash, uint32_t p_position) {
		const size_t mask = slots.size() - 1;
		size_t i = p_hash & mask;
		while (slots[i].position != 0) {
			i = (i + 1) & mask;
		}
		slots[i] = Slot{ p_hash, p_position };
	}

	// Doubles the table (or makes the first one) and indexes every entry in it.
	void grow() {
		slots.assign(slots.empty() ? MIN_SLOTS : slots.size() * 2, Slot());
		reindex();
	}
};

} // namespace godot::internal

#endif // GODOT_STANDIN_CONTAINERS_INTERNAL_H
