/*
 * Implements the scripting-facing JSON class on top of json_stringify and json_parse, and
 * registers it and its methods with ClassRegistry. The parsed value is kept in an object property
 * rather than a field, so get_data and set_data go through Object's get and set, and parse writes
 * its result back the same way. The error line and message are fields that hold the results of the
 * last parse.
 */
#include <godot_cpp/classes/json.hpp>

#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "variant/text_formats.h"

namespace godot {

// The parsed value lives in the "data" property, so it is saved with the resource.
static const char *DATA_PROPERTY = "data";

String JSON::stringify(const Variant &data, const String &indent, bool sort_keys, bool full_precision) {
	return internal::json_stringify(data, indent, sort_keys, full_precision);
}

Variant JSON::parse_string(const String &json_string) {
	// A temporary instance does the parse. On failure the error is printed with its line and nil
	// is returned.
	Ref<JSON> json;
	json.instantiate();
	Error error = json->parse(json_string);
	ERR_FAIL_COND_V_MSG(error != OK, Variant(), String("Parse JSON failed. Error at line ") + String::num_int64(json->get_error_line()) + String(": ") + json->get_error_message());
	return json->get_data();
}

Error JSON::parse(const String &json_text, bool keep_text) {
	// The current data is passed in as the output. An empty text fails before json_parse writes to
	// it, so the previous value is written back unchanged.
	Variant data = get_data();
	int line = 0;
	Error err = internal::json_parse(json_text, data, line, _error_message);
	_error_line = line;
	set_data(data);
	// Without keep_text, the text kept by an earlier parse stays.
	if (keep_text) {
		_text = json_text;
	}
	return err;
}

Variant JSON::get_data() const {
	return get(DATA_PROPERTY);
}

void JSON::set_data(const Variant &data) {
	set(DATA_PROPERTY, data);
}

String JSON::get_parsed_text() const {
	return _text;
}

int32_t JSON::get_error_line() const {
	return _error_line;
}

String JSON::get_error_message() const {
	return _error_message;
}

namespace internal {

namespace {

JSON *as_json(Object *p_self) {
	return Object::cast_to<JSON>(p_self);
}

} // namespace

GODOT_STANDIN_REGISTER_TYPES(register_json_types, 110) {
	ClassRegistry::register_engine_class<JSON>();
	// PROPERTY_USAGE_NIL_IS_VARIANT lets this nil-typed property hold a value of any type.
	ClassRegistry::add_property("JSON", PropertyInfo(Variant::NIL, DATA_PROPERTY, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT), Variant());
	// Optional arguments are read only when the caller passed them. Otherwise indent is empty,
	// keys are sorted and the default precision is used.
	ClassRegistry::bind_static_method("JSON", "stringify", 1, 4, [](Object *, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		String indent = p_argcount > 1 ? p_args[1]->operator String() : String();
		bool sort_keys = p_argcount > 2 ? p_args[2]->booleanize() : true;
		bool full_precision = p_argcount > 3 ? p_args[3]->booleanize() : false;
		return Variant(JSON::stringify(*p_args[0], indent, sort_keys, full_precision));
	});
	ClassRegistry::bind_static_method("JSON", "parse_string", 1, 1, [](Object *, const Variant **p_args, int, GDExtensionCallError &) {
		return JSON::parse_string(p_args[0]->operator String());
	});
	ClassRegistry::bind_method("JSON", "parse", 1, 2, [](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &) {
		bool keep_text = p_argcount > 1 ? p_args[1]->booleanize() : false;
		// The Error result is returned to callers as an integer.
		return Variant(int64_t(as_json(p_self)->parse(p_args[0]->operator String(), keep_text)));
	});
	ClassRegistry::bind_method("JSON", "get_data", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) {
		return as_json(p_self)->get_data();
	});
	ClassRegistry::bind_method("JSON", "set_data", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) {
		as_json(p_self)->set_data(*p_args[0]);
		return Variant();
	});
	ClassRegistry::bind_method("JSON", "get_parsed_text", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) {
		return Variant(as_json(p_self)->get_parsed_text());
	});
	ClassRegistry::bind_method("JSON", "get_error_line", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) {
		return Variant(as_json(p_self)->get_error_line());
	});
	ClassRegistry::bind_method("JSON", "get_error_message", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) {
		return Variant(as_json(p_self)->get_error_message());
	});
}

} // namespace internal

} // namespace godot
