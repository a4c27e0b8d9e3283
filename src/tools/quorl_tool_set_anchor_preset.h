#ifndef QUORL_TOOL_SET_ANCHOR_PRESET_H
#define QUORL_TOOL_SET_ANCHOR_PRESET_H

#include "tool_support/quorl_base_tool.h"

#include <godot_cpp/classes/control.hpp>

namespace godot {

// Applies one of the engine's layout presets to a Control of the edited scene and saves the scene.
class QUORLToolSetAnchorPreset : public QUORLBaseTool {
	GDCLASS(QUORLToolSetAnchorPreset, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "set_anchor_preset";
	static constexpr const char *PRESET = "preset";
	static constexpr const char *KEEP_OFFSETS = "keep_offsets";
	static constexpr const char *FIT_OFFSETS = "fit_offsets";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	// The layout preset of that name (lower case); PRESET_TOP_LEFT, with an error printed, for a name not listed.
	static Control::LayoutPreset find_layout_preset(const String &p_name);
};

} // namespace godot

#endif // QUORL_TOOL_SET_ANCHOR_PRESET_H
