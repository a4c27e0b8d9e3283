/*
 * Decides which type the editor shows for a project file from its lowercased extension: .tres
 * files are read for the type in their header, .res files are plain Resource, other known
 * extensions come from TYPES, and unknown ones give an empty string, which the folder scan uses to
 * leave a file out.
 */
#include "editor/editor_file_types.h"

#include <godot_cpp/classes/file_access.hpp>

namespace godot::internal {

namespace {

struct TypeByExtension {
	const char *extension;
	const char *type;
};

// Extensions the editor loads or imports, with the type it shows for them.
const TypeByExtension TYPES[] = {
	{ "tscn", "PackedScene" },
	{ "scn", "PackedScene" },
	{ "escn", "PackedScene" },
	{ "gd", "GDScript" },
	{ "gdshader", "Shader" },
	{ "gdshaderinc", "ShaderInclude" },
	{ "gdextension", "GDExtension" },
	{ "png", "CompressedTexture2D" },
	{ "jpg", "CompressedTexture2D" },
	{ "jpeg", "CompressedTexture2D" },
	{ "webp", "CompressedTexture2D" },
	{ "svg", "CompressedTexture2D" },
	{ "bmp", "CompressedTexture2D" },
	{ "tga", "CompressedTexture2D" },
	{ "wav", "AudioStreamWAV" },
	{ "ogg", "AudioStreamOggVorbis" },
	{ "mp3", "AudioStreamMP3" },
	{ "ttf", "FontFile" },
	{ "otf", "FontFile" },
	{ "woff", "FontFile" },
	{ "woff2", "FontFile" },
	{ "glb", "PackedScene" },
	{ "gltf", "PackedScene" },
	{ "obj", "Mesh" },
	{ "translation", "Translation" },
	{ "csv", "Translation" },
	// Text files the editor shows and opens in the script editor.
	{ "txt", "TextFile" },
	{ "md", "TextFile" },
	{ "cfg", "TextFile" },
	{ "ini", "TextFile" },
	{ "log", "TextFile" },
	{ "json", "JSON" },
	{ "yml", "TextFile" },
	{ "yaml", "TextFile" },
	{ "toml", "TextFile" },
};

// The type named in a text resource's header: [gd_resource type="StandardMaterial3D" ...].
String text_resource_type(const String &p_path) {
	// An unreadable file, a first line that is not a gd_resource header, or one without type="..."
	// gives "Resource".
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return "Resource";
	}
	String header = f->get_line();
	int start = header.find("type=\"");
	if (!header.begins_with("[gd_resource") || start < 0) {
		return "Resource";
	}
	// For [gd_resource type="StandardMaterial3D" format=3], start moves past type=" and end finds
	// the closing quote, giving StandardMaterial3D.
	start += 6;
	int end = header.find("\"", start);
	return end > start ? header.substr(start, end - start) : String("Resource");
}

} // namespace

String editor_file_type(const String &p_path) {
	// Lowercasing lets "PNG" match the table's "png".
	String extension = p_path.get_extension().to_lower();
	if (extension == "tres") {
		return text_resource_type(p_path);
	}
	if (extension == "res") {
		return "Resource";
	}
	for (const TypeByExtension &entry : TYPES) {
		if (extension == entry.extension) {
			return entry.type;
		}
	}
	return String();
}

} // namespace godot::internal
