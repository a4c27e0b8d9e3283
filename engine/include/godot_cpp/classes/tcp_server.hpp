/*
 * Declares TCPServer, which holds one listening socket in _fd (starting at -1) and passes accepted
 * connections out as StreamPeerTCP references through take_connection.
 */
#ifndef GODOT_TCP_SERVER_HPP
#define GODOT_TCP_SERVER_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/classes/stream_peer_tcp.hpp>

namespace godot {

class TCPServer : public RefCounted {
	GDEXTENSION_CLASS(TCPServer, RefCounted)

	int _fd = -1;

protected:
	static void _bind_methods() {}

public:
	TCPServer();
	~TCPServer();

	// port is a 16-bit unsigned value here, while StreamPeerTCP::bind takes an int32_t.
	Error listen(uint16_t port, const String &bind_address = "*");
	bool is_connection_available() const;
	bool is_listening() const;
	int32_t get_local_port() const;
	Ref<StreamPeerTCP> take_connection();
	void stop();
};

} // namespace godot

#endif // GODOT_TCP_SERVER_HPP
