#ifndef QUORL_TOOL_PARAMETER_H
#define QUORL_TOOL_PARAMETER_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

// One declared input of a tool: its argument key, type name, description, allowed values, array schema and
// whether a call must give it.
class QUORLToolParameter : public RefCounted {
	GDCLASS(QUORLToolParameter, RefCounted)

public:
	// Type names, also the JSON Schema types of the tool list.
	static constexpr const char *TYPE_STRING = "string";
	static constexpr const char *TYPE_NUMBER = "number";
	static constexpr const char *TYPE_BOOLEAN = "boolean";
	static constexpr const char *TYPE_ARRAY = "array";

	// Keys of a parameter's schema entry (JSON Schema keywords).
	static constexpr const char *KEY_NAME = "title";
	static constexpr const char *KEY_TYPE = "type";
	static constexpr const char *KEY_DESCRIPTION = "description";
	static constexpr const char *KEY_ALLOWED_VALUES = "enum";
	static constexpr const char *KEY_ELEMENT_SCHEMA = "items";

private:
	String name;
	String type = TYPE_STRING;
	String description;
	TypedArray<String> allowed_values;
	Dictionary element_schema;
	bool required = false;

protected:
	static void _bind_methods() {}

public:
	QUORLToolParameter() {}
	explicit QUORLToolParameter(const String &p_name);

	Ref<QUORLToolParameter> set_type(const String &p_type);
	Ref<QUORLToolParameter> set_description(const String &p_description);
	Ref<QUORLToolParameter> set_allowed_values(const TypedArray<String> &p_values);
	Ref<QUORLToolParameter> set_element_schema(const Dictionary &p_schema);
	Ref<QUORLToolParameter> set_required(bool p_required = true);

	String get_name() const { return name; }
	String get_type() const { return type; }
	bool is_required() const { return required; }

	bool matches_type(const Variant &p_value) const;
	Dictionary to_dictionary() const;
};

// A parameter of the given name, to be described with the setters above.
Ref<QUORLToolParameter> make_parameter(const String &p_name);

} // namespace godot

#endif // QUORL_TOOL_PARAMETER_H
