#ifndef GODOT_STANDIN_CLASS_CATALOGUE_H
#define GODOT_STANDIN_CLASS_CATALOGUE_H

#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <map>
#include <vector>

namespace godot::internal {

// One property as the engine's class database lists it for a class, with what a fresh instance shows.
struct CatalogueProperty {
	PropertyInfo info; // the class-level entry
	uint32_t instance_usage = 0; // the usage on instances of this class and its subclasses
	uint32_t fresh_usage = 0; // the usage on a fresh instance of exactly this class
	bool has_fresh_usage = false;
	String default_text; // value text of the class default
	bool has_default = false;
	String fresh_text; // value text a fresh instance reads, when it differs from the default
	bool has_fresh = false;
	double default_exact = 0.0;
	bool has_default_exact = false;
	double fresh_exact = 0.0;
	bool has_fresh_exact = false;
};

struct CatalogueConstant {
	StringName name;
	int64_t value = 0;
	StringName enum_name;
};

struct CatalogueEnum {
	StringName name;
	bool is_bitfield = false;
};

struct CatalogueMethod {
	MethodInfo info;
	std::vector<String> default_texts; // for the last arguments
};

// One class of the engine's catalogue (the data recorded from the engine's own class database).
struct CatalogueClass {
	StringName name;
	StringName parent;
	bool can_instantiate = false;
	bool is_class_enabled = true;
	bool has_class_defaults = false;
	bool is_singleton = false;
	std::vector<CatalogueProperty> properties; // own, in the class database's order
	std::vector<CatalogueProperty> dynamic_properties; // listed only by instances
	std::vector<std::pair<StringName, String>> inherited_defaults;
	std::map<StringName, double> inherited_defaults_exact;
	std::vector<CatalogueMethod> methods;
	bool has_methods = false;
	std::vector<MethodInfo> signals;
	std::vector<CatalogueConstant> constants;
	std::vector<CatalogueEnum> enums;
	// Theme items per data type (colors, constants, fonts, font_sizes, icons, styles), in list order.
	std::vector<std::pair<String, std::vector<String>>> theme_items;
	// What packing a fresh instance alone writes (Node classes).
	std::vector<std::pair<StringName, String>> fresh_instance_packed;
	bool has_fresh_instance_packed = false;
	std::vector<String> fresh_instance_saved_tres;
	bool has_fresh_instance_saved_tres = false;
};

// The catalogue of the engine's own classes, embedded in the library. The registrar adds its
// classes to the class registry: classes with a C++ type get the catalogue's property lists,
// signals and constants; the others become instantiable as their nearest C++ ancestor.
class ClassCatalogue {
public:
	static const CatalogueClass *get(const StringName &p_class);
	static bool has(const StringName &p_class);
	// Catalogue classes in file order.
	static std::vector<const CatalogueClass *> list();
	// Parses a value text of the catalogue (uses the exact double when one is recorded).
	static Variant parse_value(const String &p_text, bool p_has_exact = false, double p_exact = 0.0);

	// The class default of a property for exactly this class: its own default, else its entry of
	// inherited defaults, else the default of the nearest ancestor that declares the property.
	// Classes outside the catalogue answer from a fresh instance, as the engine does.
	static bool get_property_default(const StringName &p_class, const StringName &p_property, Variant &r_value);
	// What a fresh instance of exactly this class holds where it differs from the declaring classes'
	// defaults: its inherited defaults and the fresh values of its own (and catalogue-only ancestors') properties.
	static const std::vector<std::pair<StringName, Variant>> &get_initial_values(const StringName &p_class);
	// Whether instances of the class neither store nor show a property that an abstract ancestor declares.
	static bool is_hidden_on_instance(const StringName &p_class, const StringName &p_property);
	// The property of a class or of its nearest ancestor that declares it.
	static const CatalogueProperty *find_property(const StringName &p_class, const StringName &p_property);

	// Registers every catalogue class (run once by the registrar, after the C++ classes).
	static void register_classes();
	// Makes sure one catalogue class and its ancestors are registered now (for code that derives from them early).
	static bool ensure_registered(const StringName &p_class);
	// Whether a registered class was created from the catalogue alone (no C++ type of its own).
	static bool is_catalogue_only(const StringName &p_class);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_CLASS_CATALOGUE_H
