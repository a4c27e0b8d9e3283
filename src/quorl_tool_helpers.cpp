/*
 * Shared helpers for the editor tools: checks of project paths, lookup of nodes in the edited
 * scene by path or by bare name, checking and reading value texts, and type checks of property
 * values against an object's property list. They also save the edited scene and prove that the
 * file holds the change, and build the error results the tools return. A passing check returns a
 * success result with empty text, so a caller tests is_error and returns a refusal as it is.
 * check_project_path gives the simplified path that later comparisons and loads use, and
 * validate_value_text passes the text that parse_value_text then reads. save_edited_scene
 * remembers the bytes of the files it will check before asking the editor to save, so it can try
 * to put them back.
 */
#include "quorl_tool_helpers.h"

#include "quorl_editor_scene_pack.h"
#include "quorl_real_path.h"
#include "quorl_saved_file_check.h"

#include <cmath>
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_file_system.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>
#include <vector>

namespace godot {

namespace {

const char *REFRESH_METHOD = "scan";

// Every passing check returns this: a success with empty text, which callers tell apart from a
// refusal by is_error.
Ref<QUORLToolCallResult> make_pass_result() {
	return make_success_result(String());
}

// CACHE_MODE_REUSE hands back the already loaded instance of a path when there is one, so a
// resource the editor holds is used as it is in memory.
Ref<Resource> load_resource(const String &p_path) {
	return ResourceLoader::get_singleton()->load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
}

String strip_path_prefixes(const String &p_path) {
	return p_path.trim_prefix(PROJECT_PATH_PREFIX).trim_prefix(USER_PATH_PREFIX);
}

// Whether the path, once simplified, climbs above its root (res://../x, res://a/../../x).
bool leaves_path_root(const String &p_path) {
	const PackedStringArray parts = strip_path_prefixes(p_path).replace("\\", "/").split("/", false);
	int64_t depth = 0;
	for (const String &part : parts) {
		if (part == String("..")) {
			depth--;
			if (depth < 0) {
				return true;
			}
		} else if (part != String(".")) {
			depth++;
		}
	}
	return false;
}

// Whether nothing is left of the path once its prefixes are taken off, before or after it is simplified (res://,
// res://user://, res://./).
bool names_no_file(const String &p_path) {
	return strip_path_prefixes(p_path).is_empty() || strip_path_prefixes(p_path.simplify_path()).is_empty();
}

// Whether the file the path names, or its nearest existing folder, is outside the project folder (or the user
// data folder for user:// paths) once links are resolved.
bool resolves_outside_root(const String &p_path) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	const String prefix = p_path.begins_with(USER_PATH_PREFIX) ? USER_PATH_PREFIX : PROJECT_PATH_PREFIX;
	const String root_folder = settings->globalize_path(prefix);
	if (!root_folder.is_absolute_path()) {
		// No folder on disk stands behind the prefix; only the text of the path can be checked.
		return false;
	}
	// The file and the root folder go through the same resolve_real_path, so both are compared in
	// the same form.
	return !is_path_inside(resolve_real_path(settings->globalize_path(p_path)), resolve_real_path(root_folder));
}

// Entries of a property list that only head a category or group of the inspector.
const int64_t PROPERTY_HEADER_USAGE = PROPERTY_USAGE_CATEGORY | PROPERTY_USAGE_GROUP | PROPERTY_USAGE_SUBGROUP;

} // namespace

Ref<QUORLToolParameter> make_parameter(const String &p_name) {
	return Ref<QUORLToolParameter>(memnew(QUORLToolParameter(p_name)));
}

// Returns the parent folder of the path; when that folder does not exist, it is created together
// with any missing folders above it.
String ensure_parent_directory(const String &p_path) {
	String directory = p_path.get_base_dir();
	if (!DirAccess::dir_exists_absolute(directory)) {
		DirAccess::make_dir_recursive_absolute(directory);
	}
	return directory;
}

// Without an EditorInterface or its file system, nothing is done.
void refresh_filesystem() {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	if (editor_interface == nullptr) {
		return;
	}
	EditorFileSystem *filesystem = editor_interface->get_resource_filesystem();
	if (filesystem != nullptr) {
		// The scan is deferred, so it runs once the current call has returned rather than in the
		// middle of a tool's work.
		filesystem->call_deferred(REFRESH_METHOD);
	}
}

// Open scene paths are simplified before comparing, but p_path is compared as given, so it matches
// only in simplified form, such as the one check_project_path returns.
bool is_scene_open_in_editor(const String &p_path) {
	const PackedStringArray open_scenes = EditorInterface::get_singleton()->get_open_scenes();
	for (const String &open_scene : open_scenes) {
		if (open_scene.simplify_path() == p_path) {
			return true;
		}
	}
	return false;
}

namespace {

// The scene's own nodes below the root (those with an owner) whose name is exactly the given one, in tree order.
void collect_nodes_named(Node *p_node, const StringName &p_name, std::vector<Node *> &r_nodes) {
	// Depth first, each child before its own children; the owner test drops nodes without an
	// owner, but the search still goes below them.
	for (int32_t i = 0; i < p_node->get_child_count(); i++) {
		Node *child = p_node->get_child(i);
		if (child->get_owner() != nullptr && child->get_name() == p_name) {
			r_nodes.push_back(child);
		}
		collect_nodes_named(child, p_name, r_nodes);
	}
}

// A path text without "/" (after one leading "/"), other than the root's name, "." and "..": a node name to look for.
bool is_bare_node_name(Node *p_root, const String &p_path) {
	// Sprite and /Sprite are bare names; Player/Sprite, . and .. are not, nor is the root's own
	// name, which find_node_by_path turns into the root.
	const String path = p_path.begins_with("/") ? p_path.substr(1) : p_path;
	return !path.is_empty() && !path.contains("/") && !path.begins_with(".") && path != String(p_root->get_name());
}

} // namespace

// With root Main, the paths Main and /Main give the root, and Main/Player/Sprite is reduced to
// Player/Sprite before lookup. A bare name searches the whole scene, not only the root's children,
// so Player fails when both Main/Player and Main/Level/Player exist.
Node *find_node_by_path(Node *p_root, const String &p_path) {
	if (p_root == nullptr) {
		return nullptr;
	}
	if (is_bare_node_name(p_root, p_path)) {
		// A bare name names a node only when exactly one node of the scene has it; names are not patterns.
		std::vector<Node *> nodes;
		collect_nodes_named(p_root, StringName(p_path.trim_prefix("/")), nodes);
		return nodes.size() == 1 ? nodes[0] : nullptr;
	}
	String path = p_path;
	if (path.begins_with("/")) {
		path = path.substr(1);
	}
	const String root_name = p_root->get_name();
	if (root_name == path) {
		return p_root;
	}
	if (path.begins_with(root_name + String("/"))) {
		path = path.substr(root_name.length() + 1);
	}
	// A lone "/" or "Main/" leaves nothing to look up. has_node is asked first so that get_node is
	// never given a path that does not resolve, which the engine would report as an error.
	if (path.is_empty() || !p_root->has_node(NodePath(path))) {
		return nullptr;
	}
	Node *node = p_root->get_node<Node>(NodePath(path));
	// Only the edited scene's own nodes: a path may not reach the editor around it (e.g. through "..").
	if (node != nullptr && node != p_root && !p_root->is_ancestor_of(node)) {
		return nullptr;
	}
	return node;
}

// Returns p_not_found unless a bare name matches two or more scene nodes; the listed paths, such
// as Main/A/Player, are in the form find_node_by_path takes.
Ref<QUORLToolCallResult> explain_missing_node(Node *p_root, const String &p_path, const Ref<QUORLToolCallResult> &p_not_found) {
	if (p_root == nullptr || !is_bare_node_name(p_root, p_path)) {
		return p_not_found;
	}
	std::vector<Node *> nodes;
	collect_nodes_named(p_root, StringName(p_path.trim_prefix("/")), nodes);
	if (nodes.size() < 2) {
		return p_not_found;
	}
	PackedStringArray paths;
	for (Node *node : nodes) {
		paths.push_back(String(p_root->get_name()).path_join(String(p_root->get_path_to(node))));
	}
	return make_error_result(vformat("Several nodes of the edited scene are named %s; give the path of the one you mean: %s", p_path, String(", ").join(paths)));
}

// Walks properties that each hold an object: for "a/b" it reads a from p_object, then b from that
// object, and returns the last object. A step that yields a non-object value or a null object
// makes the result nil, so the path can only end on an object. A string is split on "/" keeping
// empty parts, any other value is read as a list of names, and an empty list returns p_object
// itself.
Variant resolve_property_path(Object *p_object, const Variant &p_path) {
	PackedStringArray parts;
	if (p_path.get_type() == Variant::STRING) {
		const String text = p_path;
		parts = text.split("/", true, 0);
	} else {
		parts = p_path;
	}
	Object *current = p_object;
	for (const String &part : parts) {
		if (current == nullptr) {
			return Variant();
		}
		const Variant value = current->get(StringName(part));
		if (value.get_type() != Variant::OBJECT) {
			return Variant();
		}
		current = value;
	}
	if (current == nullptr) {
		return Variant();
	}
	return Variant(current);
}

// A value text takes one of two forms. With the resource marker, the path must pass
// check_project_path and the resource must load. Otherwise check_value_text_form runs first, so
// object constructors and deep nesting are refused before str_to_var reads the text; text that
// str_to_var reads as nil is then refused.
Ref<QUORLToolCallResult> validate_value_text(const String &p_text) {
	if (p_text.begins_with(RESOURCE_MARKER)) {
		String path;
		if (const Ref<QUORLToolCallResult> refused = check_project_path(p_text.trim_prefix(RESOURCE_MARKER), COMMON_PATH_LABEL, path); refused->is_error()) {
			return refused;
		}
		if (load_resource(path).is_null()) {
			return make_error_result(vformat("Could not load the resource named by the value; check that the file exists and is a resource: %s", path));
		}
		return make_pass_result();
	}
	const Ref<QUORLToolCallResult> form_check = check_value_text_form(p_text);
	if (form_check->is_error()) {
		return form_check;
	}
	if (UtilityFunctions::str_to_var(p_text).get_type() == Variant::NIL) {
		return make_error_result(vformat("Could not read the value. Write it in Godot's value syntax (5, 2.5, true, \"quoted text\", Vector2(1, 2), "
										 "Color(1, 0, 0, 1), [1, 2], {\"key\": 1}) or as load:res://path/to/resource for a resource: %s",
				p_text));
	}
	return make_pass_result();
}

// Expects text that validate_value_text has passed; simplifying the path gives the same form that
// the check made, so the same cached resource is reached.
Variant parse_value_text(const String &p_text) {
	if (p_text.begins_with(RESOURCE_MARKER)) {
		return load_resource(p_text.trim_prefix(RESOURCE_MARKER).simplify_path());
	}
	return UtilityFunctions::str_to_var(p_text);
}

bool is_invalid_project_path(const String &p_path) {
	if (!p_path.begins_with(PROJECT_PATH_PREFIX) && !p_path.begins_with(USER_PATH_PREFIX)) {
		return true;
	}
	// The ".." check reads the path as given (simplifying drops a leading ".."); the link check the path that the
	// tools use, the simplified one.
	return leaves_path_root(p_path) || names_no_file(p_path) || resolves_outside_root(p_path.simplify_path());
}

Ref<QUORLToolCallResult> check_project_path(const String &p_path, const String &p_label, String &r_path) {
	if (is_invalid_project_path(p_path)) {
		return make_invalid_path_error(p_path, p_label);
	}
	r_path = p_path.simplify_path();
	return make_pass_result();
}

// validate_node_name gives the name with the characters the engine does not allow in node names
// replaced, so any difference from the given name means it holds one of them.
Ref<QUORLToolCallResult> check_node_name(const String &p_name, const String &p_label) {
	if (p_name.is_empty() || p_name.validate_node_name() != p_name) {
		return make_error_result(vformat("The node name '%s' cannot be used: %s (the engine would change such a name). Received %s=%s",
				p_name, NODE_NAME_RULE, p_label, p_name));
	}
	return make_pass_result();
}

Ref<QUORLToolCallResult> make_invalid_path_error(const String &p_path, const String &p_label) {
	if (names_no_file(p_path)) {
		return make_error_result(vformat("'%s' is empty: give a full project path such as res://scenes/main.tscn.", p_label));
	}
	const bool has_prefix = p_path.begins_with(PROJECT_PATH_PREFIX) || p_path.begins_with(USER_PATH_PREFIX);
	if (has_prefix && (leaves_path_root(p_path) || resolves_outside_root(p_path.simplify_path()))) {
		return make_error_result(vformat("'%s' leads outside the project folder (through \"..\" or a link): give a path inside it, e.g. "
										 "res://scenes/main.tscn. Received %s=%s",
				p_path, p_label, p_path));
	}
	return make_error_result(vformat("'%s' is not a project path: project paths begin with res:// (or user://), e.g. "
									 "res://scenes/main.tscn. Received %s=%s",
			p_path, p_label, p_path));
}

// An unknown name is reported before one that cannot be instantiated; validate_resource_type below
// runs the same two steps with the resource messages.
Ref<QUORLToolCallResult> validate_node_type(const String &p_class_name) {
	ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();
	if (!class_db->class_exists(p_class_name)) {
		return make_unknown_node_type_error(p_class_name);
	}
	if (!class_db->can_instantiate(p_class_name)) {
		return make_node_type_not_instantiable_error(p_class_name);
	}
	return make_pass_result();
}

Ref<QUORLToolCallResult> validate_resource_type(const String &p_class_name) {
	ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();
	if (!class_db->class_exists(p_class_name)) {
		return make_unknown_resource_type_error(p_class_name);
	}
	if (!class_db->can_instantiate(p_class_name)) {
		return make_resource_type_not_instantiable_error(p_class_name);
	}
	return make_pass_result();
}

// Needs the UID prefix and at least one character after it, so the prefix alone is invalid.
bool is_invalid_uid_text(const String &p_text) {
	return !p_text.begins_with(UID_PREFIX) || p_text.length() <= String(UID_PREFIX).length();
}

namespace {

// Properties that set an owner, a file path of a scene or resource, or a scene's packed structure.
const char *PROTECTED_PROPERTIES[] = { "owner", "scene_file_path", "resource_path", "_bundled", "_import_path" };

// Returns the first listed entry with the name that is not a category, group or subgroup header,
// or else an empty Dictionary, whose missing type check_property_value reads as nil.
Dictionary find_listed_property(Object *p_object, const String &p_name) {
	const TypedArray<Dictionary> list = p_object->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		const Dictionary entry = list[i];
		const int64_t usage = entry.get("usage", int64_t(0));
		if (!(usage & PROPERTY_HEADER_USAGE) && String(entry.get("name", String())) == p_name) {
			return entry;
		}
	}
	return Dictionary();
}

// The value converted to the declared type as the inspector would take it, or nil when it would not.
Variant convert_like_inspector(const Variant &p_value, Variant::Type p_type) {
	// 3 for a float gives 3.0; 2.0 for an int gives 2, while 2.5, infinity and NaN give nil. A
	// String becomes a StringName or a NodePath, and a StringName becomes a String. Every other
	// pair of differing types gives nil.
	const Variant::Type from = p_value.get_type();
	if (from == p_type) {
		return p_value;
	}
	if (from == Variant::INT && p_type == Variant::FLOAT) {
		return double(int64_t(p_value));
	}
	if (from == Variant::FLOAT && p_type == Variant::INT) {
		const double number = p_value;
		return std::isfinite(number) && number == std::floor(number) ? Variant(int64_t(number)) : Variant();
	}
	if (from == Variant::STRING && p_type == Variant::STRING_NAME) {
		return StringName(String(p_value));
	}
	if (from == Variant::STRING_NAME && p_type == Variant::STRING) {
		return String(StringName(p_value));
	}
	if (from == Variant::STRING && p_type == Variant::NODE_PATH) {
		return NodePath(String(p_value));
	}
	return Variant();
}

// Whether an object value suits an object property: null, or an object of a class that the hint names.
bool object_suits_property(const Variant &p_value, const Dictionary &p_entry) {
	// For a resource or node type hint, the hint string is a comma-separated list of class names,
	// each trimmed of spaces before its is_class test; otherwise class_name alone is used, and
	// with neither, any object suits.
	const Object *object = p_value;
	if (object == nullptr) {
		return true;
	}
	const int64_t hint = p_entry.get("hint", int64_t(0));
	const String hint_string = p_entry.get("hint_string", String());
	const String class_name = p_entry.get("class_name", String());
	PackedStringArray accepted;
	if (hint == PROPERTY_HINT_RESOURCE_TYPE || hint == PROPERTY_HINT_NODE_TYPE) {
		accepted = hint_string.split(",", false);
	} else if (!class_name.is_empty()) {
		accepted.push_back(class_name);
	}
	if (accepted.is_empty()) {
		return true;
	}
	for (const String &accepted_class : accepted) {
		if (object->is_class(accepted_class.strip_edges())) {
			return true;
		}
	}
	return false;
}

} // namespace

bool is_protected_property(const String &p_name) {
	for (const char *name : PROTECTED_PROPERTIES) {
		if (p_name == String(name)) {
			return true;
		}
	}
	return false;
}

Ref<QUORLToolCallResult> make_protected_property_error(const String &p_name) {
	return make_error_result(vformat("The property %s cannot be set here: it changes a node's owner, the file that a scene or resource is "
									 "saved to, or the structure of the scene. Use the scene and node tools to change those.",
			p_name));
}

// Looks up the property's declared type and passes a value that has it or converts to it as
// convert_like_inspector does. A property missing from the list, or listed with type nil, takes
// the value unchanged. For a float property, the value 5 is stored in r_value as 5.0; for an int
// property, 1.5 is refused as a float given for an int. r_value is written only on success.
Ref<QUORLToolCallResult> check_property_value(Object *p_object, const String &p_property, const Variant &p_value, Variant &r_value) {
	const Dictionary entry = find_listed_property(p_object, p_property);
	const Variant::Type type = Variant::Type(int64_t(entry.get("type", int64_t(Variant::NIL))));
	if (type == Variant::NIL) {
		// A property of any type (a script variable without one, for example).
		r_value = p_value;
		return make_pass_result();
	}
	const Variant value = convert_like_inspector(p_value, type);
	// For object properties no conversion is used: the value must itself be an object of a class
	// the hint or class_name accepts.
	const bool suits = type == Variant::OBJECT ? p_value.get_type() == Variant::OBJECT && object_suits_property(p_value, entry)
											   : value.get_type() == type;
	if (!suits) {
		String expected = Variant::get_type_name(type);
		if (type == Variant::OBJECT) {
			const String hint_string = entry.get("hint_string", String());
			const String class_name = entry.get("class_name", String());
			// The expected type names the hint string, else the class name, else the plain type
			// name.
			expected = hint_string.is_empty() ? (class_name.is_empty() ? expected : class_name) : hint_string;
		}
		String given = Variant::get_type_name(p_value.get_type());
		if (p_value.get_type() == Variant::OBJECT && p_value.operator Object *() != nullptr) {
			given = p_value.operator Object *()->get_class();
		}
		return make_error_result(vformat("The property %s holds a %s, and the value given is a %s; nothing was changed. Give a value of the "
										 "property's type (e.g. Vector2(1, 1) for a Vector2, 1.0 for a float, \"text\" for a String, "
										 "load:res://path/to/resource.tres for a resource).",
				p_property, expected, given));
	}
	r_value = type == Variant::OBJECT ? p_value : value;
	return make_pass_result();
}

// Looks only at direct children and counts only those with an owner.
bool has_owned_child_named(Node *p_parent, const String &p_name) {
	const StringName name = p_name;
	for (int32_t i = 0; i < p_parent->get_child_count(); i++) {
		Node *child = p_parent->get_child(i);
		if (child->get_owner() != nullptr && child->get_name() == name) {
			return true;
		}
	}
	return false;
}

bool has_listed_property(Object *p_object, const String &p_name) {
	const TypedArray<Dictionary> list = p_object->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		const Dictionary entry = list[i];
		const int64_t usage = entry.get("usage", int64_t(0));
		// Headers are skipped so that a category or group named like the property does not count.
		if (usage & PROPERTY_HEADER_USAGE) {
			continue;
		}
		const String name = entry.get("name", String());
		if (name == p_name) {
			return true;
		}
	}
	return false;
}

namespace {

// A missing file reads as no bytes, the same as an empty file, which is why SavedFile also keeps
// whether the file existed.
PackedByteArray read_file_bytes(const String &p_path) {
	return FileAccess::file_exists(p_path) ? FileAccess::get_file_as_bytes(p_path) : PackedByteArray();
}

// Puts the bytes that a file held before a failed save back; whether the file holds them afterwards.
bool restore_file(const String &p_path, bool p_existed, const PackedByteArray &p_bytes) {
	// A file that did not exist before counts as restored when it is still absent or is removed.
	// One that did exist is rewritten only if its bytes differ, and the result comes from reading
	// the file back, not from the write call.
	if (!p_existed) {
		return !FileAccess::file_exists(p_path) || DirAccess::remove_absolute(p_path) == OK;
	}
	if (read_file_bytes(p_path) == p_bytes) {
		return true;
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
	if (file.is_valid()) {
		file->store_buffer(p_bytes);
		file->close();
	}
	return FileAccess::file_exists(p_path) && read_file_bytes(p_path) == p_bytes;
}

// Whether the file holds the resource's stored properties as the live resource has them.
bool resource_file_holds(const Ref<Resource> &p_resource) {
	const String path = p_resource->get_path();
	// CACHE_MODE_IGNORE loads a fresh copy from disk instead of the live cached instance, so the
	// comparison is with what the file holds.
	const Ref<Resource> saved = ResourceLoader::get_singleton()->load(path, String(), ResourceLoader::CACHE_MODE_IGNORE);
	return saved.is_valid() && stored_resources_match(p_resource, saved);
}

// A file the editor writes when it saves the scene, with what it held before.
struct SavedFile {
	String path;
	// Tells a missing file from an empty one, since bytes is empty in both cases.
	bool existed = false;
	PackedByteArray bytes;
};

// Reads the whole file into memory; it must run before the save so that the bytes are the ones the
// save replaces.
SavedFile remember_file(const String &p_path) {
	SavedFile file;
	file.path = p_path;
	file.existed = FileAccess::file_exists(p_path);
	file.bytes = read_file_bytes(p_path);
	return file;
}

Ref<QUORLToolCallResult> make_file_lacks_change_error(const SavedFile &p_file) {
	// Tries to put the earlier bytes back first, and the message says whether that worked.
	if (restore_file(p_file.path, p_file.existed, p_file.bytes)) {
		return make_error_result(vformat("The change was made in the editor's live scene, but after saving, the file %s does not hold it (the disk may be full, "
										 "or the file write-protected): the live scene holds the change and the file on disk does not, and keeps what "
										 "it held before. Save the scene from the editor to keep the change.",
				p_file.path));
	}
	return make_error_result(vformat("The change was made in the editor's live scene, but after saving, the file %s does not hold it (the "
									 "disk may be full, or the file write-protected), and what it held before could not be put back: "
									 "the live scene holds the change and the file on disk does not. Save the scene from the editor, "
									 "and check the file.",
			p_file.path));
}

} // namespace

// Runs in a fixed order: remember the scene file and any changed resource's file, create
// editor_pack, save, then check the result. A failed save or a failed pack returns
// make_scene_not_saved_error with the engine's error text. The saved file is reloaded past the
// cache, and its state is compared with the state editor_pack gives for the current root. When
// they differ, or the resource file does not hold the resource, the remembered bytes are written
// back where possible.
Ref<QUORLToolCallResult> save_edited_scene(const Ref<Resource> &p_changed_resource) {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	Node *root = editor_interface->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	const String path = root->get_scene_file_path();
	const SavedFile scene_file = remember_file(path);
	// A changed resource of its own file (a material edited through a node) is written by the same save.
	const bool has_resource_file = p_changed_resource.is_valid() && p_changed_resource->get_path().begins_with(PROJECT_PATH_PREFIX) &&
			!p_changed_resource->get_path().contains("::");
	const SavedFile resource_file = has_resource_file ? remember_file(p_changed_resource->get_path()) : SavedFile();
	const QUORLEditorScenePack editor_pack(path);

	const Error error = editor_interface->save_scene();
	if (error != OK) {
		return make_scene_not_saved_error(UtilityFunctions::error_string(error));
	}
	// The editor's answer does not tell whether the file was written: the file itself does.
	root = editor_interface->get_edited_scene_root();
	// A missing root, or one with another file path, means the edited scene is no longer the one
	// that was saved.
	if (root == nullptr || root->get_scene_file_path() != path) {
		return make_error_result(vformat("The edited scene changed while %s was being saved; check the scene and its file.", path));
	}
	Error pack_error = OK;
	const Ref<SceneState> packed = editor_pack.get_saved_state(root, pack_error);
	if (pack_error != OK) {
		return make_scene_not_saved_error(UtilityFunctions::error_string(pack_error));
	}
	const Ref<PackedScene> saved = ResourceLoader::get_singleton()->load(path, String(), ResourceLoader::CACHE_MODE_IGNORE);
	if (saved.is_null() || !scene_states_match(packed, saved->get_state())) {
		return make_file_lacks_change_error(scene_file);
	}
	if (has_resource_file && !resource_file_holds(p_changed_resource)) {
		return make_file_lacks_change_error(resource_file);
	}
	return make_success_result(String());
}

// The root itself counts as saved, since the walk never runs. With root Main, an instance Enemy
// owned by Main and its child Sprite owned by Enemy, Sprite counts only when Main marks Enemy as
// an editable instance. A node whose parent chain ends before the root does not count.
bool is_saved_with_scene(Node *p_root, Node *p_node) {
	if (p_root == nullptr || p_node == nullptr) {
		return false;
	}
	// The scene is packed from its root down; a node owned by neither the root nor an editable instance is left
	// out with everything below it.
	for (Node *node = p_node; node != p_root; node = node->get_parent()) {
		if (node == nullptr) {
			return false;
		}
		Node *owner = node->get_owner();
		if (owner != p_root && (owner == nullptr || !p_root->is_editable_instance(owner))) {
			return false;
		}
	}
	return true;
}

Ref<QUORLToolCallResult> make_no_open_scene_error() {
	return make_error_result("No scene is open in the editor. Open a scene with open_scene or create one with create_scene, then try again.");
}

Ref<QUORLToolCallResult> make_invalid_uid_error(const String &p_text) {
	if (p_text.trim_prefix(UID_PREFIX).is_empty()) {
		return make_error_result("The UID is empty: give the whole UID text, such as uid://cmt5d6oyy2ayg.");
	}
	return make_error_result("This is not a resource UID: a UID text begins with uid:// (for example uid://cmt5d6oyy2ayg); project_path_to_uid gives the UID of a project path.");
}

Ref<QUORLToolCallResult> make_unknown_node_type_error(const String &p_class_name) {
	return make_error_result(vformat("Unknown node type (class names are case-sensitive, e.g. Node2D, Sprite2D, Label, Control): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_node_type_not_instantiable_error(const String &p_class_name) {
	return make_error_result(vformat("This class cannot be created as a node (it is abstract, or not a kind of Node): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_unknown_resource_type_error(const String &p_class_name) {
	return make_error_result(vformat("Unknown resource type (class names are case-sensitive, e.g. StandardMaterial3D, RectangleShape2D, BoxMesh): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_resource_type_not_instantiable_error(const String &p_class_name) {
	return make_error_result(vformat("This class cannot be created as a resource (it is abstract, or not a kind of Resource): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_file_not_found_error(const String &p_path) {
	return make_error_result(vformat("File not found: %s", p_path));
}

Ref<QUORLToolCallResult> make_file_exists_error(const String &p_path) {
	return make_error_result(vformat("A file already exists at this path; choose another path or delete the file first: %s", p_path));
}

Ref<QUORLToolCallResult> make_file_write_error(const String &p_path) {
	return make_error_result(vformat("Could not open the file for writing: %s", p_path));
}

Ref<QUORLToolCallResult> make_file_read_error(const String &p_path) {
	return make_error_result(vformat("Could not open the file for reading: %s", p_path));
}

Ref<QUORLToolCallResult> make_scene_pack_error(const String &p_error_text) {
	return make_error_result(vformat("Could not pack the scene: %s", p_error_text));
}

Ref<QUORLToolCallResult> make_scene_save_error(const String &p_path, const String &p_error_text) {
	return make_error_result(vformat("Could not save the scene to %s: %s", p_path, p_error_text));
}

Ref<QUORLToolCallResult> make_not_packed_scene_error(const String &p_path) {
	return make_error_result(vformat("This file is not a scene (PackedScene): %s", p_path));
}

Ref<QUORLToolCallResult> make_missing_node_error(const String &p_node_path) {
	return make_error_result(vformat("There is no node at this path in the edited scene (get_scene_tree shows the node paths): %s", p_node_path));
}

Ref<QUORLToolCallResult> make_node_not_found_error(const String &p_node_path) {
	return make_error_result(vformat("Node not found in the edited scene (get_scene_tree shows the node paths): %s", p_node_path));
}

Ref<QUORLToolCallResult> make_property_not_found_error(const String &p_property, const String &p_node_path) {
	return make_error_result(vformat("Property '%s' does not exist (property names are case-sensitive, e.g. position, modulate, text; "
									 "the names of a nested property are joined with \":\", e.g. shape:size) on the node %s",
			p_property, p_node_path));
}

Ref<QUORLToolCallResult> make_not_script_error(const String &p_path) {
	return make_error_result(vformat("Could not load a script from this path: %s", p_path));
}

Ref<QUORLToolCallResult> make_resource_load_error(const String &p_path) {
	return make_error_result(vformat("Could not load the resource: %s", p_path));
}

// save_edited_scene returns this when the editor's save or the packing of the expected state
// fails.
Ref<QUORLToolCallResult> make_scene_not_saved_error(const String &p_error_text) {
	return make_error_result(vformat("The change was made in the editor's live scene, but the scene file could not be saved (%s): the "
									 "live scene holds the change and the file on disk does not. Save the scene from the editor to keep "
									 "the change.",
			p_error_text));
}

namespace {

// The constructors of the engine's value texts that make objects or load files.
const char *OBJECT_CONSTRUCTORS[] = { "Object", "Resource", "SubResource", "ExtResource" };

// Only ASCII letters and underscore count; digits can continue an identifier but not start one.
bool is_identifier_start(char32_t p_char) {
	return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z') || p_char == '_';
}

bool is_identifier_char(char32_t p_char) {
	return is_identifier_start(p_char) || (p_char >= '0' && p_char <= '9');
}

// Every control character and the space count as white space.
bool is_space(char32_t p_char) {
	return p_char <= 32;
}

bool is_object_constructor(const String &p_identifier) {
	for (const char *name : OBJECT_CONSTRUCTORS) {
		if (p_identifier == String(name)) {
			return true;
		}
	}
	return false;
}

// Index just past the string literal that opens at p_start (a '"'); escapes are skipped.
int64_t skip_string_literal(const String &p_text, int64_t p_start) {
	// A backslash skips the character after it, so an escaped quote does not end the literal; an
	// unclosed literal runs to the end of the text.
	const int64_t length = p_text.length();
	int64_t i = p_start + 1;
	while (i < length) {
		if (p_text[i] == '\\') {
			i += 2;
			continue;
		}
		if (p_text[i] == '"') {
			return i + 1;
		}
		i++;
	}
	return length;
}

// Index of the line end after a comment (";" to the end of the line, as the engine's parser reads it).
int64_t skip_comment(const String &p_text, int64_t p_start) {
	// Returns the index of the newline itself, which the main loop then reads as an ordinary
	// character.
	const int64_t end = p_text.find("\n", p_start);
	return end < 0 ? p_text.length() : end;
}

// Index just past the identifier that begins at p_start.
int64_t skip_identifier(const String &p_text, int64_t p_start) {
	int64_t i = p_start;
	while (i < p_text.length() && is_identifier_char(p_text[i])) {
		i++;
	}
	return i;
}

// Whether the next character after p_from that is not a space opens a call's argument list.
bool opens_call(const String &p_text, int64_t p_from) {
	// White space may stand between the name and the bracket, so Object (1) counts as a call.
	int64_t i = p_from;
	while (i < p_text.length() && is_space(p_text[i])) {
		i++;
	}
	return i < p_text.length() && p_text[i] == '(';
}

// How a character changes the bracket depth: up for an opening bracket, down for a closing one.
int bracket_depth_change(char32_t p_char) {
	// All three bracket kinds share one depth count and are not matched against each other.
	if (p_char == '(' || p_char == '[' || p_char == '{') {
		return 1;
	}
	if (p_char == ')' || p_char == ']' || p_char == '}') {
		return -1;
	}
	return 0;
}

Ref<QUORLToolCallResult> make_object_value_error(const String &p_constructor) {
	return make_error_result(vformat("The value constructs an object or loads a file by path (%s(...)), which values given here may not do. Give a "
									 "plain value (e.g. Vector2(1, 2), \"text\", 3.5) or a project resource as load:res://path/to/resource.tres.",
			p_constructor));
}

Ref<QUORLToolCallResult> make_value_too_deep_error() {
	return make_error_result(vformat("The value nests brackets more than %d levels deep; give a value with fewer nested levels.", MAX_VALUE_TEXT_DEPTH));
}

} // namespace

Ref<QUORLToolCallResult> check_value_text_form(const String &p_text) {
	if (p_text.begins_with(RESOURCE_MARKER)) {
		return make_pass_result();
	}
	const int64_t length = p_text.length();
	int depth = 0;
	int64_t i = 0;
	while (i < length) {
		const char32_t c = p_text[i];
		if (c == '"') {
			i = skip_string_literal(p_text, i);
		} else if (c == ';') {
			i = skip_comment(p_text, i);
		} else if (is_identifier_start(c)) {
			const int64_t start = i;
			i = skip_identifier(p_text, i);
			const String identifier = p_text.substr(start, i - start);
			if (is_object_constructor(identifier) && opens_call(p_text, i)) {
				return make_object_value_error(identifier);
			}
		} else {
			depth += bracket_depth_change(c);
			if (depth > MAX_VALUE_TEXT_DEPTH) {
				return make_value_too_deep_error();
			}
			i++;
		}
	}
	return make_pass_result();
}

Ref<QUORLToolCallResult> make_child_name_taken_error() {
	return make_error_result("The parent already has a child with this name; choose another node_name.");
}

Ref<QUORLToolCallResult> make_not_control_error(const String &p_class_name) {
	return make_error_result(vformat("Anchors belong to Control nodes (user interface nodes); this node is not one. Its class: %s", p_class_name));
}

Ref<QUORLToolCallResult> make_instanced_node_error(const String &p_node_path) {
	return make_error_result(vformat("This node lies inside an instanced scene, whose nodes the edited scene's file does not hold: a change "
									 "made here would be lost when the scene is saved, so nothing was changed. Change the instanced scene "
									 "itself (open it with open_scene), or give a node of the edited scene: %s",
			p_node_path));
}

} // namespace godot
