/*
 * Declares the enums of an HTTP client: request methods and connection statuses. Both are
 * registered as Variant types below the class.
 */
#ifndef GODOT_HTTP_CLIENT_HPP
#define GODOT_HTTP_CLIENT_HPP

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class HTTPClient : public RefCounted {
	GDEXTENSION_CLASS(HTTPClient, RefCounted)

public:
	enum Method {
		METHOD_GET = 0,
		METHOD_HEAD = 1,
		METHOD_POST = 2,
		METHOD_PUT = 3,
		METHOD_DELETE = 4,
		METHOD_OPTIONS = 5,
		METHOD_TRACE = 6,
		METHOD_CONNECT = 7,
		METHOD_PATCH = 8,
		// METHOD_MAX is not a method. It equals the number of methods before it, nine, numbered 0
		// to 8.
		METHOD_MAX = 9,
	};

	// The statuses run from 0 to 9.
	enum Status {
		STATUS_DISCONNECTED = 0,
		STATUS_RESOLVING = 1,
		STATUS_CANT_RESOLVE = 2,
		STATUS_CONNECTING = 3,
		STATUS_CANT_CONNECT = 4,
		STATUS_CONNECTED = 5,
		STATUS_REQUESTING = 6,
		STATUS_BODY = 7,
		STATUS_CONNECTION_ERROR = 8,
		STATUS_TLS_HANDSHAKE_ERROR = 9,
	};

protected:
	static void _bind_methods() {}
};

} // namespace godot

VARIANT_ENUM_CAST(HTTPClient::Method);
VARIANT_ENUM_CAST(HTTPClient::Status);

#endif // GODOT_HTTP_CLIENT_HPP
