#ifndef GODOT_STANDIN_TEXTURE_IMPORT_H
#define GODOT_STANDIN_TEXTURE_IMPORT_H

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot::internal {

// Image files become textures through an import step, as in the editor: a "<file>.import" file next
// to the source (with the uid) and the imported ".ctex" under res://.godot/imported/.
class TextureImport {
public:
	struct ImportInfo {
		String importer;
		String type;
		String path; // the imported file
		String source_file;
		int64_t uid = -1;
	};

	static PackedStringArray get_recognized_extensions();
	static bool recognizes_extension(const String &p_extension);
	// Reads "<p_source_path>.import"; false when it is missing or has no [remap] section.
	static bool read_import_file(const String &p_source_path, ImportInfo &r_info);
	// Whether the source has no import file yet, or one whose imported file is missing.
	static bool needs_import(const String &p_source_path);
	// Imports the source: writes the .ctex and the .import file, keeping the uid of an earlier import.
	static Error import(const String &p_source_path);
	// The texture for an imported source file (null when it was never imported).
	static Ref<Resource> load(const String &p_source_path, Error *r_error);
	// The imported file's path for a source: res://.godot/imported/<name>-<md5 of path>.ctex.
	static String imported_path(const String &p_source_path);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_TEXTURE_IMPORT_H
