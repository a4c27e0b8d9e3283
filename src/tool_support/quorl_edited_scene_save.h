#ifndef QUORL_EDITED_SCENE_SAVE_H
#define QUORL_EDITED_SCENE_SAVE_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>

namespace godot {

// Saves the edited scene through the editor and reads its file back: null when the file holds the live scene,
// otherwise the error (the file then keeps what it held before). A changed resource saved in a file of its own is
// read back too.
Ref<QUORLToolCallResult> save_edited_scene(const Ref<Resource> &p_changed_resource = Ref<Resource>());

} // namespace godot

#endif // QUORL_EDITED_SCENE_SAVE_H
