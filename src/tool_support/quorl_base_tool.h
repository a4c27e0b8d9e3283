#ifndef QUORL_BASE_TOOL_H
#define QUORL_BASE_TOOL_H

#include "tool_support/quorl_tool_call_result.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

class QUORLMCPEditorPlugin;

// The interface of every tool that a client can list and call.
class QUORLBaseTool : public RefCounted {
	GDCLASS(QUORLBaseTool, RefCounted)

public:
	// Keys and fixed values of a tool definition.
	static constexpr const char *ENTRY_KIND_KEY = "type";
	static constexpr const char *ENTRY_KIND = "function";
	static constexpr const char *DEFINITION_KEY = "function";
	static constexpr const char *NAME_KEY = "name";
	static constexpr const char *DESCRIPTION_KEY = "description";
	static constexpr const char *STRICT_KEY = "strict";
	static constexpr const char *INPUT_SCHEMA_KEY = "parameters";
	static constexpr const char *SCHEMA_TYPE_KEY = "type";
	static constexpr const char *SCHEMA_TYPE = "object";
	static constexpr const char *ADDITIONAL_PROPERTIES_KEY = "additionalProperties";
	static constexpr const char *REQUIRED_KEY = "required";
	static constexpr const char *PROPERTIES_KEY = "properties";

	// Parameter names that several tools share: the parameter, its required entry and the argument's key.
	static constexpr const char *NODE_PATH = "node_path";
	static constexpr const char *PARENT_PATH = "parent_path";
	static constexpr const char *NODE_NAME = "node_name";
	static constexpr const char *SCENE_PATH = "scene_path";
	static constexpr const char *PROPERTY_PATH = "property_path";

private:
	// The names of the required parameters of a parameter list, in its order.
	static TypedArray<String> list_required(const TypedArray<QUORLToolParameter> &p_parameters);

protected:
	static void _bind_methods() {}

public:
	QUORLMCPEditorPlugin *editor_plugin = nullptr;

	virtual String get_name() const;
	virtual String get_description() const;
	virtual TypedArray<QUORLToolParameter> get_parameters() const;
	virtual Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments);
	virtual void execute_async(const Dictionary &p_arguments, const Callable &p_completion);

	// The names of the parameters that a call must give, in the order of the parameter list.
	TypedArray<String> get_required_parameters() const;
	Dictionary get_definition() const;
};

// Defines, in a tool's own .cpp file, the functions through which the tool list registers and creates the tool.
#define QUORL_TOOL_ENTRY_POINTS(m_class)            \
	void register_##m_class() {                     \
		GDREGISTER_INTERNAL_CLASS(m_class);         \
	}                                               \
	Ref<QUORLBaseTool> create_##m_class() {         \
		return Ref<QUORLBaseTool>(memnew(m_class)); \
	}

} // namespace godot

#endif // QUORL_BASE_TOOL_H
