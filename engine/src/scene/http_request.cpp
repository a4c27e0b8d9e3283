/*
 * Runs one HTTP request at a time for a node in the scene tree and reports the result through the
 * request_completed signal. request and request_raw check the call, copy the node's settings into
 * a new HTTPTransfer and start it. Internal processing then polls that transfer each frame, and
 * when it reports done, _finish converts its headers and body into engine arrays and emits the
 * signal. A one-shot child Timer enforces the optional timeout. cancel_request is the one path
 * that stops the timer, drops the shared transfer and turns polling off, and both completion paths
 * go through it.
 */
#include <godot_cpp/classes/http_request.hpp>

#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/engine_types.h"
#include "core/extension_interface.h"
#include "core/method_bind.h"
#include "io/http_transfer.h"

namespace godot {

namespace {

// Maps the method enum to its HTTP verb. Any value outside 0..METHOD_MAX-1 falls back to GET, so a
// bad method never indexes past the table.
const char *method_name(HTTPClient::Method p_method) {
	static const char *names[] = { "GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "TRACE", "CONNECT", "PATCH" };
	return p_method >= 0 && p_method < HTTPClient::METHOD_MAX ? names[p_method] : "GET";
}

} // namespace

// The timer is one-shot, so it fires at most once per start. It is added as a child, so it lives
// and dies with this node.
HTTPRequest::HTTPRequest() {
	_timer = memnew(Timer);
	_timer->set_one_shot(true);
	_timer->connect("timeout", callable_mp(this, &HTTPRequest::_on_timeout));
	add_child(_timer);
}

// Stops any transfer still running when the node is destroyed. The shared pointer itself is
// released with the member.
HTTPRequest::~HTTPRequest() {
	if (_transfer) {
		_transfer->cancel();
	}
}

// Internal processing is switched on by request_raw, so this poll only runs while a request is
// held. Leaving the tree cancels the request without emitting any signal.
void HTTPRequest::_notification(int p_what) {
	if (p_what == NOTIFICATION_INTERNAL_PROCESS) {
		if (_transfer && _transfer->done) {
			_finish();
		}
	} else if (p_what == NOTIFICATION_EXIT_TREE) {
		if (_transfer) {
			cancel_request();
		}
	}
}

// Encodes the text body as UTF-8 and forwards it as raw bytes. The memcpy is skipped for an empty
// body, so no pointer into a zero-sized array is written.
Error HTTPRequest::request(const String &url, const PackedStringArray &custom_headers, HTTPClient::Method method, const String &request_data) {
	CharString data = request_data.utf8();
	PackedByteArray raw;
	raw.resize(data.length());
	if (data.length() > 0) {
		memcpy(raw.ptrw(), data.get_data(), size_t(data.length()));
	}
	return request_raw(url, custom_headers, method, raw);
}

// Fails with ERR_UNCONFIGURED outside the tree, and with ERR_BUSY while a transfer is held. It
// fails with ERR_INVALID_PARAMETER for a timeout above 0 but under 0.1 seconds, or for a URL that
// does not parse. A timeout of 0 means no timer.
Error HTTPRequest::request_raw(const String &url, const PackedStringArray &custom_headers, HTTPClient::Method method, const PackedByteArray &request_data_raw) {
	ERR_FAIL_COND_V(!is_inside_tree(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V_MSG(_transfer != nullptr, ERR_BUSY, "HTTPRequest is processing a request. Wait for completion or cancel it before attempting a new one.");
	ERR_FAIL_COND_V_MSG(_timeout > 0 && _timeout < 0.1, ERR_INVALID_PARAMETER, "Timeout is too short. The timeout must be at least 0.1 seconds.");

	internal::ParsedURL parsed;
	std::string text = url.utf8().get_data();
	if (!internal::parse_http_url(text, parsed)) {
		int64_t scheme_end = url.find("://");
		String scheme = scheme_end < 0 ? String() : url.substr(0, scheme_end + 3);
		bool known_scheme = scheme.to_lower() == "http://" || scheme.to_lower() == "https://";
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, known_scheme ? String("Error parsing URL: ") + url + String(".") : String("Invalid URL scheme: ") + scheme + String("."));
	}

	// Every setting is copied into the transfer now, so setter calls made during a request affect
	// only the next one.
	auto transfer = std::make_shared<internal::HTTPTransfer>();
	transfer->url = text;
	transfer->method = method_name(method);
	transfer->body.assign(reinterpret_cast<const char *>(request_data_raw.ptr()), size_t(request_data_raw.size()));
	transfer->body_size_limit = _body_size_limit;
	transfer->max_redirects = _max_redirects;
	transfer->accept_gzip = _accept_gzip;
	// The gzip header is placed before any custom headers in the list.
	if (_accept_gzip) {
		transfer->headers.push_back("Accept-Encoding: gzip, deflate");
	}
	for (int64_t i = 0; i < custom_headers.size(); i++) {
		transfer->headers.push_back(custom_headers[i].utf8().get_data());
	}
	const internal::EngineVersion &version = internal::engine_version();
	// The User-Agent joins major, minor, patch, status and build with dots after 'GodotEngine/',
	// then adds the OS name in parentheses.
	String agent = String("GodotEngine/") + String::num_int64(version.major) + String(".") + String::num_int64(version.minor) + String(".") + String::num_int64(version.patch) + String(".") + version.status + String(".") + version.build + String(" (") + OS::get_singleton()->get_name() + String(")");
	transfer->user_agent = agent.utf8().get_data();
	// The transfer is stored before it starts, and polling is turned on, so _notification can pick
	// up completion on a later frame.
	_transfer = transfer;
	_transfer->start();
	set_process_internal(true);
	// Stopping before starting gives each request the full timeout rather than what is left of an
	// earlier run.
	if (_timeout > 0) {
		_timer->stop();
		_timer->start(_timeout);
	}
	return OK;
}

// The timer is stopped even when no transfer is held, so a stale timeout cannot fire after a
// cancel.
void HTTPRequest::cancel_request() {
	_timer->stop();
	if (!_transfer) {
		return;
	}
	_transfer->cancel();
	_transfer.reset();
	set_process_internal(false);
}

void HTTPRequest::_finish() {
	// The local copy keeps the transfer alive while its results are converted, because
	// cancel_request resets the member first. Clearing the member before emitting also lets
	// handlers start a new request at once.
	std::shared_ptr<internal::HTTPTransfer> transfer = _transfer;
	cancel_request();
	PackedStringArray headers;
	for (const std::string &header : transfer->response_headers) {
		headers.push_back(String::utf8(header.c_str(), int64_t(header.size())));
	}
	PackedByteArray body;
	body.resize(int64_t(transfer->response_body.size()));
	if (!transfer->response_body.empty()) {
		memcpy(body.ptrw(), transfer->response_body.data(), transfer->response_body.size());
	}
	// Any non-success result reports response code 0, whatever the transfer recorded.
	int64_t response_code = transfer->result == RESULT_SUCCESS ? transfer->response_code : 0;
	_emit_completed(transfer->result, response_code, headers, body);
}

void HTTPRequest::_on_timeout() {
	cancel_request();
	// Emitted deferred, so handlers run after the timer callback returns. The transfer is already
	// cleared, so a handler may start a new request.
	callable_mp(this, &HTTPRequest::_emit_completed).call_deferred(int64_t(RESULT_TIMEOUT), int64_t(0), PackedStringArray(), PackedByteArray());
}

void HTTPRequest::_emit_completed(int64_t p_result, int64_t p_response_code, const PackedStringArray &p_headers, const PackedByteArray &p_body) {
	emit_signal("request_completed", p_result, p_response_code, p_headers, p_body);
}

// Reads the transfer's atomic status and converts it to the client status enum. With no transfer
// the status is disconnected.
HTTPClient::Status HTTPRequest::get_http_client_status() const {
	return _transfer ? HTTPClient::Status(_transfer->status.load()) : HTTPClient::STATUS_DISCONNECTED;
}

void HTTPRequest::set_use_threads(bool enable) {
	_use_threads = enable;
}

bool HTTPRequest::is_using_threads() const {
	return _use_threads;
}

void HTTPRequest::set_accept_gzip(bool enable) {
	_accept_gzip = enable;
}

bool HTTPRequest::is_accepting_gzip() const {
	return _accept_gzip;
}

void HTTPRequest::set_body_size_limit(int32_t bytes) {
	_body_size_limit = bytes;
}

int32_t HTTPRequest::get_body_size_limit() const {
	return _body_size_limit;
}

void HTTPRequest::set_max_redirects(int32_t amount) {
	_max_redirects = amount;
}

int32_t HTTPRequest::get_max_redirects() const {
	return _max_redirects;
}

void HTTPRequest::set_download_file(const String &path) {
	_download_file = path;
}

String HTTPRequest::get_download_file() const {
	return _download_file;
}

// Reads the transfer's atomic counter, truncated to 32 bits. It reads 0 when no request is held.
int32_t HTTPRequest::get_downloaded_bytes() const {
	return _transfer ? int32_t(_transfer->downloaded.load()) : 0;
}

// Returns -1 when no request is held, which keeps that case apart from a body of length zero.
int32_t HTTPRequest::get_body_size() const {
	return _transfer ? int32_t(_transfer->body_size.load()) : -1;
}

// A negative value is rejected and the old timeout is kept.
void HTTPRequest::set_timeout(double timeout) {
	ERR_FAIL_COND(timeout < 0);
	_timeout = timeout;
}

double HTTPRequest::get_timeout() {
	return _timeout;
}

void HTTPRequest::set_download_chunk_size(int32_t chunk_size) {
	_download_chunk_size = chunk_size;
}

int32_t HTTPRequest::get_download_chunk_size() const {
	return _download_chunk_size;
}

namespace internal {

// Registers both classes with the class registry. It declares request_completed with its four
// arguments: result, response code, headers and body. It also binds cancel_request, set_timeout
// and get_timeout by name.
GODOT_STANDIN_REGISTER_TYPES(register_http_request_types, 260) {
	ClassRegistry::register_engine_class<HTTPClient>(true);
	ClassRegistry::register_engine_class<HTTPRequest>();
	ClassRegistry::add_signal("HTTPRequest", MethodInfo("request_completed", PropertyInfo(Variant::INT, "result"), PropertyInfo(Variant::INT, "response_code"), PropertyInfo(Variant::PACKED_STRING_ARRAY, "headers"), PropertyInfo(Variant::PACKED_BYTE_ARRAY, "body")));
	bind_scene_method("HTTPRequest", "cancel_request", &HTTPRequest::cancel_request);
	bind_scene_method("HTTPRequest", "set_timeout", &HTTPRequest::set_timeout);
	bind_scene_method("HTTPRequest", "get_timeout", &HTTPRequest::get_timeout);
}

} // namespace internal

} // namespace godot
