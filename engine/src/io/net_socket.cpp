/*
 * Builds socket addresses from address text or host names, turns them back into text, opens
 * non-blocking TCP sockets and wraps poll and FIONREAD. A NetAddress fills with storage, length,
 * family and the wildcard flag in parse_ip or resolve_host, and then goes to open_tcp_socket,
 * which can rewrite it into an IPv4 wildcard when an IPv6 socket cannot be made. The port is
 * always kept in network byte order inside storage.
 */
#include "io/net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace godot::internal {

// r_address is reset first so that nothing from an earlier use remains, even when this returns
// false. IPv4 text is tried before IPv6, and the port is cast to uint16, so 65536 becomes 0.
bool parse_ip(const String &p_text, int p_port, NetAddress &r_address) {
	r_address = NetAddress();
	if (p_text == "*") {
		sockaddr_in6 *addr = reinterpret_cast<sockaddr_in6 *>(&r_address.storage);
		addr->sin6_family = AF_INET6;
		addr->sin6_addr = in6addr_any;
		addr->sin6_port = htons(uint16_t(p_port));
		r_address.length = sizeof(sockaddr_in6);
		r_address.family = AF_INET6;
		r_address.wildcard = true;
		return true;
	}
	CharString text = p_text.utf8();
	in_addr v4;
	if (inet_pton(AF_INET, text.get_data(), &v4) == 1) {
		sockaddr_in *addr = reinterpret_cast<sockaddr_in *>(&r_address.storage);
		addr->sin_family = AF_INET;
		addr->sin_addr = v4;
		addr->sin_port = htons(uint16_t(p_port));
		r_address.length = sizeof(sockaddr_in);
		r_address.family = AF_INET;
		return true;
	}
	in6_addr v6;
	if (inet_pton(AF_INET6, text.get_data(), &v6) == 1) {
		sockaddr_in6 *addr = reinterpret_cast<sockaddr_in6 *>(&r_address.storage);
		addr->sin6_family = AF_INET6;
		addr->sin6_addr = v6;
		addr->sin6_port = htons(uint16_t(p_port));
		r_address.length = sizeof(sockaddr_in6);
		r_address.family = AF_INET6;
		return true;
	}
	return false;
}

bool resolve_host(const String &p_host, int p_port, NetAddress &r_address) {
	// "*" is kept out of the wildcard path here, so getaddrinfo gets it as a host name. Only the
	// first address getaddrinfo returns is used.
	if (p_host != "*" && parse_ip(p_host, p_port, r_address)) {
		return true;
	}
	addrinfo hints = {};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo *result = nullptr;
	// No service is given to getaddrinfo, so the port is written into the address afterwards,
	// according to its family.
	if (getaddrinfo(p_host.utf8().get_data(), nullptr, &hints, &result) != 0 || !result) {
		return false;
	}
	r_address = NetAddress();
	memcpy(&r_address.storage, result->ai_addr, result->ai_addrlen);
	r_address.length = result->ai_addrlen;
	r_address.family = result->ai_family;
	if (r_address.family == AF_INET) {
		reinterpret_cast<sockaddr_in *>(&r_address.storage)->sin_port = htons(uint16_t(p_port));
	} else {
		reinterpret_cast<sockaddr_in6 *>(&r_address.storage)->sin6_port = htons(uint16_t(p_port));
	}
	freeaddrinfo(result);
	return true;
}

String address_text(const sockaddr *p_address, int &r_port) {
	char buffer[INET6_ADDRSTRLEN] = {};
	if (p_address->sa_family == AF_INET) {
		const sockaddr_in *addr = reinterpret_cast<const sockaddr_in *>(p_address);
		inet_ntop(AF_INET, &addr->sin_addr, buffer, sizeof(buffer));
		r_port = ntohs(addr->sin_port);
		return String(buffer);
	}
	const sockaddr_in6 *addr = reinterpret_cast<const sockaddr_in6 *>(p_address);
	r_port = ntohs(addr->sin6_port);
	if (IN6_IS_ADDR_V4MAPPED(&addr->sin6_addr)) {
		in_addr v4;
		memcpy(&v4, &addr->sin6_addr.s6_addr[12], 4);
		inet_ntop(AF_INET, &v4, buffer, sizeof(buffer));
		return String(buffer);
	}
	inet_ntop(AF_INET6, &addr->sin6_addr, buffer, sizeof(buffer));
	return String(buffer);
}

int open_tcp_socket(NetAddress &r_address) {
	int fd = socket(r_address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	// Only a wildcard IPv6 address falls back to IPv4. The port is read out before r_address is
	// reset, and the wildcard flag is set again after the reset.
	if (fd < 0 && r_address.wildcard && r_address.family == AF_INET6) {
		// No IPv6 here: fall back to IPv4 for "any address".
		int port = ntohs(reinterpret_cast<sockaddr_in6 *>(&r_address.storage)->sin6_port);
		r_address = NetAddress();
		sockaddr_in *addr = reinterpret_cast<sockaddr_in *>(&r_address.storage);
		addr->sin_family = AF_INET;
		addr->sin_addr.s_addr = htonl(INADDR_ANY);
		addr->sin_port = htons(uint16_t(port));
		r_address.length = sizeof(sockaddr_in);
		r_address.family = AF_INET;
		r_address.wildcard = true;
		fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	}
	// IPV6_V6ONLY is off for a wildcard socket so that it also accepts IPv4 peers, and on for a
	// specific IPv6 address.
	if (fd >= 0 && r_address.family == AF_INET6) {
		int v6only = r_address.wildcard ? 0 : 1;
		setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof(v6only));
	}
	return fd;
}

// The poll is retried on EINTR, and each retry starts the full timeout again. POLLERR or POLLNVAL
// gives -1 even when the socket is also ready, while POLLHUP by itself counts as ready.
int poll_socket(int p_fd, short p_events, int p_timeout_msec) {
	pollfd pfd = {};
	pfd.fd = p_fd;
	pfd.events = p_events;
	int ret;
	do {
		ret = poll(&pfd, 1, p_timeout_msec);
	} while (ret < 0 && errno == EINTR);
	if (ret < 0 || (pfd.revents & (POLLERR | POLLNVAL))) {
		return -1;
	}
	return ret == 0 ? 0 : 1;
}

// The count of bytes waiting to be read; -1 when ioctl fails.
int available_bytes(int p_fd) {
	int count = 0;
	if (ioctl(p_fd, FIONREAD, &count) != 0) {
		return -1;
	}
	return count;
}

} // namespace godot::internal
