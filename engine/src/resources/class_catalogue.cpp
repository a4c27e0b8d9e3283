/*
 * Loads an embedded catalogue of engine classes, one JSON object per line, into CatalogueClass
 * entries on first use and registers them with ClassRegistry. Classes without a C++ type become
 * catalogue-only: they are built from their nearest instantiable ancestor and then given the
 * catalogue's fresh-instance values. For C++ classes, the catalogue's properties, signals and
 * constants are merged into their existing records. Defaults, initial values and hidden sets are
 * worked out lazily and cached in the shared Catalogue. The mutex guarding those caches is
 * recursive because the default lookups call one another.
 */
#include "resources/class_catalogue.h"

#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "resources/catalogue_json.h"
#include "variant/text_formats.h"
#include "variant/variant_ops.h"

#include <mutex>
#include <set>
#include <unordered_map>

namespace godot::internal {

// The catalogue bytes are read as text lines; the size bounds every scan, so the data needs no
// terminating NUL.
extern const unsigned char class_catalogue_data[];
extern const size_t class_catalogue_data_size;

namespace {

// Decodes the std::string as UTF-8, using its size rather than a terminator.
String to_string(const std::string &p_text) {
	return String::utf8(p_text.c_str(), int(p_text.size()));
}

// A linear search over every Variant type's name; an unknown name falls back to NIL.
Variant::Type type_from_name(const std::string &p_name) {
	String name = to_string(p_name);
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		if (Variant::get_type_name(Variant::Type(i)) == name) {
			return Variant::Type(i);
		}
	}
	return Variant::NIL;
}

// Missing keys give empty names, type Nil, hint 0 and the default usage.
PropertyInfo read_property_info(const JsonNode &p_node) {
	PropertyInfo info;
	info.name = StringName(to_string(p_node.get_text("name")));
	info.type = type_from_name(p_node.get_text("type", "Nil"));
	info.class_name = StringName(to_string(p_node.get_text("class_name")));
	info.hint = uint32_t(p_node.get_int("hint", 0));
	info.hint_string = to_string(p_node.get_text("hint_string"));
	info.usage = uint32_t(p_node.get_int("usage", PROPERTY_USAGE_DEFAULT));
	return info;
}

// has_fresh_usage records whether "fresh_usage" was given, so the property validator overrides
// only usages that were recorded.
CatalogueProperty read_property(const JsonNode &p_node) {
	CatalogueProperty property;
	property.info = read_property_info(p_node);
	property.instance_usage = uint32_t(p_node.get_int("fresh_usage", property.info.usage));
	property.has_fresh_usage = p_node.has("fresh_usage");
	property.fresh_usage = property.instance_usage;
	if (const JsonNode *value = p_node.find("default")) {
		// A default counts only when it is stored as a JSON string; another kind leaves
		// has_default false.
		property.has_default = value->kind == JsonNode::STRING;
		property.default_text = to_string(value->text);
	}
	if (const JsonNode *value = p_node.find("fresh_value")) {
		property.has_fresh = value->kind == JsonNode::STRING;
		property.fresh_text = to_string(value->text);
	}
	if (const JsonNode *value = p_node.find("default_exact")) {
		// When present, the exact numeric form is used by parse_value in place of the text form.
		property.has_default_exact = value->kind == JsonNode::INT || value->kind == JsonNode::FLOAT;
		property.default_exact = value->as_double();
	}
	if (const JsonNode *value = p_node.find("fresh_value_exact")) {
		property.has_fresh_exact = value->kind == JsonNode::INT || value->kind == JsonNode::FLOAT;
		property.fresh_exact = value->as_double();
	}
	return property;
}

// Arguments keep their JSON array order; a missing "return" leaves the MethodInfo's default return
// value.
MethodInfo read_method_info(const JsonNode &p_node) {
	MethodInfo info(StringName(to_string(p_node.get_text("name"))));
	if (const JsonNode *args = p_node.find("args")) {
		for (const JsonNode &arg : args->items) {
			info.arguments.push_back(read_property_info(arg));
		}
	}
	if (const JsonNode *ret = p_node.find("return")) {
		info.return_val = read_property_info(*ret);
	}
	info.flags = uint32_t(p_node.get_int("flags", METHOD_FLAGS_DEFAULT));
	return info;
}

// Process-wide state. classes keeps catalogue order, and index maps each name to its first row
// there. Nothing here adds to classes after loading, so pointers into it stay valid.
struct Catalogue {
	std::vector<CatalogueClass> classes;
	std::unordered_map<StringName, size_t> index;
	std::set<StringName> catalogue_only; // registered without a C++ type
	// Defaults of classes outside the catalogue, read from a fresh instance.
	std::unordered_map<StringName, std::unordered_map<StringName, Variant>> instance_defaults;
	// Parsed values of the per-class defaults.
	std::unordered_map<StringName, std::unordered_map<StringName, Variant>> parsed_defaults;
	// The cache for get_initial_values; the references it hands out stay valid because entries are
	// never erased.
	std::unordered_map<StringName, std::vector<std::pair<StringName, Variant>>> initial_values;
	// The cache for is_hidden_on_instance.
	std::unordered_map<StringName, std::set<StringName>> hidden_properties;
	// Recursive because get_initial_values calls get_property_default while already holding it.
	std::recursive_mutex mutex;
};

Catalogue &load_catalogue();

// Fills one entry from a catalogue row. Every section is optional, and absent keys leave the
// entry's defaults, except is_class_enabled, which defaults to true.
void read_class(const JsonNode &p_row, CatalogueClass &r_class) {
	std::string name = p_row.get_text("class");
	r_class.name = StringName(to_string(name));
	r_class.parent = StringName(to_string(p_row.get_text("parent")));
	r_class.can_instantiate = p_row.get_bool("can_instantiate");
	r_class.is_class_enabled = p_row.get_bool("is_class_enabled", true);
	r_class.has_class_defaults = p_row.get_bool("has_class_defaults");
	r_class.is_singleton = p_row.get_bool("singleton");
	if (const JsonNode *properties = p_row.find("own_properties")) {
		for (const JsonNode &property : properties->items) {
			r_class.properties.push_back(read_property(property));
		}
	}
	if (!r_class.has_class_defaults) {
		// A direct instance of a virtual class hides what its subclasses show; keep the class-level usage.
		for (CatalogueProperty &property : r_class.properties) {
			property.instance_usage = property.info.usage;
		}
	}
	if (const JsonNode *properties = p_row.find("fresh_instance_dynamic_properties")) {
		for (const JsonNode &property : properties->items) {
			r_class.dynamic_properties.push_back(read_property(property));
		}
	}
	if (const JsonNode *defaults = p_row.find("inherited_defaults")) {
		for (const auto &member : defaults->members) {
			// Values are taken as text whatever their JSON kind; a non-string gives an empty
			// string.
			r_class.inherited_defaults.emplace_back(StringName(to_string(member.first)), to_string(member.second.text));
		}
	}
	if (const JsonNode *exact = p_row.find("inherited_defaults_exact")) {
		for (const auto &member : exact->members) {
			r_class.inherited_defaults_exact[StringName(to_string(member.first))] = member.second.as_double();
		}
	}
	if (const JsonNode *methods = p_row.find("own_methods")) {
		// Set whenever the key is present, even for an empty array.
		r_class.has_methods = true;
		for (const JsonNode &method : methods->items) {
			CatalogueMethod entry;
			entry.info = read_method_info(method);
			if (const JsonNode *defaults = method.find("default_args")) {
				for (const JsonNode &value : defaults->items) {
					entry.default_texts.push_back(to_string(value.text));
				}
			}
			r_class.methods.push_back(entry);
		}
	}
	if (const JsonNode *signals = p_row.find("signals")) {
		for (const JsonNode &signal : signals->items) {
			r_class.signals.push_back(read_method_info(signal));
		}
	}
	if (const JsonNode *constants = p_row.find("constants")) {
		for (const JsonNode &constant : constants->items) {
			CatalogueConstant entry;
			entry.name = StringName(to_string(constant.get_text("name")));
			entry.value = constant.get_int("value");
			entry.enum_name = StringName(to_string(constant.get_text("enum")));
			r_class.constants.push_back(entry);
		}
	}
	if (const JsonNode *enums = p_row.find("enums")) {
		for (const JsonNode &item : enums->items) {
			r_class.enums.push_back({ StringName(to_string(item.get_text("name"))), item.get_bool("is_bitfield") });
		}
	}
	if (const JsonNode *theme = p_row.find("theme_override_properties")) {
		for (const auto &member : theme->members) {
			std::vector<String> items;
			for (const JsonNode &item : member.second.items) {
				items.push_back(to_string(item.text));
			}
			r_class.theme_items.emplace_back(to_string(member.first), items);
		}
	}
	// Accepts either an object of name and text pairs or an array of names, which get empty text.
	if (const JsonNode *packed = p_row.find("fresh_instance_packed")) {
		r_class.has_fresh_instance_packed = true;
		for (const auto &member : packed->members) {
			r_class.fresh_instance_packed.emplace_back(StringName(to_string(member.first)), to_string(member.second.text));
		}
		for (const JsonNode &item : packed->items) {
			r_class.fresh_instance_packed.emplace_back(StringName(to_string(item.text)), String());
		}
	}
	if (const JsonNode *saved = p_row.find("fresh_instance_saved_tres")) {
		r_class.has_fresh_instance_saved_tres = true;
		for (const JsonNode &item : saved->items) {
			r_class.fresh_instance_saved_tres.push_back(to_string(item.text));
		}
	}
}

Catalogue &load_catalogue() {
	// A function-local static, so the loader runs once even with concurrent callers. The Catalogue
	// is heap-allocated and never deleted.
	static Catalogue *catalogue = []() {
		Catalogue *c = new Catalogue();
		const char *data = reinterpret_cast<const char *>(class_catalogue_data);
		const char *end = data + class_catalogue_data_size;
		int line = 0;
		while (data < end) {
			const char *line_end = data;
			while (line_end < end && *line_end != '\n') {
				line_end++;
			}
			// Blank lines are counted too, so error messages give the real line.
			line++;
			bool blank = true;
			for (const char *p = data; p < line_end; p++) {
				if (*p != ' ' && *p != '\r' && *p != '\t') {
					blank = false;
					break;
				}
			}
			if (!blank) {
				JsonNode row;
				std::string error;
				// A malformed line is reported and skipped, and loading continues.
				if (!parse_json_document(data, line_end, row, error)) {
					ERR_PRINT(String("Class catalogue, line ") + String::num_int64(line) + String(": ") + String(error.c_str()));
				} else {
					CatalogueClass entry;
					read_class(row, entry);
					// Rows without a class name, and repeats of an earlier name, are dropped, so
					// the first row for a name wins.
					if (!entry.name.is_empty() && c->index.find(entry.name) == c->index.end()) {
						c->index[entry.name] = c->classes.size();
						c->classes.push_back(std::move(entry));
					}
				}
			}
			data = line_end + 1;
		}
		return c;
	}();
	return *catalogue;
}

// Sets the values a fresh instance of the class shows where the object reads otherwise.
void apply_initial_values(Object *p_object, const StringName &p_class) {
	// Only differing values are set, and a type mismatch alone counts as different. Deep
	// duplicates keep the cached arrays and dictionaries from being shared with the object.
	for (const auto &value : ClassCatalogue::get_initial_values(p_class)) {
		Variant current = p_object->get(value.first);
		if (current.get_type() != value.second.get_type() || !variant_equal(current, value.second)) {
			p_object->set(value.first, value.second.duplicate(true));
		}
	}
}

// Creates an instance of a class registered from the catalogue alone: its nearest C++ ancestor,
// reporting the catalogue class, with the values a fresh instance of that class shows.
Object *create_catalogue_instance(const StringName &p_class) {
	// Walks up from the parent, skipping catalogue-only ancestors and any without a factory. For
	// example, a catalogue-only class under another catalogue-only class under a C++ class is
	// built as that C++ class.
	Catalogue &catalogue = load_catalogue();
	ClassRecord *record = ClassRegistry::get(p_class);
	ClassRecord *native = record ? record->parent : nullptr;
	while (native && (catalogue.catalogue_only.count(native->name) || !native->create)) {
		native = native->parent;
	}
	ERR_FAIL_NULL_V_MSG(native, nullptr, String("Class '") + String(p_class) + String("' has no base class that can be instantiated."));
	Object *object = native->create();
	if (object == nullptr) {
		return nullptr;
	}
	// The object then reports the catalogue class, which the property validator in
	// register_classes reads.
	object->_set_engine_class_name(p_class);

	// Values that differ from what the C++ ancestor starts with.
	apply_initial_values(object, p_class);
	return object;
}

// The usage is the per-instance one. The default comes from "default", else from "fresh_value",
// else there is none.
PropertyRecord make_property_record(const CatalogueProperty &p_property) {
	PropertyRecord record;
	record.info = p_property.info;
	record.info.usage = p_property.instance_usage;
	if (p_property.has_default) {
		record.default_value = ClassCatalogue::parse_value(p_property.default_text, p_property.has_default_exact, p_property.default_exact);
		record.has_default = true;
	} else if (p_property.has_fresh) {
		record.default_value = ClassCatalogue::parse_value(p_property.fresh_text, p_property.has_fresh_exact, p_property.fresh_exact);
		record.has_default = true;
	}
	return record;
}

// Gives a registered class the catalogue's properties, signals and constants.
void merge_into_record(ClassRecord *p_record, const CatalogueClass &p_class) {
	// Rebuilds the property list: catalogue properties first in catalogue order, then the record's
	// own properties whose names the catalogue lacks. On a name clash the catalogue entry wins.
	std::vector<PropertyRecord> properties;
	std::set<StringName> names;
	for (const CatalogueProperty &property : p_class.properties) {
		properties.push_back(make_property_record(property));
		names.insert(property.info.name);
	}
	// Fresh-instance dynamic properties come after the declared ones and never replace them.
	for (const CatalogueProperty &property : p_class.dynamic_properties) {
		// The object model handles the script slot itself; resources with C++ types list their own.
		if (property.info.name == StringName("script") || names.count(property.info.name)) {
			continue;
		}
		if (!ClassCatalogue::is_catalogue_only(p_class.name)) {
			continue;
		}
		properties.push_back(make_property_record(property));
		names.insert(property.info.name);
	}
	for (const PropertyRecord &existing : p_record->properties) {
		if (!names.count(existing.info.name)) {
			properties.push_back(existing);
		}
	}
	p_record->properties = std::move(properties);

	// Signals and constants are only added, never replaced; an existing name, found by a linear
	// scan, keeps the record's entry.
	for (const MethodInfo &signal : p_class.signals) {
		bool found = false;
		for (const SignalRecord &existing : p_record->signals) {
			if (existing.info.name == signal.name) {
				found = true;
				break;
			}
		}
		if (!found) {
			p_record->signals.push_back({ signal });
		}
	}
	for (const CatalogueConstant &constant : p_class.constants) {
		bool found = false;
		for (const auto &existing : p_record->constants) {
			if (existing.first == constant.name) {
				found = true;
				break;
			}
		}
		if (!found) {
			p_record->constants.emplace_back(constant.name, constant.value);
			if (!constant.enum_name.is_empty()) {
				// The enum link is recorded only for newly added constants.
				p_record->constant_enums[constant.name] = constant.enum_name;
			}
		}
	}
}

// Registers a missing class after its ancestors by recursing up the parent chain, while a class
// already in the registry is only merged. Names stay in r_visiting after success or failure, so a
// parent cycle returns false instead of recursing forever. Within one register_classes run, a
// class that failed is not retried.
bool register_one(const CatalogueClass &p_class, std::set<StringName> &r_visiting) {
	Catalogue &catalogue = load_catalogue();
	ClassRecord *record = ClassRegistry::get(p_class.name);
	if (record == nullptr) {
		if (r_visiting.count(p_class.name)) {
			return false;
		}
		r_visiting.insert(p_class.name);
		// A parent in neither the registry nor the catalogue makes the class fail with an error.
		if (!p_class.parent.is_empty() && !ClassRegistry::exists(p_class.parent)) {
			const CatalogueClass *parent = ClassCatalogue::get(p_class.parent);
			if (parent == nullptr || !register_one(*parent, r_visiting)) {
				ERR_PRINT(String("Class catalogue: the parent of '") + String(p_class.name) + String("' is unknown."));
				return false;
			}
		}
		ClassRegistration registration;
		registration.name = p_class.name;
		registration.parent_name = p_class.parent;
		registration.is_abstract = !p_class.can_instantiate;
		if (p_class.can_instantiate) {
			StringName name = p_class.name;
			registration.create = [name]() -> Object * { return create_catalogue_instance(name); };
		}
		// Marked before adding, and unmarked if the registry refuses the class.
		catalogue.catalogue_only.insert(p_class.name);
		record = ClassRegistry::add(registration, nullptr, GDEXTENSION_INITIALIZATION_CORE);
		if (record == nullptr) {
			catalogue.catalogue_only.erase(p_class.name);
			return false;
		}
		// Cleared so that merge_into_record, which keeps record properties the catalogue lacks,
		// adds none to a new class.
		record->properties.clear();
	}
	merge_into_record(record, p_class);
	// Singletons are not forced abstract, even when the catalogue says they can't be instantiated.
	if (!p_class.can_instantiate && !p_class.is_singleton) {
		// The engine refuses to instantiate it from its class database (C++ code still can).
		record->is_abstract = true;
	}
	// Wraps the existing factory so its fresh instances also get the catalogue's initial values.
	// The name check skips objects reporting another class, e.g. when create_catalogue_instance
	// builds a catalogue-only subclass from this factory and renames it afterwards.
	if (!catalogue.catalogue_only.count(p_class.name) && record->create && !ClassCatalogue::get_initial_values(p_class.name).empty()) {
		// A C++ class whose fresh instances hold values its ancestors' properties declare no default for.
		std::function<Object *()> create = record->create;
		StringName name = p_class.name;
		record->create = [create, name]() -> Object * {
			Object *object = create();
			if (object && object->_get_engine_class_name() == name) {
				apply_initial_values(object, name);
			}
			return object;
		};
	}
	return true;
}

} // namespace

// Looks up without taking the mutex; the returned pointer stays valid since classes is not changed
// after loading.
const CatalogueClass *ClassCatalogue::get(const StringName &p_class) {
	Catalogue &catalogue = load_catalogue();
	auto it = catalogue.index.find(p_class);
	return it == catalogue.index.end() ? nullptr : &catalogue.classes[it->second];
}

bool ClassCatalogue::has(const StringName &p_class) {
	return get(p_class) != nullptr;
}

// Catalogue order, with one entry per name.
std::vector<const CatalogueClass *> ClassCatalogue::list() {
	std::vector<const CatalogueClass *> result;
	for (const CatalogueClass &entry : load_catalogue().classes) {
		result.push_back(&entry);
	}
	return result;
}

// The exact number wins over the text and always comes back as a float Variant, even for an
// integral value such as 3.
Variant ClassCatalogue::parse_value(const String &p_text, bool p_has_exact, double p_exact) {
	if (p_has_exact) {
		return Variant(p_exact);
	}
	return str_to_var(p_text);
}

const CatalogueProperty *ClassCatalogue::find_property(const StringName &p_class, const StringName &p_property) {
	// Finds the nearest declaration up the catalogue's parent chain, stopping at a parent that is
	// empty or not in the catalogue.
	for (const CatalogueClass *entry = get(p_class); entry; entry = get(entry->parent)) {
		for (const CatalogueProperty &property : entry->properties) {
			if (property.info.name == p_property) {
				return &property;
			}
		}
		if (entry->parent.is_empty()) {
			break;
		}
	}
	return nullptr;
}

// A class outside the catalogue is answered from a one-time snapshot of a fresh instance. A
// catalogue class looks, in order, at its own properties, its dynamic properties,
// inherited_defaults, the nearest ancestor declaring the property, and finally the registry. Hits
// are cached per class; misses are not.
bool ClassCatalogue::get_property_default(const StringName &p_class, const StringName &p_property, Variant &r_value) {
	Catalogue &catalogue = load_catalogue();
	std::lock_guard<std::recursive_mutex> lock(catalogue.mutex);
	const CatalogueClass *entry = get(p_class);
	if (entry == nullptr) {
		// A class outside the catalogue: read a fresh instance once, as the engine does.
		auto cached = catalogue.instance_defaults.find(p_class);
		if (cached == catalogue.instance_defaults.end()) {
			std::unordered_map<StringName, Variant> values;
			// A class that can't be instantiated gets an empty snapshot, so later lookups for it
			// fail without retrying.
			if (ClassRegistry::can_instantiate(p_class)) {
				Object *object = ClassRegistry::instantiate(p_class);
				if (object) {
					TypedArray<Dictionary> list = object->get_property_list();
					for (int64_t i = 0; i < list.size(); i++) {
						Dictionary info = list[i];
						uint32_t usage = uint32_t(int64_t(info.get("usage", 0)));
						// Only stored or editor-visible properties enter the snapshot.
						if (usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR)) {
							StringName name = info.get("name", StringName());
							values[name] = object->get(name);
						}
					}
					// Plain objects are deleted outright; reference-counted ones go through a
					// Variant instead.
					if (!Object::cast_to<RefCounted>(object)) {
						memdelete(object);
					} else {
						Variant holder = Variant(object); // frees the object with its last reference
					}
				}
			}
			cached = catalogue.instance_defaults.emplace(p_class, std::move(values)).first;
		}
		auto it = cached->second.find(p_property);
		if (it == cached->second.end()) {
			return false;
		}
		r_value = it->second;
		return true;
	}
	// A catalogue class marked without class defaults never reports a default, even for properties
	// it declares.
	if (!entry->has_class_defaults) {
		return false;
	}
	if (p_property == StringName("script")) {
		// Every instance lists its script slot, empty at first.
		r_value = Variant();
		return true;
	}
	// operator[] creates the class's cache map on first use.
	std::unordered_map<StringName, Variant> &parsed = catalogue.parsed_defaults[p_class];
	auto it = parsed.find(p_property);
	if (it != parsed.end()) {
		r_value = it->second;
		return true;
	}
	bool found = false;
	Variant value;
	for (const CatalogueProperty &property : entry->properties) {
		if (property.info.name == p_property && property.has_default) {
			value = parse_value(property.default_text, property.has_default_exact, property.default_exact);
			found = true;
			break;
		}
	}
	if (!found) {
		for (const CatalogueProperty &property : entry->dynamic_properties) {
			if (property.info.name == p_property && property.has_default) {
				value = parse_value(property.default_text, property.has_default_exact, property.default_exact);
				found = true;
				break;
			}
		}
	}
	if (!found) {
		for (const auto &inherited : entry->inherited_defaults) {
			if (inherited.first == p_property) {
				auto exact = entry->inherited_defaults_exact.find(p_property);
				bool has_exact = exact != entry->inherited_defaults_exact.end();
				value = parse_value(inherited.second, has_exact, has_exact ? exact->second : 0.0);
				found = true;
				break;
			}
		}
	}
	if (!found) {
		bool declared = false;
		// Stops at the nearest ancestor that declares the property; if that declaration has no
		// default, farther ancestors are not consulted.
		for (const CatalogueClass *ancestor = get(entry->parent); ancestor && !declared; ancestor = get(ancestor->parent)) {
			for (const CatalogueProperty &property : ancestor->properties) {
				if (property.info.name == p_property) {
					declared = true;
					if (property.has_default) {
						value = parse_value(property.default_text, property.has_default_exact, property.default_exact);
						found = true;
					}
					break;
				}
			}
			if (ancestor->parent.is_empty()) {
				break;
			}
		}
	}
	if (!found) {
		// A property that only the class registry lists (added by a C++ class).
		const PropertyRecord *record = ClassRegistry::find_property(p_class, p_property);
		// Used only when no catalogue class on the chain declares the property, so a catalogue
		// declaration without a default is not overridden here.
		if (record && record->has_default && find_property(p_class, p_property) == nullptr) {
			value = record->default_value;
			found = true;
		}
	}
	if (!found) {
		return false;
	}
	parsed[p_property] = value;
	r_value = value;
	return true;
}

// Computed once per class; the result is a reference into the cache. Catalogue-only classes with
// class defaults get every typed property default up their catalogue chain, and other catalogue
// classes get their inherited_defaults. Fresh values are then appended for the class and its
// catalogue-only ancestors. A name may appear twice, and since apply_initial_values sets values in
// order, the later one stays.
const std::vector<std::pair<StringName, Variant>> &ClassCatalogue::get_initial_values(const StringName &p_class) {
	Catalogue &catalogue = load_catalogue();
	std::lock_guard<std::recursive_mutex> lock(catalogue.mutex);
	auto cached = catalogue.initial_values.find(p_class);
	if (cached != catalogue.initial_values.end()) {
		return cached->second;
	}
	std::vector<std::pair<StringName, Variant>> values;
	const CatalogueClass *entry = get(p_class);
	if (entry && catalogue.catalogue_only.count(p_class) && entry->has_class_defaults) {
		// Built from a C++ ancestor: every default of this exact class, since the ancestor's
		// instance may start from other values.
		std::set<StringName> seen;
		for (const CatalogueClass *c = entry; c; c = get(c->parent)) {
			for (const CatalogueProperty &property : c->properties) {
				// Untyped properties are skipped, and the nearest declaration of a name wins.
				if (property.info.type == Variant::NIL || seen.count(property.info.name)) {
					continue;
				}
				seen.insert(property.info.name);
				Variant value;
				// Asked for p_class rather than c, so this class's own override of an inherited
				// default is used.
				if (get_property_default(p_class, property.info.name, value)) {
					values.emplace_back(property.info.name, value);
				}
			}
			if (c->parent.is_empty()) {
				break;
			}
		}
	} else if (entry) {
		for (const auto &inherited : entry->inherited_defaults) {
			auto exact = entry->inherited_defaults_exact.find(inherited.first);
			bool has_exact = exact != entry->inherited_defaults_exact.end();
			values.emplace_back(inherited.first, parse_value(inherited.second, has_exact, has_exact ? exact->second : 0.0));
		}
	}
	for (const CatalogueClass *c = entry; c; c = get(c->parent)) {
		// Stops at the first ancestor with a C++ type, whose own instances already start with its
		// values.
		if (c != entry && !catalogue.catalogue_only.count(c->name)) {
			break;
		}
		for (const CatalogueProperty &property : c->properties) {
			if (property.has_fresh) {
				values.emplace_back(property.info.name, parse_value(property.fresh_text, property.has_fresh_exact, property.fresh_exact));
			}
		}
		if (c->parent.is_empty()) {
			break;
		}
	}
	return catalogue.initial_values.emplace(p_class, std::move(values)).first->second;
}

bool ClassCatalogue::is_catalogue_only(const StringName &p_class) {
	return load_catalogue().catalogue_only.count(p_class) > 0;
}

// A name unknown to the catalogue is only checked in the registry. A catalogue class is registered
// on demand, together with any missing ancestors.
bool ClassCatalogue::ensure_registered(const StringName &p_class) {
	const CatalogueClass *entry = get(p_class);
	if (entry == nullptr) {
		return ClassRegistry::exists(p_class);
	}
	if (ClassRegistry::exists(p_class)) {
		return true;
	}
	std::set<StringName> visiting;
	return register_one(*entry, visiting);
}

// A property is hidden when an ancestor without class defaults declares it as typed and stored or
// editor-visible, and this class lists no inherited default for it. Only classes with class
// defaults hide anything. For example, if B has defaults and its parent A, without them, stores x,
// x is hidden on B unless B inherits a default for x.
bool ClassCatalogue::is_hidden_on_instance(const StringName &p_class, const StringName &p_property) {
	Catalogue &catalogue = load_catalogue();
	std::lock_guard<std::recursive_mutex> lock(catalogue.mutex);
	auto cached = catalogue.hidden_properties.find(p_class);
	if (cached == catalogue.hidden_properties.end()) {
		std::set<StringName> hidden;
		const CatalogueClass *entry = get(p_class);
		if (entry && entry->has_class_defaults) {
			std::set<StringName> inherited;
			for (const auto &item : entry->inherited_defaults) {
				inherited.insert(item.first);
			}
			for (const CatalogueClass *ancestor = get(entry->parent); ancestor; ancestor = get(ancestor->parent)) {
				if (!ancestor->has_class_defaults) {
					for (const CatalogueProperty &property : ancestor->properties) {
						bool stored = property.info.usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR);
						if (property.info.type != Variant::NIL && stored && !inherited.count(property.info.name)) {
							hidden.insert(property.info.name);
						}
					}
				}
				if (ancestor->parent.is_empty()) {
					break;
				}
			}
		}
		cached = catalogue.hidden_properties.emplace(p_class, std::move(hidden)).first;
	}
	return cached->second.count(p_property) > 0;
}

// Registers every class in catalogue order; a parent listed later is registered first through
// recursion.
void ClassCatalogue::register_classes() {
	std::set<StringName> visiting;
	for (const CatalogueClass &entry : load_catalogue().classes) {
		register_one(entry, visiting);
	}
	// Properties of abstract ancestors that a class's instances neither store nor show.
	ClassRegistry::add_property_validator("Object", [](const Object *p_object, PropertyInfo &r_property) {
		StringName cls = p_object->_get_engine_class_name();
		if (is_hidden_on_instance(cls, r_property.name)) {
			// Clearing both bits keeps the property out of saving and the inspector and leaves the
			// rest of its info unchanged.
			r_property.usage &= ~uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR);
			return;
		}
		// A virtual class's own instances show the usage recorded for them.
		const CatalogueClass *entry = get(cls);
		if (entry && !entry->has_class_defaults) {
			for (const CatalogueProperty &property : entry->properties) {
				if (property.info.name == r_property.name && property.has_fresh_usage) {
					// Replaces the whole usage with the recorded one, not just those two bits.
					r_property.usage = property.fresh_usage;
					break;
				}
			}
		}
	});
}

// After every class with a C++ type, so those keep their own records.
GODOT_STANDIN_REGISTER_TYPES(register_catalogue_classes, 900) {
	ClassCatalogue::register_classes();
}

} // namespace godot::internal
