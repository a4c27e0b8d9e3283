#ifndef QUORL_HTTP_SERVER_H
#define QUORL_HTTP_SERVER_H

#include "server/quorl_received_http_request.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/stream_peer_tcp.hpp>
#include <godot_cpp/classes/tcp_server.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <map>
#include <memory>

namespace godot {

// A small HTTP server in a node: each frame accepts connections, reads every client and writes
// what the socket takes of each pending reply, never waiting on a client. One request per
// connection; the connection is closed once its reply is written.
class QUORLHTTPServer : public Node {
	GDCLASS(QUORLHTTPServer, Node)

public:
	static constexpr int32_t DEFAULT_PORT = 3571;
	static constexpr const char *BIND_ADDRESS = "127.0.0.1";
	static constexpr const char *METHOD_GET = "GET";
	static constexpr const char *METHOD_POST = "POST";

	// Keys of a message reply: {"message": text, "isError": flag}.
	static constexpr const char *MESSAGE_KEY = "message";
	static constexpr const char *ERROR_KEY = "isError";

	// Limits of the request buffering: a tool's largest argument is a script's text.
	static constexpr int64_t MAX_HEADER_BYTES = int64_t(64) * 1024;
	static constexpr int64_t MAX_BODY_BYTES = int64_t(4) * 1024 * 1024;
	// Open connections at most; more are answered with 503 and closed.
	static constexpr int64_t MAX_CLIENTS = 128;
	// A request must go on arriving (silence) and be complete (total) within these times.
	static constexpr uint64_t REQUEST_SILENCE_MSEC = 5000;
	static constexpr uint64_t REQUEST_TOTAL_MSEC = 10000;
	// A client that has not taken its whole reply within this time is dropped.
	static constexpr uint64_t REPLY_DEADLINE_MSEC = 10000;
	// The deadlines run on the service clock, which counts the time between two passes over the clients
	// up to this much: a longer gap is the editor's own time (a long call, a slow frame), in which no
	// client could send or read.
	static constexpr uint64_t MAX_PASS_GAP_MSEC = 250;

	struct ClientInfo {
		Ref<StreamPeerTCP> peer;
		Ref<QUORLReceivedHTTPRequest> request;
		// Answered: nothing more is read, and the connection closes once the reply is written.
		bool closed = false;
		// Bytes received that do not make a whole request yet.
		PackedByteArray pending;
		// Whether the interim "100 Continue" reply was sent for the request being read.
		bool continue_sent = false;
		// Whether a request reached the handler, which may reply in a later frame.
		bool dispatched = false;
		// Times on the service clock.
		uint64_t accepted_msec = 0;
		uint64_t received_msec = 0;
		// The reply, how much of it the socket has taken, and when it was made (on the service clock).
		PackedByteArray outgoing;
		int64_t outgoing_sent = 0;
		uint64_t replied_msec = 0;
	};

protected:
	String engine_version;
	Ref<TCPServer> tcp_server;
	std::map<int64_t, std::shared_ptr<ClientInfo>> clients;
	int64_t next_client_id = 0;
	int32_t port = DEFAULT_PORT;
	// Set while the clients are being served; see _process.
	bool processing = false;
	// The service clock, and the time (engine ticks) of the pass that last advanced it.
	uint64_t service_msec = 0;
	uint64_t last_pass_msec = 0;

	static void _bind_methods() {}

	bool at_capacity_reported = false;

	void advance_service_clock();
	void accept_connections();
	void process_clients();
	void receive(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client, uint64_t p_now);
	void read_requests(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client);
	String check_framing(const PackedByteArray &p_head_bytes, const Ref<QUORLReceivedHTTPRequest> &p_head) const;
	void check_request_deadline(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client, uint64_t p_now);
	// Writes what the socket takes of the reply; true once all of it is written.
	bool flush_reply(const std::shared_ptr<ClientInfo> &p_client);
	bool is_reply_overdue(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client, uint64_t p_now);
	// The reply's bytes: its head, then the body.
	PackedByteArray build_response(const String &p_status, const PackedByteArray &p_body, const String &p_content_type) const;
	void send_and_close(int64_t p_client_id, const PackedByteArray &p_response);
	void refuse_request(int64_t p_client_id, const String &p_status, const String &p_message);
	void send_continue(const std::shared_ptr<ClientInfo> &p_client, const Ref<QUORLReceivedHTTPRequest> &p_head);
	String check_request_source(const Ref<QUORLReceivedHTTPRequest> &p_request) const;

	// Called for every request refused before it reaches the handler.
	virtual void report_refused_request(const String &) {}
	// Called for every client dropped before its reply was written.
	virtual void report_dropped_client(const String &) {}

public:
	QUORLHTTPServer();
	~QUORLHTTPServer();

	Error start();
	void stop();
	bool is_listening() const;

	void _process(double p_delta) override;

	virtual void handle_request(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request);
	void send_json(int64_t p_client_id, const Dictionary &p_data);
	void send_text(int64_t p_client_id, const String &p_text);
	// A 404 reply with a plain text that says what the server does answer.
	void send_not_found(int64_t p_client_id, const String &p_text);

	// Whether a Host header names this machine's loopback interface (with the given port, or none).
	static bool is_loopback_host(const String &p_host, int32_t p_port);
	// Whether an Origin header names a page served from this machine's loopback interface.
	static bool is_loopback_origin(const String &p_origin);
	// A JSON text with every control character escaped as \u00XX, as RFC 8259 requires: the engine's
	// stringifier writes them raw, and U+000B as \v.
	static String escape_json_control_characters(const String &p_json);
	// The UTF-8 bytes of a JSON reply: the JSON text of the engine's stringifier (keys sorted) with control
	// characters escaped as escape_json_control_characters does.
	static PackedByteArray encode_json(const Dictionary &p_data);
};

} // namespace godot

#endif // QUORL_HTTP_SERVER_H
