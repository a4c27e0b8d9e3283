#ifndef GODOT_STANDIN_TEXT_FORMATS_H
#define GODOT_STANDIN_TEXT_FORMATS_H

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <functional>
#include <string>

namespace godot::internal {

// ---------------------------------------------------------------- value texts (var_to_str / str_to_var)

// Loads the resource that a Resource("path") text names; nil when it cannot. The resource loader installs it.
using ResourceLoadHook = std::function<Variant(const String &p_path)>;
void set_resource_load_hook(ResourceLoadHook p_hook);

// Text for a resource inside a value (a file writer returns ExtResource("id") or SubResource("id")).
// An empty result falls back to Resource("path") for a resource with a path, else Object(...).
using ResourceEncodeHook = std::function<String(Object *p_resource)>;

// The engine's text of one value, as var_to_str and the scene and resource files write it.
String var_to_str(const Variant &p_value, const ResourceEncodeHook &p_encode = nullptr);
// The value of a value text; nil (and r_error, when given) when it cannot be parsed.
Variant str_to_var(const String &p_text, String *r_error = nullptr);

// Resolves ExtResource("id") / SubResource("id") / Resource("path") while parsing a file;
// p_kind is the constructor's name, p_id its first argument. Kinds without a hook load through the load hook.
using ResourceRefHook = std::function<Error(const String &p_kind, const String &p_id, Variant &r_value, String &r_error)>;

// Reads value texts, tags and assignments from a text, as the scene and resource file readers do.
//   [tag_name field=value field2=value]
//   key = value
// Lines are counted from the line given at construction; ';' starts a comment that runs to the end of the line.
class VariantTextParser {
public:
	enum TokenType {
		TK_CURLY_BRACKET_OPEN,
		TK_CURLY_BRACKET_CLOSE,
		TK_BRACKET_OPEN,
		TK_BRACKET_CLOSE,
		TK_PARENTHESIS_OPEN,
		TK_PARENTHESIS_CLOSE,
		TK_IDENTIFIER,
		TK_STRING,
		TK_STRING_NAME,
		TK_NUMBER,
		TK_COLOR,
		TK_COLON,
		TK_COMMA,
		TK_PERIOD,
		TK_EQUAL,
		TK_EOF,
		TK_ERROR,
	};

	struct Token {
		TokenType type = TK_EOF;
		Variant value;
	};

	struct Tag {
		String name;
		// Fields in the order they appear.
		Dictionary fields;
	};

	explicit VariantTextParser(const String &p_text, int p_first_line = 1);

	void set_resource_ref_hook(ResourceRefHook p_hook) { _refs = std::move(p_hook); }

	// Parses one value starting at the current position.
	Error parse_value(Variant &r_value, String &r_error);
	// Parses a [tag ...] starting at the current position.
	Error parse_tag(Tag &r_tag, String &r_error);
	// Reads the next "key = value" (r_assign set) or [tag] (r_assign empty); ERR_FILE_EOF at the end.
	Error parse_tag_assign_eof(Tag &r_tag, String &r_assign, Variant &r_value, String &r_error);

	Error get_token(Token &r_token, String &r_error);
	Error parse_token_value(const Token &p_token, Variant &r_value, String &r_error);

	// Position of the next unread character, and the current line.
	int64_t get_position() const;
	void set_position(int64_t p_position);
	int get_line() const { return _line; }
	bool is_eof() const { return _pos > int64_t(_text.size()); }

private:
	std::u32string _text;
	int64_t _pos = 0;
	char32_t _saved = 0;
	int _line = 1;
	ResourceRefHook _refs;

	// How a comma-separated list reads up to its closing token.
	struct ListSyntax {
		TokenType close;
		// Whether a comma may stand right before the closing token.
		bool trailing_comma;
		// The error when an item is followed by neither a comma nor the closing token.
		const char *expected_separator;
		// Containers: the error when the text ends inside the list, checked before each token; the
		// tokenizer's own errors are passed on. Constructor lists (nullptr) answer the end of the text
		// and a refused token with their own errors.
		const char *unexpected_end;
	};
	// Reads one item from its first token.
	using ListItem = std::function<Error(const Token &p_first)>;

	char32_t _get_char();
	// Reads the items and the closing token of a list whose opening token was read.
	Error _parse_list(const ListSyntax &p_syntax, const ListItem &p_item, String &r_error);
	Error _parse_array(Array &r_array, String &r_error);
	Error _parse_dictionary(Dictionary &r_dict, String &r_error);
	Error _parse_dictionary_entry(const Token &p_key, Dictionary &r_dict, String &r_error);
	Error _parse_construct(std::vector<double> &r_args, String &r_error);
	Error _parse_string_list(PackedStringArray &r_strings, String &r_error);
	Error _parse_identifier(const String &p_id, Variant &r_value, String &r_error);
	Error _parse_object(Variant &r_value, String &r_error);
	Error _parse_object_property(const Token &p_name, Object *p_object, String &r_error);
	Error _parse_resource_ref(const String &p_kind, Variant &r_value, String &r_error);
	Error _parse_typed_array(Variant &r_value, String &r_error);
	Error _parse_tag_after_bracket(Tag &r_tag, String &r_error);
	Error _parse_assigned_value(Variant &r_value, String &r_error);
};

// ---------------------------------------------------------------- JSON

String json_stringify(const Variant &p_data, const String &p_indent, bool p_sort_keys, bool p_full_precision);
// Parses JSON text. On failure r_error_line / r_error_message tell where and why; r_data keeps its value
// except after a complete value followed by more text, which resets it to nil. The message is left as it
// was when the text is empty, and on success.
Error json_parse(const String &p_text, Variant &r_data, int &r_error_line, String &r_error_message);

} // namespace godot::internal

#endif // GODOT_STANDIN_TEXT_FORMATS_H
