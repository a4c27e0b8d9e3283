#ifndef GODOT_STANDIN_IO_NET_SOCKET_H
#define GODOT_STANDIN_IO_NET_SOCKET_H

#include <godot_cpp/variant/string.hpp>

#include <sys/socket.h>

namespace godot::internal {

// An IP address with a port, as a socket address.
struct NetAddress {
	sockaddr_storage storage = {};
	socklen_t length = 0;
	int family = 0;
	bool wildcard = false;
};

// Parses "*" (any address), an IPv4 or an IPv6 address text. False for anything else.
bool parse_ip(const String &p_text, int p_port, NetAddress &r_address);
// Resolves a host name (or takes an address text). False when it does not resolve.
bool resolve_host(const String &p_host, int p_port, NetAddress &r_address);
// "127.0.0.1" for IPv4 and IPv4-mapped IPv6 addresses, the usual text for IPv6.
String address_text(const sockaddr *p_address, int &r_port);

// A non-blocking TCP socket of the address's family; a wildcard address makes a dual-stack socket
// (IPv4 only where IPv6 is missing). -1 on failure.
int open_tcp_socket(NetAddress &r_address);
// 0 when nothing happened within the timeout, 1 when ready, -1 on a socket error.
int poll_socket(int p_fd, short p_events, int p_timeout_msec);
int available_bytes(int p_fd);

} // namespace godot::internal

#endif // GODOT_STANDIN_IO_NET_SOCKET_H
