#include <godot_cpp/classes/resource_loader.hpp>

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/classes/shader.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/object_data.h"
#include "resources/resource_cache.h"
#include "resources/resource_format_text.h"
#include "resources/resource_loader_internal.h"
#include "resources/texture_import.h"
#include "variant/string_internal.h"
#include "variant/text_formats.h"

#include <map>
#include <mutex>

namespace godot {

namespace {

// Recursive, so a thread that already holds it can take it again, as a load nested inside another
// load on the same thread does.
std::recursive_mutex &loader_mutex() {
	static std::recursive_mutex mutex;
	return mutex;
}

bool abort_on_missing_resources = true;

// Keyed by the path being loaded; each entry is "dependency::type", appended by
// notify_dependency_error and drained by take_dependency_errors.
std::map<String, std::vector<String>> &dependency_errors() {
	static std::map<String, std::vector<String>> errors;
	return errors;
}

// The outcome of one load_threaded_request, kept until load_threaded_get removes it.
struct ThreadedLoad {
	Ref<Resource> resource;
	Error error = OK;
};

// Keyed by the validated local path, so request, status and get find the same entry whichever form
// of the path the caller passes.
std::map<String, ThreadedLoad> &threaded_loads() {
	static std::map<String, ThreadedLoad> loads;
	return loads;
}

// The kinds of files the engine loads, in the order it asks its loaders.
enum class LoaderKind {
	TEXT,
	SCRIPT,
	SHADER,
	IMPORTED_TEXTURE,
};

bool is_parent_class(const String &p_class, const String &p_base) {
	return internal::ClassRegistry::is_parent_class(StringName(p_class), StringName(p_base));
}

bool loader_recognizes_extension(LoaderKind p_kind, const String &p_extension, const String &p_type_hint) {
	String ext = p_extension.to_lower();
	switch (p_kind) {
		case LoaderKind::TEXT:
			if (!internal::ResourceFormatText::recognizes_extension(ext)) {
				return false;
			}
			if (p_type_hint.is_empty()) {
				return true;
			}
			if (ext == "tres") {
				return p_type_hint != "PackedScene";
			}
			return is_parent_class("PackedScene", p_type_hint);
		case LoaderKind::SCRIPT:
			return ext == "gd" && (p_type_hint.is_empty() || is_parent_class("GDScript", p_type_hint));
		case LoaderKind::SHADER:
			return ext == "gdshader" && (p_type_hint.is_empty() || is_parent_class("Shader", p_type_hint));
		case LoaderKind::IMPORTED_TEXTURE:
			return internal::TextureImport::recognizes_extension(ext) && (p_type_hint.is_empty() || is_parent_class("CompressedTexture2D", p_type_hint));
	}
	return false;
}

// The importer's loader takes a path only once the file has been imported (its .import file exists).
bool loader_recognizes(LoaderKind p_kind, const String &p_path, const String &p_type_hint) {
	if (!loader_recognizes_extension(p_kind, p_path.get_extension(), p_type_hint)) {
		return false;
	}
	// The .import suffix is added to the whole path, e.g. "icon.png" is checked as
	// "icon.png.import".
	return p_kind != LoaderKind::IMPORTED_TEXTURE || FileAccess::file_exists(p_path + String(".import"));
}

// Order matters: _load and exists walk this list and stop at the first loader that succeeds or
// matches.
const LoaderKind LOADERS[] = { LoaderKind::TEXT, LoaderKind::SCRIPT, LoaderKind::SHADER, LoaderKind::IMPORTED_TEXTURE };

Ref<Resource> load_script(const String &p_path, ResourceLoader::CacheMode p_cache_mode, Error &r_error) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		r_error = ERR_CANT_OPEN;
		ERR_FAIL_V_MSG(Ref<Resource>(), String("Cannot open file '") + p_path + String("'."));
	}
	// As the engine's script loader: the text ends at the first NUL byte, and a fault in its UTF-8 refuses the file.
	const PackedByteArray bytes = f->get_buffer(int64_t(f->get_length()));
	bool faulty = false;
	const String source(internal::decode_utf8(bytes.ptr(), size_t(bytes.size()), true, &faulty));
	if (faulty) {
		r_error = ERR_INVALID_DATA;
		ERR_FAIL_V_MSG(Ref<Resource>(), String("Script '") + p_path + String("' contains invalid unicode (UTF-8), so it was not loaded. Please ensure that scripts are saved in valid UTF-8 unicode."));
	}
	Ref<GDScript> script;
	// In replace mode the cached script object gets the new source, so holders of that reference
	// see it; otherwise, or when nothing is cached, a fresh GDScript is made.
	if (p_cache_mode == ResourceLoader::CACHE_MODE_REPLACE) {
		script = internal::ResourceCache::get_ref(p_path);
	}
	if (script.is_null()) {
		script.instantiate();
	}
	script->set_source_code(source);
	r_error = OK;
	return script;
}

// A shader file holds the shader's code as UTF-8 text.
Ref<Resource> load_shader(const String &p_path, Error &r_error) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		r_error = ERR_CANT_OPEN;
		ERR_FAIL_V_MSG(Ref<Resource>(), String("Cannot open file '") + p_path + String("'."));
	}
	const PackedByteArray bytes = f->get_buffer(int64_t(f->get_length()));
	Ref<Shader> shader;
	shader.instantiate();
	// No fault flag is passed here, so unlike scripts a shader is still loaded whatever its bytes
	// decode to.
	shader->set_code(String(internal::decode_utf8(bytes.ptr(), size_t(bytes.size()), false, nullptr)));
	// Loaded, not edited: the editor's save leaves the file alone.
	shader->_data().edited = false;
	r_error = OK;
	return shader;
}

// Each branch fills r_error; a null result lets _load go on to the next loader.
Ref<Resource> load_with(LoaderKind p_kind, const String &p_path, const String &p_original_path, ResourceLoader::CacheMode p_cache_mode, Error &r_error) {
	switch (p_kind) {
		case LoaderKind::TEXT:
			return internal::ResourceFormatText::load(p_path, p_original_path, p_cache_mode, &r_error);
		case LoaderKind::SCRIPT:
			return load_script(p_path, p_cache_mode, r_error);
		case LoaderKind::SHADER:
			return load_shader(p_path, r_error);
		case LoaderKind::IMPORTED_TEXTURE:
			return internal::TextureImport::load(p_path, &r_error);
	}
	return Ref<Resource>();
}

// Paths being loaded on this thread, outermost first.
thread_local std::vector<String> loading_paths;

// Loads with the first loader that recognizes the path, as the engine's loader does.
Ref<Resource> _load(const String &p_path, const String &p_original_path, const String &p_type_hint, ResourceLoader::CacheMode p_cache_mode, Error *r_error) {
	// A path already on this thread's stack means a cycle: loading a.tscn, which loads b.tres,
	// which loads a.tscn, fails on the inner a.tscn with ERR_CYCLIC_LINK.
	for (const String &path : loading_paths) {
		if (path == p_path) {
			if (r_error) {
				*r_error = ERR_CYCLIC_LINK;
			}
			ERR_FAIL_V_MSG(Ref<Resource>(), String("Cyclic resource inclusion found while loading: ") + p_path + String("."));
		}
	}
	// The destructor pops the path on every return, early failures included, keeping the stack
	// matched to the loads in progress.
	struct Guard {
		Guard(const String &p_path) { loading_paths.push_back(p_path); }
		~Guard() { loading_paths.pop_back(); }
	} guard(p_path);
	bool found = false;
	// Each loader tried overwrites err, so after several failures the last one's error is
	// reported.
	Error err = ERR_FILE_UNRECOGNIZED;
	for (LoaderKind kind : LOADERS) {
		if (!loader_recognizes(kind, p_path, p_type_hint)) {
			continue;
		}
		found = true;
		// A loader that recognizes the path but returns null does not end the search; later
		// loaders still get a turn.
		Ref<Resource> res = load_with(kind, p_path, p_original_path, p_cache_mode, err);
		if (res.is_valid()) {
			if (r_error) {
				*r_error = OK;
			}
			return res;
		}
	}
	// A loader that reported OK yet gave no resource is reported as ERR_CANT_OPEN.
	if (r_error) {
		*r_error = err == OK ? ERR_CANT_OPEN : err;
	}
	// Once any loader recognized the path, the loader's own error code is kept. Only when none did
	// does the code tell a missing file (ERR_FILE_NOT_FOUND) from an unknown kind
	// (ERR_FILE_UNRECOGNIZED).
	ERR_FAIL_COND_V_MSG(found, Ref<Resource>(), String("Failed loading resource: ") + p_path + String(". Make sure resources have been imported by opening the project in the editor at least once."));
	if (!FileAccess::file_exists(p_path)) {
		if (r_error) {
			*r_error = ERR_FILE_NOT_FOUND;
		}
		ERR_FAIL_V_MSG(Ref<Resource>(), String("Resource file not found: ") + p_path + String(" (expected type: ") + p_type_hint + String(")"));
	}
	ERR_FAIL_V_MSG(Ref<Resource>(), String("No loader found for resource: ") + p_path + String(" (expected type: ") + p_type_hint + String(")"));
}

} // namespace

// ---------------------------------------------------------------- internals

namespace internal {

bool ResourceLoaderInternals::get_abort_on_missing_resources() {
	return abort_on_missing_resources;
}

void ResourceLoaderInternals::set_abort_on_missing_resources(bool p_abort) {
	abort_on_missing_resources = p_abort;
}

void ResourceLoaderInternals::notify_dependency_error(const String &p_path, const String &p_dependency, const String &p_type) {
	std::lock_guard<std::recursive_mutex> lock(loader_mutex());
	dependency_errors()[p_path].push_back(p_dependency + String("::") + p_type);
}

// operator[] may insert an empty list that erase removes at once, so an unknown path yields an
// empty vector and leaves the map as it was.
std::vector<String> ResourceLoaderInternals::take_dependency_errors(const String &p_path) {
	std::lock_guard<std::recursive_mutex> lock(loader_mutex());
	std::vector<String> errors = dependency_errors()[p_path];
	dependency_errors().erase(p_path);
	return errors;
}

String ResourceLoaderInternals::validate_local_path(const String &p_path) {
	int64_t uid = ResourceUID::get_singleton()->text_to_id(p_path);
	if (uid != ResourceUID::INVALID_ID) {
		return ResourceUID::get_singleton()->get_id_path(uid);
	}
	if (p_path.is_relative_path()) {
		return String("res://") + p_path;
	}
	ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path;
}

// Text formats read the uid from their header, and textures read it from their import info. Any
// other extension, or an unreadable import file, gives INVALID_ID.
int64_t ResourceLoaderInternals::read_file_uid(const String &p_path) {
	String extension = p_path.get_extension();
	if (ResourceFormatText::recognizes_extension(extension)) {
		return ResourceFormatText::get_resource_uid(p_path);
	}
	if (TextureImport::recognizes_extension(extension)) {
		TextureImport::ImportInfo info;
		return TextureImport::read_import_file(p_path, info) ? info.uid : int64_t(ResourceUID::INVALID_ID);
	}
	return ResourceUID::INVALID_ID;
}

void ResourceLoaderInternals::install_value_text_hook() {
	// The hook lets the value text parser turn a path into a loaded resource, or a nil Variant
	// when loading fails.
	set_resource_load_hook([](const String &p_path) -> Variant {
		Ref<Resource> res = ResourceLoader::get_singleton()->load(p_path);
		return res.is_valid() ? Variant(res) : Variant();
	});
}

GODOT_STANDIN_REGISTER_TYPES(register_resource_loader_types, 170) {
	ClassRegistry::register_engine_class<ResourceLoader>();
	ResourceLoaderInternals::install_value_text_hook();
}

} // namespace internal

// ---------------------------------------------------------------- ResourceLoader

ResourceLoader *ResourceLoader::get_singleton() {
	// Created on the first call and kept for the life of the process.
	static ResourceLoader *singleton = memnew(ResourceLoader);
	return singleton;
}

Ref<Resource> ResourceLoader::_load(const String &p_path, const String &p_type_hint, ResourceLoader::CacheMode p_cache_mode, Error *r_error) {
	if (r_error) {
		*r_error = OK;
	}
	// p_path may be uid text, relative or absolute; all later steps use only local_path.
	String local_path = internal::ResourceLoaderInternals::validate_local_path(p_path);
	if (local_path.is_empty()) {
		if (r_error) {
			*r_error = ERR_INVALID_PARAMETER;
		}
		ERR_FAIL_V_MSG(Ref<Resource>(), String("Resource file not found: ") + p_path + String(" (expected type: ") + p_type_hint + String(")"));
	}
	// Held across the cache check and the whole load, so concurrent loads serialize on this mutex.
	std::lock_guard<std::recursive_mutex> lock(loader_mutex());
	// Only REUSE may return a cached resource; REPLACE and IGNORE always go to the loaders.
	if (p_cache_mode == CACHE_MODE_REUSE) {
		Ref<Resource> cached = internal::ResourceCache::get_ref(local_path);
		if (cached.is_valid()) {
			return cached;
		}
	}
	Ref<Resource> res = ::godot::_load(local_path, String(), p_type_hint, p_cache_mode, r_error);
	if (res.is_null()) {
		return res;
	}
	// IGNORE leaves the cache alone and only fills in a path the loader left empty.
	if (p_cache_mode == CACHE_MODE_IGNORE) {
		if (res->get_path().is_empty()) {
			res->_set_path_raw(local_path);
		}
	} else if (res->get_path() != local_path) {
		// The second argument is true in REPLACE mode or when the cache holds nothing under
		// local_path.
		res->_set_path(local_path, p_cache_mode == CACHE_MODE_REPLACE || !internal::ResourceCache::has(local_path));
	}
	return res;
}

Ref<Resource> ResourceLoader::load(const String &path, const String &type_hint, ResourceLoader::CacheMode cache_mode) {
	return _load(path, type_hint, cache_mode, nullptr);
}

// The load runs right here, before returning, and a later request for the same path overwrites the
// earlier entry. The call returns OK whatever the outcome; a failure shows up later as
// THREAD_LOAD_FAILED.
Error ResourceLoader::load_threaded_request(const String &path, const String &type_hint, bool use_sub_threads, ResourceLoader::CacheMode cache_mode) {
	ThreadedLoad entry;
	entry.resource = _load(path, type_hint, cache_mode, &entry.error);
	std::lock_guard<std::recursive_mutex> lock(loader_mutex());
	threaded_loads()[internal::ResourceLoaderInternals::validate_local_path(path)] = entry;
	return OK;
}

ResourceLoader::ThreadLoadStatus ResourceLoader::load_threaded_get_status(const String &path, const Array &progress) {
	std::lock_guard<std::recursive_mutex> lock(loader_mutex());
	auto it = threaded_loads().find(internal::ResourceLoaderInternals::validate_local_path(path));
	if (it == threaded_loads().end()) {
		return THREAD_LOAD_INVALID_RESOURCE;
	}
	// The local Array shares its storage with the caller's, so setting element 0 to 1.0 (fully
	// loaded) is visible to the caller.
	if (progress.size() > 0) {
		Array p = progress;
		p[0] = 1.0;
	}
	return it->second.resource.is_valid() ? THREAD_LOAD_LOADED : THREAD_LOAD_FAILED;
}

// The entry is removed, so a second get for the same path fails as not requested.
Ref<Resource> ResourceLoader::load_threaded_get(const String &path) {
	std::lock_guard<std::recursive_mutex> lock(loader_mutex());
	String local_path = internal::ResourceLoaderInternals::validate_local_path(path);
	auto it = threaded_loads().find(local_path);
	ERR_FAIL_COND_V_MSG(it == threaded_loads().end(), Ref<Resource>(), String("Attempted to load a resource not yet requested for loading: ") + path + String("."));
	Ref<Resource> res = it->second.resource;
	threaded_loads().erase(it);
	return res;
}

PackedStringArray ResourceLoader::get_recognized_extensions_for_type(const String &type) {
	PackedStringArray result;
	if (!type.is_empty() && !internal::ClassRegistry::exists(StringName(type))) {
		ERR_PRINT(String("Attempt to get extensions for invalid type: ") + type + String("."));
		return result;
	}
	// Each extension is added once, at the first loader kind that accepts it. The hint
	// "PackedScene" gives only ["tscn"], and an empty hint gives all eight.
	for (const char *ext : { "tscn", "tres", "gd", "gdshader", "png", "jpg", "jpeg", "webp" }) {
		for (LoaderKind kind : LOADERS) {
			if (loader_recognizes_extension(kind, ext, type)) {
				result.push_back(ext);
				break;
			}
		}
	}
	return result;
}

void ResourceLoader::set_abort_on_missing_resources(bool abort) {
	internal::ResourceLoaderInternals::set_abort_on_missing_resources(abort);
}

// Only text formats are read. The first tag is the header and is skipped, then consecutive
// ext_resource tags are collected until another tag or a parse error. An entry reads "uid::::path"
// when the tag has a uid, else just the path.
PackedStringArray ResourceLoader::get_dependencies(const String &path) {
	PackedStringArray result;
	String local_path = internal::ResourceLoaderInternals::validate_local_path(path);
	if (!internal::ResourceFormatText::recognizes_extension(local_path.get_extension())) {
		return result;
	}
	Ref<FileAccess> f = FileAccess::open(local_path, FileAccess::READ);
	if (f.is_null()) {
		return result;
	}
	internal::VariantTextParser parser(f->get_as_text());
	internal::VariantTextParser::Tag tag;
	String error;
	if (parser.parse_tag(tag, error) != OK) {
		return result;
	}
	while (parser.parse_tag(tag, error) == OK && tag.name == "ext_resource") {
		String dependency = tag.fields.get("path", String());
		if (tag.fields.has("uid")) {
			dependency = String(tag.fields["uid"]) + String("::::") + dependency;
		}
		result.push_back(dependency);
	}
	return result;
}

bool ResourceLoader::has_cached(const String &path) {
	return internal::ResourceCache::has(internal::ResourceLoaderInternals::validate_local_path(path));
}

bool ResourceLoader::exists(const String &path, const String &type_hint) {
	String local_path = internal::ResourceLoaderInternals::validate_local_path(path);
	if (internal::ResourceCache::has(local_path)) {
		return true;
	}
	for (LoaderKind kind : LOADERS) {
		if (!loader_recognizes(kind, local_path, type_hint)) {
			continue;
		}
		if (kind == LoaderKind::IMPORTED_TEXTURE || FileAccess::file_exists(local_path)) {
			return true;
		}
	}
	return false;
}

int64_t ResourceLoader::get_resource_uid(const String &path) {
	// An empty path returns INVALID_ID before any path resolution or file access.
	if (path.is_empty()) {
		return ResourceUID::INVALID_ID;
	}
	String local_path = internal::ResourceLoaderInternals::validate_local_path(path);
	return internal::ResourceLoaderInternals::read_file_uid(local_path);
}

} // namespace godot
