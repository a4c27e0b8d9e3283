/*
 * Serves HTTP/1.1 from the node's _process, with one request and one reply per connection, and
 * accepts only requests whose Host and Origin name this machine. Each pass advances a capped
 * service clock, accepts connections into the clients map (answering 503 past MAX_CLIENTS) and
 * polls every client. receive appends new bytes to pending, and read_requests parses the header
 * block, checks framing and source, waits for a Content-Length body and calls handle_request.
 * send_and_close marks the client closed and queues the reply. flush_reply then writes it over
 * later passes until it is done or overdue, and process_clients drops the client.
 */
#include "server/quorl_http_server.h"

#include "logging/quorl_logger.h"
#include "quorl_version.h"
#include "text/quorl_json_writer.h"
#include "text/quorl_utf8_text.h"

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/variant/array.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace godot {

namespace {

const char *STATUS_OK = "200 OK";
const char *STATUS_NOT_FOUND = "404 Not Found";
const char *STATUS_BAD_REQUEST = "400 Bad Request";
const char *STATUS_FORBIDDEN = "403 Forbidden";
const char *STATUS_LENGTH_REQUIRED = "411 Length Required";
const char *STATUS_REQUEST_TIMEOUT = "408 Request Timeout";
const char *STATUS_CONTENT_TOO_LARGE = "413 Content Too Large";
const char *STATUS_SERVICE_UNAVAILABLE = "503 Service Unavailable";
const char *STATUS_HEADERS_TOO_LARGE = "431 Request Header Fields Too Large";
const char *JSON_CONTENT_TYPE = "application/json; charset=utf-8";
const char *TEXT_CONTENT_TYPE = "text/plain; charset=utf-8";
// The head of every reply: status, the plugin's and the engine's versions, content type and length.
const char *RESPONSE_HEAD = "HTTP/1.1 %s\r\n"
							"X-Quorl-MCP-Version: %s\r\n"
							"X-Godot-Version: %s\r\n"
							"Content-Type: %s\r\n"
							"Content-Length: %d\r\n"
							"Connection: close\r\n"
							"\r\n";

const char *ENGINE_VERSION_ENTRY = "string";

const char *NOT_FOUND_TEXT = "Not found.";

const char *HOST_REFUSED_TEXT = "Refused: the Host header names another machine (%s). Address requests to 127.0.0.1:%d or localhost:%d; this server serves only programs on this machine.";
const char *ORIGIN_REFUSED_TEXT = "Refused: requests from web pages are not accepted (Origin %s). Call this server from a local program that sends no Origin header, or from a page served on 127.0.0.1 or localhost.";
const char *HEADERS_TOO_LARGE_TEXT = "The request headers are larger than 64 KiB, or the header block never ends with an empty line; send a smaller request.";
const char *BODY_TOO_LARGE_TEXT = "The request body is larger than 4 MiB; send a smaller body.";
const char *BAD_LENGTH_TEXT = "The Content-Length header is not a number of bytes; send the body's size in bytes as a decimal number.";
const char *REPEATED_HEADER_TEXT = "The request has more than one %s header; send it once.";
const char *NUL_IN_HEADERS_TEXT = "The request headers hold a NUL character; send them as plain text.";
const char *SILENT_REQUEST_TEXT = "The request stopped arriving: nothing came for %d seconds. Send the whole request at once.";
const char *SLOW_REQUEST_TEXT = "The request was not complete within %d seconds. Send the whole request at once.";
const char *TOO_MANY_CLIENTS_TEXT = "The server has %d open connections, its limit; try again when earlier requests are answered.";
const char *REPLY_NOT_READ_TEXT = "Client %d dropped: it took %d of the %d bytes of its reply in %d seconds.";
const char *CHUNKED_TEXT = "Chunked bodies are not accepted; send the body in one piece with a Content-Length header.";

const char *HOST_HEADER = "host";
const char *ORIGIN_HEADER = "origin";
const char *LENGTH_HEADER = "content-length";
const char *TRANSFER_ENCODING_HEADER = "transfer-encoding";
const char *EXPECT_HEADER = "expect";
const char *EXPECT_CONTINUE = "100-continue";
// The interim reply that asks a client waiting on "Expect: 100-continue" for its body.
const char *CONTINUE_RESPONSE = "HTTP/1.1 100 Continue\r\n\r\n";

// Compared against a trimmed, lowercased name. IPv6 keeps its brackets, as split_host_port returns
// them.
const char *LOOPBACK_NAMES[] = { "127.0.0.1", "localhost", "[::1]" };

bool is_loopback_name(const String &p_name) {
	for (const char *name : LOOPBACK_NAMES) {
		if (p_name == name) {
			return true;
		}
	}
	return false;
}

// Splits "name:port" or "[v6]:port" into the name and the text after it.
void split_host_port(const String &p_text, String &r_name, String &r_rest) {
	int64_t name_end = -1;
	// "[::1]:8080" gives "[::1]" and ":8080", and "localhost:80" gives "localhost" and ":80". A
	// bracket that never closes makes the whole text the name.
	if (p_text.begins_with("[")) {
		const int64_t bracket = p_text.find("]");
		name_end = bracket < 0 ? p_text.length() : bracket + 1;
	} else {
		const int64_t colon = p_text.find(":");
		name_end = colon < 0 ? p_text.length() : colon;
	}
	r_name = p_text.substr(0, name_end);
	r_rest = p_text.substr(name_end);
}

// Accepts plain ASCII digits only: no sign, no spaces, and an empty text is not a number.
bool is_decimal(const String &p_text) {
	if (p_text.is_empty()) {
		return false;
	}
	for (int64_t i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		if (c < '0' || c > '9') {
			return false;
		}
	}
	return true;
}

// The index just past the blank line that ends the header block, or -1 while it has not arrived.
// As the request parser reads it: lines end with a line feed, and the first line after the request
// line that holds nothing but white space (CR included) is the blank line.
int64_t find_header_end(const PackedByteArray &p_bytes) {
	const uint8_t *data = p_bytes.ptr();
	const int64_t size = p_bytes.size();
	// Starting at -1 means the first line, the request line, is never taken for the blank line,
	// even when it is empty.
	int64_t line_start = -1;
	for (int64_t i = 0; i < size; i++) {
		if (data[i] != '\n') {
			continue;
		}
		if (line_start >= 0) {
			bool blank = true;
			for (int64_t j = line_start; j < i && blank; j++) {
				// Any byte up to the space counts as white space, so a line holding only "\r" ends
				// the block. For "GET / HTTP/1.1\r\nHost: a\r\n\r\n" the result is the full
				// length, just past the last line feed.
				blank = data[j] <= ' ';
			}
			if (blank) {
				return i + 1;
			}
		}
		line_start = i + 1;
	}
	return -1;
}

// 256 KiB: flush_reply hands the socket at most this much per write.
const int64_t REPLY_PIECE_BYTES = int64_t(256) * 1024;

// Engine ticks in milliseconds; only differences between readings are used.
uint64_t now_msec() {
	return Time::get_singleton()->get_ticks_msec();
}

} // namespace

QUORLHTTPServer::QUORLHTTPServer() {
	const Dictionary version_info = Engine::get_singleton()->get_version_info();
	// engine_version keeps its default when the engine reports no version string.
	if (version_info.has(ENGINE_VERSION_ENTRY)) {
		engine_version = version_info[ENGINE_VERSION_ENTRY];
	}
}

QUORLHTTPServer::~QUORLHTTPServer() {
	clients.clear();
}

// Reuses the TCP server object across restarts and returns the engine's listen error unchanged.
Error QUORLHTTPServer::start() {
	if (tcp_server.is_null()) {
		tcp_server.instantiate();
	}
	return tcp_server->listen(uint16_t(port), BIND_ADDRESS);
}

void QUORLHTTPServer::stop() {
	if (tcp_server.is_null()) {
		return;
	}
	tcp_server->stop();
	// Every client is dropped at once, including any reply still queued.
	for (const auto &entry : clients) {
		if (entry.second->peer.is_valid()) {
			entry.second->peer->disconnect_from_host();
		}
	}
	clients.clear();
}

bool QUORLHTTPServer::is_listening() const {
	return tcp_server.is_valid() && tcp_server->is_listening();
}

void QUORLHTTPServer::_process(double) {
	// A handler may run editor frames inside its call (saving a scene does); the frames call this again.
	// Requests that arrive meanwhile wait for the next frame, so none runs inside another or twice.
	if (processing || tcp_server.is_null() || !tcp_server->is_listening()) {
		return;
	}
	// The flag is held over the whole pass, so a nested call returns at once.
	processing = true;
	advance_service_clock();
	accept_connections();
	process_clients();
	processing = false;
}

void QUORLHTTPServer::advance_service_clock() {
	const uint64_t now = now_msec();
	// A long gap between passes, such as a blocked editor, adds at most MAX_PASS_GAP_MSEC. Clients
	// are therefore not timed out for time the server could not serve them.
	service_msec += std::min(now - last_pass_msec, MAX_PASS_GAP_MSEC);
	last_pass_msec = now;
}

void QUORLHTTPServer::accept_connections() {
	while (tcp_server->is_connection_available()) {
		Ref<StreamPeerTCP> peer = tcp_server->take_connection();
		if (peer.is_null()) {
			// The accept failed (out of file descriptors, for one): try again next frame.
			break;
		}
		std::shared_ptr<ClientInfo> client = std::make_shared<ClientInfo>();
		client->peer = peer;
		client->accepted_msec = service_msec;
		client->received_msec = client->accepted_msec;
		const int64_t client_id = next_client_id;
		next_client_id++;
		// Measured before the insert, and the client is stored even when over the limit.
		// send_and_close can then find it to send the 503, and process_clients later drops it.
		const bool at_capacity = int64_t(clients.size()) >= MAX_CLIENTS;
		clients[client_id] = client;
		if (!at_capacity) {
			at_capacity_reported = false;
			continue;
		}
		const String message = vformat(TOO_MANY_CLIENTS_TEXT, MAX_CLIENTS);
		// Only the first refusal in a run is logged. Accepting any client within the limit resets
		// the flag.
		if (!at_capacity_reported) {
			at_capacity_reported = true;
			report_refused_request(message);
		}
		Dictionary reply;
		reply[MESSAGE_KEY] = message;
		reply[ERROR_KEY] = true;
		send_and_close(client_id, build_response(STATUS_SERVICE_UNAVAILABLE, encode_json(reply), JSON_CONTENT_TYPE));
	}
}

void QUORLHTTPServer::process_clients() {
	// Handlers may reply, and a reply may stop the server; work on a copy of the map.
	const std::map<int64_t, std::shared_ptr<ClientInfo>> pass = clients;
	// Erasing waits until after the loop. Each id is then looked up again, because a handler or
	// stop may already have removed it.
	std::vector<int64_t> dropped;
	for (const auto &entry : pass) {
		const std::shared_ptr<ClientInfo> &client = entry.second;
		// The engine updates a peer's status only when it is polled; unpolled, a closed peer stays connected.
		if (client->peer.is_valid()) {
			client->peer->poll();
		}
		// receive runs only on a live connection; it may reply and so close the client.
		if (client->peer.is_valid() && client->peer->get_status() == StreamPeerTCP::STATUS_CONNECTED) {
			receive(entry.first, client, service_msec);
		}
		bool done = client->peer.is_null() || client->peer->get_status() != StreamPeerTCP::STATUS_CONNECTED;
		// An answered client stays until its reply is fully written, the reply is overdue, or the
		// peer drops.
		if (!done && client->closed) {
			done = flush_reply(client) || is_reply_overdue(entry.first, client, service_msec);
		}
		if (done) {
			dropped.push_back(entry.first);
		}
	}
	for (int64_t client_id : dropped) {
		auto found = clients.find(client_id);
		if (found == clients.end()) {
			continue;
		}
		if (found->second->peer.is_valid()) {
			// closed is set so that any holder of the shared pointer, such as a handler, sends
			// nothing more.
			found->second->peer->disconnect_from_host();
		}
		found->second->closed = true;
		clients.erase(found);
	}
}

void QUORLHTTPServer::receive(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client, uint64_t p_now) {
	// get_data returns an error code and the bytes; only the bytes at index 1 are used.
	const int32_t available = p_client->peer->get_available_bytes();
	if (available > 0) {
		const Array received = p_client->peer->get_data(available);
		if (p_client->closed) {
			// Answered: what the client sends on is read only so that closing does not reset the connection.
			return;
		}
		const PackedByteArray bytes = received[1];
		p_client->pending.append_array(bytes);
		// Any arrival restarts the silence timer but not the total one.
		p_client->received_msec = p_now;
		read_requests(p_client_id, p_client);
	}
	// Deadlines apply only while a request is still arriving, not once it is dispatched or
	// answered.
	if (!p_client->closed && !p_client->dispatched) {
		check_request_deadline(p_client_id, p_client, p_now);
	}
}

void QUORLHTTPServer::check_request_deadline(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client, uint64_t p_now) {
	// Silence is tested first. A client quiet for more than REQUEST_SILENCE_MSEC gets that message
	// even if its total time has also run out.
	if (p_now - p_client->received_msec > REQUEST_SILENCE_MSEC) {
		refuse_request(p_client_id, STATUS_REQUEST_TIMEOUT, vformat(SILENT_REQUEST_TEXT, int64_t(REQUEST_SILENCE_MSEC / 1000)));
	} else if (p_now - p_client->accepted_msec > REQUEST_TOTAL_MSEC) {
		refuse_request(p_client_id, STATUS_REQUEST_TIMEOUT, vformat(SLOW_REQUEST_TEXT, int64_t(REQUEST_TOTAL_MSEC / 1000)));
	}
}

bool QUORLHTTPServer::flush_reply(const std::shared_ptr<ClientInfo> &p_client) {
	const int64_t size = p_client->outgoing.size();
	// A piece at a time, for as long as the socket takes whole pieces.
	while (p_client->outgoing_sent < size && p_client->peer.is_valid() && p_client->peer->get_status() == StreamPeerTCP::STATUS_CONNECTED) {
		const int64_t piece_end = std::min(size, p_client->outgoing_sent + REPLY_PIECE_BYTES);
		// A reply that fits in one piece and has nothing sent yet is passed as is, without a slice
		// copy.
		const PackedByteArray piece = p_client->outgoing_sent == 0 && piece_end == size ? p_client->outgoing : p_client->outgoing.slice(p_client->outgoing_sent, piece_end);
		const Array written = p_client->peer->put_partial_data(piece);
		if (int64_t(written[0]) != OK) {
			// The client has gone: there is nobody left to write to.
			p_client->outgoing_sent = size;
			break;
		}
		const int64_t sent = written[1];
		p_client->outgoing_sent += sent;
		// A short write means the socket is full, so the rest waits for the next pass.
		if (sent < piece.size()) {
			break;
		}
	}
	if (p_client->outgoing_sent < size) {
		return false;
	}
	// Returns true when everything is written or the client has gone, and frees the buffer.
	p_client->outgoing = PackedByteArray();
	return true;
}

bool QUORLHTTPServer::is_reply_overdue(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client, uint64_t p_now) {
	// Timed from send_and_close, on the service clock.
	if (p_now - p_client->replied_msec <= REPLY_DEADLINE_MSEC) {
		return false;
	}
	report_dropped_client(vformat(REPLY_NOT_READ_TEXT, p_client_id, p_client->outgoing_sent, p_client->outgoing.size(), int64_t(REPLY_DEADLINE_MSEC / 1000)));
	return true;
}

void QUORLHTTPServer::read_requests(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client) {
	// Runs until the buffer is used up or a reply closes the client. send_and_close also clears
	// pending, so a reply ends the loop.
	while (!p_client->closed && !p_client->pending.is_empty()) {
		const int64_t header_end = find_header_end(p_client->pending);
		// With no blank line yet, it waits for more bytes unless the buffer has already passed
		// MAX_HEADER_BYTES. A block that ends past the limit is refused too.
		if (header_end < 0 || header_end > MAX_HEADER_BYTES) {
			if (header_end > MAX_HEADER_BYTES || p_client->pending.size() > MAX_HEADER_BYTES) {
				refuse_request(p_client_id, STATUS_HEADERS_TOO_LARGE, HEADERS_TOO_LARGE_TEXT);
			}
			return;
		}

		const PackedByteArray head_bytes = p_client->pending.slice(0, header_end);
		Ref<QUORLReceivedHTTPRequest> head = memnew(QUORLReceivedHTTPRequest(head_bytes.get_string_from_utf8()));
		const String framing_error = check_framing(head_bytes, head);
		if (!framing_error.is_empty()) {
			refuse_request(p_client_id, STATUS_BAD_REQUEST, framing_error);
			return;
		}
		// A foreign sender is refused before its body is read.
		const String refusal = check_request_source(head);
		if (!refusal.is_empty()) {
			refuse_request(p_client_id, STATUS_FORBIDDEN, refusal);
			return;
		}
		// Any Transfer-Encoding header is refused with 411, whatever its value, so bodies are
		// framed only by Content-Length.
		if (head->headers.has(TRANSFER_ENCODING_HEADER)) {
			refuse_request(p_client_id, STATUS_LENGTH_REQUIRED, CHUNKED_TEXT);
			return;
		}
		// Without Content-Length there is no body: the request ends with its header block.
		int64_t request_size = header_end;
		if (head->headers.has(LENGTH_HEADER)) {
			const String length_text = head->headers[LENGTH_HEADER];
			// At most 12 digits keeps to_int far inside int64. "0012" passes as 12, while "-1" and
			// "+12" are refused.
			if (!is_decimal(length_text) || length_text.length() > 12) {
				refuse_request(p_client_id, STATUS_BAD_REQUEST, BAD_LENGTH_TEXT);
				return;
			}
			const int64_t body_size = length_text.to_int();
			if (body_size > MAX_BODY_BYTES) {
				refuse_request(p_client_id, STATUS_CONTENT_TOO_LARGE, BODY_TOO_LARGE_TEXT);
				return;
			}
			// The body has not fully arrived. A 100-continue request gets its interim reply, then
			// the loop waits, and pending keeps what came.
			request_size = header_end + body_size;
			if (p_client->pending.size() < request_size) {
				send_continue(p_client, head);
				return;
			}
		}

		const PackedByteArray body_bytes = p_client->pending.slice(header_end, request_size);
		// Bytes past this request stay in pending for the next turn of the loop.
		p_client->pending = p_client->pending.slice(request_size);
		head->body = body_bytes.get_string_from_utf8();
		// Lets a next request on this connection get its own interim reply.
		p_client->continue_sent = false;
		p_client->dispatched = true;
		p_client->request = head;
		handle_request(p_client_id, head);
	}
}

void QUORLHTTPServer::send_continue(const std::shared_ptr<ClientInfo> &p_client, const Ref<QUORLReceivedHTTPRequest> &p_head) {
	// Sends at most one interim reply per request, and only when Expect is 100-continue in any
	// case.
	if (p_client->continue_sent || p_client->peer.is_null()) {
		return;
	}
	const String expect = p_head->headers.get(EXPECT_HEADER, String());
	if (expect.to_lower() != EXPECT_CONTINUE) {
		return;
	}
	p_client->continue_sent = true;
	// Nothing has been written to this connection yet, so its buffer takes the whole interim reply.
	p_client->peer->put_partial_data(String(CONTINUE_RESPONSE).to_utf8_buffer());
}

String QUORLHTTPServer::check_framing(const PackedByteArray &p_head_bytes, const Ref<QUORLReceivedHTTPRequest> &p_head) const {
	// A NUL byte anywhere in the head refuses it before any header is used.
	if (p_head_bytes.has(0)) {
		return NUL_IN_HEADERS_TEXT;
	}
	// The checks of the source and the framing must see the one value that every reader of the
	// request sees.
	const char *checked[][2] = { { HOST_HEADER, "Host" }, { ORIGIN_HEADER, "Origin" }, { LENGTH_HEADER, "Content-Length" } };
	// Each pair is the lowercase key looked up in repeated_headers and the name shown in the
	// message.
	for (const auto &header : checked) {
		if (p_head->repeated_headers.has(header[0])) {
			return vformat(REPEATED_HEADER_TEXT, header[1]);
		}
	}
	return String();
}

String QUORLHTTPServer::check_request_source(const Ref<QUORLReceivedHTTPRequest> &p_request) const {
	// A missing Host or Origin is accepted; only a value that is present must name this machine.
	if (p_request->headers.has(HOST_HEADER)) {
		const String host = p_request->headers[HOST_HEADER];
		if (!is_loopback_host(host, port)) {
			// The client's text is clipped before it goes into the reply and the log.
			return vformat(HOST_REFUSED_TEXT, QUORLLogger::clip_client_text(host), port, port);
		}
	}
	if (p_request->headers.has(ORIGIN_HEADER)) {
		const String origin = p_request->headers[ORIGIN_HEADER];
		if (!is_loopback_origin(origin)) {
			return vformat(ORIGIN_REFUSED_TEXT, QUORLLogger::clip_client_text(origin));
		}
	}
	return String();
}

// Each refusal is logged, then answered with a JSON body holding the message and error true, and
// the connection closes.
void QUORLHTTPServer::refuse_request(int64_t p_client_id, const String &p_status, const String &p_message) {
	report_refused_request(p_message);
	Dictionary reply;
	reply[MESSAGE_KEY] = p_message;
	reply[ERROR_KEY] = true;
	send_and_close(p_client_id, build_response(p_status, encode_json(reply), JSON_CONTENT_TYPE));
}

bool QUORLHTTPServer::is_loopback_host(const String &p_host, int32_t p_port) {
	String name;
	String rest;
	split_host_port(p_host.strip_edges().to_lower(), name, rest);
	if (!is_loopback_name(name)) {
		return false;
	}
	return rest.is_empty() || rest == vformat(":%d", p_port);
}

bool QUORLHTTPServer::is_loopback_origin(const String &p_origin) {
	const String origin = p_origin.strip_edges().to_lower();
	String authority;
	if (origin.begins_with("http://")) {
		authority = origin.substr(7);
	} else if (origin.begins_with("https://")) {
		authority = origin.substr(8);
	} else {
		return false;
	}
	String name;
	String rest;
	split_host_port(authority, name, rest);
	if (!is_loopback_name(name)) {
		return false;
	}
	return rest.is_empty() || (rest.begins_with(":") && is_decimal(rest.substr(1)));
}

void QUORLHTTPServer::handle_request(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &) {
	// In this class every request gets a plain-text 404.
	send_not_found(p_client_id, NOT_FOUND_TEXT);
}

void QUORLHTTPServer::send_not_found(int64_t p_client_id, const String &p_text) {
	send_and_close(p_client_id, build_response(STATUS_NOT_FOUND, p_text.to_utf8_buffer(), TEXT_CONTENT_TYPE));
}

void QUORLHTTPServer::send_json(int64_t p_client_id, const Dictionary &p_data) {
	send_and_close(p_client_id, build_response(STATUS_OK, encode_json(p_data), JSON_CONTENT_TYPE));
}

PackedByteArray QUORLHTTPServer::encode_json(const Dictionary &p_data) {
	std::string bytes;
	// write_json_utf8 is tried first. If it fails, JSON::stringify with sorted keys is used, and
	// its raw control characters are escaped afterwards.
	if (write_json_utf8(p_data, bytes)) {
		return to_byte_array(bytes);
	}
	return escape_json_control_characters(JSON::stringify(p_data, "", true, false)).to_utf8_buffer();
}

String QUORLHTTPServer::escape_json_control_characters(const String &p_json) {
	const char32_t *characters = p_json.ptr();
	const int64_t length = p_json.length();
	String escaped;
	int64_t run_start = 0;
	bool in_string = false;
	for (int64_t i = 0; i < length; i++) {
		const char32_t c = characters[i];
		if (c == '"') {
			// Quotes toggle the string state. An escaped quote never reaches here, because the
			// backslash branch skips the character after it.
			in_string = !in_string;
			continue;
		}
		if (!in_string) {
			continue;
		}
		if (c == '\\') {
			// An escape: only \v is not JSON's; the others are kept.
			if (i + 1 < length && characters[i + 1] == 'v') {
				escaped += p_json.substr(run_start, i - run_start) + String("\\u000b");
				run_start = i + 2;
			}
			i++;
			continue;
		}
		// A raw control character inside a string, such as a tab, is replaced with
		// QUORLLogger::unicode_escape of it.
		if (c < 0x20) {
			escaped += p_json.substr(run_start, i - run_start) + QUORLLogger::unicode_escape(c);
			run_start = i + 1;
		}
	}
	// With no replacement made, the input is returned without building a copy.
	if (run_start == 0) {
		return p_json;
	}
	return escaped + p_json.substr(run_start);
}

void QUORLHTTPServer::send_text(int64_t p_client_id, const String &p_text) {
	send_and_close(p_client_id, build_response(STATUS_OK, p_text.to_utf8_buffer(), TEXT_CONTENT_TYPE));
}

PackedByteArray QUORLHTTPServer::build_response(const String &p_status, const PackedByteArray &p_body, const String &p_content_type) const {
	// Content-Length is the body's byte count, which is why the body arrives already encoded as
	// bytes.
	PackedByteArray response = vformat(RESPONSE_HEAD, p_status, QUORL_VERSION, engine_version, p_content_type, p_body.size()).to_utf8_buffer();
	response.append_array(p_body);
	return response;
}

void QUORLHTTPServer::send_and_close(int64_t p_client_id, const PackedByteArray &p_response) {
	auto found = clients.find(p_client_id);
	if (found == clients.end()) {
		return;
	}
	const std::shared_ptr<ClientInfo> client = found->second;
	// One reply per connection; a client that has gone gets none.
	if (client->peer.is_null() || client->closed) {
		return;
	}
	client->closed = true;
	// Unread request bytes are dropped, since the connection carries no more requests.
	client->pending = PackedByteArray();
	client->outgoing = p_response;
	client->outgoing_sent = 0;
	// Starts the REPLY_DEADLINE_MSEC window that is_reply_overdue checks.
	client->replied_msec = service_msec;
	// What the socket does not take now is written by the next frames.
	if (flush_reply(client)) {
		// A reply written in full at once is disconnected here. Otherwise process_clients keeps
		// flushing it and then drops the client.
		client->peer->disconnect_from_host();
	}
}

} // namespace godot
