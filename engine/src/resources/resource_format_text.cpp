/*
 * Reads and writes the text resource and scene format (.tres, .tscn, .escn). TextSaver first walks
 * the resource graph in find_resources, sorting resources into external files and embedded
 * sub-resources ordered so each is defined before anything that refers to it, then writes the
 * header, the ext_resource lines, the sub_resource sections and either the main [resource] section
 * or the scene's node, connection and editable tags. TextLoader parses the same sections in the
 * same order with VariantTextParser, resolving ExtResource and SubResource references through a
 * hook into the entries it has already built, and follows the loader's cache mode when a resource
 * at the same path is already alive. Each public ResourceFormatText function drives one saver or
 * loader.
 */
#include "resources/resource_format_text.h"

#include "core/object_data.h"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/object_data.h"
#include "resources/class_catalogue.h"
#include "resources/resource_cache.h"
#include "resources/resource_loader_internal.h"
#include "resources/scene_state_data.h"
#include "variant/text_formats.h"
#include "variant/variant_ops.h"

#include <algorithm>
#include <map>
#include <set>

namespace godot::internal {

namespace {

// Written into every header; the loader refuses files whose header states a higher format.
const int FORMAT_VERSION = 3;

String itos(int64_t p_value) {
	return String::num_int64(p_value);
}

String quote(const String &p_text) {
	return String("\"") + p_text + String("\"");
}

// Property names that need quoting in files: '=', '"', ';', brackets, spaces and non-ASCII.
String property_name_encode(const String &p_name) {
	for (int64_t i = 0; i < p_name.length(); i++) {
		char32_t c = p_name[i];
		// c < 33 catches spaces and control characters and c > 126 anything beyond printable
		// ASCII; e.g. a name with a space is written in quotes, while "albedo_color" stays bare.
		if (c == '=' || c == '"' || c == ';' || c == '[' || c == ']' || c < 33 || c > 126) {
			// Backslashes are escaped before quotes, so the backslashes added for quotes are not
			// doubled.
			return quote(p_name.replace("\\", "\\\\").replace("\"", "\\\""));
		}
	}
	return p_name;
}

// A node path without "." parts and with "name/.." pairs removed, as the engine simplifies it.
String simplified_path(const NodePath &p_path) {
	String text = p_path;
	bool absolute = text.begins_with("/");
	PackedStringArray parts = text.split("/", false);
	std::vector<String> names;
	for (int64_t i = 0; i < parts.size(); i++) {
		names.push_back(parts[i]);
	}
	// Example: "A/B/../C" becomes "A/C", "./A" becomes "A" and "A/.." collapses to "."; a leading
	// ".." or a ".." after another ".." stays, since nothing before it can be removed.
	for (int64_t i = 0; i < int64_t(names.size()); i++) {
		// A single remaining part is never removed, so "." alone stays ".".
		if (names.size() == 1) {
			break;
		}
		if (names[size_t(i)] == ".") {
			names.erase(names.begin() + i);
			i--;
		} else if (i > 0 && names[size_t(i)] == ".." && names[size_t(i - 1)] != "." && names[size_t(i - 1)] != "..") {
			names.erase(names.begin() + (i - 1), names.begin() + (i + 1));
			// Steps back so the part that followed the removed pair is checked next, against the
			// part that preceded the pair.
			i -= 2;
			if (names.empty()) {
				names.push_back(".");
				break;
			}
		}
	}
	String result = absolute ? String("/") : String();
	for (size_t i = 0; i < names.size(); i++) {
		if (i > 0) {
			result += "/";
		}
		result += names[i];
	}
	return result;
}

String localize(const String &p_path) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	// Without a ProjectSettings singleton the path is used as given.
	return settings ? settings->localize_path(p_path) : p_path;
}

// ---------------------------------------------------------------- writer

class TextSaver {
	// Localized form of the target path; a resource whose path equals it is a reference back to
	// the file being written.
	String local_path;
	Ref<PackedScene> packed_scene;
	bool relative_paths = false;
	bool bundle_resources = false;
	bool skip_editor = false;
	bool takeover_paths = false;

	// External resources in the order they were found, with their ids.
	std::vector<std::pair<Ref<Resource>, String>> external_resources;
	// Maps a resource to its slot in external_resources, which also keeps each external resource
	// listed once.
	std::map<Resource *, size_t> external_index;
	// Sub-resource ids, filled in while their sections are written, so later sections and the main
	// resource can refer to them.
	std::map<Resource *, String> internal_resources;
	// Every resource find_resources has already walked, which stops cycles between embedded
	// resources.
	std::set<Resource *> resource_set;
	// Embedded resources in post-order: each comes after the resources it contains, and the main
	// resource is always last.
	std::vector<Ref<Resource>> saved_resources;
	// Values of non-persistent properties, keyed by owner and property name, captured during the
	// walk and written in place of re-reading the property.
	std::map<std::pair<Resource *, String>, Ref<Resource>> non_persistent_map;

	static std::vector<Dictionary> sorted_property_list(const Object *p_object) {
		TypedArray<Dictionary> list = p_object->get_property_list();
		std::vector<Dictionary> result;
		for (int64_t i = 0; i < list.size(); i++) {
			result.push_back(list[i]);
		}
		// Sorting by name makes the walk, and with it the numbering of external resources and the
		// order of sub-resources, independent of the order the properties were declared in.
		std::stable_sort(result.begin(), result.end(), [](const Dictionary &a, const Dictionary &b) {
			return String(a.get("name", String())) < String(b.get("name", String()));
		});
		return result;
	}

	void find_resources(const Variant &p_variant, bool p_main = false) {
		switch (p_variant.get_type()) {
			case Variant::OBJECT: {
				Ref<Resource> res = p_variant;
				// Resources with the _skip_save_ meta are neither walked nor listed;
				// write_resource writes them as null.
				if (res.is_null() || external_index.count(res.ptr()) || bool(res->get_meta("_skip_save_", false))) {
					return;
				}
				// The main resource is always embedded even when it has a file path, and with
				// bundle_resources set every resource is embedded.
				if (!p_main && !bundle_resources && !res->_is_built_in()) {
					// A reference back to the file being saved is reported and not collected, so
					// write_resource later writes it as null.
					if (res->get_path() == local_path) {
						ERR_PRINT(String("Circular reference to resource being saved found: '") + local_path + String("' will be null next time it's loaded."));
						return;
					}
					// A numeric prefix keeps the order found; the random part is decided when writing.
					String id = itos(int64_t(external_resources.size()) + 1) + String("_") + Resource::_generate_scene_unique_id();
					external_index[res.ptr()] = external_resources.size();
					external_resources.emplace_back(res, id);
					return;
				}
				if (resource_set.count(res.ptr())) {
					return;
				}
				resource_set.insert(res.ptr());
				for (const Dictionary &info : sorted_property_list(res.ptr())) {
					uint32_t usage = uint32_t(int64_t(info.get("usage", 0)));
					if (!(usage & PROPERTY_USAGE_STORAGE)) {
						continue;
					}
					String name = info.get("name", String());
					Variant value = res->get(StringName(name));
					// For a non-persistent property a resource value is recorded and listed as it
					// is, without walking its own properties.
					if (usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
						Ref<Resource> sub = value;
						if (sub.is_valid()) {
							non_persistent_map[{ res.ptr(), name }] = sub;
							resource_set.insert(sub.ptr());
							saved_resources.push_back(sub);
						} else {
							find_resources(value);
						}
					} else {
						find_resources(value);
					}
				}
				// Pushed only after its properties were walked, which gives the post-order that
				// lets each sub-resource be written before its users.
				saved_resources.push_back(res);
			} break;
			case Variant::ARRAY: {
				Array array = p_variant;
				for (int64_t i = 0; i < array.size(); i++) {
					find_resources(array[i]);
				}
			} break;
			case Variant::DICTIONARY: {
				Dictionary dict = p_variant;
				Array keys = dict.keys();
				for (int64_t i = 0; i < keys.size(); i++) {
					// Dictionary keys can hold resources too, so keys and values are both walked.
					find_resources(keys[i]);
					find_resources(dict[keys[i]]);
				}
			} break;
			default:
				break;
		}
	}

	// Turns an object inside a property value into its text reference: skipped resources and
	// self-references become null, then the external and the embedded ids are looked up, and a
	// file resource found in neither is referenced by its path.
	String write_resource(Object *p_object) {
		Resource *res = Object::cast_to<Resource>(p_object);
		if (res == nullptr) {
			// An object that is not a resource yields an empty string.
			return String();
		}
		if (bool(res->get_meta("_skip_save_", false))) {
			return "null";
		}
		auto ext = external_index.find(res);
		if (ext != external_index.end()) {
			return String("ExtResource(\"") + external_resources[ext->second].second + String("\")");
		}
		auto in = internal_resources.find(res);
		if (in != internal_resources.end()) {
			return String("SubResource(\"") + in->second + String("\")");
		}
		if (!res->_is_built_in()) {
			if (res->get_path() == local_path) {
				return "null";
			}
			return String("Resource(\"") + res->get_path() + String("\")");
		}
		// Reaching here means a built-in resource was not collected by find_resources, so it has
		// no id to be referred to by.
		ERR_FAIL_V_MSG("null", "Resource was not pre cached for the resource section, bug?");
	}

	String value_text(const Variant &p_value) {
		// var_to_str calls back into write_resource for each object it meets inside the value.
		return var_to_str(p_value, [this](Object *p_object) { return write_resource(p_object); });
	}

public:
	Error save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags, String &r_text) {
		// Only the scene extensions set packed_scene; for any other path it stays null and the
		// file is written as a plain resource.
		if (p_path.ends_with(".tscn") || p_path.ends_with(".escn")) {
			packed_scene = p_resource;
		}
		local_path = localize(p_path);
		relative_paths = p_flags & ResourceSaver::FLAG_RELATIVE_PATHS;
		skip_editor = p_flags & ResourceSaver::FLAG_OMIT_EDITOR_PROPERTIES;
		bundle_resources = p_flags & ResourceSaver::FLAG_BUNDLE_RESOURCES;
		takeover_paths = (p_flags & ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS) && p_path.begins_with("res://");

		// Walks the whole graph before writing anything, so every id exists before the first
		// reference to it is written.
		find_resources(p_resource, true);

		if (packed_scene.is_valid()) {
			// Every instanced scene is an external resource of a scene file.
			SceneStateData &state = packed_scene->get_state()->_data_ref();
			// Instanced scenes are not reached through properties, so they are added after the
			// walk with the next numeric prefixes.
			for (int i = 0; i < int(state.nodes.size()); i++) {
				Ref<PackedScene> instance = state.node_instance(i);
				if (instance.is_valid() && !external_index.count(instance.ptr())) {
					String id = itos(int64_t(external_resources.size()) + 1) + String("_") + Resource::_generate_scene_unique_id();
					external_index[instance.ptr()] = external_resources.size();
					external_resources.emplace_back(instance, id);
				}
			}
		}

		std::u32string out;
		auto store = [&out](const String &p_text) { out += p_text._get_std(); };

		{
			String title = packed_scene.is_valid() ? String("[gd_scene ") : String("[gd_resource ");
			if (packed_scene.is_null()) {
				title += String("type=\"") + p_resource->get_class() + String("\" ");
			}
			// Counts every resource the loader builds; e.g. two sub-resources, the main resource
			// and one external file give load_steps=4, while a lone resource with no references
			// omits the field.
			int64_t load_steps = int64_t(saved_resources.size() + external_resources.size());
			if (load_steps > 1) {
				title += String("load_steps=") + itos(load_steps) + String(" ");
			}
			title += String("format=") + itos(FORMAT_VERSION);
			// The uid is written only when one is known for the file's own path.
			int64_t uid = ResourceSaverInternals::get_resource_id_for_path(local_path, true);
			if (uid != ResourceUID::INVALID_ID) {
				title += String(" uid=\"") + ResourceUID::get_singleton()->id_to_text(uid) + String("\"");
			}
			store(title);
			store("]\n\n");
		}

		// Ids that a resource had in an earlier version of this file are kept; the others get a new random part.
		std::set<String> used_ids;
		for (auto &entry : external_resources) {
			String cached = entry.first->_get_id_for_path(local_path);
			// An id already claimed by an earlier entry counts as missing, so no two entries share
			// one. Example: an entry built as "3_" plus random text takes "2_abcde" if it had that
			// id in this file before; otherwise it is cut back to "3_" and gets a new random tail
			// in the next loop.
			if (cached.is_empty() || used_ids.count(cached)) {
				int64_t separator = entry.second.find("_");
				entry.second = separator != -1 ? entry.second.substr(0, separator + 1) : String();
			} else {
				entry.second = cached;
				used_ids.insert(cached);
			}
		}
		for (auto &entry : external_resources) {
			// Entries holding a reused id are done; the others hold only their numeric prefix at
			// this point.
			if (used_ids.count(entry.second)) {
				continue;
			}
			String attempt;
			// Redraws until the id is unused, then records it on the resource so the next save of
			// this file reuses it.
			do {
				attempt = entry.second + Resource::_generate_scene_unique_id();
			} while (used_ids.count(attempt));
			used_ids.insert(attempt);
			entry.second = attempt;
			entry.first->_set_id_for_path(local_path, attempt);
		}

		std::vector<size_t> order;
		for (size_t i = 0; i < external_resources.size(); i++) {
			order.push_back(i);
		}
		// Natural comparison puts "2_x" before "10_x"; reused ids keep their old prefixes, so
		// lines follow the ids and not necessarily this save's discovery order.
		std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
			return external_resources[a].second.naturalnocasecmp_to(external_resources[b].second) < 0;
		});
		for (size_t index : order) {
			const Ref<Resource> &res = external_resources[index].first;
			String path = res->get_path();
			// The type written is the family class from _get_save_class, which can differ from the
			// resource's own class.
			String line = String("[ext_resource type=\"") + res->_get_save_class() + String("\"");
			int64_t uid = ResourceSaverInternals::get_resource_id_for_path(path, false);
			if (uid != ResourceUID::INVALID_ID) {
				line += String(" uid=\"") + ResourceUID::get_singleton()->id_to_text(uid) + String("\"");
			}
			line += String(" path=\"") + path + String("\" id=\"") + external_resources[index].second + String("\"]\n");
			store(line);
		}
		if (!external_resources.empty()) {
			store("\n");
		}

		std::set<String> used_unique_ids;
		// Runs over every entry but the last, the main resource; a repeated id is cleared so the
		// writing loop below gives that resource a fresh one.
		for (size_t i = 0; i + 1 < saved_resources.size(); i++) {
			const Ref<Resource> &res = saved_resources[i];
			if (res->_is_built_in() && !res->_get_scene_unique_id().is_empty()) {
				if (used_unique_ids.count(res->_get_scene_unique_id())) {
					res->_set_scene_unique_id(String());
				} else {
					used_unique_ids.insert(res->_get_scene_unique_id());
				}
			}
		}

		for (size_t i = 0; i < saved_resources.size(); i++) {
			const Ref<Resource> &res = saved_resources[i];
			// The last entry is the main resource; in a scene it is the PackedScene itself, whose
			// content goes out as node tags instead of a [resource] section.
			bool main = i + 1 == saved_resources.size();
			if (main && packed_scene.is_valid()) {
				break;
			}
			if (main) {
				store("[resource]\n");
			} else {
				if (res->_get_scene_unique_id().is_empty()) {
					String new_id;
					do {
						// New ids take the form class_random, e.g. "BoxMesh_" followed by five
						// characters, redrawn until unused.
						new_id = res->get_class() + String("_") + Resource::_generate_scene_unique_id();
					} while (used_unique_ids.count(new_id));
					res->_set_scene_unique_id(new_id);
					used_unique_ids.insert(new_id);
				}
				String id = res->_get_scene_unique_id();
				store(String("[sub_resource type=\"") + res->get_class() + String("\" id=\"") + id + String("\"]\n"));
				if (takeover_paths) {
					// The sub-resource takes over the path "file::id", pushing aside any other
					// live resource registered there.
					res->_set_path(p_path + String("::") + id, true);
				}
				// Recorded only after its own section header, so the sections after it can refer
				// to it by SubResource.
				internal_resources[res.ptr()] = id;
			}

			TypedArray<Dictionary> list = res->get_property_list();
			for (int64_t j = 0; j < list.size(); j++) {
				Dictionary info = list[j];
				String name = info.get("name", String());
				uint32_t usage = uint32_t(int64_t(info.get("usage", 0)));
				Variant::Type type = Variant::Type(int64_t(info.get("type", 0)));
				if (skip_editor && name.begins_with("__editor")) {
					continue;
				}
				if (!(usage & PROPERTY_USAGE_STORAGE)) {
					continue;
				}
				Variant value;
				if (usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
					// Non-persistent values come from the walk; if the walk recorded nothing for
					// this property, the value stays empty.
					auto it = non_persistent_map.find({ res.ptr(), name });
					if (it != non_persistent_map.end()) {
						value = it->second;
					}
				} else {
					value = res->get(StringName(name));
				}
				Variant default_value;
				// A value equal to the class catalogue's default is omitted; a null default is
				// never compared, and a comparison that cannot be evaluated keeps the property.
				if (ClassCatalogue::get_property_default(StringName(res->get_class()), StringName(name), default_value) && default_value.get_type() != Variant::NIL) {
					Variant equal;
					bool valid = false;
					variant_evaluate(Variant::OP_EQUAL, value, default_value, equal, valid);
					if (valid && variant_booleanize(equal)) {
						continue;
					}
				}
				// Null object properties are omitted unless their usage includes
				// PROPERTY_USAGE_STORE_IF_NULL.
				if (type == Variant::OBJECT && value.operator Object *() == nullptr && !(usage & PROPERTY_USAGE_STORE_IF_NULL)) {
					continue;
				}
				store(property_name_encode(name) + String(" = ") + value_text(value) + String("\n"));
			}
			if (!main) {
				store("\n");
			}
		}

		if (packed_scene.is_valid()) {
			SceneStateData &state = packed_scene->get_state()->_data_ref();
			int count = int(state.nodes.size());
			for (int i = 0; i < count; i++) {
				StringName type = state.node_type(i);
				StringName name = state.node_name(i);
				int index = state.nodes[size_t(i)].index;
				NodePath path = state.node_path(i, true);
				NodePath owner = state.node_owner_path(i);
				Ref<PackedScene> instance = state.node_instance(i);
				String placeholder = state.node_instance_placeholder(i);
				std::vector<String> groups;
				for (int group : state.nodes[size_t(i)].groups) {
					groups.push_back(String(state.names[size_t(group)]));
				}
				std::vector<String> deferred = state.node_deferred_nodepath_properties(i);

				// Header fields go in the order name, type, parent, owner, index, node_paths,
				// groups; instance_placeholder and instance are stored after this string.
				String header = String("[node name=\"") + String(name).c_escape() + String("\"");
				if (type != StringName()) {
					header += String(" type=\"") + String(type) + String("\"");
				}
				// The root has an empty parent path and gets no parent field.
				if (!String(path).is_empty()) {
					header += String(" parent=\"") + simplified_path(path).c_escape() + String("\"");
				}
				// An owner of "." is left out; the loader fills in a default owner when the field
				// is missing.
				if (!String(owner).is_empty() && String(owner) != ".") {
					header += String(" owner=\"") + simplified_path(owner).c_escape() + String("\"");
				}
				if (index >= 0) {
					header += String(" index=\"") + itos(index) + String("\"");
				}
				if (!deferred.empty()) {
					PackedStringArray names;
					for (const String &d : deferred) {
						names.push_back(d);
					}
					header += String(" node_paths=") + var_to_str(names);
				}
				if (!groups.empty()) {
					// Groups are sorted so the output does not depend on the order they were added
					// in.
					std::sort(groups.begin(), groups.end(), [](const String &a, const String &b) { return a < b; });
					String text = " groups=[";
					for (size_t j = 0; j < groups.size(); j++) {
						text += String("\"") + groups[j].c_escape() + String("\"");
						if (j + 1 < groups.size()) {
							text += ", ";
						}
					}
					text += "]";
					header += text;
				}
				store(header);
				if (!placeholder.is_empty()) {
					store(String(" instance_placeholder=") + value_text(placeholder));
				}
				if (instance.is_valid()) {
					store(String(" instance=") + value_text(instance));
				}
				store("]\n");
				for (const SceneStateData::Property &property : state.nodes[size_t(i)].properties) {
					// The mask strips flag bits packed into the name index, leaving the index into
					// the names table.
					String property_name = state.names[size_t(property.name & SceneStateData::FLAG_PROP_NAME_MASK)];
					store(property_name_encode(property_name) + String(" = ") + value_text(state.variants[size_t(property.value)]) + String("\n"));
				}
				// Blank lines separate nodes, with none after the last one.
				if (i < count - 1) {
					store("\n");
				}
			}

			for (size_t i = 0; i < state.connections.size(); i++) {
				const SceneStateData::Connection &c = state.connections[i];
				if (i == 0) {
					store("\n");
				}
				String line = "[connection";
				line += String(" signal=\"") + String(state.names[size_t(c.signal)]).c_escape() + String("\"");
				line += String(" from=\"") + simplified_path(state.connection_source(int(i))).c_escape() + String("\"");
				line += String(" to=\"") + simplified_path(state.connection_target(int(i))).c_escape() + String("\"");
				line += String(" method=\"") + String(state.names[size_t(c.method)]).c_escape() + String("\"");
				// CONNECT_PERSIST is the value the loader assumes when flags is absent, so only
				// other values are written.
				if (c.flags != Object::CONNECT_PERSIST) {
					line += String(" flags=") + itos(c.flags);
				}
				if (c.unbinds > 0) {
					line += String(" unbinds=") + itos(c.unbinds);
				}
				store(line);
				if (!c.binds.empty()) {
					Array binds;
					for (int bind : c.binds) {
						binds.push_back(state.variants[size_t(bind)]);
					}
					store(String(" binds= ") + value_text(binds));
				}
				store("]\n");
			}

			for (size_t i = 0; i < state.editable_instances.size(); i++) {
				if (i == 0) {
					store("\n");
				}
				store(String("[editable path=\"") + String(state.editable_instances[i]).c_escape() + String("\"]\n"));
			}
		}

		r_text = String(out);
		return OK;
	}
};

// ---------------------------------------------------------------- reader

struct ExtResourceEntry {
	String path;
	String type;
	Ref<Resource> resource;
	bool failed = false;
};

// Parses one file in a single forward pass; next_tag holds the tag just read, so each section loop
// can tell where its content ends.
class TextLoader {
	String local_path;
	String res_path;
	ResourceLoader::CacheMode cache_mode = ResourceLoader::CACHE_MODE_REUSE;
	bool is_scene = false;
	String res_type;
	int64_t res_uid = -1;
	std::map<String, ExtResourceEntry> ext_resources;
	std::map<String, Ref<Resource>> int_resources;
	// Set by open() and read by print_error for line numbers; null when no parse is under way.
	VariantTextParser *parser = nullptr;
	VariantTextParser::Tag next_tag;
	String error_text;
	// Raised by resolve_reference when a missing external resource is met; the property loops
	// clear it before each assignment and check it after.
	bool missing_dependency = false;

	void print_error(const char *p_function = "_printerr") {
		int line = parser ? parser->get_line() : 0;
		_err_print_error(p_function, __FILE__, __LINE__, res_path + String(":") + itos(line) + String(" - Parse Error: ") + error_text);
	}

	Error resolve_reference(const String &p_kind, const String &p_id, Variant &r_value, String &r_error) {
		if (p_kind == "ExtResource") {
			auto it = ext_resources.find(p_id);
			if (it == ext_resources.end()) {
				r_error = String("Can't load cached ext-resource id: ") + p_id;
				return ERR_PARSE_ERROR;
			}
			// The external file failed to load earlier, so the reference reads as null; only when
			// missing resources abort loading is the error reported and flagged.
			if (it->second.resource.is_null()) {
				if (ResourceLoaderInternals::get_abort_on_missing_resources()) {
					// Reported here; the caller drops the assignment (or the whole resource).
					error_text = String("[ext_resource] referenced non-existent resource at: ") + it->second.path;
					print_error("_parse_ext_resource");
					missing_dependency = true;
				}
				r_value = Variant();
				return OK;
			}
			r_value = it->second.resource;
			return OK;
		}
		if (p_kind == "SubResource") {
			auto it = int_resources.find(p_id);
			if (it == int_resources.end()) {
				r_error = String("Can't load cached sub-resource id: ") + p_id;
				// A sub-resource must be defined by a section above the reference; an unknown id
				// fails the parse.
				return ERR_INVALID_PARAMETER;
			}
			r_value = it->second;
			return OK;
		}
		Ref<Resource> res = ResourceLoader::get_singleton()->load(p_id);
		if (res.is_null()) {
			r_error = String("Can't load resource at path: '") + p_id + String("'.");
			return ERR_PARSE_ERROR;
		}
		r_value = res;
		return OK;
	}

	Error open(const String &p_text, VariantTextParser &r_parser) {
		parser = &r_parser;
		// The hook resolves ExtResource and SubResource values as the parser meets them, so those
		// ids must already be in ext_resources or int_resources.
		r_parser.set_resource_ref_hook([this](const String &p_kind, const String &p_id, Variant &r_value, String &r_error) {
			return resolve_reference(p_kind, p_id, r_value, r_error);
		});
		VariantTextParser::Tag tag;
		Error err = r_parser.parse_tag(tag, error_text);
		if (err != OK) {
			print_error();
			return err;
		}
		if (tag.fields.has("format")) {
			int64_t format = tag.fields["format"];
			// Example: format=4 is refused, while format=2, format=3 or no format field at all is
			// accepted.
			if (format > FORMAT_VERSION) {
				error_text = "Saved with newer format version";
				print_error();
				return ERR_PARSE_ERROR;
			}
		}
		if (tag.name == "gd_scene") {
			is_scene = true;
		} else if (tag.name == "gd_resource") {
			if (!tag.fields.has("type")) {
				error_text = "Missing 'type' field in 'gd_resource' tag";
				print_error();
				return ERR_PARSE_ERROR;
			}
			res_type = tag.fields["type"];
		} else {
			error_text = String("Unrecognized file type: ") + tag.name;
			print_error();
			return ERR_PARSE_ERROR;
		}
		// A header without uid leaves res_uid at INVALID_ID.
		res_uid = tag.fields.has("uid") ? ResourceUID::get_singleton()->text_to_id(tag.fields["uid"]) : int64_t(ResourceUID::INVALID_ID);
		return OK;
	}

	Ref<PackedScene> parse_node_tags() {
		Ref<PackedScene> packed_scene;
		packed_scene.instantiate();
		SceneStateData &state = packed_scene->get_state()->_data_ref();
		while (true) {
			if (next_tag.name == "node") {
				int parent = -1;
				int owner = -1;
				int type = -1;
				int name = -1;
				int instance = -1;
				int index = -1;
				if (next_tag.fields.has("name")) {
					name = state.add_name(StringName(String(next_tag.fields["name"])));
				}
				if (next_tag.fields.has("parent")) {
					String parent_path = next_tag.fields["parent"];
					// Paths are kept relative to the root, with a leading period.
					if (!parent_path.begins_with("/") && !parent_path.begins_with(".")) {
						// Example: parent="Body/Arm" becomes "./Body/Arm", while "." and "/root"
						// are kept as written.
						parent_path = String("./") + parent_path;
					}
					parent = state.add_node_path(NodePath(parent_path));
				}
				if (next_tag.fields.has("type")) {
					type = state.add_name(StringName(String(next_tag.fields["type"])));
				} else {
					type = SceneStateData::TYPE_INSTANTIATED;
				}
				std::set<String> path_properties;
				if (next_tag.fields.has("node_paths")) {
					Variant paths = next_tag.fields["node_paths"];
					PackedStringArray list = paths;
					for (int64_t i = 0; i < list.size(); i++) {
						path_properties.insert(list[i]);
					}
				}
				if (next_tag.fields.has("instance")) {
					instance = state.add_value(next_tag.fields["instance"]);
					// An instance on the first, parentless node becomes the scene's base scene,
					// and the node itself then carries no instance.
					if (state.nodes.empty() && parent == -1) {
						state.set_base_scene(instance);
						instance = -1;
					}
				}
				if (next_tag.fields.has("instance_placeholder")) {
					String path = next_tag.fields["instance_placeholder"];
					int path_v = state.add_value(path);
					// The placeholder's path is stored as a value and its index tagged with
					// FLAG_INSTANCE_IS_PLACEHOLDER; a placeholder on the first node is rejected.
					if (state.nodes.empty()) {
						error_text = "Instance Placeholder can't be used for inheritance.";
						print_error();
						return Ref<PackedScene>();
					}
					instance = path_v | SceneStateData::FLAG_INSTANCE_IS_PLACEHOLDER;
				}
				if (next_tag.fields.has("owner")) {
					owner = state.add_node_path(NodePath(String(next_tag.fields["owner"])));
				} else if (parent != -1 && !(type == SceneStateData::TYPE_INSTANTIATED && instance == -1)) {
					owner = 0;
				}
				if (next_tag.fields.has("index")) {
					index = int(int64_t(next_tag.fields["index"]));
				}
				int node_id = state.add_node(parent, owner, type, name, instance, index);
				if (next_tag.fields.has("groups")) {
					Array groups = next_tag.fields["groups"];
					for (int64_t i = 0; i < groups.size(); i++) {
						state.add_node_group(node_id, state.add_name(StringName(String(groups[i]))));
					}
				}
				while (true) {
					String assign;
					Variant value;
					missing_dependency = false;
					// Each call reads either one "name = value" line or the next tag; an empty
					// assign with a tag name ends this node.
					Error err = parser->parse_tag_assign_eof(next_tag, assign, value, error_text);
					if (err == OK && missing_dependency) {
						// A missing dependency drops this property only.
						continue;
					}
					// End of file ends the scene successfully; any other error discards it.
					if (err != OK) {
						if (err != ERR_FILE_EOF) {
							print_error();
							return Ref<PackedScene>();
						}
						return packed_scene;
					}
					if (!assign.is_empty()) {
						int name_index = state.add_name(StringName(assign));
						int value_index = state.add_value(value);
						state.add_node_property(node_id, name_index, value_index, path_properties.count(assign) > 0);
					} else if (!next_tag.name.is_empty()) {
						// A new tag hands control back to the outer loop with next_tag already
						// filled in.
						break;
					}
				}
			} else if (next_tag.name == "connection") {
				for (const char *field : { "from", "to", "signal", "method" }) {
					if (!next_tag.fields.has(field)) {
						error_text = String("missing '") + String(field) + String("' field from connection tag");
						print_error();
						return Ref<PackedScene>();
					}
				}
				NodePath from = next_tag.fields["from"];
				NodePath to = next_tag.fields["to"];
				StringName method = StringName(String(next_tag.fields["method"]));
				StringName signal = StringName(String(next_tag.fields["signal"]));
				// Missing flags default to CONNECT_PERSIST, the value the writer leaves out.
				int flags = next_tag.fields.has("flags") ? int(int64_t(next_tag.fields["flags"])) : int(Object::CONNECT_PERSIST);
				int unbinds = next_tag.fields.has("unbinds") ? int(int64_t(next_tag.fields["unbinds"])) : 0;
				Array binds = next_tag.fields.has("binds") ? Array(next_tag.fields["binds"]) : Array();
				std::vector<int> bind_ints;
				for (int64_t i = 0; i < binds.size(); i++) {
					bind_ints.push_back(state.add_value(binds[i]));
				}
				// Paths are simplified the same way the writer does before being stored.
				state.add_connection(state.add_node_path(NodePath(simplified_path(from))), state.add_node_path(NodePath(simplified_path(to))), state.add_name(signal), state.add_name(method), flags, unbinds, bind_ints);
				Error err = parser->parse_tag(next_tag, error_text);
				if (err != OK) {
					// A parse failure at the end of input ends the scene normally; anywhere else
					// it is an error.
					if (err != ERR_FILE_EOF && !parser->is_eof()) {
						print_error();
						return Ref<PackedScene>();
					}
					return packed_scene;
				}
			} else if (next_tag.name == "editable") {
				if (!next_tag.fields.has("path")) {
					error_text = "missing 'path' field from editable tag";
					print_error();
					return Ref<PackedScene>();
				}
				state.add_editable_instance(NodePath(simplified_path(NodePath(String(next_tag.fields["path"])))));
				Error err = parser->parse_tag(next_tag, error_text);
				if (err != OK) {
					if (err != ERR_FILE_EOF && !parser->is_eof()) {
						print_error();
						return Ref<PackedScene>();
					}
					return packed_scene;
				}
			} else {
				error_text = String("Unknown tag in file: ") + next_tag.name;
				print_error();
				return Ref<PackedScene>();
			}
		}
	}

	Ref<Resource> instantiate_resource(const String &p_type) {
		// Only registered classes that can be instantiated are created; any other type gives a
		// null result with error_text set.
		Object *object = ClassRegistry::exists(StringName(p_type)) && ClassRegistry::can_instantiate(StringName(p_type)) ? ClassRegistry::instantiate(StringName(p_type)) : nullptr;
		if (object == nullptr) {
			error_text = String("Can't create sub resource of type: ") + p_type;
			return Ref<Resource>();
		}
		Resource *resource = Object::cast_to<Resource>(object);
		if (resource == nullptr) {
			// An object of the wrong kind is released before failing: a plain object is deleted, a
			// RefCounted one is handed to a temporary Variant instead.
			if (Object::cast_to<RefCounted>(object) == nullptr) {
				memdelete(object);
			} else {
				Variant release = Variant(object);
			}
			error_text = String("Can't create sub resource of type, because not a resource: ") + p_type;
			return Ref<Resource>();
		}
		return Ref<Resource>(resource);
	}

public:
	// Parses a whole file in the fixed section order header, ext_resource, sub_resource, then
	// either one [resource] section or the node tags; r_error receives the outcome.
	Ref<Resource> load(const String &p_text, const String &p_path, const String &p_original_path, ResourceLoader::CacheMode p_cache_mode, Error &r_error) {
		// References and cache entries use the original path when one is given, so the result is
		// cached under that path even if the text came from p_path.
		local_path = localize(p_original_path.is_empty() ? p_path : p_original_path);
		res_path = local_path;
		cache_mode = p_cache_mode;
		VariantTextParser stream(p_text);
		r_error = open(p_text, stream);
		if (r_error != OK) {
			return Ref<Resource>();
		}
		// A header with nothing after it is a corrupt file.
		r_error = stream.parse_tag(next_tag, error_text);
		if (r_error != OK) {
			error_text = "Unexpected end of file";
			print_error();
			r_error = ERR_FILE_CORRUPT;
			return Ref<Resource>();
		}

		while (next_tag.name == "ext_resource") {
			for (const char *field : { "path", "type", "id" }) {
				if (!next_tag.fields.has(field)) {
					error_text = String("Missing '") + String(field) + String("' in external resource tag");
					print_error();
					r_error = ERR_FILE_CORRUPT;
					return Ref<Resource>();
				}
			}
			String path = next_tag.fields["path"];
			String type = next_tag.fields["type"];
			String id = next_tag.fields["id"];
			if (next_tag.fields.has("uid")) {
				String uid_text = next_tag.fields["uid"];
				int64_t uid = ResourceUID::get_singleton()->text_to_id(uid_text);
				// A uid known to the UID table wins over the written path, so a moved file is
				// still found; a uid that matches neither the table nor the file at the written
				// path only triggers a warning.
				if (uid != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(uid)) {
					path = ResourceUID::get_singleton()->get_id_path(uid);
				} else if (ResourceLoader::get_singleton()->get_resource_uid(path) != uid) {
					WARN_PRINT(res_path + String(":") + itos(stream.get_line()) + String(" - ext_resource, invalid UID: ") + uid_text + String(" - using text path instead: ") + path);
				}
			}
			if (!path.contains("://") && path.is_relative_path()) {
				path = localize(local_path.get_base_dir().path_join(path));
			}
			ExtResourceEntry entry;
			entry.path = path;
			entry.type = type;
			entry.resource = ResourceLoader::get_singleton()->load(path, type, ResourceLoader::CACHE_MODE_REUSE);
			if (entry.resource.is_null()) {
				// When missing resources do not abort the load, the failure is reported as a
				// dependency error and later references to this id read as null.
				if (!ResourceLoaderInternals::get_abort_on_missing_resources()) {
					ResourceLoaderInternals::notify_dependency_error(local_path, path, type);
				}
			} else {
				// Remembering the id lets a later save of this file write the same id again.
				entry.resource->_set_id_for_path(local_path, id);
			}
			ext_resources[id] = entry;
			r_error = stream.parse_tag(next_tag, error_text);
			if (r_error != OK) {
				print_error();
				return Ref<Resource>();
			}
		}

		while (next_tag.name == "sub_resource") {
			for (const char *field : { "type", "id" }) {
				if (!next_tag.fields.has(field)) {
					error_text = String("Missing '") + String(field) + String("' in external resource tag");
					print_error();
					r_error = ERR_FILE_CORRUPT;
					return Ref<Resource>();
				}
			}
			String type = next_tag.fields["type"];
			String id = next_tag.fields["id"];
			String path = local_path + String("::") + id;
			Ref<Resource> res;
			bool do_assign = false;
			// Replace mode refills a live sub-resource of the same class in place, so existing
			// references to it see the reloaded values.
			if (cache_mode == ResourceLoader::CACHE_MODE_REPLACE && ResourceCache::has(path)) {
				Ref<Resource> cached = ResourceCache::get_ref(path);
				if (cached.is_valid() && cached->get_class() == type) {
					res = cached;
					res->_reset_state();
					do_assign = true;
				}
			}
			if (res.is_null()) {
				Ref<Resource> cached = ResourceCache::get_ref(path);
				// Otherwise a live sub-resource is reused as it is: do_assign stays false and the
				// properties parsed below are not applied.
				if (cache_mode != ResourceLoader::CACHE_MODE_IGNORE && cached.is_valid()) {
					res = cached;
				} else {
					res = instantiate_resource(type);
					if (res.is_null()) {
						print_error();
						r_error = ERR_FILE_CORRUPT;
						return Ref<Resource>();
					}
					do_assign = true;
				}
			}
			int_resources[id] = res;
			if (do_assign) {
				if (cache_mode == ResourceLoader::CACHE_MODE_IGNORE) {
					// Ignore mode gives the new object its path through _set_path_raw instead of
					// _set_path.
					res->_set_path_raw(path);
				} else {
					// Replace mode takes the path over from any other live resource; reuse mode
					// fails on a conflict, as _set_path does without take-over.
					res->_set_path(path, cache_mode == ResourceLoader::CACHE_MODE_REPLACE);
				}
				res->_set_scene_unique_id(id);
			}
			while (true) {
				String assign;
				Variant value;
				missing_dependency = false;
				r_error = stream.parse_tag_assign_eof(next_tag, assign, value, error_text);
				// Unlike in scenes, a missing dependency inside a resource fails the whole load.
				if (r_error == OK && missing_dependency) {
					r_error = ERR_FILE_MISSING_DEPENDENCIES;
					return Ref<Resource>();
				}
				if (r_error != OK) {
					if (r_error == ERR_FILE_EOF) {
						// A file cannot end inside a sub-resource, since a [resource] or node
						// section must still follow.
						error_text = "Premature end of file while parsing [sub_resource]";
						r_error = ERR_FILE_CORRUPT;
					}
					print_error();
					return Ref<Resource>();
				}
				if (!assign.is_empty()) {
					if (do_assign) {
						res->set(StringName(assign), value);
					}
				} else if (!next_tag.name.is_empty()) {
					break;
				}
			}
			if (do_assign) {
				res->_data().edited = false;
			}
		}

		if (next_tag.name == "resource") {
			if (is_scene) {
				error_text = "found the 'resource' tag on a scene file!";
				print_error();
				r_error = ERR_FILE_CORRUPT;
				return Ref<Resource>();
			}
			Ref<Resource> resource;
			Ref<Resource> cached = ResourceCache::get_ref(local_path);
			// The main resource is refilled in place only in replace mode and only when the cached
			// one has the header's type.
			if (cache_mode == ResourceLoader::CACHE_MODE_REPLACE && cached.is_valid() && cached->get_class() == res_type) {
				cached->_reset_state();
				resource = cached;
			}
			if (resource.is_null()) {
				resource = instantiate_resource(res_type);
				if (resource.is_null()) {
					print_error();
					r_error = ERR_FILE_CORRUPT;
					return Ref<Resource>();
				}
			}
			while (true) {
				String assign;
				Variant value;
				missing_dependency = false;
				r_error = stream.parse_tag_assign_eof(next_tag, assign, value, error_text);
				if (r_error == OK && missing_dependency) {
					r_error = ERR_FILE_MISSING_DEPENDENCIES;
					return Ref<Resource>();
				}
				if (r_error != OK) {
					if (r_error != ERR_FILE_EOF) {
						print_error();
						return Ref<Resource>();
					}
					// End of file is the normal end of the main resource.
					r_error = OK;
					break;
				}
				if (!assign.is_empty()) {
					resource->set(StringName(assign), value);
				} else if (!next_tag.name.is_empty()) {
					// Nothing may follow the [resource] section.
					error_text = "Extra tag found when parsing main resource file";
					print_error();
					r_error = ERR_FILE_CORRUPT;
					return Ref<Resource>();
				} else {
					break;
				}
			}
			resource->_data().edited = false;
			finish_path(resource);
			return resource;
		}

		if (next_tag.name == "node") {
			if (!is_scene) {
				error_text = "found the 'node' tag on a resource file!";
				print_error();
				r_error = ERR_FILE_CORRUPT;
				return Ref<Resource>();
			}
			Ref<PackedScene> packed_scene = parse_node_tags();
			if (packed_scene.is_null()) {
				r_error = ERR_FILE_CORRUPT;
				return Ref<Resource>();
			}
			r_error = OK;
			Ref<Resource> result = packed_scene;
			// In replace mode a live scene at this path keeps its identity and only receives the
			// new state.
			if (cache_mode == ResourceLoader::CACHE_MODE_REPLACE) {
				Ref<PackedScene> cached = ResourceCache::get_ref(local_path);
				if (cached.is_valid()) {
					cached->_replace_state(packed_scene->get_state());
					result = cached;
				}
			}
			finish_path(result);
			return result;
		}

		error_text = String("Unknown tag in file: ") + next_tag.name;
		print_error();
		r_error = ERR_FILE_CORRUPT;
		return Ref<Resource>();
	}

	// Gives the loaded main resource its path by cache mode: ignore mode sets it raw and only when
	// no live resource holds it, replace mode takes it over, and reuse mode claims it only when it
	// is free.
	void finish_path(const Ref<Resource> &p_resource) {
		if (cache_mode == ResourceLoader::CACHE_MODE_IGNORE) {
			if (!ResourceCache::has(local_path)) {
				p_resource->_set_path_raw(local_path);
			}
			return;
		}
		if (p_resource->get_path() == local_path) {
			return;
		}
		if (cache_mode == ResourceLoader::CACHE_MODE_REPLACE) {
			p_resource->_set_path(local_path, true);
		} else if (!ResourceCache::has(local_path)) {
			p_resource->_set_path(local_path);
		}
	}

	// Reads only the header tag.
	bool read_header(const String &p_text, const String &p_path) {
		local_path = localize(p_path);
		res_path = local_path;
		VariantTextParser stream(p_text);
		parser = &stream;
		VariantTextParser::Tag tag;
		String error;
		if (stream.parse_tag(tag, error) != OK) {
			parser = nullptr;
			return false;
		}
		parser = nullptr;
		if (tag.name == "gd_scene") {
			is_scene = true;
		} else if (tag.name == "gd_resource") {
			res_type = tag.fields.get("type", String());
		} else {
			return false;
		}
		res_uid = tag.fields.has("uid") ? ResourceUID::get_singleton()->text_to_id(tag.fields["uid"]) : int64_t(ResourceUID::INVALID_ID);
		return true;
	}

	int64_t get_uid() const { return res_uid; }
	// Scenes always report PackedScene; resources report the header's type, or an empty string
	// when it had none.
	String get_type() const { return is_scene ? String("PackedScene") : res_type; }
};

// Reads the beginning of a file up to the end of its first tag.
bool read_header_text(const String &p_path, String &r_text) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return false;
	}
	std::u32string text;
	String line;
	// The header is one line in files the engine writes; allow a few for hand-written ones.
	for (int i = 0; i < 16 && !f->eof_reached(); i++) {
		// Stops at the first line containing "]" or after 16 lines; the header parser sees only
		// this text.
		line = f->get_line();
		text += line._get_std();
		text += U'\n';
		if (line.contains("]")) {
			break;
		}
	}
	r_text = String(text);
	return true;
}

} // namespace

bool ResourceFormatText::recognizes_extension(const String &p_extension) {
	String ext = p_extension.to_lower();
	// Case does not matter, so "TRES" is recognized too.
	return ext == "tscn" || ext == "tres" || ext == "escn";
}

bool ResourceFormatText::can_save(const Ref<Resource> &p_resource, const String &p_extension) {
	if (p_resource.is_null()) {
		return false;
	}
	String ext = p_extension.to_lower();
	if (Object::cast_to<PackedScene>(p_resource.ptr())) {
		// Scenes save only as .tscn and everything else only as .tres, so .escn files are read but
		// never chosen for saving.
		return ext == "tscn";
	}
	return ext == "tres";
}

Error ResourceFormatText::save_to_string(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags, String &r_text) {
	ERR_FAIL_COND_V(p_resource.is_null(), ERR_INVALID_PARAMETER);
	TextSaver saver;
	return saver.save(p_path, p_resource, p_flags, r_text);
}

Error ResourceFormatText::save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags) {
	String text;
	Error err = save_to_string(p_path, p_resource, p_flags, text);
	if (err != OK) {
		return err;
	}
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, String("Cannot save file '") + p_path + String("'."));
	f->store_string(text);
	// ERR_FILE_EOF from the write is not treated as a failure.
	if (f->get_error() != OK && f->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	return OK;
}

Ref<Resource> ResourceFormatText::load_from_string(const String &p_text, const String &p_path, ResourceLoader::CacheMode p_cache_mode, Error *r_error) {
	TextLoader loader;
	Error err = OK;
	// The same path serves as both the file path and the original path.
	Ref<Resource> resource = loader.load(p_text, p_path, p_path, p_cache_mode, err);
	if (r_error) {
		*r_error = err;
	}
	// On any error the partly loaded resource is dropped and null is returned.
	return err == OK ? resource : Ref<Resource>();
}

Ref<Resource> ResourceFormatText::load(const String &p_path, const String &p_original_path, ResourceLoader::CacheMode p_cache_mode, Error *r_error) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		if (r_error) {
			*r_error = ERR_CANT_OPEN;
		}
		ERR_FAIL_V_MSG(Ref<Resource>(), String("Cannot open file '") + p_path + String("'."));
	}
	String text = f->get_as_text();
	TextLoader loader;
	Error err = OK;
	Ref<Resource> resource = loader.load(text, p_path, p_original_path, p_cache_mode, err);
	if (r_error) {
		*r_error = err;
	}
	return err == OK ? resource : Ref<Resource>();
}

// Reads only the header, so no referenced resources are loaded.
int64_t ResourceFormatText::get_resource_uid(const String &p_path) {
	String text;
	if (!read_header_text(p_path, text)) {
		return ResourceUID::INVALID_ID;
	}
	TextLoader loader;
	if (!loader.read_header(text, p_path)) {
		return ResourceUID::INVALID_ID;
	}
	return loader.get_uid();
}

String ResourceFormatText::get_resource_type(const String &p_path) {
	String text;
	if (!read_header_text(p_path, text)) {
		return String();
	}
	TextLoader loader;
	if (!loader.read_header(text, p_path)) {
		return String();
	}
	return loader.get_type();
}

} // namespace godot::internal
