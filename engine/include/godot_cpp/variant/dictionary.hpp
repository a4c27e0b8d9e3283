/*
 * Declares the engine's Variant-to-Variant map. Its storage sits behind a shared pointer, so two
 * Dictionary handles can refer to one map and see each other's changes. _same_as and _id test or
 * expose that storage identity, not the contents. _key_at and _value_at read an entry by position,
 * which lets a caller walk the entries without building the keys() and values() arrays.
 */
#ifndef GODOT_DICTIONARY_HPP
#define GODOT_DICTIONARY_HPP

#include <godot_cpp/core/defs.hpp>

#include <memory>

namespace godot {

class Variant;
class Array;

namespace internal {
struct DictionaryData;
}

// A shared map from Variant keys to Variant values that keeps insertion order.
class Dictionary {
	// Shared ownership: the map lives until the last handle pointing to it is destroyed.
	std::shared_ptr<internal::DictionaryData> _p;

	internal::DictionaryData &_data();
	const internal::DictionaryData &_data() const;

public:
	Dictionary();
	Dictionary(const Dictionary &p_from);
	~Dictionary();

	Dictionary &operator=(const Dictionary &p_other);

	int64_t size() const;
	bool is_empty() const;
	void clear();
	// With p_overwrite false, keys already present keep their current values and only new keys are
	// added.
	void merge(const Dictionary &p_dictionary, bool p_overwrite = false);
	bool has(const Variant &p_key) const;
	bool has_all(const Array &p_keys) const;
	Variant find_key(const Variant &p_value) const;
	bool erase(const Variant &p_key);
	int64_t hash() const;
	Array keys() const;
	Array values() const;
	Dictionary duplicate(bool p_deep = false) const;
	Variant get(const Variant &p_key, const Variant &p_default) const;
	void make_read_only();
	bool is_read_only() const;

	const Variant &operator[](const Variant &p_key) const;
	Variant &operator[](const Variant &p_key);

	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	bool operator==(const Dictionary &p_other) const;
	bool operator!=(const Dictionary &p_other) const;

	// Stand-in internals: entries by position, in insertion order.
	const Variant &_key_at(int64_t p_index) const;
	const Variant &_value_at(int64_t p_index) const;
	bool _same_as(const Dictionary &p_other) const { return _p == p_other._p; }
	const void *_id() const { return _p.get(); }
};

} // namespace godot

#endif // GODOT_DICTIONARY_HPP
