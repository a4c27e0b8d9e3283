#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include "io_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>

using namespace godot;
using io_test::golden_row;
using io_test::golden_rows;
using io_test::read_all;
using io_test::TempProject;
using io_test::to_godot;
using io_test::write_all;

namespace {

// Loads the golden rows on first call and keeps them for every later test in the process.
std::vector<Dictionary> &misc_rows() {
	static std::vector<Dictionary> rows = golden_rows("misc.jsonl");
	return rows;
}

// Converts each element through String to UTF-8, so results compare as std::vector and gtest
// prints readable failures.
std::vector<std::string> to_std(const Array &p_array) {
	std::vector<std::string> out;
	for (int64_t i = 0; i < p_array.size(); i++) {
		out.push_back(p_array[i].operator String().utf8().get_data());
	}
	return out;
}

// Same as the Array overload, for the packed arrays that get_files and its relatives return.
std::vector<std::string> to_std(const PackedStringArray &p_array) {
	std::vector<std::string> out;
	for (int64_t i = 0; i < p_array.size(); i++) {
		out.push_back(p_array[int(i)].utf8().get_data());
	}
	return out;
}

// The golden test folder: files b.txt a.txt C.txt .hidden _x, folders z A .hdir.
std::filesystem::path make_listing_folder(const TempProject &p_project) {
	// Every file holds one byte. The names cover case differences, a leading dot and a leading
	// underscore, so both ordering and the hidden-entry rule get exercised.
	std::filesystem::path base = p_project.user_dir() / "listing";
	std::filesystem::create_directories(base);
	for (const char *file : { "b.txt", "a.txt", "C.txt", ".hidden", "_x" }) {
		write_all(base / file, "x");
	}
	for (const char *folder : { "z", "A", ".hdir" }) {
		std::filesystem::create_directories(base / folder);
	}
	return base;
}

// The operating system's order of a folder, with folders marked by a trailing slash.
std::vector<std::string> os_order(const std::filesystem::path &p_folder) {
	// readdir also yields "." and "..", which pass is_directory. They therefore appear as "./" and
	// "../", the same form the listing loop builds for navigational entries.
	std::vector<std::string> names;
	DIR *dir = opendir(p_folder.c_str());
	while (struct dirent *entry = readdir(dir)) {
		std::string name = entry->d_name;
		names.push_back(std::filesystem::is_directory(p_folder / name) ? name + "/" : name);
	}
	closedir(dir);
	return names;
}

} // namespace

TEST(IoDirAccess, ListingFollowsTheOsOrderAndTheFlags) {
	TempProject project;
	std::filesystem::path base = make_listing_folder(project);
	std::vector<std::string> raw = os_order(base);

	int rows_seen = 0;
	for (const Dictionary &row : misc_rows()) {
		// Only the listing-order rows matter here; each carries one setting of the two flags plus
		// the recorded output.
		if (!row["op"].operator String().begins_with("DirAccess list_dir_begin/get_next order")) {
			continue;
		}
		rows_seen++;
		bool include_hidden = row["include_hidden"].booleanize();
		bool include_navigational = row["include_navigational"].booleanize();
		// A fresh DirAccess per row keeps flags from one row out of the next.
		Ref<DirAccess> dir = DirAccess::open("user://listing");
		ASSERT_TRUE(dir.is_valid());
		dir->set_include_hidden(include_hidden);
		dir->set_include_navigational(include_navigational);
		ASSERT_EQ(dir->list_dir_begin(), OK);
		std::vector<std::string> listed;
		// get_next returns an empty string once the listing is exhausted, which ends the loop;
		// current_is_dir refers to the entry just returned.
		for (String name = dir->get_next(); !name.is_empty(); name = dir->get_next()) {
			listed.push_back(std::string(name.utf8().get_data()) + (dir->current_is_dir() ? "/" : ""));
		}
		dir->list_dir_end();

		// The same entries as Godot listed...
		std::vector<std::string> expected = to_std(Array(row["out"]));
		// The golden output may have been recorded on a file system that orders entries
		// differently, so only the sorted sets are compared here; the order itself is checked
		// against readdir below.
		std::vector<std::string> sorted_listed = listed;
		std::sort(sorted_listed.begin(), sorted_listed.end());
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(sorted_listed, expected) << include_hidden << include_navigational;
		// ...in the order the operating system gives them.
		std::vector<std::string> os_filtered;
		for (const std::string &name : raw) {
			bool navigational = name == "./" || name == "../";
			// Hidden means a leading dot. "./" and "../" count only as navigational, so
			// include_hidden alone does not bring them in.
			bool hidden = !navigational && name[0] == '.';
			if ((navigational && !include_navigational) || (hidden && !include_hidden)) {
				continue;
			}
			os_filtered.push_back(name);
		}
		EXPECT_EQ(listed, os_filtered);
	}
	// Keeps the loop from passing vacuously if the golden file loses or renames its rows.
	EXPECT_EQ(rows_seen, 4);

	Ref<DirAccess> dir = DirAccess::open("user://listing");
	Array defaults = golden_row(misc_rows(), "DirAccess defaults include_hidden/include_navigational")["out"];
	EXPECT_EQ(dir->get_include_hidden(), defaults[0].booleanize());
	EXPECT_EQ(dir->get_include_navigational(), defaults[1].booleanize());
	// Under default flags, get_files and get_directories must match the golden output exactly,
	// order included.
	EXPECT_EQ(to_std(dir->get_files()), to_std(Array(golden_row(misc_rows(), "DirAccess.get_files() (default flags)")["out"])));
	EXPECT_EQ(to_std(dir->get_directories()), to_std(Array(golden_row(misc_rows(), "DirAccess.get_directories() (default flags)")["out"])));
	EXPECT_EQ(to_std(DirAccess::get_files_at("user://listing")), to_std(Array(golden_row(misc_rows(), "DirAccess.get_files_at(base)")["out"])));
	EXPECT_EQ(to_std(DirAccess::get_directories_at("user://listing")), to_std(Array(golden_row(misc_rows(), "DirAccess.get_directories_at(base)")["out"])));
}

TEST(IoDirAccess, OpeningAndMovingAround) {
	TempProject project;
	Dictionary missing_row = golden_row(misc_rows(), "DirAccess.open(missing dir) is null / get_open_error");
	// Opening a missing folder gives a null reference and leaves its error readable through the
	// static get_open_error.
	EXPECT_TRUE(DirAccess::open("res://missing").is_null());
	EXPECT_EQ(int64_t(DirAccess::get_open_error()), int64_t(missing_row["open_error"]));

	std::filesystem::create_directories(project.project / "sub" / "deeper");
	Ref<DirAccess> dir = DirAccess::open("res://");
	ASSERT_TRUE(dir.is_valid());
	EXPECT_EQ(DirAccess::get_open_error(), OK);
	EXPECT_EQ(dir->get_current_dir(), String("res://"));
	EXPECT_EQ(dir->change_dir("sub/deeper"), OK);
	EXPECT_EQ(dir->get_current_dir(), String("res://sub/deeper"));
	EXPECT_EQ(dir->change_dir(".."), OK);
	EXPECT_EQ(dir->get_current_dir(), String("res://sub"));
	// A failed change_dir leaves the current folder as it was.
	EXPECT_EQ(dir->change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(dir->get_current_dir(), String("res://sub"));
	// The project access does not leave the project folder.
	EXPECT_EQ(dir->change_dir("../.."), ERR_INVALID_PARAMETER);

	Ref<DirAccess> absolute = DirAccess::open(to_godot(project.project / "sub"));
	ASSERT_TRUE(absolute.is_valid());
	EXPECT_EQ(absolute->get_current_dir(), to_godot(project.project / "sub"));
	EXPECT_TRUE(absolute->dir_exists("deeper"));
	// file_exists is false for a folder, so the two checks tell the kinds apart.
	EXPECT_FALSE(absolute->file_exists("deeper"));
}

TEST(IoDirAccess, MakeCopyRenameRemove) {
	TempProject project;
	EXPECT_EQ(DirAccess::make_dir_absolute("user://one"), OK);
	// The non-recursive call errors when the folder already exists, and reports a missing parent
	// as ERR_CANT_CREATE instead of creating it.
	EXPECT_EQ(DirAccess::make_dir_absolute("user://one"), ERR_ALREADY_EXISTS);
	EXPECT_EQ(DirAccess::make_dir_absolute("user://missing/child"), ERR_CANT_CREATE);
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute("user://two/three/four"), OK);
	// The recursive call, by contrast, returns OK when the whole path already exists.
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute("user://two/three/four"), OK);
	EXPECT_TRUE(DirAccess::dir_exists_absolute("user://two/three/four"));
	std::string absolute_target = (project.root / "abs" / "x").string();
	// Absolute paths outside the user folder are accepted as well.
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute(String::utf8(absolute_target.c_str())), OK);
	EXPECT_TRUE(std::filesystem::is_directory(absolute_target));

	write_all(project.user_dir() / "source.txt", "payload");
	EXPECT_EQ(DirAccess::copy_absolute(ProjectSettings::get_singleton()->globalize_path("user://source.txt"), ProjectSettings::get_singleton()->globalize_path("user://two/copy.txt")), OK);
	EXPECT_EQ(read_all(project.user_dir() / "two" / "copy.txt"), "payload");
	// A missing source fails before the target is created, so no empty file is left behind.
	EXPECT_EQ(DirAccess::copy_absolute("user://absent.txt", "user://two/never.txt"), ERR_FILE_NOT_FOUND);
	EXPECT_FALSE(FileAccess::file_exists("user://two/never.txt"));
	// A missing target folder is also reported as ERR_FILE_NOT_FOUND.
	EXPECT_EQ(DirAccess::copy_absolute("user://source.txt", "user://no/such/folder.txt"), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(DirAccess::copy_absolute("user://source.txt", "user://mode.txt", 0600), OK);
	// Masking with perms::all keeps only permission bits, so a mode of 0600 must leave exactly
	// owner read and write.
	EXPECT_EQ(std::filesystem::status(project.user_dir() / "mode.txt").permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

	Ref<DirAccess> dir = DirAccess::open("user://");
	ASSERT_TRUE(dir.is_valid());
	EXPECT_EQ(dir->rename("source.txt", "renamed.txt"), OK);
	EXPECT_TRUE(dir->file_exists("renamed.txt"));
	// The source was already renamed away, so a second rename fails with the generic FAILED.
	EXPECT_EQ(dir->rename("source.txt", "again.txt"), FAILED);
	EXPECT_EQ(dir->remove("renamed.txt"), OK);
	EXPECT_EQ(dir->remove("one"), OK);
	// Only empty folders can be removed: "one" was made empty above, while "two" still holds
	// three/four and copy.txt.
	EXPECT_EQ(dir->remove("two"), FAILED); // not empty
	EXPECT_EQ(DirAccess::remove_absolute("user://nothing"), FAILED);
	// Renaming a folder moves its whole subtree.
	EXPECT_EQ(DirAccess::rename_absolute("user://two", "user://2"), OK);
	EXPECT_TRUE(DirAccess::dir_exists_absolute("user://2/three"));
	EXPECT_GT(dir->get_space_left(), 0u);
}

TEST(IoProjectSettings, PathsAndSettings) {
	// The second argument is the project file text. Its top-level main scene is read back below as
	// application/run/main_scene, and its autoload entry as autoload/Game.
	TempProject project("golden", "run/main_scene=\"res://main.tscn\"\n\n[autoload]\n\nGame=\"*res://game.gd\"\n");
	ProjectSettings *settings = ProjectSettings::get_singleton();
	String folder = to_godot(project.project);
	EXPECT_EQ(settings->globalize_path("res://x"), golden_row(misc_rows(), "ProjectSettings.globalize_path('res://x') relative to project dir")["out"].operator String().replace("<PROJECT>", folder));
	// The project root maps to its folder with a trailing slash.
	EXPECT_EQ(settings->globalize_path("res://"), folder + String("/"));
	EXPECT_EQ(settings->globalize_path("user://a.txt"), to_godot(project.user_dir() / "a.txt"));
	// A path that is already absolute passes through unchanged.
	EXPECT_EQ(settings->globalize_path("/abs/path"), String("/abs/path"));
	EXPECT_EQ(settings->localize_path(settings->globalize_path("res://a/b")), golden_row(misc_rows(), "ProjectSettings.localize_path(globalized res://a/b)")["out"].operator String());
	EXPECT_EQ(settings->localize_path(folder), String("res://"));
	// A sibling folder whose name merely starts with the project folder's name is not inside it,
	// so it stays absolute.
	EXPECT_EQ(settings->localize_path(folder + String("_data/x")), folder + String("_data/x"));
	EXPECT_EQ(settings->localize_path("res://already"), String("res://already"));
	EXPECT_EQ(settings->localize_path("/elsewhere/file"), String("/elsewhere/file"));
	EXPECT_TRUE(std::filesystem::is_directory(project.user_dir())); // made when the project opens

	EXPECT_EQ(settings->get_setting("application/config/name").operator String(), String("golden"));
	EXPECT_EQ(settings->get_setting("application/run/main_scene").operator String(), String("res://main.tscn"));
	EXPECT_EQ(settings->get_setting("autoload/Game").operator String(), String("*res://game.gd"));
	// config_version is written in the file but is not exposed as a setting.
	EXPECT_FALSE(settings->has_setting("config_version"));
	EXPECT_TRUE(settings->has_setting("display/window/size/viewport_width"));
	// The viewport width exists as a built-in default even though the project text never sets it.
	EXPECT_EQ(int64_t(settings->get_setting("display/window/size/viewport_width")), 1152);
	EXPECT_EQ(settings->get_setting("missing/key", 5).operator int64_t(), 5);
	settings->set_setting("custom/value", 3);
	EXPECT_TRUE(settings->has_setting("custom/value"));
	// Setting null erases the key, as with ConfigFile.
	settings->set_setting("custom/value", Variant());
	EXPECT_FALSE(settings->has_setting("custom/value"));

	settings->set_setting("custom/value", 7);
	ASSERT_EQ(settings->save(), OK);
	std::string saved = read_all(project.project / "project.godot");
	EXPECT_NE(saved.find("config_version=5\n"), std::string::npos);
	EXPECT_NE(saved.find("[application]\n\nconfig/name=\"golden\"\nrun/main_scene=\"res://main.tscn\"\n"), std::string::npos);
	EXPECT_NE(saved.find("[custom]\n\nvalue=7\n"), std::string::npos);
	// Values equal to their defaults are not written, so the built-in viewport width is absent
	// while custom/value appears under its own section.
	EXPECT_EQ(saved.find("viewport_width"), std::string::npos);
}

TEST(IoProjectSettings, WithoutAProject) {
	TempProject project; // keeps user data inside its folder
	internal::reset_project();
	EXPECT_EQ(ProjectSettings::get_singleton()->globalize_path("res://x"), String("x"));
	EXPECT_EQ(internal::load_project("/nonexistent/project/folder"), ERR_FILE_NOT_FOUND);
	// The folder is recorded even though the load failed.
	EXPECT_EQ(internal::get_project_folder(), String("/nonexistent/project/folder"));
	// Resets again so later tests do not start from the failed project.
	internal::reset_project();
}
