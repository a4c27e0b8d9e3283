#ifndef GODOT_STANDIN_SCRIPT_EDITOR_DATA_H
#define GODOT_STANDIN_SCRIPT_EDITOR_DATA_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/script.hpp>

#include <vector>

namespace godot {

class ScriptEditorBase;

namespace internal {

// The scripts open in the script editor, in tab order, and the current tab (-1 when none is open).
struct ScriptEditorData {
	struct OpenScript {
		Ref<Script> script;
		ScriptEditorBase *editor = nullptr;
	};
	std::vector<OpenScript> open;
	int current = -1;
};

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_SCRIPT_EDITOR_DATA_H
