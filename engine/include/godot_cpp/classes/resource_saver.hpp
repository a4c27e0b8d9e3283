/*
 * Declares the ResourceSaver singleton. save writes a resource to a path under a set of
 * SaverFlags, and get_recognized_extensions lists the file extensions that can hold a given
 * resource.
 */
#ifndef GODOT_RESOURCE_SAVER_HPP
#define GODOT_RESOURCE_SAVER_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

class ResourceSaver : public Object {
	GDEXTENSION_CLASS(ResourceSaver, Object)

protected:
	static void _bind_methods() {}

public:
	// Each flag is its own bit, so flags combine in a BitField. For example, FLAG_RELATIVE_PATHS |
	// FLAG_COMPRESS is 1 + 32 = 33, and the default flags value 0 is FLAG_NONE.
	enum SaverFlags : uint64_t {
		FLAG_NONE = 0,
		FLAG_RELATIVE_PATHS = 1,
		FLAG_BUNDLE_RESOURCES = 2,
		FLAG_CHANGE_PATH = 4,
		FLAG_OMIT_EDITOR_PROPERTIES = 8,
		FLAG_SAVE_BIG_ENDIAN = 16,
		FLAG_COMPRESS = 32,
		FLAG_REPLACE_SUBRESOURCE_PATHS = 64,
	};

	static ResourceSaver *get_singleton();

	Error save(const Ref<Resource> &resource, const String &path = String(), BitField<ResourceSaver::SaverFlags> flags = (BitField<ResourceSaver::SaverFlags>)0);
	PackedStringArray get_recognized_extensions(const Ref<Resource> &type);
};

} // namespace godot

// Lets a BitField of these flags travel through Variant as an integer.
VARIANT_BITFIELD_CAST(ResourceSaver::SaverFlags);

#endif // GODOT_RESOURCE_SAVER_HPP
