#ifndef LOOPBACK_HTTP_SERVER_H
#define LOOPBACK_HTTP_SERVER_H

#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace test_http {

// Writes a self-signed certificate for p_host (cert.pem) and its key (key.pem) into p_dir.
// False when openssl failed.
bool make_certificate(const std::string &p_dir, const std::string &p_host);

// An HTTP server on a free loopback port, serving from a thread of its own, one connection after
// another: it reads each request whole (head and Content-Length body), keeps it, and answers with a
// fixed reply, or with nothing. Over TLS when given the folder of a make_certificate pair.
class LoopbackHTTPServer {
public:
	struct Options {
		// The bytes sent back; empty closes the connection without a reply.
		std::string reply;
		// Keeps each connection open, unanswered, until the client goes.
		bool silent = false;
		// Folder of cert.pem and key.pem; empty for plain HTTP.
		std::string certificate_dir;
		// Connections served before the server stops accepting; 0 for no limit.
		int connections = 1;
	};

	explicit LoopbackHTTPServer(Options p_options);
	~LoopbackHTTPServer();

	LoopbackHTTPServer(const LoopbackHTTPServer &) = delete;
	LoopbackHTTPServer &operator=(const LoopbackHTTPServer &) = delete;

	// The requests read so far, in order.
	std::vector<std::string> requests();

	int port = 0;

private:
	class Connection;

	Options options;
	SSL_CTX *context = nullptr;
	int fd = -1;
	std::thread thread;
	std::mutex mutex;
	std::vector<std::string> received;

	void serve();
	void answer(Connection &p_connection);
};

} // namespace test_http

#endif // LOOPBACK_HTTP_SERVER_H
