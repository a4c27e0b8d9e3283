/*
 * Compares scenes and resources by what saving them would write, to tell whether two copies hold
 * the same content. values_match recurses through arrays, dictionaries and objects. External
 * resources compare by path, embedded ones by each stored property except resource_path, and other
 * values by their var_to_str text. scene_states_match compares packed scene states node by node
 * (path, type, instance, groups, stored properties in order), then their connections. A depth
 * counter ends recursion through nested resources at MAX_RESOURCE_DEPTH.
 */
#include "tool_support/quorl_saved_file_check.h"

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

// Embedded resources hold embedded resources; deeper than this, they are taken as different.
const int MAX_RESOURCE_DEPTH = 16;

// resources_match skips this property: two copies are compared by their content, not by where each
// is stored.
const char *RESOURCE_PATH_PROPERTY = "resource_path";

bool values_match(const Variant &p_a, const Variant &p_b, int p_depth);

// A resource saved in a file of its own, which a scene refers to by path.
bool is_external_resource(const Ref<Resource> &p_resource) {
	const String path = p_resource->get_path();
	return !path.is_empty() && !path.contains("::");
}

bool resources_match(const Ref<Resource> &p_a, const Ref<Resource> &p_b, int p_depth) {
	if (p_a.is_null() || p_b.is_null()) {
		return p_a.is_null() && p_b.is_null();
	}
	// Past depth 16 the resources count as different, so a resource that refers back to itself
	// ends the recursion instead of recursing forever.
	if (p_a->get_class() != p_b->get_class() || p_depth > MAX_RESOURCE_DEPTH) {
		return false;
	}
	const TypedArray<Dictionary> list = p_a->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		const Dictionary entry = list[i];
		const int64_t usage = entry.get("usage", int64_t(0));
		const StringName name = entry.get("name", String());
		// Only properties that are saved take part.
		if (!(usage & PROPERTY_USAGE_STORAGE) || name == StringName(RESOURCE_PATH_PROPERTY)) {
			continue;
		}
		if (!values_match(p_a->get(name), p_b->get(name), p_depth + 1)) {
			return false;
		}
	}
	return true;
}

bool objects_match(const Variant &p_a, const Variant &p_b, int p_depth) {
	const Ref<Resource> a = p_a;
	const Ref<Resource> b = p_b;
	if (a.is_null() || b.is_null()) {
		// Objects that are not resources are not stored, like null.
		return a.is_null() && b.is_null();
	}
	// When either side is external, both compare by path alone, so an external resource never
	// matches an embedded one.
	if (is_external_resource(a) || is_external_resource(b)) {
		return a->get_path() == b->get_path();
	}
	return resources_match(a, b, p_depth);
}

bool values_match(const Variant &p_a, const Variant &p_b, int p_depth) {
	// The types must be equal, so the integer 1 and the float 1.0 differ.
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::OBJECT:
			return objects_match(p_a, p_b, p_depth);
		case Variant::ARRAY: {
			const Array a = p_a;
			const Array b = p_b;
			if (a.size() != b.size()) {
				return false;
			}
			for (int64_t i = 0; i < a.size(); i++) {
				if (!values_match(a[i], b[i], p_depth + 1)) {
					return false;
				}
			}
			return true;
		}
		case Variant::DICTIONARY: {
			const Dictionary a = p_a;
			const Dictionary b = p_b;
			if (a.size() != b.size()) {
				return false;
			}
			// Keys are looked up in b, so the dictionaries' key order does not matter.
			const Array keys = a.keys();
			for (int64_t i = 0; i < keys.size(); i++) {
				if (!b.has(keys[i]) || !values_match(a[keys[i]], b[keys[i]], p_depth + 1)) {
					return false;
				}
			}
			return true;
		}
		default:
			// Every other type compares by its text form as var_to_str writes it.
			return UtilityFunctions::var_to_str(p_a) == UtilityFunctions::var_to_str(p_b);
	}
}

bool instances_match(const Ref<PackedScene> &p_a, const Ref<PackedScene> &p_b) {
	if (p_a.is_null() || p_b.is_null()) {
		return p_a.is_null() && p_b.is_null();
	}
	return p_a->get_path() == p_b->get_path();
}

// A node path as text without leading "./": a packed live scene and the same scene loaded from its file name
// the same node "./Timer" and "Timer".
String path_text(const NodePath &p_path) {
	String text = p_path;
	// Every leading "./" is removed, and a path left empty becomes "." (the root node).
	while (text.begins_with("./")) {
		text = text.substr(2);
	}
	return text.is_empty() ? String(".") : text;
}

bool nodes_match(const Ref<SceneState> &p_a, const Ref<SceneState> &p_b, int32_t p_node) {
	// Nodes compare by index, so both states must list their nodes in the same order. Groups and
	// properties must also come in the same order.
	if (path_text(p_a->get_node_path(p_node)) != path_text(p_b->get_node_path(p_node)) || p_a->get_node_type(p_node) != p_b->get_node_type(p_node) ||
			!instances_match(p_a->get_node_instance(p_node), p_b->get_node_instance(p_node)) ||
			p_a->get_node_groups(p_node) != p_b->get_node_groups(p_node)) {
		return false;
	}
	const int32_t count = p_a->get_node_property_count(p_node);
	if (count != p_b->get_node_property_count(p_node)) {
		return false;
	}
	for (int32_t i = 0; i < count; i++) {
		if (p_a->get_node_property_name(p_node, i) != p_b->get_node_property_name(p_node, i) ||
				!values_match(p_a->get_node_property_value(p_node, i), p_b->get_node_property_value(p_node, i), 0)) {
			return false;
		}
	}
	return true;
}

bool connections_match(const Ref<SceneState> &p_a, const Ref<SceneState> &p_b) {
	const int32_t count = p_a->get_connection_count();
	if (count != p_b->get_connection_count()) {
		return false;
	}
	for (int32_t i = 0; i < count; i++) {
		// Connections compare by index as well, by source, signal, target and method, with paths
		// made comparable by path_text.
		if (path_text(p_a->get_connection_source(i)) != path_text(p_b->get_connection_source(i)) ||
				p_a->get_connection_signal(i) != p_b->get_connection_signal(i) ||
				path_text(p_a->get_connection_target(i)) != path_text(p_b->get_connection_target(i)) ||
				p_a->get_connection_method(i) != p_b->get_connection_method(i)) {
			return false;
		}
	}
	return true;
}

} // namespace

bool stored_values_match(const Variant &p_a, const Variant &p_b) {
	return values_match(p_a, p_b, 0);
}

bool stored_resources_match(const Ref<Resource> &p_a, const Ref<Resource> &p_b) {
	return resources_match(p_a, p_b, 0);
}

bool scene_states_match(const Ref<SceneState> &p_a, const Ref<SceneState> &p_b) {
	// Unlike resources_match, two null states do not match.
	if (p_a.is_null() || p_b.is_null()) {
		return false;
	}
	const int32_t count = p_a->get_node_count();
	if (count != p_b->get_node_count()) {
		return false;
	}
	for (int32_t i = 0; i < count; i++) {
		if (!nodes_match(p_a, p_b, i)) {
			return false;
		}
	}
	return connections_match(p_a, p_b);
}

} // namespace godot
