#ifndef QUORL_HTTP_SERVER_H
#define QUORL_HTTP_SERVER_H

#include "quorl_received_http_request.h"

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

// A small HTTP server in a node: each frame accepts connections and reads every client.
// One request per connection; the connection is closed after the reply.
class QUORLHTTPServer : public Node {
	GDCLASS(QUORLHTTPServer, Node)

public:
	static constexpr const char *VERSION = "0.2.6-dev";
	static constexpr int32_t DEFAULT_PORT = 3571;
	static constexpr const char *BIND_ADDRESS = "127.0.0.1";

	// Keys of a message reply: {"message": text, "isError": flag}.
	static constexpr const char *MESSAGE_KEY = "message";
	static constexpr const char *ERROR_KEY = "isError";

	// Limits of the request buffering.
	static constexpr int64_t MAX_HEADER_BYTES = 64 * 1024;
	static constexpr int64_t MAX_BODY_BYTES = 32 * 1024 * 1024;

	struct ClientInfo {
		Ref<StreamPeerTCP> peer;
		Ref<QUORLReceivedHTTPRequest> request;
		bool closed = false;
		// Bytes received that do not make a whole request yet.
		PackedByteArray pending;
		// Whether the interim "100 Continue" reply was sent for the request being read.
		bool continue_sent = false;
	};

protected:
	String engine_version;
	Ref<TCPServer> tcp_server;
	std::map<int64_t, std::shared_ptr<ClientInfo>> clients;
	int64_t next_client_id = 0;
	int32_t port = DEFAULT_PORT;
	// Set while the clients are being served; see _process.
	bool processing = false;
	String status_ok;
	String status_not_found;
	String json_content_type;
	String text_content_type;
	String method_a;
	String method_b;

	static void _bind_methods() {}

	void accept_connections();
	void process_clients();
	void read_requests(int64_t p_client_id, const std::shared_ptr<ClientInfo> &p_client);
	String build_response(const String &p_status, const String &p_body, const String &p_content_type) const;
	void send_and_close(int64_t p_client_id, const String &p_response);
	void refuse_request(int64_t p_client_id, const String &p_status, const String &p_message);
	void send_continue(const std::shared_ptr<ClientInfo> &p_client, const Ref<QUORLReceivedHTTPRequest> &p_head);
	String check_request_source(const Ref<QUORLReceivedHTTPRequest> &p_request) const;

	// Called for every request refused before it reaches the handler.
	virtual void report_refused_request(const String &p_message) {}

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

	// Whether a Host header names this machine's loopback interface (with the given port, or none).
	static bool is_loopback_host(const String &p_host, int32_t p_port);
	// Whether an Origin header names a page served from this machine's loopback interface.
	static bool is_loopback_origin(const String &p_origin);
};

} // namespace godot

#endif // QUORL_HTTP_SERVER_H
