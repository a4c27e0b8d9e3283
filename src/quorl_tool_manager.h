#ifndef QUORL_TOOL_MANAGER_H
#define QUORL_TOOL_MANAGER_H

#include "quorl_base_tool.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class QUORLMCPEditorPlugin;

// Owns one instance of every tool, in the order of the tool list, and finds a tool by name.
class QUORLToolManager : public RefCounted {
	GDCLASS(QUORLToolManager, RefCounted)

	TypedArray<QUORLBaseTool> tools;

protected:
	static void _bind_methods() {}

public:
	QUORLMCPEditorPlugin *editor_plugin = nullptr;

	QUORLToolManager();

	TypedArray<QUORLBaseTool> get_tools() const { return tools; }
	// The tool of that name, or null. A miss is the caller's to report: the name comes from a client.
	Ref<QUORLBaseTool> get_tool(const String &p_name) const;
};

} // namespace godot

#endif // QUORL_TOOL_MANAGER_H
