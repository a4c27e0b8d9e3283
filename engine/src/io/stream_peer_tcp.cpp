/*
 * Wraps one POSIX TCP socket descriptor as a stream peer with a small status machine of NONE,
 * CONNECTING, CONNECTED and ERROR. A peer reaches CONNECTED in one of two ways. connect_to_host
 * may leave it CONNECTING until poll() sees the handshake finish or the configured deadline pass.
 * _accept_socket adopts a descriptor that the server has already accepted. Reads and writes go
 * straight to recv and send, retry on EINTR and, in blocking mode, wait on poll_socket for
 * readiness; a hard socket error or a peer close runs disconnect_from_host, so callers must check
 * get_status after I/O.
 */
#include <godot_cpp/classes/stream_peer_tcp.hpp>

#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/time.hpp>

#include "io/net_socket.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace godot {

StreamPeerTCP::StreamPeerTCP() {}

StreamPeerTCP::~StreamPeerTCP() {
	disconnect_from_host();
}

// Adopts a descriptor that TCPServer::take_connection got from accept4. Any socket this peer
// already held is closed first, and the peer goes straight to CONNECTED with no handshake step.
void StreamPeerTCP::_accept_socket(int p_fd, const String &p_host, int32_t p_port) {
	disconnect_from_host();
	_fd = p_fd;
	_status = STATUS_CONNECTED;
	_peer_host = p_host;
	_peer_port = p_port;
}

Error StreamPeerTCP::bind(int32_t port, const String &host) {
	// A descriptor that is already open, from an earlier bind or a live connection, blocks binding
	// again.
	ERR_FAIL_COND_V(_fd >= 0, ERR_ALREADY_IN_USE);
	// Port 0 is accepted here and leaves the choice of local port to the system; get_local_port
	// reads back the port that was chosen.
	ERR_FAIL_COND_V_MSG(port < 0 || port > 65535, ERR_INVALID_PARAMETER, "The local port number must be between 0 and 65535 (inclusive).");
	internal::NetAddress address;
	ERR_FAIL_COND_V(!internal::parse_ip(host, port, address), ERR_INVALID_PARAMETER);
	_fd = internal::open_tcp_socket(address);
	if (_fd < 0) {
		return ERR_CANT_CREATE;
	}
	int yes = 1;
	// SO_REUSEADDR lets the port be bound again while an earlier connection on it lingers in
	// TIME_WAIT; the setsockopt result is not checked.
	setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
	if (::bind(_fd, reinterpret_cast<sockaddr *>(&address.storage), address.length) != 0) {
		::close(_fd);
		// The descriptor is reset so a failed bind leaves the peer as if bind was never called,
		// and a later connect_to_host opens its own socket.
		_fd = -1;
		return ERR_UNAVAILABLE;
	}
	return OK;
}

Error StreamPeerTCP::connect_to_host(const String &host, int32_t port) {
	internal::NetAddress address;
	// An address that resolve_host flags as wildcard is refused the same way as a failed lookup.
	if (!internal::resolve_host(host, port, address) || address.wildcard) {
		return ERR_CANT_RESOLVE;
	}
	ERR_FAIL_COND_V(_status != STATUS_NONE, ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V_MSG(port < 1 || port > 65535, ERR_INVALID_PARAMETER, "The remote port number must be between 1 and 65535 (inclusive).");
	// A socket made by an earlier bind() is reused, so the connection leaves from that bound local
	// port.
	if (_fd < 0) {
		_fd = internal::open_tcp_socket(address);
		if (_fd < 0) {
			return ERR_CANT_CREATE;
		}
	}
	int64_t timeout_seconds = ProjectSettings::get_singleton()->get_setting("network/limits/tcp/connect_timeout_seconds", 30);
	// The deadline is in engine ticks. With the default 30 s and ticks at 5000 ms it is 35000, and
	// poll() checks it while CONNECTING.
	_connect_deadline_msec = Time::get_singleton()->get_ticks_msec() + uint64_t(timeout_seconds) * 1000;
	int ret;
	// connect is retried for as long as a signal interrupts it.
	do {
		ret = ::connect(_fd, reinterpret_cast<sockaddr *>(&address.storage), address.length);
	} while (ret != 0 && errno == EINTR);
	if (ret == 0) {
		_status = STATUS_CONNECTED;
	} else if (errno == EINPROGRESS || errno == EALREADY || errno == EAGAIN) {
		_status = STATUS_CONNECTING;
	} else {
		ERR_PRINT("Connection to remote host failed!");
		// This closes the descriptor, including one made by bind, and returns the peer to
		// STATUS_NONE.
		disconnect_from_host();
		return FAILED;
	}
	int ignored_port = 0;
	// address_text also reports a port through its second argument. That value is dropped and the
	// requested port is stored instead.
	_peer_host = internal::address_text(reinterpret_cast<sockaddr *>(&address.storage), ignored_port);
	_peer_port = port;
	return OK;
}

Error StreamPeerTCP::poll() {
	if (_status == STATUS_CONNECTED) {
		int readable = internal::poll_socket(_fd, POLLIN, 0);
		// A readable socket with zero bytes queued means the next recv would return 0. This path
		// ends in STATUS_NONE, not STATUS_ERROR.
		if (readable == 1 && internal::available_bytes(_fd) == 0) {
			// The peer closed its side.
			disconnect_from_host();
			return OK;
		}
		if (internal::poll_socket(_fd, POLLIN | POLLOUT, 0) < 0) {
			disconnect_from_host();
			// The status is set after disconnect_from_host, which would otherwise leave
			// STATUS_NONE; each error path below uses the same order.
			_status = STATUS_ERROR;
			return FAILED;
		}
		return OK;
	}
	if (_status != STATUS_CONNECTING) {
		return OK;
	}
	// A zero timeout makes this a non-blocking check, and SO_ERROR holds the outcome of the
	// pending connect.
	int ready = internal::poll_socket(_fd, POLLOUT, 0);
	int so_error = 0;
	socklen_t len = sizeof(so_error);
	getsockopt(_fd, SOL_SOCKET, SO_ERROR, &so_error, &len);
	if (ready == 1 && so_error == 0) {
		_status = STATUS_CONNECTED;
		return OK;
	}
	// The connect is still in progress, and only the deadline from connect_to_host can fail it
	// here. poll() must therefore be called repeatedly to move the state on.
	if (ready == 0 && so_error == 0) {
		if (Time::get_singleton()->get_ticks_msec() > _connect_deadline_msec) {
			disconnect_from_host();
			_status = STATUS_ERROR;
			return ERR_CONNECTION_ERROR;
		}
		return OK;
	}
	// Any other mix of results, such as a nonzero SO_ERROR or a poll failure, counts as a failed
	// connect.
	disconnect_from_host();
	_status = STATUS_ERROR;
	return ERR_CONNECTION_ERROR;
}

StreamPeerTCP::Status StreamPeerTCP::get_status() const {
	return _status;
}

String StreamPeerTCP::get_connected_host() const {
	return _peer_host;
}

int32_t StreamPeerTCP::get_connected_port() const {
	return _peer_port;
}

// Asks the kernel for the bound local address. A failed query gives 0, and so does a peer with no
// socket, after the error message.
int32_t StreamPeerTCP::get_local_port() const {
	ERR_FAIL_COND_V(_fd < 0, 0);
	sockaddr_storage address = {};
	socklen_t len = sizeof(address);
	if (getsockname(_fd, reinterpret_cast<sockaddr *>(&address), &len) != 0) {
		return 0;
	}
	int port = 0;
	internal::address_text(reinterpret_cast<sockaddr *>(&address), port);
	return port;
}

// Closes the descriptor if there is one and resets status, deadline, host and port, so a later
// connect_to_host passes its STATUS_NONE check. On a peer that is already closed it only resets
// these fields.
void StreamPeerTCP::disconnect_from_host() {
	if (_fd >= 0) {
		::close(_fd);
		_fd = -1;
	}
	_connect_deadline_msec = 0;
	_status = STATUS_NONE;
	_peer_host = String();
	_peer_port = 0;
}

void StreamPeerTCP::set_no_delay(bool enabled) {
	ERR_FAIL_COND(_fd < 0);
	int flag = enabled ? 1 : 0;
	// TCP_NODELAY turns off Nagle's algorithm so that small writes go out at once.
	setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof(flag));
}

// Sends until all p_bytes are out. In non-blocking mode it returns OK with the partial count once
// the socket buffer fills, so 60 of 100 bytes gives r_sent 60. In blocking mode it waits for
// writability with no timeout instead.
Error StreamPeerTCP::_stream_write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block) {
	r_sent = 0;
	if (_status != STATUS_CONNECTED) {
		return FAILED;
	}
	int total = 0;
	while (total < p_bytes) {
		// MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
		// SIGPIPE.
		ssize_t sent = ::send(_fd, p_data + total, size_t(p_bytes - total), MSG_NOSIGNAL);
		if (sent < 0) {
			if (errno == EINTR) {
				continue;
			}
			if (errno != EAGAIN && errno != EWOULDBLOCK) {
				disconnect_from_host();
				return FAILED;
			}
			if (!p_block) {
				r_sent = total;
				return OK;
			}
			if (internal::poll_socket(_fd, POLLOUT, -1) < 0) {
				disconnect_from_host();
				return FAILED;
			}
			continue;
		}
		total += int(sent);
	}
	r_sent = total;
	return OK;
}

// In non-blocking mode this returns after the first recv that yields data, so r_received may be
// below p_bytes. In blocking mode it loops until the buffer is full and waits on POLLIN between
// empty reads.
Error StreamPeerTCP::_stream_read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block) {
	r_received = 0;
	if (_status != STATUS_CONNECTED) {
		return FAILED;
	}
	int total = 0;
	while (total < p_bytes) {
		ssize_t count = ::recv(_fd, p_buffer + total, size_t(p_bytes - total), 0);
		if (count < 0) {
			if (errno == EINTR) {
				continue;
			}
			if (errno != EAGAIN && errno != EWOULDBLOCK) {
				disconnect_from_host();
				return FAILED;
			}
			if (!p_block) {
				r_received = total;
				return OK;
			}
			if (internal::poll_socket(_fd, POLLIN, -1) < 0) {
				disconnect_from_host();
				return FAILED;
			}
			continue;
		}
		// A zero from recv is an orderly close by the peer. The bytes already read are still
		// reported, but the socket is gone.
		if (count == 0) {
			// The peer closed its side.
			disconnect_from_host();
			r_received = total;
			return ERR_FILE_EOF;
		}
		total += int(count);
		if (!p_block) {
			r_received = total;
			return OK;
		}
	}
	r_received = total;
	return OK;
}

int32_t StreamPeerTCP::_stream_available() const {
	// -1 marks a peer with no socket, which is distinct from 0 bytes waiting.
	ERR_FAIL_COND_V(_fd < 0, -1);
	return internal::available_bytes(_fd);
}

} // namespace godot
