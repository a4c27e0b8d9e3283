#ifndef QUORL_TOOL_SET_ANCHOR_VALUES_H
#define QUORL_TOOL_SET_ANCHOR_VALUES_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

class Control;

// Sets the four anchors of a Control of the edited scene and saves the scene.
class QUORLToolSetAnchorValues : public QUORLBaseTool {
	GDCLASS(QUORLToolSetAnchorValues, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "set_anchor_values";
	static constexpr const char *ANCHOR_TOP = "anchor_top";
	static constexpr const char *ANCHOR_BOTTOM = "anchor_bottom";
	static constexpr const char *ANCHOR_LEFT = "anchor_left";
	static constexpr const char *ANCHOR_RIGHT = "anchor_right";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

// Sets the four anchors (top <= bottom, left <= right) so that each keeps the value given.
void apply_anchor_values(Control *p_control, float p_top, float p_bottom, float p_left, float p_right);

} // namespace godot

#endif // QUORL_TOOL_SET_ANCHOR_VALUES_H
