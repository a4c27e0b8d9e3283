#ifndef GODOT_STANDIN_GDSCRIPT_TOKENIZER_H
#define GODOT_STANDIN_GDSCRIPT_TOKENIZER_H

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <vector>

namespace godot::internal {

struct GDScriptToken {
	enum Type {
		IDENTIFIER,
		KEYWORD,
		LITERAL, // value holds the constant
		OPERATOR, // text holds the operator or punctuation
		NODE_PATH, // $Path: text holds the path
		ANNOTATION, // @name: text holds the name
		NEWLINE,
		INDENT,
		DEDENT,
		END,
	};
	Type type = END;
	String text;
	Variant value;
	int line = 1;

	bool is(Type p_type, const char *p_text) const { return type == p_type && text == p_text; }
	bool is_op(const char *p_text) const { return is(OPERATOR, p_text); }
	bool is_keyword(const char *p_text) const { return is(KEYWORD, p_text); }
};

// Splits GDScript source into tokens, with NEWLINE, INDENT and DEDENT marking the block structure.
// Line breaks inside brackets and after a backslash continue the line.
class GDScriptTokenizer {
public:
	// Returns false with an error message and line when the source cannot be split.
	bool tokenize(const String &p_source, std::vector<GDScriptToken> &r_tokens);
	const String &get_error() const { return error; }
	int get_error_line() const { return error_line; }

private:
	String source;
	int64_t pos = 0;
	int line = 1;
	int bracket_depth = 0;
	std::vector<int> indents;
	std::vector<GDScriptToken> *tokens = nullptr;
	String error;
	int error_line = 0;

	char32_t peek(int64_t p_offset = 0) const;
	bool fail(const String &p_message);
	void push(GDScriptToken::Type p_type, const String &p_text, const Variant &p_value = Variant());
	bool read_line_start();
	bool read_token();
	bool read_number();
	bool read_string(char32_t p_quote, bool p_raw);
	void read_word();
	bool read_node_path();
	bool read_operator();
	bool close_blocks(int p_indent);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_TOKENIZER_H
