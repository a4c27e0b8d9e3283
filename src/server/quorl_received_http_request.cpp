/*
 * Parses a raw HTTP request text into its method, path, query, version, headers and body. The
 * constructor walks the text line by line. It sends the first line to the request-line parser and
 * each later line to the header parser until a blank line, and everything after that blank line
 * becomes the body unchanged.
 */
#include "server/quorl_received_http_request.h"

#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

QUORLReceivedHTTPRequest::QUORLReceivedHTTPRequest(const String &p_text) {
	// Lines end with CRLF or a bare LF; the header block ends at the first blank line.
	int64_t line_start = 0;
	int64_t line_index = 0;
	// The <= lets a last line without a line feed still be read; the loop itself always ends
	// through one of the returns below.
	while (line_start <= p_text.length()) {
		const int64_t line_feed = p_text.find("\n", line_start);
		const int64_t line_end = line_feed < 0 ? p_text.length() : line_feed;
		String line = p_text.substr(line_start, line_end - line_start);
		if (line.ends_with("\r")) {
			line = line.substr(0, line.length() - 1);
		}
		if (line_index == 0) {
			parse_request_line(line);
		} else if (line.strip_edges(true, true).is_empty()) {
			// A blank line that ends the text without a line feed leaves the body empty.
			if (line_feed >= 0) {
				body = p_text.substr(line_feed + 1);
			}
			return;
		} else {
			parse_header_line(line);
		}
		if (line_feed < 0) {
			return;
		}
		line_start = line_feed + 1;
		line_index++;
	}
}

void QUORLReceivedHTTPRequest::parse_request_line(const String &p_line) {
	// For "GET /tools/list?x=1 HTTP/1.1" this gives method GET, path /tools/list, query {x: 1} and
	// version HTTP/1.1; fewer than three parts leave all four empty.
	const PackedStringArray request_line = p_line.split(" ", true, 0);
	if (request_line.size() < 3) {
		return;
	}
	method = request_line[0];
	const PackedStringArray target = request_line[1].strip_edges(true, true).split("?", true, 1);
	path = target[0];
	if (target.size() == 2) {
		query = parse_query_string(target[1]);
	}
	version = request_line[2];
}

void QUORLReceivedHTTPRequest::parse_header_line(const String &p_line) {
	const int64_t colon = p_line.find(":");
	if (colon < 0) {
		return;
	}
	const String name = p_line.substr(0, colon).strip_edges(true, true).to_lower();
	if (headers.has(name) && !repeated_headers.has(name)) {
		repeated_headers.push_back(name);
	}
	// The value is everything after the first colon, so "Host: a:80" gives "a:80".
	headers[name] = p_line.substr(colon + 1).strip_edges(true, true);
}

Dictionary QUORLReceivedHTTPRequest::parse_query_string(const String &p_query) {
	Dictionary result;
	const PackedStringArray pairs = p_query.split("&", true, 0);
	for (const String &pair : pairs) {
		if (pair.is_empty()) {
			continue;
		}
		const PackedStringArray parts = pair.split("=", true, 1);
		const String key = parts[0].uri_decode();
		result[key] = parts.size() > 1 ? parts[1].uri_decode() : String();
	}
	return result;
}

} // namespace godot
