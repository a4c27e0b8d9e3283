#ifndef QUORL_RECEIVED_HTTP_REQUEST_H
#define QUORL_RECEIVED_HTTP_REQUEST_H

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// One HTTP request, parsed from its whole text. Header names are lower-cased; query values are decoded texts.
class QUORLReceivedHTTPRequest : public RefCounted {
	GDCLASS(QUORLReceivedHTTPRequest, RefCounted)

protected:
	static void _bind_methods() {}

public:
	String method;
	String path;
	Dictionary query;
	String version;
	Dictionary headers;
	String body;

	QUORLReceivedHTTPRequest() {}
	explicit QUORLReceivedHTTPRequest(const String &p_text);

	static Dictionary parse_query_string(const String &p_query);
};

} // namespace godot

#endif // QUORL_RECEIVED_HTTP_REQUEST_H
