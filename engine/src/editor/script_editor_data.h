#ifndef GODOT_STANDIN_SCRIPT_EDITOR_DATA_H
#define GODOT_STANDIN_SCRIPT_EDITOR_DATA_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/script.hpp>

#include <vector>

namespace godot {

class ScriptEditorBase;
class TabContainer;

namespace internal {

// The scripts open in the script editor, in tab order, and the current tab (-1 when none is open).
// Each editor's text is held apart from the script's source and from the file: it reaches them
// only when the editor saves.
struct ScriptEditorData {
	struct OpenScript {
		Ref<Script> script;
		ScriptEditorBase *editor = nullptr;
	};
	std::vector<OpenScript> open;
	int current = -1;
	TabContainer *tabs = nullptr; // holds the editors, one tab each
};

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_SCRIPT_EDITOR_DATA_H
