#ifndef QUORL_FOLDER_ENTRIES_H
#define QUORL_FOLDER_ENTRIES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace godot {

// The entries of one folder, by the rules of the engine's folder listing with hidden entries and "." and ".." left
// out: a hidden entry is one whose name begins with "." (on Windows, one with the hidden attribute), names are decoded
// as the engine decodes them, a link counts as what it leads to, and the listing ends early at an entry whose name
// decodes to nothing, as the engine's does. On Linux and Windows the folder is read straight from the system, without
// an engine call per entry; elsewhere (macOS normalizes names on the way) through the engine's folder access.
class QUORLFolderEntries {
public:
	struct Entry {
		// Where the name lies in the listing's text of names.
		size_t name_start = 0;
		size_t name_length = 0;
		bool is_folder = false;
		// A folder reached through a link (on Windows a symbolic link or a junction).
		bool is_folder_link = false;
	};

private:
	std::u32string names;
	std::vector<Entry> entries;

	void clear();
	bool read_from_system(std::u32string_view p_absolute_path);
	// Adds the entry whose name ends the text of names; drops the name instead when it is "." or ".." or hidden.
	void add_entry(size_t p_name_start, bool p_is_hidden, bool p_is_folder, bool p_is_folder_link);

public:
	// Reads the folder at the absolute path ("/" between names). False when the folder cannot be entered; a folder that
	// can be entered but not read has no entries, as in the engine.
	bool read(std::u32string_view p_absolute_path);
	// The same through the engine's folder access, whatever the system.
	bool read_through_engine(std::u32string_view p_absolute_path);

	const std::vector<Entry> &get_entries() const { return entries; }
	std::u32string_view get_name(const Entry &p_entry) const {
		return std::u32string_view(names).substr(p_entry.name_start, p_entry.name_length);
	}
};

} // namespace godot

#endif // QUORL_FOLDER_ENTRIES_H
