/*
 * Walks a project folder tree, importing images that still need it and entering the uid read from
 * each recognized resource file into the ResourceUID table. scan_folder recurses and hands each
 * file to scan_file; both public entry points write the uid cache once after all their work, not
 * once per file.
 */
#include "resources/project_scan.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/resource_uid.hpp>

#include "resources/resource_format_text.h"
#include "resources/resource_loader_internal.h"
#include "resources/texture_import.h"

namespace godot::internal {

namespace {

void register_uid(const String &p_path) {
	int64_t uid = ResourceLoaderInternals::read_file_uid(p_path);
	if (uid == ResourceUID::INVALID_ID) {
		return;
	}
	ResourceUID *uids = ResourceUID::get_singleton();
	// A known uid is pointed at this path and an unknown one is added, so a file that moved keeps
	// its uid.
	if (uids->has_id(uid)) {
		uids->set_id(uid, p_path);
	} else {
		uids->add_id(uid, p_path);
	}
}

void scan_file(const String &p_path) {
	String extension = p_path.get_extension();
	// Images are imported before their uid is read; files of neither kind are ignored.
	if (TextureImport::recognizes_extension(extension)) {
		if (TextureImport::needs_import(p_path)) {
			TextureImport::import(p_path);
		}
		register_uid(p_path);
	} else if (ResourceFormatText::recognizes_extension(extension)) {
		register_uid(p_path);
	}
}

void scan_folder(const String &p_folder) {
	if (FileAccess::file_exists(p_folder.path_join(".gdignore"))) {
		return;
	}
	PackedStringArray files = DirAccess::get_files_at(p_folder);
	for (int64_t i = 0; i < files.size(); i++) {
		scan_file(p_folder.path_join(files[i]));
	}
	PackedStringArray folders = DirAccess::get_directories_at(p_folder);
	for (int64_t i = 0; i < folders.size(); i++) {
		if (!String(folders[i]).begins_with(".")) {
			scan_folder(p_folder.path_join(folders[i]));
		}
	}
}

} // namespace

void ProjectScan::scan(const String &p_root) {
	scan_folder(p_root);
	ResourceUID::get_singleton()->_save_to_cache();
}

void ProjectScan::update_file(const String &p_path) {
	scan_file(p_path);
	ResourceUID::get_singleton()->_save_to_cache();
}

} // namespace godot::internal
