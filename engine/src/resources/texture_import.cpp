/*
 * Turns image files into engine textures through an import step modelled on the editor's. import
 * loads the source, keeps or creates a resource UID, and writes a lossless WebP .ctex under the
 * imported directory together with a .md5 sidecar and the "<source>.import" config. It then maps
 * that UID to the source path. read_import_file parses the config back into ImportInfo, and both
 * needs_import and load depend on it, so a .import file must exist before load returns a texture.
 * The header written by write_ctex has to match the layout that read_ctex in the texture code
 * expects.
 */
#include "resources/texture_import.h"

#include <godot_cpp/classes/compressed_texture2d.hpp>
#include <godot_cpp/classes/config_file.hpp>
#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/core/error_macros.hpp>

namespace godot::internal {

namespace {

// Written verbatim as the [params] section of every .import file; read_import_file does not read
// this section.
const char *IMPORT_PARAMS = "compress/mode=0\n"
							"compress/high_quality=false\n"
							"compress/lossy_quality=0.7\n"
							"compress/hdr_compression=1\n"
							"compress/normal_map=0\n"
							"compress/channel_pack=0\n"
							"mipmaps/generate=false\n"
							"mipmaps/limit=-1\n"
							"roughness/mode=0\n"
							"roughness/src_normal=\"\"\n"
							"process/fix_alpha_border=true\n"
							"process/premult_alpha=false\n"
							"process/normal_map_invert_y=false\n"
							"process/hdr_as_srgb=false\n"
							"process/hdr_clamp_exposure=false\n"
							"process/size_limit=0\n"
							"detect_3d/compress_to=1\n";

// The imported texture file: lossless WebP data behind the engine's texture header.
Error write_ctex(const String &p_path, const Ref<Image> &p_image) {
	// The work is done on a copy, so converting the format does not alter the caller's image.
	Ref<Image> image;
	image.instantiate();
	image->copy_from(p_image);
	if (image->get_format() != Image::FORMAT_RGBA8 && image->get_format() != Image::FORMAT_RGB8) {
		// Any other format becomes RGBA8 if it has transparency and RGB8 otherwise; e.g. an LA8
		// image with some transparent pixels becomes RGBA8.
		image->convert(image->detect_alpha() != Image::ALPHA_NONE ? Image::FORMAT_RGBA8 : Image::FORMAT_RGB8);
	}
	// false selects lossless encoding.
	PackedByteArray webp = image->save_webp_to_buffer(false, 1.0);
	// An empty buffer means encoding failed, and nothing is written to disk.
	ERR_FAIL_COND_V(webp.is_empty(), ERR_CANT_CREATE);
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, String("Cannot write imported texture '") + p_path + String("'."));
	f->store_8('G');
	f->store_8('S');
	f->store_8('T');
	f->store_8('2');
	f->store_32(1); // format version
	// The 32-bit width and height in the header come from the converted image, which has the same
	// size as the source.
	f->store_32(uint32_t(image->get_width()));
	f->store_32(uint32_t(image->get_height()));
	f->store_32(1 << 24); // detect 3D use
	f->store_32(uint32_t(-1)); // no mipmap limit
	f->store_32(0);
	f->store_32(0);
	f->store_32(0);
	f->store_32(2); // WebP data
	f->store_16(uint16_t(image->get_width()));
	f->store_16(uint16_t(image->get_height()));
	f->store_32(0); // mipmaps
	f->store_32(uint32_t(image->get_format()));
	// The length counts the 4-byte WEBP tag plus the data; read_ctex reads that many bytes and
	// drops the first four.
	f->store_32(uint32_t(webp.size() + 4));
	f->store_8('W');
	f->store_8('E');
	f->store_8('B');
	f->store_8('P');
	f->store_buffer(webp);
	// The file is closed when f is released at the end of the function.
	return OK;
}

} // namespace

PackedStringArray TextureImport::get_recognized_extensions() {
	PackedStringArray list;
	for (const char *ext : { "png", "jpg", "jpeg", "webp" }) {
		list.push_back(ext);
	}
	return list;
}

bool TextureImport::recognizes_extension(const String &p_extension) {
	// Matching is case-insensitive, so "PNG" and "Jpeg" are accepted; this list must stay in step
	// with get_recognized_extensions.
	String ext = p_extension.to_lower();
	return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "webp";
}

String TextureImport::imported_path(const String &p_source_path) {
	return String("res://.godot/imported/") + p_source_path.get_file() + String("-") + p_source_path.md5_text() + String(".ctex");
}

bool TextureImport::read_import_file(const String &p_source_path, ImportInfo &r_info) {
	String import_path = p_source_path + String(".import");
	if (!FileAccess::file_exists(import_path)) {
		return false;
	}
	Ref<ConfigFile> config;
	config.instantiate();
	// A config that fails to parse, or one without [remap], is treated the same as a missing file.
	if (config->load(import_path) != OK || !config->has_section("remap")) {
		return false;
	}
	r_info.importer = config->get_value("remap", "importer", String());
	r_info.type = config->get_value("remap", "type", String());
	r_info.path = config->get_value("remap", "path", String());
	String uid_text = config->get_value("remap", "uid", String());
	// An empty uid key maps to INVALID_ID; otherwise the text form is converted through the
	// ResourceUID singleton.
	r_info.uid = uid_text.is_empty() ? int64_t(ResourceUID::INVALID_ID) : ResourceUID::get_singleton()->text_to_id(uid_text);
	// Falls back to the path that was passed in when [deps] has no source_file.
	r_info.source_file = config->get_value("deps", "source_file", p_source_path);
	return true;
}

bool TextureImport::needs_import(const String &p_source_path) {
	ImportInfo info;
	if (!read_import_file(p_source_path, info)) {
		return true;
	}
	return info.path.is_empty() || !FileAccess::file_exists(info.path);
}

Error TextureImport::import(const String &p_source_path) {
	Ref<Image> image;
	image.instantiate();
	// A source that cannot be loaded stops the import before any file is written.
	Error err = image->load(p_source_path);
	if (err != OK) {
		return err;
	}
	ImportInfo previous;
	// Reuses the UID from an earlier .import so references by uid survive a reimport; a new UID is
	// created only when none was recorded or it was invalid.
	int64_t uid = read_import_file(p_source_path, previous) ? previous.uid : int64_t(ResourceUID::INVALID_ID);
	if (uid == ResourceUID::INVALID_ID) {
		uid = ResourceUID::get_singleton()->create_id();
	}
	String dest = imported_path(p_source_path);
	String dest_dir = dest.get_base_dir();
	if (!DirAccess::dir_exists_absolute(dest_dir)) {
		// Creates the imported directory on the first import.
		DirAccess::make_dir_recursive_absolute(dest_dir);
	}
	err = write_ctex(dest, image);
	if (err != OK) {
		return err;
	}
	{
		// The sidecar sits next to the .ctex with the same base name; if it cannot be opened, it
		// is skipped without failing the import.
		String md5_path = dest.get_basename() + String(".md5");
		Ref<FileAccess> f = FileAccess::open(md5_path, FileAccess::WRITE);
		if (f.is_valid()) {
			f->store_line(String("source_md5=\"") + FileAccess::get_md5(p_source_path) + String("\""));
			f->store_line(String("dest_md5=\"") + FileAccess::get_md5(dest) + String("\"\n"));
		}
	}
	// The .import text is built by hand; its [remap] keys are exactly those read_import_file reads
	// back, and dest_files lists the single .ctex.
	String text = String("[remap]\n\nimporter=\"texture\"\ntype=\"CompressedTexture2D\"\nuid=\"") + ResourceUID::get_singleton()->id_to_text(uid) + String("\"\npath=\"") + dest + String("\"\nmetadata={\n\"vram_texture\": false\n}\n\n[deps]\n\nsource_file=\"") + p_source_path + String("\"\ndest_files=[\"") + dest + String("\"]\n\n[params]\n\n") + String(IMPORT_PARAMS);
	Ref<FileAccess> f = FileAccess::open(p_source_path + String(".import"), FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, String("Cannot write import file for '") + p_source_path + String("'."));
	f->store_string(text);
	ResourceUID *uids = ResourceUID::get_singleton();
	// Either updates the existing mapping or adds a new one, so the UID resolves to the source
	// path rather than to the .ctex.
	if (uids->has_id(uid)) {
		uids->set_id(uid, p_source_path);
	} else {
		uids->add_id(uid, p_source_path);
	}
	return OK;
}

Ref<Resource> TextureImport::load(const String &p_source_path, Error *r_error) {
	ImportInfo info;
	if (!read_import_file(p_source_path, info)) {
		if (r_error) {
			*r_error = ERR_FILE_CANT_OPEN;
		}
		return Ref<Resource>();
	}
	Ref<CompressedTexture2D> texture;
	texture.instantiate();
	// Uses the recorded source_file when one is set, else the given path; _load_from_source
	// decodes the source image itself when the .ctex is absent or unreadable.
	Error err = texture->_load_from_source(info.source_file.is_empty() ? p_source_path : info.source_file, info.path);
	// r_error is optional; when given, it receives the result even on success.
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<Resource>();
	}
	return texture;
}

} // namespace godot::internal
