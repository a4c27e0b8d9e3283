/*
 * Listens on one TCP socket and hands out accepted connections as StreamPeerTCP objects. listen
 * binds the socket and starts listening. take_connection checks readiness with a zero-timeout poll
 * before it accepts, so it returns an empty Ref instead of blocking when no client is waiting.
 * stop closes the socket, and the destructor calls it.
 */
#include <godot_cpp/classes/tcp_server.hpp>

#include "io/net_socket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace godot {

namespace {
// This is the backlog passed to listen(): how many finished handshakes the kernel queues until
// take_connection accepts them.
const int MAX_PENDING_CONNECTIONS = 8;
}

TCPServer::TCPServer() {}

TCPServer::~TCPServer() {
	stop();
}

Error TCPServer::listen(uint16_t port, const String &bind_address) {
	ERR_FAIL_COND_V(_fd >= 0, ERR_ALREADY_IN_USE);
	internal::NetAddress address;
	ERR_FAIL_COND_V(!internal::parse_ip(bind_address, port, address), ERR_INVALID_PARAMETER);
	_fd = internal::open_tcp_socket(address);
	ERR_FAIL_COND_V(_fd < 0, ERR_CANT_CREATE);
	int yes = 1;
	setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
	// A bind failure, usually a port that is already taken, is reported as ERR_ALREADY_IN_USE.
	// stop() closes the socket so listen can be tried again.
	if (::bind(_fd, reinterpret_cast<sockaddr *>(&address.storage), address.length) != 0) {
		stop();
		return ERR_ALREADY_IN_USE;
	}
	if (::listen(_fd, MAX_PENDING_CONNECTIONS) != 0) {
		stop();
		return FAILED;
	}
	return OK;
}

bool TCPServer::is_connection_available() const {
	if (_fd < 0) {
		return false;
	}
	return internal::poll_socket(_fd, POLLIN, 0) == 1;
}

bool TCPServer::is_listening() const {
	return _fd >= 0;
}

int32_t TCPServer::get_local_port() const {
	if (_fd < 0) {
		return 0;
	}
	sockaddr_storage address = {};
	socklen_t len = sizeof(address);
	if (getsockname(_fd, reinterpret_cast<sockaddr *>(&address), &len) != 0) {
		return 0;
	}
	int port = 0;
	internal::address_text(reinterpret_cast<sockaddr *>(&address), port);
	return port;
}

Ref<StreamPeerTCP> TCPServer::take_connection() {
	if (!is_connection_available()) {
		return Ref<StreamPeerTCP>();
	}
	sockaddr_storage address = {};
	socklen_t len = sizeof(address);
	// Accepted sockets are non-blocking and close-on-exec from the start, so StreamPeerTCP's reads
	// and writes see EAGAIN rather than block.
	int fd = accept4(_fd, reinterpret_cast<sockaddr *>(&address), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
	if (fd < 0) {
		return Ref<StreamPeerTCP>();
	}
	int port = 0;
	// The peer's address text and port are taken from the address that accept4 filled in.
	String host = internal::address_text(reinterpret_cast<sockaddr *>(&address), port);
	Ref<StreamPeerTCP> peer;
	peer.instantiate();
	peer->_accept_socket(fd, host, port);
	return peer;
}

void TCPServer::stop() {
	if (_fd >= 0) {
		::close(_fd);
		_fd = -1;
	}
}

} // namespace godot
