/*
 * Declares a node that sends HTTP requests through request or request_raw. It reports each outcome
 * as a Result code, together with the response code, headers and body passed to _emit_completed.
 * The node keeps the transfer in progress in _transfer, and it also holds a Timer pointer, an
 * _on_timeout handler and _finish. The setters configure threading, gzip, the body size limit,
 * redirects, the chunk size, the timeout and an optional download file.
 */
#ifndef GODOT_HTTP_REQUEST_HPP
#define GODOT_HTTP_REQUEST_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/http_client.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <memory>

namespace godot {

class Timer;

namespace internal {
struct HTTPTransfer;
}

class HTTPRequest : public Node {
	GDEXTENSION_CLASS(HTTPRequest, Node)

public:
	// Result values run from 0 to 13.
	enum Result {
		RESULT_SUCCESS = 0,
		RESULT_CHUNKED_BODY_SIZE_MISMATCH = 1,
		RESULT_CANT_CONNECT = 2,
		RESULT_CANT_RESOLVE = 3,
		RESULT_CONNECTION_ERROR = 4,
		RESULT_TLS_HANDSHAKE_ERROR = 5,
		RESULT_NO_RESPONSE = 6,
		RESULT_BODY_SIZE_LIMIT_EXCEEDED = 7,
		RESULT_BODY_DECOMPRESS_FAILED = 8,
		RESULT_REQUEST_FAILED = 9,
		RESULT_DOWNLOAD_FILE_CANT_OPEN = 10,
		RESULT_DOWNLOAD_FILE_WRITE_ERROR = 11,
		RESULT_REDIRECT_LIMIT_REACHED = 12,
		RESULT_TIMEOUT = 13,
	};

private:
	// A raw pointer that is null by default.
	Timer *_timer = nullptr;
	// Held through shared_ptr, so any other owner of the transfer keeps it alive after this node
	// resets its own reference.
	std::shared_ptr<internal::HTTPTransfer> _transfer;
	bool _use_threads = false;
	bool _accept_gzip = true;
	// Starts at -1, while _max_redirects starts at 8.
	int32_t _body_size_limit = -1;
	int32_t _max_redirects = 8;
	// The default is 65536 bytes, which is 64 KiB per chunk.
	int32_t _download_chunk_size = 65536;
	// The timeout starts at 0.
	double _timeout = 0;
	String _download_file;

	void _on_timeout();
	void _finish();
	void _emit_completed(int64_t p_result, int64_t p_response_code, const PackedStringArray &p_headers, const PackedByteArray &p_body);

protected:
	static void _bind_methods() {}
	void _notification(int p_what);

public:
	HTTPRequest();
	~HTTPRequest();

	// The default method casts 0, which is METHOD_GET, and the default body is an empty String.
	// request_raw takes the body as bytes instead.
	Error request(const String &url, const PackedStringArray &custom_headers = PackedStringArray(), HTTPClient::Method method = (HTTPClient::Method)0, const String &request_data = String());
	Error request_raw(const String &url, const PackedStringArray &custom_headers = PackedStringArray(), HTTPClient::Method method = (HTTPClient::Method)0, const PackedByteArray &request_data_raw = PackedByteArray());
	void cancel_request();
	HTTPClient::Status get_http_client_status() const;
	void set_use_threads(bool enable);
	bool is_using_threads() const;
	void set_accept_gzip(bool enable);
	bool is_accepting_gzip() const;
	void set_body_size_limit(int32_t bytes);
	int32_t get_body_size_limit() const;
	void set_max_redirects(int32_t amount);
	int32_t get_max_redirects() const;
	void set_download_file(const String &path);
	String get_download_file() const;
	int32_t get_downloaded_bytes() const;
	int32_t get_body_size() const;
	void set_timeout(double timeout);
	double get_timeout();
	void set_download_chunk_size(int32_t chunk_size);
	int32_t get_download_chunk_size() const;
};

} // namespace godot

VARIANT_ENUM_CAST(HTTPRequest::Result);

#endif // GODOT_HTTP_REQUEST_HPP
