/*
 * Dictionary is a handle to a DictionaryData held by shared_ptr. Copy construction and assignment
 * share that DictionaryData, so a change made through either handle shows in both; only
 * duplicate() builds a separate one. Lookups go through DictionaryData::find, insertions go
 * through add by way of the non-const operator[], and erase rebuilds the index. clear, erase and
 * the inserting path of operator[] check read_only, and make_read_only sets it for every handle
 * that shares the data.
 */
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "variant/containers_internal.h"
#include "variant/variant_ops.h"

namespace godot {

using internal::DictionaryData;

Dictionary::Dictionary() :
		_p(std::make_shared<DictionaryData>()) {}
Dictionary::Dictionary(const Dictionary &p_from) :
		_p(p_from._p) {}
Dictionary::~Dictionary() {}

Dictionary &Dictionary::operator=(const Dictionary &p_other) {
	_p = p_other._p;
	return *this;
}

DictionaryData &Dictionary::_data() {
	return *_p;
}

const DictionaryData &Dictionary::_data() const {
	return *_p;
}

int64_t Dictionary::size() const {
	return int64_t(_p->entries.size());
}

bool Dictionary::is_empty() const {
	return _p->entries.empty();
}

void Dictionary::clear() {
	if (_p->read_only) {
		ERR_PRINT("Dictionary is in read-only state.");
		return;
	}
	_p->clear();
}

// Entries are copied out first because p_dictionary may share this dictionary's data, and
// operator[] appending to entries during the loop would invalidate its iterators. With p_overwrite
// false, keys already present keep their values.
void Dictionary::merge(const Dictionary &p_dictionary, bool p_overwrite) {
	std::vector<std::pair<Variant, Variant>> copy;
	copy.reserve(p_dictionary._p->entries.size());
	for (const auto &entry : p_dictionary._p->entries) {
		copy.push_back(*entry);
	}
	for (const auto &entry : copy) {
		if (p_overwrite || !has(entry.first)) {
			operator[](entry.first) = entry.second;
		}
	}
}

bool Dictionary::has(const Variant &p_key) const {
	return _p->find(p_key) >= 0;
}

bool Dictionary::has_all(const Array &p_keys) const {
	for (int64_t i = 0; i < p_keys.size(); i++) {
		if (!has(p_keys[int(i)])) {
			return false;
		}
	}
	return true;
}

// Scans in insertion order and returns the key of the first entry whose value matches, or nil when
// none does, which cannot be told apart from a nil key.
Variant Dictionary::find_key(const Variant &p_value) const {
	for (const auto &entry : _p->entries) {
		if (internal::variant_hash_compare(entry->second, p_value)) {
			return entry->first;
		}
	}
	return Variant();
}

bool Dictionary::erase(const Variant &p_key) {
	if (_p->read_only) {
		ERR_PRINT("Dictionary is in read-only state.");
		return false;
	}
	const int64_t position = _p->find(p_key);
	if (position < 0) {
		return false;
	}
	// Removing an entry shifts the later ones down, so stored positions go stale. With three
	// entries, erasing the one at 1 moves the last from 2 to 1 while its slot still holds 3.
	// reindex rebuilds every slot, so erase is linear in size.
	_p->entries.erase(_p->entries.begin() + position);
	_p->reindex();
	return true;
}

int64_t Dictionary::hash() const {
	return int64_t(Variant(*this).hash());
}

Array Dictionary::keys() const {
	Array result;
	for (const auto &entry : _p->entries) {
		result.push_back(entry->first);
	}
	return result;
}

Array Dictionary::values() const {
	Array result;
	for (const auto &entry : _p->entries) {
		result.push_back(entry->second);
	}
	return result;
}

Dictionary Dictionary::duplicate(bool p_deep) const {
	Dictionary copy;
	for (const auto &entry : _p->entries) {
		copy[p_deep ? entry->first.duplicate(true) : entry->first] = p_deep ? entry->second.duplicate(true) : entry->second;
	}
	return copy;
}

Variant Dictionary::get(const Variant &p_key, const Variant &p_default) const {
	const int64_t position = _p->find(p_key);
	if (position < 0) {
		return p_default;
	}
	return _p->entries[size_t(position)]->second;
}

void Dictionary::make_read_only() {
	_p->read_only = true;
}

bool Dictionary::is_read_only() const {
	return _p->read_only;
}

const Variant &Dictionary::operator[](const Variant &p_key) const {
	// A missing key yields a reference to a shared nil, and this const lookup never inserts.
	static const Variant nil;
	const int64_t position = _p->find(p_key);
	if (position < 0) {
		return nil;
	}
	return _p->entries[size_t(position)]->second;
}

Variant &Dictionary::operator[](const Variant &p_key) {
	const int64_t position = _p->find(p_key);
	if (position >= 0) {
		return _p->entries[size_t(position)]->second;
	}
	// The static is reset on each call so that a value a caller wrote into it earlier is not
	// handed back.
	if (_p->read_only) {
		static Variant nil;
		ERR_PRINT("Dictionary is in read-only state.");
		nil = Variant();
		return nil;
	}
	_p->add(p_key, Variant());
	return _p->entries.back()->second;
}

// p_index is a position in insertion order and is not checked; it must be in [0, size()).
const Variant &Dictionary::_key_at(int64_t p_index) const {
	return _p->entries[size_t(p_index)]->first;
}

const Variant &Dictionary::_value_at(int64_t p_index) const {
	return _p->entries[size_t(p_index)]->second;
}

bool Dictionary::operator==(const Variant &p_other) const {
	return internal::variant_equal(Variant(*this), p_other);
}
bool Dictionary::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}
bool Dictionary::operator==(const Dictionary &p_other) const {
	return Variant(*this) == Variant(p_other);
}
bool Dictionary::operator!=(const Dictionary &p_other) const {
	return !(*this == p_other);
}

} // namespace godot
