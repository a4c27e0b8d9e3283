/*
 * Runs a small HTTP or HTTPS server for tests on a loopback port the system picks. The constructor
 * sets up an optional TLS context, binds and listens, then starts a thread in serve, which accepts
 * connections one at a time. Each connection is wrapped in Connection, which does the TLS
 * handshake when a context exists, and answer reads the whole request, stores it under the mutex
 * and replies, stays silent or closes. The destructor shuts the listening socket so accept fails,
 * serve returns and the thread can be joined.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <regex>

namespace test_http {

bool make_certificate(const std::string &p_dir, const std::string &p_host) {
	const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + p_host + " -addext subjectAltName=DNS:" + p_host + " -keyout '" + p_dir + "/key.pem' -out '" + p_dir + "/cert.pem' >/dev/null 2>&1";
	return std::system(command.c_str()) == 0;
}

// One accepted connection, read and written in plain text or through TLS.
class LoopbackHTTPServer::Connection {
public:
	Connection(int p_fd, SSL_CTX *p_context) :
			fd(p_fd) {
		if (p_context != nullptr) {
			ssl = SSL_new(p_context);
			SSL_set_fd(ssl, fd);
			// When the handshake fails, ready stays false, so serve skips answer and the
			// destructor only closes the socket.
			ready = SSL_accept(ssl) == 1;
		}
	}
	~Connection() {
		if (ssl != nullptr) {
			SSL_free(ssl);
		}
		close(fd);
	}

	bool ready = true;

	// A result of zero or less means the peer closed or an error occurred, and answer stops
	// reading on it.
	int read(char *r_buffer, int p_size) { return ssl != nullptr ? SSL_read(ssl, r_buffer, p_size) : int(recv(fd, r_buffer, size_t(p_size), 0)); }
	void write(const std::string &p_bytes) {
		if (ssl != nullptr) {
			SSL_write(ssl, p_bytes.data(), int(p_bytes.size()));
		} else {
			send(fd, p_bytes.data(), p_bytes.size(), MSG_NOSIGNAL);
		}
	}
	void finish() {
		if (ssl != nullptr) {
			SSL_shutdown(ssl);
		}
	}

private:
	int fd = -1;
	SSL *ssl = nullptr;
};

LoopbackHTTPServer::LoopbackHTTPServer(Options p_options) :
		options(std::move(p_options)) {
	if (!options.certificate_dir.empty()) {
		context = SSL_CTX_new(TLS_server_method());
		SSL_CTX_use_certificate_file(context, (options.certificate_dir + "/cert.pem").c_str(), SSL_FILETYPE_PEM);
		SSL_CTX_use_PrivateKey_file(context, (options.certificate_dir + "/key.pem").c_str(), SSL_FILETYPE_PEM);
	}
	fd = socket(AF_INET, SOCK_STREAM, 0);
	// The zeroed port asks the system for any free port, which getsockname then reads back into
	// port.
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
	socklen_t length = sizeof(address);
	getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
	port = ntohs(address.sin_port);
	listen(fd, 8);
	thread = std::thread([this]() { serve(); });
}

LoopbackHTTPServer::~LoopbackHTTPServer() {
	// Shutting the socket down makes a blocked accept fail, so serve returns and join cannot hang.
	shutdown(fd, SHUT_RDWR);
	close(fd);
	thread.join();
	if (context != nullptr) {
		SSL_CTX_free(context);
	}
}

std::vector<std::string> LoopbackHTTPServer::requests() {
	std::lock_guard<std::mutex> lock(mutex);
	return received;
}

void LoopbackHTTPServer::serve() {
	// A write to a client that has gone fails here instead of ending the test process (TLS writes
	// cannot ask for MSG_NOSIGNAL).
	sigset_t pipe_signal;
	sigemptyset(&pipe_signal);
	sigaddset(&pipe_signal, SIGPIPE);
	pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
	for (int served = 0; options.connections == 0 || served < options.connections; served++) {
		const int client = accept(fd, nullptr, nullptr);
		if (client < 0) {
			return;
		}
		Connection connection(client, context);
		if (connection.ready) {
			answer(connection);
		}
	}
}

void LoopbackHTTPServer::answer(Connection &p_connection) {
	std::string request;
	char buffer[65536];
	// wanted stays npos until the blank line ending the head arrives; a head ending at offset 40
	// with Content-Length 10 gives 40 + 4 + 10 = 54 bytes.
	size_t wanted = std::string::npos;
	while (wanted == std::string::npos || request.size() < wanted) {
		const int got = p_connection.read(buffer, sizeof(buffer));
		if (got <= 0) {
			break;
		}
		request.append(buffer, size_t(got));
		const size_t head_end = request.find("\r\n\r\n");
		if (wanted == std::string::npos && head_end != std::string::npos) {
			std::smatch match;
			const std::string head = request.substr(0, head_end);
			const std::regex length_header("Content-Length: *(\\d+)", std::regex::icase);
			// A head with no Content-Length header counts as having an empty body.
			wanted = head_end + 4 + (std::regex_search(head, match, length_header) ? std::stoul(match[1]) : 0);
		}
	}
	{
		std::lock_guard<std::mutex> lock(mutex);
		received.push_back(request);
	}
	if (options.silent) {
		// Drains reads until the client closes, keeping the connection open and unanswered.
		while (p_connection.read(buffer, sizeof(buffer)) > 0) {
		}
		return;
	}
	if (!options.reply.empty()) {
		p_connection.write(options.reply);
	}
	p_connection.finish();
}

} // namespace test_http
