#ifndef QUORL_TOOL_UPDATE_PROPERTY_H
#define QUORL_TOOL_UPDATE_PROPERTY_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Sets a property (possibly of an object the node holds) from a value text, saves the scene and reads it back.
class QUORLToolUpdateProperty : public QUORLBaseTool {
	GDCLASS(QUORLToolUpdateProperty, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "update_property";
	static constexpr const char *VALUE = "value";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_UPDATE_PROPERTY_H
