/*
 * Declares the anchor-preset tool with its sixteen preset names as member strings. The constructor
 * copies them, in table order, into preset_names and presets_by_name, which serve parameter
 * listing, validation and lookup.
 */
#ifndef QUORL_TOOL_SET_ANCHOR_PRESET_H
#define QUORL_TOOL_SET_ANCHOR_PRESET_H

#include "quorl_base_tool.h"

#include <godot_cpp/classes/control.hpp>

#include <map>
#include <vector>

namespace godot {

// Applies one of the engine's layout presets to a Control of the edited scene and saves the scene.
class QUORLToolSetAnchorPreset : public QUORLBaseTool {
	GDCLASS(QUORLToolSetAnchorPreset, QUORLBaseTool)

	String top_left = "top_left";
	String center_top = "center_top";
	String top_right = "top_right";
	String center_left = "center_left";
	String center = "center";
	String center_right = "center_right";
	String bottom_left = "bottom_left";
	String center_bottom = "center_bottom";
	String bottom_right = "bottom_right";
	String left_wide = "left_wide";
	String top_wide = "top_wide";
	String right_wide = "right_wide";
	String bottom_wide = "bottom_wide";
	String vcenter_wide = "vcenter_wide";
	String hcenter_wide = "hcenter_wide";
	String full_rect = "full_rect";

	// Names in table order. They drive the allowed values and the list in the unknown-preset
	// error.
	std::vector<String> preset_names;
	// The same names as keys, read only by find_layout_preset.
	std::map<String, Control::LayoutPreset> presets_by_name;

protected:
	static void _bind_methods() {}

public:
	QUORLToolSetAnchorPreset();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	// Maps a lowercase preset name to its LayoutPreset. An absent name gives PRESET_TOP_LEFT and a
	// printed error.
	Control::LayoutPreset find_layout_preset(const String &p_name) const;
};

} // namespace godot

#endif // QUORL_TOOL_SET_ANCHOR_PRESET_H
