#ifndef GODOT_STANDIN_CATALOGUE_JSON_H
#define GODOT_STANDIN_CATALOGUE_JSON_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace godot::internal {

// A small JSON document model for the engine's embedded data files. Numbers keep their integer
// form when written without a fraction or exponent, so 64-bit constants survive.
struct JsonNode {
	enum Kind {
		NUL,
		BOOL,
		INT,
		FLOAT,
		STRING,
		ARRAY,
		OBJECT,
	};

	Kind kind = NUL;
	bool boolean = false;
	int64_t integer = 0;
	double number = 0.0;
	std::string text; // UTF-8
	std::vector<JsonNode> items;
	std::vector<std::pair<std::string, JsonNode>> members;

	const JsonNode *find(const char *p_key) const;
	bool has(const char *p_key) const { return find(p_key) != nullptr; }
	// Typed reads with a fallback when the member is missing or of another kind.
	std::string get_text(const char *p_key, const std::string &p_default = std::string()) const;
	int64_t get_int(const char *p_key, int64_t p_default = 0) const;
	bool get_bool(const char *p_key, bool p_default = false) const;
	double as_double() const { return kind == INT ? double(integer) : number; }
};

// Parses one JSON value; returns false and sets r_error on malformed input.
bool parse_json_document(const char *p_begin, const char *p_end, JsonNode &r_node, std::string &r_error);

} // namespace godot::internal

#endif // GODOT_STANDIN_CATALOGUE_JSON_H
