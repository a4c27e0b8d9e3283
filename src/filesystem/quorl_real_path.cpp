/*
 * Resolves paths to the operating system's real form, using GetFinalPathNameByHandleW on Windows
 * and realpath elsewhere. resolve_real_path climbs to the nearest ancestor that resolves, then
 * appends the missing names as text. is_path_inside compares such resolved strings, and is_link
 * inspects an entry without following it.
 */
#include "filesystem/quorl_real_path.h"

#include <godot_cpp/variant/packed_string_array.hpp>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>
#else
#include <sys/stat.h>

#include <cstdlib>
#endif

namespace godot {

namespace {

// The operating system's resolved form of an existing path, or empty.
String resolve_existing(const String &p_path) {
#ifdef _WIN32
	const Char16String wide = p_path.replace("/", "\\").utf16();
	// Access 0 only queries the entry; FILE_FLAG_BACKUP_SEMANTICS lets folders be opened too.
	HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(wide.get_data()), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
			FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		return String();
	}
	std::vector<wchar_t> buffer(MAX_PATH + 1);
	DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
	// When the buffer is too small the call returns the size it needs, including the terminator;
	// for example 300 gives a buffer of 301.
	if (length >= buffer.size()) {
		buffer.resize(length + 1);
		length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
	}
	CloseHandle(handle);
	// Zero means failure, and a length still too large means the path grew between the two calls;
	// both give empty.
	if (length == 0 || length >= buffer.size()) {
		return String();
	}
	String resolved = String::utf16(reinterpret_cast<const char16_t *>(buffer.data()), int(length)).replace("\\", "/");
	// "\\?\UNC\srv\share" arrives here as "//?/UNC/srv/share" and becomes "//srv/share";
	// "//?/C:/a" becomes "C:/a".
	if (resolved.begins_with("//?/UNC/")) {
		resolved = String("//") + resolved.substr(8);
	} else if (resolved.begins_with("//?/")) {
		resolved = resolved.substr(4);
	}
	return resolved;
#else
	// realpath allocates the result, which is why it is freed; it fails when the path does not
	// exist.
	char *resolved = realpath(p_path.utf8().get_data(), nullptr);
	if (resolved == nullptr) {
		return String();
	}
	String result = String::utf8(resolved);
	free(resolved);
	return result;
#endif
}

} // namespace

String resolve_real_path(const String &p_absolute_path) {
	String existing = p_absolute_path.replace("\\", "/");
	// "/a/b/" becomes "/a/b", while "/" keeps its one character.
	while (existing.length() > 1 && existing.ends_with("/")) {
		existing = existing.substr(0, existing.length() - 1);
	}
	PackedStringArray missing;
	String resolved = resolve_existing(existing);
	// For "/a/b/c" where only "/a" exists, missing ends as ["b", "c"]; reaching the root, or an
	// empty parent, without resolving anything gives empty.
	while (resolved.is_empty()) {
		const String parent = existing.get_base_dir();
		if (parent == existing || parent.is_empty()) {
			return String();
		}
		missing.insert(0, existing.get_file());
		existing = parent;
		resolved = resolve_existing(existing);
	}
	// The resolved part holds no links, so ".." in the rest climbs it as text does.
	for (const String &part : missing) {
		// ".." drops the last resolved name, while "." and empty parts add nothing.
		if (part == String("..")) {
			resolved = resolved.get_base_dir();
		} else if (!part.is_empty() && part != String(".")) {
			resolved = resolved.path_join(part);
		}
	}
	return resolved;
}

bool is_path_inside(const String &p_real_path, const String &p_real_folder) {
	if (p_real_path.is_empty() || p_real_folder.is_empty()) {
		return false;
	}
	// The trailing "/" keeps "/ab" from counting as inside "/a".
	const String folder = p_real_folder.ends_with("/") ? p_real_folder : p_real_folder + String("/");
	return p_real_path == p_real_folder || p_real_path.begins_with(folder);
}

bool is_link(const String &p_absolute_path) {
#ifdef _WIN32
	const Char16String wide = p_absolute_path.replace("/", "\\").utf16();
	WIN32_FIND_DATAW found = {};
	// A search for the path itself returns the entry's own attributes and reparse tag without
	// following it.
	HANDLE handle = FindFirstFileW(reinterpret_cast<LPCWSTR>(wide.get_data()), &found);
	if (handle == INVALID_HANDLE_VALUE) {
		return false;
	}
	FindClose(handle);
	return is_link_entry(found.dwFileAttributes, found.dwReserved0);
#else
	struct stat status = {};
	// lstat looks at the final name itself rather than at its target.
	return lstat(p_absolute_path.utf8().get_data(), &status) == 0 && S_ISLNK(status.st_mode);
#endif
}

#ifdef _WIN32
bool is_link_entry(uint32_t p_attributes, uint32_t p_reparse_tag) {
	// Other reparse points (files kept in the cloud, deduplicated files) are the place itself.
	return (p_attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (p_reparse_tag == IO_REPARSE_TAG_SYMLINK || p_reparse_tag == IO_REPARSE_TAG_MOUNT_POINT);
}
#endif

} // namespace godot
