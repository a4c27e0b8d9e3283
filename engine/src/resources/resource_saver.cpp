/*
 * Saves a resource to disk by choosing a writer from the resource and the target extension. The
 * text scene format is used when it accepts the pair; otherwise a GDScript with a .gd extension is
 * written as plain source text. A uid provider and a post-save callback can be installed from
 * outside, and both are kept in function-local statics behind one mutex. Each use copies the
 * function out under the lock and calls it after releasing it, so a provider or callback may
 * itself install a new one without deadlocking on the non-recursive mutex.
 */
#include <godot_cpp/classes/resource_saver.hpp>

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "resources/resource_format_text.h"
#include "resources/resource_loader_internal.h"

#include <mutex>

namespace godot {

namespace {

// Guards both id_provider and save_callback; built on the first call.
std::mutex &saver_mutex() {
	static std::mutex mutex;
	return mutex;
}

internal::ResourceSaverInternals::IdProvider &id_provider() {
	static internal::ResourceSaverInternals::IdProvider provider;
	return provider;
}

internal::ResourceSaverInternals::SaveCallback &save_callback() {
	static internal::ResourceSaverInternals::SaveCallback callback;
	return callback;
}

bool is_gdscript(const Ref<Resource> &p_resource) {
	return p_resource.is_valid() && p_resource->is_class("GDScript");
}

// Writes only the script's source code. After writing, ERR_FILE_EOF is accepted along with OK; any
// other file error becomes ERR_CANT_CREATE.
Error save_script(const Ref<Resource> &p_resource, const String &p_path) {
	Ref<Script> script = p_resource;
	ERR_FAIL_COND_V(script.is_null(), ERR_INVALID_PARAMETER);
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, String("Cannot save GDScript file '") + p_path + String("'."));
	f->store_string(script->get_source_code());
	if (f->get_error() != OK && f->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	return OK;
}

} // namespace

namespace internal {

void ResourceSaverInternals::set_resource_id_provider(IdProvider p_provider) {
	std::lock_guard<std::mutex> lock(saver_mutex());
	id_provider() = std::move(p_provider);
}

int64_t ResourceSaverInternals::get_resource_id_for_path(const String &p_path, bool p_generate) {
	IdProvider provider;
	{
		std::lock_guard<std::mutex> lock(saver_mutex());
		provider = id_provider();
	}
	// Without an installed provider every path gets ResourceUID::INVALID_ID.
	return provider ? provider(p_path, p_generate) : int64_t(ResourceUID::INVALID_ID);
}

void ResourceSaverInternals::set_save_callback(SaveCallback p_callback) {
	std::lock_guard<std::mutex> lock(saver_mutex());
	save_callback() = std::move(p_callback);
}

GODOT_STANDIN_REGISTER_TYPES(register_resource_saver_types, 171) {
	ClassRegistry::register_engine_class<ResourceSaver>();
}

} // namespace internal

ResourceSaver *ResourceSaver::get_singleton() {
	static ResourceSaver *singleton = memnew(ResourceSaver);
	return singleton;
}

Error ResourceSaver::save(const Ref<Resource> &resource, const String &path, BitField<ResourceSaver::SaverFlags> flags) {
	ERR_FAIL_COND_V_MSG(resource.is_null(), ERR_INVALID_PARAMETER, String("Can't save empty resource to path '") + path + String("'."));
	// An empty path falls back to the resource's own path, and the call fails only when both are
	// empty.
	String target = path.is_empty() ? resource->get_path() : path;
	ERR_FAIL_COND_V_MSG(target.is_empty(), ERR_INVALID_PARAMETER, "Can't save resource to empty path. Provide non-empty path or a Resource with non-empty resource_path.");
	String extension = target.get_extension();
	uint32_t flag_bits = uint32_t(int64_t(flags));
	ProjectSettings *settings = ProjectSettings::get_singleton();
	String local_path = settings ? settings->localize_path(target) : target;

	Error err = ERR_FILE_UNRECOGNIZED;
	// The text format is asked first. A GDScript bound for "a.GD" reaches the source writer only
	// if the text format refuses that extension, and the lowercasing lets "GD" match.
	if (internal::ResourceFormatText::can_save(resource, extension)) {
		err = internal::ResourceFormatText::save(target, resource, flag_bits);
	} else if (is_gdscript(resource) && extension.to_lower() == "gd") {
		err = save_script(resource, target);
	} else {
		// No writer fits: nothing is written, and neither the resource path nor the callback is
		// touched.
		return ERR_FILE_UNRECOGNIZED;
	}
	if (err != OK) {
		return err;
	}
	// The resource takes the localized path, not the one passed in, and only after a successful
	// write.
	if (flag_bits & FLAG_CHANGE_PATH) {
		resource->_set_path(local_path, true);
	}
	internal::ResourceSaverInternals::SaveCallback callback;
	{
		std::lock_guard<std::mutex> lock(saver_mutex());
		callback = save_callback();
	}
	// Only saves that land inside the project reach the callback, after any path change above.
	if (callback && local_path.begins_with("res://")) {
		callback(resource, local_path);
	}
	return OK;
}

// Extensions come in a fixed order (tscn, tres, gd); a null type gives an empty list.
PackedStringArray ResourceSaver::get_recognized_extensions(const Ref<Resource> &type) {
	PackedStringArray result;
	if (type.is_null()) {
		return result;
	}
	if (internal::ResourceFormatText::can_save(type, "tscn")) {
		result.push_back("tscn");
	}
	if (internal::ResourceFormatText::can_save(type, "tres")) {
		result.push_back("tres");
	}
	if (is_gdscript(type)) {
		result.push_back("gd");
	}
	return result;
}

} // namespace godot
