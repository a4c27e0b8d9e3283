#ifndef GODOT_STANDIN_IO_HTTP_TRANSFER_H
#define GODOT_STANDIN_IO_HTTP_TRANSFER_H

#include <godot_cpp/variant/string.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace godot::internal {

// One HTTP or HTTPS exchange (redirects followed) run on a thread of its own; HTTPRequest starts it
// and collects the outcome on the main thread once `done` is set. The thread keeps the exchange
// alive, so a cancel never waits for it (a name lookup cannot be interrupted).
struct HTTPTransfer : public std::enable_shared_from_this<HTTPTransfer> {
	// What to send.
	std::string url;
	std::vector<std::string> headers; // "Name: value", sent as given
	std::string method = "GET";
	std::string body;
	int64_t body_size_limit = -1;
	int max_redirects = 8;
	bool accept_gzip = true; // a gzip or deflate body is inflated
	std::string user_agent; // sent unless `headers` names one

	// The outcome, valid once `done` is true. `result` is an HTTPRequest::Result.
	int result = 0;
	int response_code = 0;
	std::vector<std::string> response_headers;
	std::vector<uint8_t> response_body;

	std::atomic<bool> done{ false };
	std::atomic<bool> cancelled{ false };
	std::atomic<int> status{ 0 }; // an HTTPClient::Status
	std::atomic<int64_t> downloaded{ 0 };
	std::atomic<int64_t> body_size{ -1 };

	void start();
	// Asks the exchange to stop; its thread ends on its own and reports nothing more.
	void cancel();

private:
	void run();
};

// Splits an http:// or https:// URL. False for anything else.
struct ParsedURL {
	bool tls = false;
	std::string host;
	int port = 0;
	std::string path;
};
bool parse_http_url(const std::string &p_url, ParsedURL &r_url);

// For a run of the stand-in: connections to `p_host` go to `p_address`:`p_port` instead, while the
// request (Host header, TLS server name and certificate check) still names `p_host`.
void map_http_host(const String &p_host, const String &p_address, int p_port);
// A PEM file of certificate authorities trusted for HTTPS besides the system's.
void set_http_extra_ca_file(const String &p_path);

} // namespace godot::internal

#endif // GODOT_STANDIN_IO_HTTP_TRANSFER_H
