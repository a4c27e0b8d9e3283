#ifndef QUORL_TOOL_REGISTRY_H
#define QUORL_TOOL_REGISTRY_H

#include "tool_support/quorl_base_tool.h"

#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

// Registers every tool class with the engine, in the order of the tool list.
void register_tool_classes();
// A new instance of every tool, in the order of the tool list.
TypedArray<QUORLBaseTool> create_tools();

} // namespace godot

#endif // QUORL_TOOL_REGISTRY_H
