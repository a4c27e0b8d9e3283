#ifndef SCENE_TEST_SUPPORT_H
#define SCENE_TEST_SUPPORT_H

#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/dictionary.hpp>

#include "core/print.h"
#include "scene/scene_loop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace scene_test {

// Rows of a golden JSON Lines file.
inline std::vector<godot::Dictionary> golden_rows(const std::string &p_file) {
	std::vector<godot::Dictionary> rows;
	std::ifstream in(std::string(GOLDEN_DIR) + "/" + p_file);
	std::string line;
	while (std::getline(in, line)) {
		if (!line.empty()) {
			rows.push_back(godot::JSON::parse_string(godot::String::utf8(line.c_str())));
		}
	}
	return rows;
}

inline std::string str(const godot::Variant &p_value) {
	return p_value.stringify().utf8().get_data();
}

// The "ERROR: ..." lines printed while it lives, joined by newlines.
class ErrorCapture {
	int _id = 0;
	std::vector<std::string> _lines;

public:
	ErrorCapture() {
		_id = godot::internal::add_print_handler([this](const godot::internal::PrintMessage &p_message) {
			if (p_message.kind == godot::internal::PrintKind::ERROR) {
				_lines.push_back(std::string("ERROR: ") + p_message.text.utf8().get_data());
			}
		});
	}
	~ErrorCapture() { godot::internal::remove_print_handler(_id); }
	std::string text() const {
		std::string joined;
		for (const std::string &line : _lines) {
			joined += (joined.empty() ? "" : "\n") + line;
		}
		return joined;
	}
	void clear() { _lines.clear(); }
};

// The first line of each error of a golden "printed" text ("   at:" lines dropped).
inline std::string golden_errors(const godot::Dictionary &p_row) {
	std::string printed = str(p_row.get("printed", godot::String()));
	std::string joined;
	size_t start = 0;
	while (start <= printed.size() && !printed.empty()) {
		size_t end = printed.find('\n', start);
		std::string line = printed.substr(start, end == std::string::npos ? std::string::npos : end - start);
		if (line.rfind("ERROR: ", 0) == 0) {
			joined += (joined.empty() ? "" : "\n") + line;
		}
		if (end == std::string::npos) {
			break;
		}
		start = end + 1;
	}
	return joined;
}

// A running scene tree with a root window of 1152x648.
class SceneTest : public ::testing::Test {
protected:
	godot::SceneTree *tree = nullptr;
	godot::Window *root = nullptr;

	void SetUp() override {
		// Expected error reports are checked through handlers, not read from the console.
		godot::internal::set_print_to_console(false);
		tree = godot::internal::SceneLoop::initialize(godot::Vector2i(1152, 648));
		root = tree->get_root();
	}
	void TearDown() override {
		godot::internal::SceneLoop::finalize();
		godot::internal::set_print_to_console(true);
	}

	void frame(double p_delta = 1.0 / 60.0) { godot::internal::SceneLoop::iteration(p_delta); }
};

} // namespace scene_test

#endif // SCENE_TEST_SUPPORT_H
