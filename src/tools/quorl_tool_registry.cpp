/*
 * Expands the tool list three times: once to declare each tool's register and create functions,
 * once to call every register function, and once to push a new instance of every tool, each time
 * in list order.
 */
#include "tools/quorl_tool_registry.h"

#include "tools/quorl_tool_list.h"

namespace godot {

#define QUORL_DECLARE_TOOL_ENTRY_POINTS(m_class) \
	void register_##m_class();                   \
	Ref<QUORLBaseTool> create_##m_class();

QUORL_TOOL_LIST(QUORL_DECLARE_TOOL_ENTRY_POINTS)

void register_tool_classes() {
#define QUORL_REGISTER_TOOL(m_class) register_##m_class();
	QUORL_TOOL_LIST(QUORL_REGISTER_TOOL)
#undef QUORL_REGISTER_TOOL
}

TypedArray<QUORLBaseTool> create_tools() {
	TypedArray<QUORLBaseTool> tools;
#define QUORL_CREATE_TOOL(m_class) tools.push_back(create_##m_class());
	QUORL_TOOL_LIST(QUORL_CREATE_TOOL)
#undef QUORL_CREATE_TOOL
	return tools;
}

} // namespace godot
