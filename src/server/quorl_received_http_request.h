#ifndef QUORL_RECEIVED_HTTP_REQUEST_H
#define QUORL_RECEIVED_HTTP_REQUEST_H

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// One HTTP request, parsed from its whole text. Lines end with CRLF or a bare LF. Header names are
// lower-cased (a repeated name keeps its last value); query values are decoded texts.
class QUORLReceivedHTTPRequest : public RefCounted {
	GDCLASS(QUORLReceivedHTTPRequest, RefCounted)

protected:
	static void _bind_methods() {}

	void parse_request_line(const String &p_line);
	void parse_header_line(const String &p_line);

public:
	String method;
	String path;
	Dictionary query;
	String version;
	Dictionary headers;
	String body;
	// Names of the headers that came more than once, in the order of their first repeat.
	PackedStringArray repeated_headers;

	QUORLReceivedHTTPRequest() {}
	explicit QUORLReceivedHTTPRequest(const String &p_text);

	static Dictionary parse_query_string(const String &p_query);
};

} // namespace godot

#endif // QUORL_RECEIVED_HTTP_REQUEST_H
