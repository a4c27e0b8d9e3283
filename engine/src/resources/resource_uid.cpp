#include <godot_cpp/classes/resource_uid.hpp>

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "io/services.h"

#include <random>

namespace godot {

namespace {

// Digits of the text form: 'a'..'y' for 0..24, '0'..'8' for 25..33.
const uint32_t CHAR_COUNT = 'z' - 'a';
// BASE is 34: 25 letters plus 9 digits.
const uint32_t BASE = CHAR_COUNT + ('9' - '0');

} // namespace

// Out-of-class definition of the static constant, required when it is bound by reference.
const int ResourceUID::INVALID_ID;

ResourceUID *ResourceUID::get_singleton() {
	static ResourceUID *singleton = memnew(ResourceUID);
	return singleton;
}

String ResourceUID::id_to_text(int64_t id) const {
	if (id < 0) {
		return "uid://<invalid>";
	}
	std::u32string digits;
	uint64_t value = uint64_t(id);
	while (value) {
		uint32_t c = uint32_t(value % BASE);
		digits.insert(digits.begin(), c < CHAR_COUNT ? char32_t('a' + c) : char32_t('0' + (c - CHAR_COUNT)));
		value /= BASE;
	}
	String text("uid://");
	for (char32_t c : digits) {
		text += c;
	}
	return text;
}

// Reads digits after the six-character prefix, and any other character makes the whole text
// invalid. The arithmetic is unsigned, so long texts wrap instead of failing, and clearing the top
// bit keeps the result non-negative.
int64_t ResourceUID::text_to_id(const String &text_id) const {
	if (!text_id.begins_with("uid://") || text_id == "uid://<invalid>") {
		return INVALID_ID;
	}
	uint64_t uid = 0;
	int64_t length = text_id.length();
	for (int64_t i = 6; i < length; i++) {
		uid *= BASE;
		char32_t c = text_id[i];
		if (c >= 'a' && c <= 'z') {
			uid += c - 'a';
		} else if (c >= '0' && c <= '9') {
			uid += c - '0' + CHAR_COUNT;
		} else {
			return INVALID_ID;
		}
	}
	return int64_t(uid & 0x7FFFFFFFFFFFFFFFULL);
}

// Joins two 32-bit draws into 64 bits and clears the sign bit, so the result can never equal
// INVALID_ID. Draws repeat until an unused id appears. The id is not reserved; it becomes taken
// only once add_id stores it.
int64_t ResourceUID::create_id() {
	static std::random_device device;
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	while (true) {
		uint64_t id = (uint64_t(device()) << 32) ^ uint64_t(device());
		id &= 0x7FFFFFFFFFFFFFFFULL;
		if (!unique_ids.count(int64_t(id))) {
			return int64_t(id);
		}
	}
}

bool ResourceUID::has_id(int64_t id) const {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	return unique_ids.count(id) > 0;
}

void ResourceUID::add_id(int64_t id, const String &path) {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	// add_id refuses an id that is already present and set_id refuses one that is absent; both
	// report the error and leave the table unchanged.
	ERR_FAIL_COND(unique_ids.count(id));
	unique_ids[id] = path;
	_changed = true;
}

void ResourceUID::set_id(int64_t id, const String &path) {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	ERR_FAIL_COND(!unique_ids.count(id));
	// Setting the same path again does not mark the table dirty.
	if (unique_ids[id] != path) {
		unique_ids[id] = path;
		_changed = true;
	}
}

String ResourceUID::get_id_path(int64_t id) const {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	ERR_FAIL_COND_V(!unique_ids.count(id), String());
	return unique_ids.at(id);
}

void ResourceUID::remove_id(int64_t id) {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	ERR_FAIL_COND(!unique_ids.count(id));
	unique_ids.erase(id);
	_changed = true;
}

String ResourceUID::_get_cache_file() {
	return "res://.godot/uid_cache.bin";
}

// The table follows the open project: the first use after a project was opened reads its cache.
void ResourceUID::_ensure_loaded() const {
	// The method is const because read-only lookups must also load the table, hence the cast. An
	// empty project folder leaves the table empty. A missing cache file leaves it empty too, since
	// the table was already cleared.
	String project = internal::get_project_folder();
	if (project == _loaded_project) {
		return;
	}
	ResourceUID *self = const_cast<ResourceUID *>(this);
	self->_loaded_project = project;
	self->unique_ids.clear();
	self->_changed = false;
	if (!project.is_empty()) {
		self->_load_from_cache();
	}
}

// Layout (little-endian): uint32 count, then per entry an int64 id, a uint32 byte length and the path's UTF-8 bytes.
Error ResourceUID::_load_from_cache() {
	Ref<FileAccess> f = FileAccess::open(_get_cache_file(), FileAccess::READ);
	if (f.is_null()) {
		return ERR_CANT_OPEN;
	}
	// The file is opened before the lock is taken. The recursive mutex lets this run from
	// _ensure_loaded, whose callers already hold it.
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_loaded_project = internal::get_project_folder();
	unique_ids.clear();
	uint32_t count = f->get_32();
	// A short read, either at end of file or a path shorter than its stored length, stops loading
	// and keeps the entries read so far.
	for (uint32_t i = 0; i < count && !f->eof_reached(); i++) {
		int64_t id = int64_t(f->get_64());
		uint32_t length = f->get_32();
		PackedByteArray bytes = f->get_buffer(length);
		if (int64_t(bytes.size()) != int64_t(length)) {
			break;
		}
		unique_ids[id] = bytes.get_string_from_utf8();
	}
	_changed = false;
	return OK;
}

Error ResourceUID::_save_to_cache(bool p_force) {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	if (!_changed && !p_force) {
		return OK;
	}
	String file = _get_cache_file();
	String dir = file.get_base_dir();
	// Creates the cache folder when missing; if that fails, the open below fails and reports it.
	if (!DirAccess::dir_exists_absolute(dir)) {
		DirAccess::make_dir_recursive_absolute(dir);
	}
	Ref<FileAccess> f = FileAccess::open(file, FileAccess::WRITE);
	if (f.is_null()) {
		return ERR_CANT_OPEN;
	}
	f->store_32(uint32_t(unique_ids.size()));
	for (const auto &entry : unique_ids) {
		f->store_64(uint64_t(entry.first));
		PackedByteArray bytes = entry.second.to_utf8_buffer();
		f->store_32(uint32_t(bytes.size()));
		f->store_buffer(bytes);
	}
	_changed = false;
	return OK;
}

void ResourceUID::_clear() {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_loaded_project = internal::get_project_folder();
	unique_ids.clear();
	_changed = false;
}

// Linear search over the whole table; INVALID_ID when no entry has the path.
int64_t ResourceUID::_get_id_for_path(const String &p_path) const {
	std::lock_guard<std::recursive_mutex> lock(_mutex);
	_ensure_loaded();
	for (const auto &entry : unique_ids) {
		if (entry.second == p_path) {
			return entry.first;
		}
	}
	return INVALID_ID;
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_resource_uid_types, 110) {
	ClassRegistry::register_engine_class<ResourceUID>(true);
}

// The resource singletons as the engine lists them.
GODOT_STANDIN_REGISTER_TYPES(register_resource_singletons, 199) {
	Engine *engine = Engine::get_singleton();
	engine->register_singleton("ClassDB", ClassDBSingleton::get_singleton());
	engine->register_singleton("ResourceLoader", ResourceLoader::get_singleton());
	engine->register_singleton("ResourceSaver", ResourceSaver::get_singleton());
	engine->register_singleton("ResourceUID", ResourceUID::get_singleton());
}

} // namespace internal

} // namespace godot
