#ifndef QUORL_TOOL_PLAY_SCENE_H
#define QUORL_TOOL_PLAY_SCENE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Starts the game from the editor: the edited scene or the project's main scene.
class QUORLToolPlayScene : public QUORLBaseTool {
	GDCLASS(QUORLToolPlayScene, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "play_scene";
	static constexpr const char *MODE = "mode";
	static constexpr const char *CURRENT_MODE = "current";
	static constexpr const char *MAIN_MODE = "main";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_PLAY_SCENE_H
