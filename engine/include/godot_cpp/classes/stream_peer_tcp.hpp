/*
 * Declares StreamPeerTCP, a StreamPeer over a TCP socket that overrides the three transport hooks.
 * A connection begins either through connect_to_host, which keeps the target address in
 * _peer_address, or through _accept_socket, which adopts a socket that TCPServer has accepted.
 * _status records progress through the Status values.
 */
#ifndef GODOT_STREAM_PEER_TCP_HPP
#define GODOT_STREAM_PEER_TCP_HPP

#include <godot_cpp/classes/stream_peer.hpp>

#include <vector>

namespace godot {

class StreamPeerTCP : public StreamPeer {
	GDEXTENSION_CLASS(StreamPeerTCP, StreamPeer)

protected:
	static void _bind_methods() {}

public:
	enum Status {
		STATUS_NONE = 0,
		STATUS_CONNECTING = 1,
		STATUS_CONNECTED = 2,
		STATUS_ERROR = 3,
	};

	StreamPeerTCP();
	~StreamPeerTCP();

	// host defaults to "*", the wildcard meaning all local addresses, so binding needs only a
	// port.
	Error bind(int32_t port, const String &host = "*");
	Error connect_to_host(const String &host, int32_t port);
	Error poll();
	StreamPeerTCP::Status get_status() const;
	String get_connected_host() const;
	int32_t get_connected_port() const;
	int32_t get_local_port() const;
	void disconnect_from_host();
	void set_no_delay(bool enabled);

	// Stand-in internals.
	Error _stream_write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block) override;
	Error _stream_read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block) override;
	int32_t _stream_available() const override;
	// Takes over a connected socket (from TCPServer::take_connection).
	void _accept_socket(int p_fd, const String &p_host, int32_t p_port);

private:
	// -1 marks that no socket is held.
	int _fd = -1;
	Status _status = STATUS_NONE;
	String _peer_host;
	int32_t _peer_port = 0;
	// The deadline for a pending connection, in milliseconds, as an unsigned 64-bit value.
	uint64_t _connect_deadline_msec = 0;
	std::vector<uint8_t> _peer_address; // sockaddr of the host being connected to
};

} // namespace godot

#endif // GODOT_STREAM_PEER_TCP_HPP
