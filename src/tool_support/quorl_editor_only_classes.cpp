/*
 * Decides whether a class may be placed in a scene by walking its ancestry. Each class from the
 * named one up to the root is checked first against a registry of this extension's editor classes,
 * and then against the engine's editor classes. The registry is filled through
 * add_extension_editor_class and emptied by clear_extension_editor_classes. The first match
 * returns the matching refusal.
 */
#include "tool_support/quorl_editor_only_classes.h"

#include <godot_cpp/classes/class_db_singleton.hpp>

#include <algorithm>
#include <vector>

namespace godot {

namespace {

// Godot's API does not tell which classes belong to the editor. The editor's own Create Node dialog hides the node
// classes whose name begins with this prefix; the editor's node classes without it are listed below.
const char *EDITOR_CLASS_PREFIX = "Editor";
const char *const EDITOR_CLASSES_WITHOUT_PREFIX[] = { "ScriptCreateDialog", "FileSystemDock", "ScriptEditor", "ScriptEditorBase" };

const char *EDITOR_CLASS_TEXT = "%s is a class of the Godot editor: a game cannot create it (it loads a plain Node in its place), "
								"so it cannot be part of a scene. Choose a class that games have (e.g. Window, Control or Node2D).";
const char *EDITOR_CLASS_DESCENDANT_TEXT = "%s derives from %s, a class of the Godot editor: a game cannot create it (it loads a "
										   "plain Node in its place), so it cannot be part of a scene. Choose a class that games have.";
const char *EXTENSION_CLASS_TEXT = "%s belongs to the editor side of the QUORL MCP plugin: it works only inside the editor, and a "
								   "game that loaded it in a scene would run it there. It cannot be part of a scene; the one class "
								   "of this plugin meant for scenes is QUORLRuntimeServer.";

std::vector<StringName> &extension_editor_classes() {
	// A function-local static, so the registry exists before the first class is added, whatever
	// the order of static initialisation.
	static std::vector<StringName> classes;
	return classes;
}

bool is_extension_editor_class(const StringName &p_class) {
	const std::vector<StringName> &classes = extension_editor_classes();
	return std::find(classes.begin(), classes.end(), p_class) != classes.end();
}

bool is_engine_editor_class(const String &p_class) {
	if (p_class.begins_with(EDITOR_CLASS_PREFIX)) {
		return true;
	}
	for (const char *name : EDITOR_CLASSES_WITHOUT_PREFIX) {
		if (p_class == name) {
			return true;
		}
	}
	return false;
}

} // namespace

void add_extension_editor_class(const StringName &p_class) {
	// Duplicates are kept; they do not change a lookup.
	extension_editor_classes().push_back(p_class);
}

void clear_extension_editor_classes() {
	extension_editor_classes().clear();
}

Ref<QUORLToolCallResult> refuse_editor_only_class(const String &p_class_name) {
	ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();
	// get_parent_class yields the next ancestor; the walk stops at the empty name above the root.
	for (StringName name = p_class_name; !name.is_empty(); name = class_db->get_parent_class(name)) {
		if (is_extension_editor_class(name)) {
			return make_error_result(vformat(EXTENSION_CLASS_TEXT, p_class_name));
		}
		if (is_engine_editor_class(name)) {
			// The shorter text is used only when the match is the named class itself; a match
			// further up names that ancestor, e.g. a class derived from EditorPlugin is refused
			// naming EditorPlugin.
			if (name == StringName(p_class_name)) {
				return make_error_result(vformat(EDITOR_CLASS_TEXT, p_class_name));
			}
			return make_error_result(vformat(EDITOR_CLASS_DESCENDANT_TEXT, p_class_name, name));
		}
	}
	// A null result lets the class be used.
	return Ref<QUORLToolCallResult>();
}

} // namespace godot
