/*
 * Lists one folder into a single UTF-32 text of names plus an index of entries that point into it.
 * read clears both, then reads through Win32 or POSIX directory calls, or through DirAccess on
 * other systems. Each loop appends an entry's decoded name to the end of the text, then add_entry
 * either records it or cuts the text back. Names are decoded as the engine decodes them so they
 * match engine listings. Link checks come from is_link and is_link_entry.
 */
#include "filesystem/quorl_folder_entries.h"

#include "filesystem/quorl_real_path.h"
#include "text/quorl_code_points.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/char_string.hpp>
#include <godot_cpp/variant/string.hpp>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>
#elif defined(__linux__)
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace godot {

namespace {

#ifdef _WIN32
// Appends a name's characters as the engine decodes the system's UTF-16 names.
void append_decoded_name(std::u32string &r_names, const wchar_t *p_name) {
	// When every unit is ASCII each one is its own character, so the engine's UTF-16 decoding is
	// skipped; other names go through String::utf16 and keep whatever that makes of surrogates.
	const size_t length = wcslen(p_name);
	if (is_ascii(p_name, length)) {
		r_names.append(p_name, p_name + length);
		return;
	}
	const String decoded = String::utf16(reinterpret_cast<const char16_t *>(p_name), int(length));
	r_names.append(decoded.ptr(), size_t(decoded.length()));
}

// A path as the engine hands it to the system.
std::wstring to_system_path(std::u32string_view p_path) {
	if (is_ascii(p_path.data(), p_path.size())) {
		return std::wstring(p_path.begin(), p_path.end());
	}
	// This relies on wchar_t being 16 bits on Windows, so the engine's UTF-16 units can be handed
	// over as they are.
	const Char16String wide = string_from_code_points(p_path).utf16();
	return std::wstring(reinterpret_cast<const wchar_t *>(wide.get_data()), size_t(wide.length()));
}

#elif defined(__linux__)
// Appends a name's characters as the engine decodes the system's UTF-8 names.
void append_decoded_name(std::u32string &r_names, const char *p_name) {
	const size_t length = strlen(p_name);
	if (is_ascii(p_name, length)) {
		r_names.append(p_name, p_name + length);
		return;
	}
	const String decoded = String::utf8(p_name, int(length));
	r_names.append(decoded.ptr(), size_t(decoded.length()));
}

// A path as the engine hands it to the system.
std::string to_system_path(std::u32string_view p_path) {
	if (is_ascii(p_path.data(), p_path.size())) {
		return std::string(p_path.begin(), p_path.end());
	}
	return std::string(string_from_code_points(p_path).utf8().get_data());
}
#endif

} // namespace

void QUORLFolderEntries::clear() {
	names.clear();
	entries.clear();
}

bool QUORLFolderEntries::read(std::u32string_view p_absolute_path) {
	// Clearing first keeps a second read from mixing with the previous listing.
	clear();
	return read_from_system(p_absolute_path);
}

void QUORLFolderEntries::add_entry(size_t p_name_start, bool p_is_hidden, bool p_is_folder, bool p_is_folder_link) {
	// The name is everything after p_name_start, so it must be the last thing appended to names.
	const std::u32string_view name = std::u32string_view(names).substr(p_name_start);
	if (p_is_hidden || name == U"." || name == U"..") {
		// Truncating keeps names holding only kept entries: with "ab" kept, "." appended at offset
		// 2 is cut back by resize(2).
		names.resize(p_name_start);
		return;
	}
	// Offsets rather than views are stored because names may reallocate as later names are
	// appended.
	entries.push_back({ p_name_start, name.size(), p_is_folder, p_is_folder_link });
}

#ifdef _WIN32
bool QUORLFolderEntries::read_from_system(std::u32string_view p_absolute_path) {
	std::wstring path = to_system_path(p_absolute_path);
	// "C:/" stays whole: "C:" would name the drive's current folder.
	while (path.size() > 3 && (path.back() == L'/' || path.back() == L'\\')) {
		path.pop_back();
	}
	// A path that does not exist or is not a folder is one that cannot be entered, so false.
	const DWORD attributes = GetFileAttributesW(path.c_str());
	if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
		return false;
	}
	// "C:/" gets "*" and "C:/proj" gets "\*", so the pattern is never "C:/\*".
	const std::wstring pattern = path + (path.back() == L'/' || path.back() == L'\\' ? L"*" : L"\\*");
	WIN32_FIND_DATAW found = {};
	HANDLE handle = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0);
	if (handle == INVALID_HANDLE_VALUE) {
		// The folder exists but cannot be searched: it counts as entered with no entries.
		return true;
	}
	do {
		const size_t name_start = names.size();
		append_decoded_name(names, found.cFileName);
		if (names.size() == name_start) {
			// An entry decoding to nothing ends the listing, as the engine's does; the loop still
			// falls through to FindClose.
			break;
		}
		const bool is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
		// The link check runs only for folders, with the reparse tag that the search returns in
		// dwReserved0.
		add_entry(name_start, (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0, is_folder, is_folder && is_link_entry(found.dwFileAttributes, found.dwReserved0));
	} while (FindNextFileW(handle, &found) != 0);
	FindClose(handle);
	return true;
}
#elif defined(__linux__)
bool QUORLFolderEntries::read_from_system(std::u32string_view p_absolute_path) {
	const std::string path = to_system_path(p_absolute_path);
	// Entering a folder takes the right to search it, as the engine's change of folder does; a folder that can be
	// entered but not read has no entries.
	if (access(path.c_str(), X_OK) != 0) {
		return false;
	}
	DIR *dir = opendir(path.c_str());
	if (dir == nullptr) {
		// ENOTDIR and ENOENT mean the path is not a folder, so false; other failures, such as no
		// read right, give true with no entries.
		return errno != ENOTDIR && errno != ENOENT;
	}
	// Exactly one "/" separates the folder from an entry name, and "/" stays "/".
	const std::string folder = !path.empty() && path.back() == '/' ? path : path + '/';
	for (const dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
		const size_t name_start = names.size();
		append_decoded_name(names, entry->d_name);
		if (names.size() == name_start) {
			break;
		}
		bool is_folder = entry->d_type == DT_DIR;
		bool is_folder_link = false;
		// DT_DIR is trusted as it is; an unknown type or a link needs stat, which follows links to
		// their target.
		if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
			// What the entry leads to, looked up by its decoded name as the engine does.
			const std::u32string_view name = std::u32string_view(names).substr(name_start);
			const std::string entry_path = folder + to_system_path(name);
			struct stat target = {};
			// A broken link fails stat and so counts as a file, not a folder.
			is_folder = stat(entry_path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
			// With DT_UNKNOWN, only lstat through is_link can tell whether the entry is itself a
			// link.
			is_folder_link = is_folder && (entry->d_type == DT_LNK || is_link(string_from_code_points(p_absolute_path).path_join(string_from_code_points(name))));
		}
		// A leading "." marks a hidden entry and also covers "." and ".."; the name is known to be
		// non-empty because an empty one ended the loop.
		add_entry(name_start, names[name_start] == U'.', is_folder, is_folder_link);
	}
	closedir(dir);
	return true;
}
#else
bool QUORLFolderEntries::read_from_system(std::u32string_view p_absolute_path) {
	return read_through_engine(p_absolute_path);
}
#endif

bool QUORLFolderEntries::read_through_engine(std::u32string_view p_absolute_path) {
	// Clears itself because it can be called directly, not only through read.
	clear();
	const String path = string_from_code_points(p_absolute_path);
	Ref<DirAccess> dir = DirAccess::open(path);
	if (dir.is_null()) {
		return false;
	}
	dir->list_dir_begin();
	// get_next returns an empty name at the end of the listing, so that ends the loop.
	for (String name = dir->get_next(); !name.is_empty(); name = dir->get_next()) {
		const size_t name_start = names.size();
		names.append(name.ptr(), size_t(name.length()));
		const bool is_folder = dir->current_is_dir();
		// No hidden flag is worked out here; add_entry still drops "." and "..".
		add_entry(name_start, false, is_folder, is_folder && is_link(path.path_join(name)));
	}
	dir->list_dir_end();
	return true;
}

} // namespace godot
