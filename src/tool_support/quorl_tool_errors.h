#ifndef QUORL_TOOL_ERRORS_H
#define QUORL_TOOL_ERRORS_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// Error results that several tools give; the same failure gives the same message in every tool.
Ref<QUORLToolCallResult> make_no_open_scene_error();
Ref<QUORLToolCallResult> make_unknown_node_type_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_node_type_not_instantiable_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_unknown_resource_type_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_resource_type_not_instantiable_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_file_not_found_error(const String &p_path);
Ref<QUORLToolCallResult> make_file_exists_error(const String &p_path);
Ref<QUORLToolCallResult> make_file_write_error(const String &p_path);
Ref<QUORLToolCallResult> make_file_read_error(const String &p_path);
Ref<QUORLToolCallResult> make_scene_pack_error(const String &p_error_text);
Ref<QUORLToolCallResult> make_scene_save_error(const String &p_path, const String &p_error_text);
Ref<QUORLToolCallResult> make_not_packed_scene_error(const String &p_path);
Ref<QUORLToolCallResult> make_missing_node_error(const String &p_node_path);
Ref<QUORLToolCallResult> make_node_not_found_error(const String &p_node_path);
Ref<QUORLToolCallResult> make_property_not_found_error(const String &p_property, const String &p_node_path);
Ref<QUORLToolCallResult> make_not_script_error(const String &p_path);
Ref<QUORLToolCallResult> make_resource_load_error(const String &p_path);
Ref<QUORLToolCallResult> make_scene_not_saved_error(const String &p_error_text);
// A parent already has an owned child of the requested name (node creation and scene instancing).
Ref<QUORLToolCallResult> make_child_name_taken_error();
// The node that the anchor tools work on is no Control.
Ref<QUORLToolCallResult> make_not_control_error(const String &p_class_name);
// A node that is_saved_with_scene refuses, or a node to delete or move that the edited scene does not own.
Ref<QUORLToolCallResult> make_instanced_node_error(const String &p_node_path);

} // namespace godot

#endif // QUORL_TOOL_ERRORS_H
