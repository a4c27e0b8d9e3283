// The table of GDScript programs that a real Godot 4.2 answered (tests/golden/gdscript_programs.txt,
// checked against the real engine by tests/golden/gdscript_programs.py) run on the stand-in's GDScript.

#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>

#include "scene_test_support.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace godot;

namespace {

// One table entry. The name comes from a "## " line, the source from the lines under it, the
// expected value from "-> ", the expected reload code from "!> ", and each expected runtime error,
// in order, from a "!! " line.
struct Program {
	std::string name;
	std::string source;
	std::string value;
	int code = 0;
	std::vector<std::string> errors;
};

// Each program's source is placed after this header, so every program is a @tool script extending
// Node.
const char *const HEADER = "@tool\nextends Node\n\n";

std::vector<Program> load_programs() {
	std::ifstream in(std::string(GOLDEN_DIR) + "/gdscript_programs.txt");
	std::vector<Program> programs;
	std::string line;
	bool in_body = false;
	while (std::getline(in, line)) {
		// A "## " line starts a new program, and the body lines that follow go into its source.
		if (line.rfind("## ", 0) == 0) {
			programs.push_back({ line.substr(3), "", "", 0, {} });
			in_body = true;
		} else if (programs.empty() || (line.rfind("#", 0) == 0)) {
			continue;
		} else if (line.rfind("-> ", 0) == 0) {
			programs.back().value = line.substr(3);
			in_body = false;
		} else if (line.rfind("!> ", 0) == 0) {
			// std::stoi throws when the text after "!> " does not start with a number.
			programs.back().code = std::stoi(line.substr(3));
			in_body = false;
		} else if (line.rfind("!! ", 0) == 0) {
			// "!! " lines do not end the body, but a body line placed after one is still added to
			// the source.
			programs.back().errors.push_back(line.substr(3));
		} else if (in_body) {
			programs.back().source += line + "\n";
		}
	}
	for (Program &program : programs) {
		// Trailing blank lines are trimmed down to one newline: "x\n\n\n" becomes "x\n".
		while (program.source.size() > 1 && program.source.substr(program.source.size() - 2) == "\n\n") {
			program.source.pop_back();
		}
	}
	return programs;
}

// Script errors (not parse errors) printed while it lives.
class ScriptErrors {
	int id = 0;

public:
	std::vector<std::string> messages;
	std::vector<std::string> parse_errors;
	ScriptErrors() {
		id = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			std::string text = p_message.text.utf8().get_data();
			if (p_message.kind != internal::PrintKind::ERROR) {
				return;
			}
			(text.rfind("Parse Error", 0) == 0 ? parse_errors : messages).push_back(text);
		});
	}
	~ScriptErrors() { internal::remove_print_handler(id); }
};

class GDScriptPrograms : public scene_test::SceneTest {};

} // namespace

TEST_F(GDScriptPrograms, AnswerAsTheRealEngine) {
	std::vector<Program> programs = load_programs();
	// This lower bound makes a missing or truncated table fail instead of passing with nothing
	// checked.
	ASSERT_GT(programs.size(), 30u);
	for (const Program &program : programs) {
		SCOPED_TRACE(program.name);
		// A new collector is made for each program, so each program starts with empty lists, and
		// its handler is removed when the collector goes out of scope.
		ScriptErrors errors;
		Ref<GDScript> script;
		script.instantiate();
		script->set_source_code(String::utf8((std::string(HEADER) + program.source).c_str()));
		Error code = script->reload();
		// On a mismatch, the first parse error is printed with the failure.
		EXPECT_EQ(int(code), program.code) << (errors.parse_errors.empty() ? std::string() : errors.parse_errors[0]);
		if (code != OK) {
			continue;
		}
		Node *node = memnew(Node);
		node->set_name("Runner");
		// The node is put into the tree before the script is set.
		root->add_child(node);
		node->set_script(script);
		Variant value = node->call("run");
		EXPECT_EQ(scene_test::str(value), program.value);
		// Runtime errors must match the expected list exactly, both in text and in order.
		EXPECT_EQ(errors.messages, program.errors);
		memdelete(node);
	}
}
