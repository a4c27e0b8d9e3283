#ifndef QUORL_TOOL_MANAGER_H
#define QUORL_TOOL_MANAGER_H

#include "tool_support/quorl_base_tool.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class QUORLMCPEditorPlugin;

// Owns one instance of every tool, in the order of the tool list, and finds a tool by name. Every tool it hands out
// has the editor plugin that the manager has.
class QUORLToolManager : public RefCounted {
	GDCLASS(QUORLToolManager, RefCounted)

	TypedArray<QUORLBaseTool> tools;
	QUORLMCPEditorPlugin *editor_plugin = nullptr;

protected:
	static void _bind_methods() {}

public:
	QUORLToolManager();

	// The plugin that the tools work for: given to the manager and to every tool at once.
	void set_editor_plugin(QUORLMCPEditorPlugin *p_editor_plugin);
	QUORLMCPEditorPlugin *get_editor_plugin() const { return editor_plugin; }

	TypedArray<QUORLBaseTool> get_tools() const { return tools; }
	// The tool of that name, or null. A miss is the caller's to report: the name comes from a client.
	Ref<QUORLBaseTool> get_tool(const String &p_name) const;
};

} // namespace godot

#endif // QUORL_TOOL_MANAGER_H
