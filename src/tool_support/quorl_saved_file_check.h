#ifndef QUORL_SAVED_FILE_CHECK_H
#define QUORL_SAVED_FILE_CHECK_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/scene_state.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

// Whether two stored values are the same once written to a file: plain values compare by their value
// text (the text format keeps six significant digits), resources of their own file by path, embedded
// resources by class and stored properties.
bool stored_values_match(const Variant &p_a, const Variant &p_b);
// Whether two resources hold the same stored properties.
bool stored_resources_match(const Ref<Resource> &p_a, const Ref<Resource> &p_b);
// Whether two packed scenes hold the same nodes, instances, stored properties, groups and connections.
bool scene_states_match(const Ref<SceneState> &p_a, const Ref<SceneState> &p_b);

} // namespace godot

#endif // QUORL_SAVED_FILE_CHECK_H
