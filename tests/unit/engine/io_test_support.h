/*
 * Helpers for I/O tests. TempProject builds a throwaway project under a new temporary folder and
 * loads it into the engine. On destruction it resets the project, restores $XDG_DATA_HOME and
 * deletes the folder. Small functions convert paths to Godot strings and read or write whole
 * files. Two more load the golden JSON Lines rows kept under GOLDEN_DIR and search them.
 */
#ifndef IO_TEST_SUPPORT_H
#define IO_TEST_SUPPORT_H

#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>

#include "core/engine_types.h"
#include "io/services.h"
#include "variant/text_formats.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace io_test {

// A project folder and a user data folder under a fresh temporary folder; $XDG_DATA_HOME points into it
// while the object lives.
class TempProject {
	// The caller's $XDG_DATA_HOME, and whether it was set at all, so the destructor can either
	// restore it or unset it again.
	std::string old_xdg;
	bool had_xdg = false;

public:
	std::filesystem::path root;
	std::filesystem::path project;
	std::filesystem::path data_home;

	// p_extra_settings is appended after the [application] section, so it can add keys to that
	// section or start new sections.
	explicit TempProject(const std::string &p_name = "golden", const std::string &p_extra_settings = "") {
		godot::internal::EngineTypes::register_all();
		// mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array and not a
		// string literal.
		char pattern[] = "/tmp/io_test_XXXXXX";
		root = mkdtemp(pattern);
		project = root / "project";
		data_home = root / "data";
		std::filesystem::create_directories(project);
		const char *xdg = std::getenv("XDG_DATA_HOME");
		had_xdg = xdg != nullptr;
		old_xdg = xdg ? xdg : "";
		setenv("XDG_DATA_HOME", data_home.c_str(), 1);
		std::ofstream(project / "project.godot") << "; Engine configuration file.\n\nconfig_version=5\n\n[application]\n\nconfig/name=\"" << p_name << "\"\n"
												 << p_extra_settings;
		godot::internal::load_project(godot::String::utf8(project.c_str()));
	}

	~TempProject() {
		godot::internal::reset_project();
		if (had_xdg) {
			setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
		} else {
			unsetenv("XDG_DATA_HOME");
		}
		std::error_code ec;
		std::filesystem::remove_all(root, ec);
	}

	// Built from the fixed name golden under data_home, so it matches projects created with the
	// default p_name.
	std::filesystem::path user_dir() const { return data_home / "godot" / "app_userdata" / "golden"; }
};

inline godot::String to_godot(const std::filesystem::path &p_path) {
	return godot::String::utf8(p_path.c_str());
}

inline std::string read_all(const std::filesystem::path &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream buffer;
	buffer << in.rdbuf();
	return buffer.str();
}

inline void write_all(const std::filesystem::path &p_path, const std::string &p_content) {
	std::ofstream(p_path, std::ios::binary) << p_content;
}

// The rows of a golden JSON Lines file.
inline std::vector<godot::Dictionary> golden_rows(const std::string &p_file) {
	std::vector<godot::Dictionary> rows;
	std::ifstream in(std::string(GOLDEN_DIR) + "/" + p_file);
	std::string line;
	while (std::getline(in, line)) {
		// Blank lines are skipped. Lines that fail to parse are dropped without notice, so a
		// malformed row shortens the result instead of failing.
		if (line.empty()) {
			continue;
		}
		godot::Variant data;
		int error_line = 0;
		godot::String message;
		if (godot::internal::json_parse(godot::String::utf8(line.c_str()), data, error_line, message) == godot::OK) {
			rows.push_back(data);
		}
	}
	return rows;
}

// The first golden row whose "op" is p_op.
inline godot::Dictionary golden_row(const std::vector<godot::Dictionary> &p_rows, const char *p_op) {
	// Returns an empty Dictionary when no row matches, so callers see missing keys rather than an
	// error.
	for (const godot::Dictionary &row : p_rows) {
		if (row.get("op", godot::Variant()).operator godot::String() == godot::String(p_op)) {
			return row;
		}
	}
	return godot::Dictionary();
}

} // namespace io_test

#endif // IO_TEST_SUPPORT_H
