#ifndef GODOT_STANDIN_RESOURCE_FORMAT_TEXT_H
#define GODOT_STANDIN_RESOURCE_FORMAT_TEXT_H

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/resource_loader.hpp>

namespace godot::internal {

// Scene (.tscn) and resource (.tres) files in the engine's text format, written and read as the
// engine does.
class ResourceFormatText {
public:
	// Whether a file name ends with an extension of this format (tscn, tres, escn).
	static bool recognizes_extension(const String &p_extension);
	// Whether resources of this class can be saved under this extension (scenes only as .tscn).
	static bool can_save(const Ref<Resource> &p_resource, const String &p_extension);

	static Error save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags);
	// The text of a file as save() would write it (the path decides ids and the uid).
	static Error save_to_string(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags, String &r_text);

	static Ref<Resource> load(const String &p_path, const String &p_original_path, ResourceLoader::CacheMode p_cache_mode, Error *r_error);
	// Reads a file's text (the path names it for ids and messages).
	static Ref<Resource> load_from_string(const String &p_text, const String &p_path, ResourceLoader::CacheMode p_cache_mode, Error *r_error);

	// The uid in a file's header, or -1.
	static int64_t get_resource_uid(const String &p_path);
	// "PackedScene" for scenes, the header's type for resources, empty when unreadable.
	static String get_resource_type(const String &p_path);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_RESOURCE_FORMAT_TEXT_H
