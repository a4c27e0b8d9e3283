/*
 * Parses the whole text of one HTTP request into its method, path, query map, version, lower-cased
 * headers and body. Lines are split on CRLF: the first is the request line, header lines run until
 * the first blank line, and the rest is the body.
 */
#include "quorl_received_http_request.h"

#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

QUORLReceivedHTTPRequest::QUORLReceivedHTTPRequest(const String &p_text) {
	const PackedStringArray lines = p_text.split("\r\n", true, 0);
	if (lines.is_empty()) {
		return;
	}

	// A request line with fewer than three parts leaves method, path, query and version empty, but
	// headers are still read. For example, "GET /x?a=1 HTTP/1.1" gives GET, "/x", {a: "1"} and
	// "HTTP/1.1".
	const PackedStringArray request_line = lines[0].split(" ", true, 0);
	if (request_line.size() >= 3) {
		method = request_line[0];
		// Splits at the first "?" only.
		const PackedStringArray target = request_line[1].strip_edges(true, true).split("?", true, 1);
		path = target[0];
		if (target.size() == 2) {
			query = parse_query_string(target[1]);
		}
		version = request_line[2];
	}

	int64_t blank_line = -1;
	for (int64_t i = 1; i < lines.size(); i++) {
		const String &line = lines[i];
		if (line.strip_edges(true, true).is_empty()) {
			blank_line = i;
			break;
		}
		const int64_t colon = line.find(":");
		if (colon < 0) {
			continue;
		}
		const String name = line.substr(0, colon).strip_edges(true, true).to_lower();
		// A repeated header name keeps its last value.
		headers[name] = line.substr(colon + 1).strip_edges(true, true);
	}

	if (blank_line >= 0 && blank_line + 1 < lines.size()) {
		// The body lines are joined again with CRLF, so the body keeps its line breaks.
		body = String("\r\n").join(lines.slice(blank_line + 1, 2147483647));
	}
}

Dictionary QUORLReceivedHTTPRequest::parse_query_string(const String &p_query) {
	Dictionary result;
	const PackedStringArray pairs = p_query.split("&", true, 0);
	for (const String &pair : pairs) {
		if (pair.is_empty()) {
			continue;
		}
		// Splits at the first "=" only. A key without "=" maps to an empty text, and a repeated
		// key keeps its last value.
		const PackedStringArray parts = pair.split("=", true, 1);
		const String key = parts[0].uri_decode();
		result[key] = parts.size() > 1 ? parts[1].uri_decode() : String();
	}
	return result;
}

} // namespace godot
