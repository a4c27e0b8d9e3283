/*
 * Checks QUORLFolderEntries against a real temporary tree holding files with non-ASCII and
 * backslash names, hidden entries, folder links, a file link and a broken link. Listings are
 * compared as sets of name, folder flag and link flag, so order does not matter. Both reading
 * paths, and a path with a trailing slash, must give the same set, while reading a missing folder
 * or a file must fail.
 */
#include "filesystem/quorl_folder_entries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

using namespace godot;

namespace {

namespace fs = std::filesystem;

// What a listing shows: each entry's name with whether it is a folder and whether a link leads to it.
using Shown = std::set<std::tuple<std::u32string, bool, bool>>;

// Collects each entry's name and both flags; the set ignores listing order and keeps one copy of
// each.
Shown shown(const QUORLFolderEntries &p_entries) {
	Shown result;
	for (const QUORLFolderEntries::Entry &entry : p_entries.get_entries()) {
		result.emplace(std::u32string(p_entries.get_name(entry)), entry.is_folder, entry.is_folder_link);
	}
	return result;
}

std::u32string text_of(const fs::path &p_path) {
	return p_path.generic_u32string();
}

} // namespace

TEST(FolderEntries, ListsAsTheEnginesFolderAccessDoes) {
	char base_template[] = "/tmp/quorl-folder-entries-XXXXXX";
	ASSERT_NE(mkdtemp(base_template), nullptr);
	// canonical resolves any link in the temporary path, so names are compared on the real folder.
	const fs::path base = fs::canonical(base_template);
	const fs::path folder = base / "project";
	fs::create_directories(folder / "levels");
	fs::create_directories(folder / ".git");
	fs::create_directories(base / "outside");
	for (const char *name : { "main.tscn", ".env", "caf\xc3\xa9.gd", "\xf0\x9f\x98\x80.png", "a\\b.txt" }) {
		std::ofstream(folder / fs::u8path(name)) << "x\n";
	}
	fs::create_directory_symlink(base / "outside", folder / "out");
	fs::create_directory_symlink("levels", folder / "alias");
	fs::create_symlink("main.tscn", folder / "main_link.tscn");
	fs::create_symlink("missing", folder / "broken");

	// The hidden .env and .git are absent, and only links to folders get the link flag; the file
	// link and the broken link show as plain files.
	const Shown expected = {
		{ U"main.tscn", false, false },
		{ U"caf\u00e9.gd", false, false },
		{ U"\U0001F600.png", false, false },
		{ U"a\\b.txt", false, false },
		{ U"levels", true, false },
		{ U"out", true, true },
		{ U"alias", true, true },
		{ U"main_link.tscn", false, false },
		{ U"broken", false, false },
	};
	QUORLFolderEntries entries;
	ASSERT_TRUE(entries.read(text_of(folder)));
	EXPECT_EQ(shown(entries), expected);
	// The same folder through the engine, and a path with a closing slash.
	ASSERT_TRUE(entries.read_through_engine(text_of(folder)));
	EXPECT_EQ(shown(entries), expected);
	ASSERT_TRUE(entries.read(text_of(folder) + U"/"));
	EXPECT_EQ(shown(entries), expected);

	ASSERT_TRUE(entries.read(text_of(folder / "levels")));
	EXPECT_TRUE(entries.get_entries().empty());
	// Neither a missing folder nor a file can be entered.
	EXPECT_FALSE(entries.read(text_of(folder / "missing")));
	// A failed read leaves no entries from the previous one.
	EXPECT_TRUE(entries.get_entries().empty());
	EXPECT_FALSE(entries.read(text_of(folder / "main.tscn")));
	EXPECT_FALSE(entries.read_through_engine(text_of(folder / "missing")));
	fs::remove_all(base);
}
