/*
 * Shared helpers for the resource tests: whole-file byte reads and writes, expected texts and JSON
 * Lines rows taken from GOLDEN_DIR, and two fixtures whose effect lasts exactly as long as the
 * object does. TempProject registers the engine types, makes a temporary folder, points
 * XDG_DATA_HOME into it, writes a project.godot and loads it as the project. Its destructor resets
 * the project, restores the variable and deletes the folder. ErrorCapture turns console printing
 * off and collects error and warning texts, then puts printing back when destroyed.
 */
#ifndef RESOURCES_TEST_SUPPORT_H
#define RESOURCES_TEST_SUPPORT_H

#include <godot_cpp/variant/string.hpp>

#include "core/engine_types.h"
#include "core/print.h"
#include "io/services.h"
#include "resources/catalogue_json.h"
#include "resources/resource_loader_internal.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace resources_test {

// Binary mode keeps line endings exact for byte comparisons; a missing file gives an empty string
// rather than an error, so a comparison against it simply fails.
inline std::string read_file(const std::filesystem::path &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream buffer;
	buffer << in.rdbuf();
	return buffer.str();
}

inline void write_file(const std::filesystem::path &p_path, const std::string &p_content) {
	// Parent folders are created first, so a nested path such as "a/b/c.tscn" can be written into
	// a fresh project; the temporary stream is closed at the end of the statement.
	std::filesystem::create_directories(p_path.parent_path());
	std::ofstream(p_path, std::ios::binary) << p_content;
}

// GOLDEN_DIR is a macro the build has to define; the path is relative to it.
inline std::string golden(const std::string &p_relative) {
	return read_file(std::filesystem::path(GOLDEN_DIR) / p_relative);
}

// Converting to std::string lets gtest compare and print engine strings.
inline std::string utf8(const godot::String &p_text) {
	return p_text.utf8().get_data();
}

// Rows of a golden JSON Lines file, in the engine's own data-file model (64-bit integers kept).
inline std::vector<godot::internal::JsonNode> golden_rows(const std::string &p_file) {
	std::vector<godot::internal::JsonNode> rows;
	std::ifstream in(std::string(GOLDEN_DIR) + "/" + p_file);
	std::string line;
	while (std::getline(in, line)) {
		// Blank lines, such as a trailing one, are skipped.
		if (line.empty()) {
			continue;
		}
		godot::internal::JsonNode row;
		std::string error;
		// A row that fails to parse is dropped and its error text discarded, so tests that count
		// rows catch it.
		if (godot::internal::parse_json_document(line.data(), line.data() + line.size(), row, error)) {
			rows.push_back(std::move(row));
		}
	}
	return rows;
}

// A fresh project folder (res://) with a project.godot, loaded while the object lives.
class TempProject {
	// had_xdg separates an unset variable from an empty one, so the destructor can unset it rather
	// than leave it empty.
	std::string old_xdg;
	bool had_xdg = false;

public:
	std::filesystem::path root;
	std::filesystem::path project;

	explicit TempProject(const std::string &p_extra_settings = "") {
		godot::internal::EngineTypes::register_all();
		// mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable array and
		// not a literal.
		char pattern[] = "/tmp/resources_test_XXXXXX";
		root = mkdtemp(pattern);
		project = root / "project";
		std::filesystem::create_directories(project);
		const char *xdg = std::getenv("XDG_DATA_HOME");
		had_xdg = xdg != nullptr;
		old_xdg = xdg ? xdg : "";
		// Engine user data goes under the temporary root, so remove_all in the destructor also
		// clears it.
		setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
		// p_extra_settings is appended after the [application] section, so keys passed without a
		// section header belong to [application].
		write_file(project / "project.godot", "; Engine configuration file.\n\nconfig_version=5\n\n[application]\n\nconfig/name=\"scenes\"\nconfig/features=PackedStringArray(\"4.2\")\n" + p_extra_settings);
		// The project is loaded only after project.godot exists on disk.
		godot::internal::load_project(godot::String::utf8(project.c_str()));
		godot::internal::ResourceLoaderInternals::install_value_text_hook();
	}

	~TempProject() {
		// The project is reset before the environment is restored and the folder removed.
		godot::internal::reset_project();
		if (had_xdg) {
			setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
		} else {
			unsetenv("XDG_DATA_HOME");
		}
		std::error_code ec;
		// The error_code overload keeps a failed removal from throwing inside the destructor.
		std::filesystem::remove_all(root, ec);
	}

	std::filesystem::path path(const std::string &p_relative) const { return project / p_relative; }
	std::string read(const std::string &p_relative) const { return read_file(project / p_relative); }
	void write(const std::string &p_relative, const std::string &p_content) const { write_file(project / p_relative, p_content); }
};

// The "ERROR: ..." texts printed while it lives.
class ErrorCapture {
	int _id = 0;

public:
	std::vector<std::string> lines;

	ErrorCapture() {
		godot::internal::set_print_to_console(false);
		// The handler captures this, so the object must stay at its address while the handler is
		// registered.
		_id = godot::internal::add_print_handler([this](const godot::internal::PrintMessage &p_message) {
			if (p_message.kind == godot::internal::PrintKind::ERROR || p_message.kind == godot::internal::PrintKind::WARNING) {
				// When a message has no text, its error field is used instead.
				lines.push_back(utf8(p_message.text.is_empty() ? p_message.error : p_message.text));
			}
		});
	}
	~ErrorCapture() {
		godot::internal::remove_print_handler(_id);
		godot::internal::set_print_to_console(true);
	}
	// Lines are joined with newlines and no trailing one, e.g. {"a", "b"} gives "a\nb".
	std::string text() const {
		std::string joined;
		for (const std::string &line : lines) {
			joined += (joined.empty() ? "" : "\n") + line;
		}
		return joined;
	}
};

} // namespace resources_test

#endif // RESOURCES_TEST_SUPPORT_H
