/*
 * Performs one HTTP/1.1 request, following redirects, on a detached worker thread, and publishes
 * progress and outcome through the transfer's status, downloaded, body_size, response fields,
 * result and done. run parses and resolves the URL (through an optional host-to-address map),
 * opens a Connection, starts TLS when asked, and sends the request. It then reads the head and the
 * body, whether chunked, length-delimited or read until close, and finally either loops for a
 * redirect or inflates and stores the body. Connection waits in short poll slices and checks the
 * shared cancel flag between them. The host map and extra CA file are process-wide and guarded by
 * one mutex.
 */
#include "io/http_transfer.h"

#include "io/net_socket.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace godot::internal {

namespace {

// HTTPRequest::Result values.
enum {
	// Only the results this code reports are listed, keeping their HTTPRequest::Result numbers, so
	// the numbering skips 10 and 11.
	RESULT_SUCCESS = 0,
	RESULT_CHUNKED_BODY_SIZE_MISMATCH = 1,
	RESULT_CANT_CONNECT = 2,
	RESULT_CANT_RESOLVE = 3,
	RESULT_CONNECTION_ERROR = 4,
	RESULT_TLS_HANDSHAKE_ERROR = 5,
	RESULT_NO_RESPONSE = 6,
	RESULT_BODY_SIZE_LIMIT_EXCEEDED = 7,
	RESULT_BODY_DECOMPRESS_FAILED = 8,
	RESULT_REQUEST_FAILED = 9,
	RESULT_REDIRECT_LIMIT_REACHED = 12,
};

// HTTPClient::Status values.
enum {
	// Only the states run passes through are listed, with their HTTPClient::Status numbers.
	STATUS_DISCONNECTED = 0,
	STATUS_RESOLVING = 1,
	STATUS_CONNECTING = 3,
	STATUS_REQUESTING = 6,
	STATUS_BODY = 7,
};

// Longest single socket wait, which bounds how late a cancel is noticed while connecting, during
// the TLS handshake, or while sending or receiving.
constexpr int POLL_SLICE_MSEC = 20;

struct HostTarget {
	std::string address;
	int port = 0;
};

// Guards host_map and extra_ca_file, which the setters may change from other threads while
// transfers read them.
std::mutex &settings_mutex() {
	static std::mutex mutex;
	return mutex;
}

// Keys are lower-cased host names, so lookups in resolve ignore case.
std::map<std::string, HostTarget> &host_map() {
	static std::map<std::string, HostTarget> map;
	return map;
}

std::string &extra_ca_file() {
	static std::string path;
	return path;
}

std::string lower(std::string p_text) {
	std::transform(p_text.begin(), p_text.end(), p_text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	return p_text;
}

std::string trim(const std::string &p_text) {
	size_t begin = p_text.find_first_not_of(" \t\r\n");
	if (begin == std::string::npos) {
		return std::string();
	}
	size_t end = p_text.find_last_not_of(" \t\r\n");
	return p_text.substr(begin, end - begin + 1);
}

// A connected socket, with TLS on top when asked for; every wait gives way to a cancel.
class Connection {
public:
	explicit Connection(const std::atomic<bool> &p_cancelled) :
			cancelled(p_cancelled) {}
	~Connection() { close(); }

	// Handles a non-blocking socket: an EINPROGRESS connect is completed by polling for
	// writability and then reading SO_ERROR, and a poll timeout just repeats the loop until
	// cancel.
	bool connect_to(NetAddress &p_address) {
		fd = open_tcp_socket(p_address);
		if (fd < 0) {
			return false;
		}
		if (::connect(fd, reinterpret_cast<sockaddr *>(&p_address.storage), p_address.length) == 0) {
			return true;
		}
		if (errno != EINPROGRESS) {
			return false;
		}
		while (!cancelled) {
			int ready = poll_socket(fd, POLLOUT, POLL_SLICE_MSEC);
			if (ready < 0) {
				return false;
			}
			if (ready > 0) {
				int error = 0;
				socklen_t length = sizeof(error);
				getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
				return error == 0;
			}
		}
		return false;
	}

	bool start_tls(const std::string &p_host) {
		context = SSL_CTX_new(TLS_client_method());
		if (context == nullptr) {
			return false;
		}
		// Peers are verified against the system trust store plus the extra CA file when one is
		// set; with SSL_VERIFY_PEER an unverified certificate makes SSL_connect fail.
		SSL_CTX_set_default_verify_paths(context);
		{
			std::lock_guard<std::mutex> lock(settings_mutex());
			if (!extra_ca_file().empty()) {
				SSL_CTX_load_verify_locations(context, extra_ca_file().c_str(), nullptr);
			}
		}
		SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
		ssl = SSL_new(context);
		if (ssl == nullptr) {
			return false;
		}
		// SNI and the hostname check both use the URL host, not any mapped address, so a mapped
		// host must still present a certificate for its own name.
		SSL_set_tlsext_host_name(ssl, p_host.c_str());
		X509_VERIFY_PARAM *param = SSL_get0_param(ssl);
		X509_VERIFY_PARAM_set1_host(param, p_host.c_str(), 0);
		SSL_set_fd(ssl, fd);
		// When the handshake wants to read or write, the loop polls for one slice and retries; any
		// other error ends it. Context and SSL object are freed by close even on failure.
		while (!cancelled) {
			int result = SSL_connect(ssl);
			if (result == 1) {
				return true;
			}
			int error = SSL_get_error(ssl, result);
			if (error == SSL_ERROR_WANT_READ) {
				poll_socket(fd, POLLIN, POLL_SLICE_MSEC);
			} else if (error == SSL_ERROR_WANT_WRITE) {
				poll_socket(fd, POLLOUT, POLL_SLICE_MSEC);
			} else {
				return false;
			}
		}
		return false;
	}

	bool write_all(const std::string &p_data) {
		size_t sent = 0;
		while (sent < p_data.size()) {
			if (cancelled) {
				return false;
			}
			if (ssl != nullptr) {
				int result = SSL_write(ssl, p_data.data() + sent, int(p_data.size() - sent));
				if (result > 0) {
					sent += size_t(result);
					continue;
				}
				int error = SSL_get_error(ssl, result);
				if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
					poll_socket(fd, error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, POLL_SLICE_MSEC);
					continue;
				}
				return false;
			}
			// MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; a zero return falls
			// through to failure.
			ssize_t result = ::send(fd, p_data.data() + sent, p_data.size() - sent, MSG_NOSIGNAL);
			if (result > 0) {
				sent += size_t(result);
			} else if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
				poll_socket(fd, POLLOUT, POLL_SLICE_MSEC);
			} else {
				return false;
			}
		}
		return true;
	}

	// Appends what arrives to `r_buffer`. 1: bytes read; 0: the peer closed; -1: error or cancel.
	int read_some(std::string &r_buffer) {
		char chunk[16384];
		while (!cancelled) {
			if (ssl != nullptr) {
				int result = SSL_read(ssl, chunk, sizeof(chunk));
				if (result > 0) {
					r_buffer.append(chunk, size_t(result));
					return 1;
				}
				int error = SSL_get_error(ssl, result);
				if (error == SSL_ERROR_ZERO_RETURN) {
					return 0;
				}
				if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
					poll_socket(fd, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, POLL_SLICE_MSEC);
					continue;
				}
				// A peer that closes without a TLS close notice ends the stream too.
				return error == SSL_ERROR_SYSCALL && ERR_peek_error() == 0 ? 0 : -1;
			}
			ssize_t result = ::recv(fd, chunk, sizeof(chunk), 0);
			if (result > 0) {
				r_buffer.append(chunk, size_t(result));
				return 1;
			}
			if (result == 0) {
				return 0;
			}
			if (errno == EAGAIN || errno == EWOULDBLOCK) {
				poll_socket(fd, POLLIN, POLL_SLICE_MSEC);
				continue;
			}
			return -1;
		}
		return -1;
	}

	// Can be called more than once, and the destructor calls it; each redirect hop builds a new
	// Connection that closes when its loop iteration ends.
	void close() {
		if (ssl != nullptr) {
			SSL_free(ssl);
			ssl = nullptr;
		}
		if (context != nullptr) {
			SSL_CTX_free(context);
			context = nullptr;
		}
		if (fd >= 0) {
			::close(fd);
			fd = -1;
		}
	}

private:
	const std::atomic<bool> &cancelled;
	int fd = -1;
	SSL_CTX *context = nullptr;
	SSL *ssl = nullptr;
};

bool resolve(const ParsedURL &p_url, NetAddress &r_address) {
	// A mapping replaces both address and port; unmapped hosts keep the URL's own.
	HostTarget target{ p_url.host, p_url.port };
	{
		std::lock_guard<std::mutex> lock(settings_mutex());
		auto mapped = host_map().find(lower(p_url.host));
		if (mapped != host_map().end()) {
			target = mapped->second;
		}
	}
	return resolve_host(String::utf8(target.address.c_str()), target.port, r_address);
}

std::string host_header(const ParsedURL &p_url) {
	// The host was stored without brackets, so a colon marks an IPv6 literal that needs them back:
	// ::1 over https on port 8443 gives [::1]:8443, while localhost over http on port 80 gives
	// just localhost.
	std::string host = p_url.host.find(':') != std::string::npos ? "[" + p_url.host + "]" : p_url.host;
	bool default_port = (p_url.tls && p_url.port == 443) || (!p_url.tls && p_url.port == 80);
	return default_port ? host : host + ":" + std::to_string(p_url.port);
}

bool has_header(const std::vector<std::string> &p_headers, const std::string &p_name) {
	// Matches case-insensitively and only when the colon directly follows the name, so "host: x"
	// counts as a Host header but "Host : x" does not.
	std::string prefix = lower(p_name) + ":";
	for (const std::string &header : p_headers) {
		if (lower(header).rfind(prefix, 0) == 0) {
			return true;
		}
	}
	return false;
}

// Inflates a gzip or zlib body in place.
bool inflate_body(std::string &r_content) {
	z_stream stream = {};
	// 15 + 32 selects the largest window and lets zlib detect a gzip or zlib header on its own.
	if (inflateInit2(&stream, 15 + 32) != Z_OK) {
		return false;
	}
	std::string out;
	char chunk[16384];
	stream.next_in = reinterpret_cast<Bytef *>(r_content.data());
	stream.avail_in = uInt(r_content.size());
	int result = Z_OK;
	while (result == Z_OK) {
		stream.next_out = reinterpret_cast<Bytef *>(chunk);
		stream.avail_out = sizeof(chunk);
		result = inflate(&stream, Z_NO_FLUSH);
		if (result != Z_OK && result != Z_STREAM_END) {
			inflateEnd(&stream);
			return false;
		}
		out.append(chunk, sizeof(chunk) - stream.avail_out);
		// All input consumed with the output chunk not full means inflate has nothing more to
		// give; calling again would return Z_BUF_ERROR, which the check above treats as failure.
		if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
			break;
		}
	}
	inflateEnd(&stream);
	r_content.swap(out);
	return true;
}

} // namespace

bool parse_http_url(const std::string &p_url, ParsedURL &r_url) {
	// Reset first, so every field not set below keeps its default.
	r_url = ParsedURL();
	std::string rest;
	// The scheme is compared case-insensitively and fixes the default port and whether TLS is
	// used.
	if (lower(p_url.substr(0, 7)) == "http://") {
		rest = p_url.substr(7);
		r_url.port = 80;
	} else if (lower(p_url.substr(0, 8)) == "https://") {
		rest = p_url.substr(8);
		r_url.tls = true;
		r_url.port = 443;
	} else {
		return false;
	}
	size_t slash = rest.find('/');
	std::string authority = slash == std::string::npos ? rest : rest.substr(0, slash);
	// Everything from the first slash onward, query included, becomes the path; with no slash the
	// path is "/".
	r_url.path = slash == std::string::npos ? "/" : rest.substr(slash);
	if (authority.empty()) {
		return false;
	}
	std::string port_text;
	// A bracketed IPv6 host may be followed only by ":port".
	if (authority[0] == '[') {
		size_t close = authority.find(']');
		if (close == std::string::npos) {
			return false;
		}
		r_url.host = authority.substr(1, close - 1);
		if (close + 1 < authority.size()) {
			if (authority[close + 1] != ':') {
				return false;
			}
			port_text = authority.substr(close + 2);
		}
	} else {
		// Without brackets the last colon splits host from port; with no colon, substr(0, npos)
		// keeps the whole authority as host.
		size_t colon = authority.rfind(':');
		r_url.host = authority.substr(0, colon);
		if (colon != std::string::npos) {
			port_text = authority.substr(colon + 1);
		}
	}
	if (!port_text.empty()) {
		if (port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string::npos) {
			return false;
		}
		r_url.port = std::stoi(port_text);
		if (r_url.port < 1 || r_url.port > 65535) {
			return false;
		}
	}
	return !r_url.host.empty();
}

void map_http_host(const String &p_host, const String &p_address, int p_port) {
	std::lock_guard<std::mutex> lock(settings_mutex());
	// Lower-casing the key here is what makes resolve's lookup case-insensitive.
	host_map()[lower(p_host.utf8().get_data())] = HostTarget{ p_address.utf8().get_data(), p_port };
}

void set_http_extra_ca_file(const String &p_path) {
	std::lock_guard<std::mutex> lock(settings_mutex());
	extra_ca_file() = p_path.utf8().get_data();
}

void HTTPTransfer::start() {
	// The captured shared_ptr keeps the transfer alive until run returns, even if the caller drops
	// its reference; shared_from_this requires the transfer to be owned by a shared_ptr.
	std::thread([self = shared_from_this()]() { self->run(); }).detach();
}

void HTTPTransfer::cancel() {
	// Only sets the flag; the worker sees it at its next poll slice and ends with whatever failure
	// result that step reports.
	cancelled = true;
}

void HTTPTransfer::run() {
	// Every exit from run goes through finish, which sets done after result and status.
	auto finish = [this](int p_result) {
		result = p_result;
		status = STATUS_DISCONNECTED;
		done = true;
	};

	// Working copies, because redirects change URL, method and body without touching the caller's
	// fields.
	std::string current_url = url;
	std::string current_method = method;
	std::string current_body = body;
	int redirections = 0;
	while (true) {
		ParsedURL target;
		if (!parse_http_url(current_url, target)) {
			finish(RESULT_REQUEST_FAILED);
			return;
		}
		status = STATUS_RESOLVING;
		NetAddress address;
		if (!resolve(target, address)) {
			finish(RESULT_CANT_RESOLVE);
			return;
		}
		status = STATUS_CONNECTING;
		Connection connection(cancelled);
		if (!connection.connect_to(address)) {
			finish(RESULT_CANT_CONNECT);
			return;
		}
		// TLS uses the URL host for its name check, even when the host map redirected the
		// connection.
		if (target.tls && !connection.start_tls(target.host)) {
			finish(RESULT_TLS_HANDSHAKE_ERROR);
			return;
		}

		status = STATUS_REQUESTING;
		// The caller's headers first, then those the engine adds when the caller did not.
		std::string request = current_method + " " + target.path + " HTTP/1.1\r\n";
		for (const std::string &header : headers) {
			request += header + "\r\n";
		}
		if (!has_header(headers, "Host")) {
			request += "Host: " + host_header(target) + "\r\n";
		}
		// Content-Length is added for any non-empty body, and for POST or PUT even when the body
		// is empty, which gives "Content-Length: 0".
		if ((!current_body.empty() || current_method == "POST" || current_method == "PUT") && !has_header(headers, "Content-Length")) {
			request += "Content-Length: " + std::to_string(current_body.size()) + "\r\n";
		}
		if (!has_header(headers, "User-Agent")) {
			request += "User-Agent: " + user_agent + "\r\n";
		}
		if (!has_header(headers, "Accept")) {
			request += "Accept: */*\r\n";
		}
		request += "\r\n";
		request += current_body;
		if (!connection.write_all(request)) {
			finish(RESULT_CONNECTION_ERROR);
			return;
		}

		// Status line and headers.
		std::string buffer;
		size_t header_end = std::string::npos;
		// Reads until the blank line that ends the head; bytes after it stay in buffer as the
		// start of the body. NO_RESPONSE is reported only when the peer closes before sending
		// anything.
		while ((header_end = buffer.find("\r\n\r\n")) == std::string::npos) {
			int read = connection.read_some(buffer);
			if (read <= 0) {
				finish(buffer.empty() && read == 0 ? RESULT_NO_RESPONSE : RESULT_CONNECTION_ERROR);
				return;
			}
		}
		std::string head = buffer.substr(0, header_end);
		buffer.erase(0, header_end + 4);
		std::vector<std::string> lines;
		size_t start = 0;
		// Splits the head on CRLF: the first line is the status line and the rest become
		// response_headers verbatim.
		while (start <= head.size()) {
			size_t end = head.find("\r\n", start);
			lines.push_back(head.substr(start, end == std::string::npos ? std::string::npos : end - start));
			if (end == std::string::npos) {
				break;
			}
			start = end + 2;
		}
		std::string status_line = lines.empty() ? std::string() : lines[0];
		size_t space = status_line.find(' ');
		if (status_line.rfind("HTTP/", 0) != 0 || space == std::string::npos) {
			finish(RESULT_CONNECTION_ERROR);
			return;
		}
		// atoi reads the digits after the first space, so "HTTP/1.1 404 Not Found" gives 404.
		response_code = std::atoi(status_line.c_str() + space + 1);
		response_headers.assign(lines.begin() + 1, lines.end());

		int64_t content_length = -1;
		bool chunked = false;
		bool compressed = false;
		std::string location;
		for (const std::string &header : response_headers) {
			size_t colon = header.find(':');
			if (colon == std::string::npos) {
				continue;
			}
			// Names are trimmed and lower-cased; a later Content-Length overrides an earlier one,
			// and only an exact gzip or deflate encoding marks the body as compressed.
			std::string name = lower(trim(header.substr(0, colon)));
			std::string value = trim(header.substr(colon + 1));
			if (name == "content-length") {
				content_length = std::atoll(value.c_str());
			} else if (name == "transfer-encoding" && lower(value).find("chunked") != std::string::npos) {
				chunked = true;
			} else if (name == "content-encoding") {
				std::string encoding = lower(value);
				compressed = encoding == "gzip" || encoding == "deflate";
			} else if (name == "location") {
				location = value;
			}
		}

		// Body.
		status = STATUS_BODY;
		// -1 means the size is unknown, either because the body is chunked or because no
		// Content-Length was sent.
		body_size = chunked ? -1 : content_length;
		// Rejects a declared length over the limit before reading any body; a negative limit
		// disables every size check.
		if (body_size_limit >= 0 && content_length > body_size_limit) {
			finish(RESULT_BODY_SIZE_LIMIT_EXCEEDED);
			return;
		}
		std::string content;
		// These responses carry no body, so reading stops after the head even when a
		// Content-Length is present.
		bool no_body = current_method == "HEAD" || response_code == 204 || response_code == 304 || (response_code >= 100 && response_code < 200);
		if (!no_body && chunked) {
			while (true) {
				size_t line_end;
				while ((line_end = buffer.find("\r\n")) == std::string::npos) {
					if (connection.read_some(buffer) <= 0) {
						finish(RESULT_CHUNKED_BODY_SIZE_MISMATCH);
						return;
					}
				}
				// The chunk size is hexadecimal and strtoll stops at ';', so chunk extensions are
				// ignored: "1a" gives 26. A size of 0 marks the last chunk, and any trailers are
				// left unread.
				int64_t size = std::strtoll(buffer.substr(0, line_end).c_str(), nullptr, 16);
				buffer.erase(0, line_end + 2);
				if (size <= 0) {
					break;
				}
				// Waits for size + 2 bytes so the CRLF after the chunk data arrives too and is
				// erased with it.
				while (int64_t(buffer.size()) < size + 2) {
					if (connection.read_some(buffer) <= 0) {
						finish(RESULT_CHUNKED_BODY_SIZE_MISMATCH);
						return;
					}
				}
				content.append(buffer, 0, size_t(size));
				buffer.erase(0, size_t(size) + 2);
				downloaded = int64_t(content.size());
				if (body_size_limit >= 0 && int64_t(content.size()) > body_size_limit) {
					finish(RESULT_BODY_SIZE_LIMIT_EXCEEDED);
					return;
				}
			}
		} else if (!no_body) {
			content = buffer;
			// With no Content-Length (-1), reading continues until the peer closes, which counts
			// as success only in that case. The limit is checked before each read.
			while (content_length < 0 || int64_t(content.size()) < content_length) {
				downloaded = int64_t(content.size());
				if (body_size_limit >= 0 && int64_t(content.size()) > body_size_limit) {
					finish(RESULT_BODY_SIZE_LIMIT_EXCEEDED);
					return;
				}
				int read = connection.read_some(content);
				if (read == 0 && content_length < 0) {
					break;
				}
				if (read <= 0) {
					finish(RESULT_CONNECTION_ERROR);
					return;
				}
			}
			// Bytes beyond the declared Content-Length are dropped.
			if (content_length >= 0 && int64_t(content.size()) > content_length) {
				content.resize(size_t(content_length));
			}
		}
		downloaded = int64_t(content.size());
		if (body_size_limit >= 0 && int64_t(content.size()) > body_size_limit) {
			finish(RESULT_BODY_SIZE_LIMIT_EXCEEDED);
			return;
		}

		bool redirect = response_code == 301 || response_code == 302 || response_code == 303 || response_code == 307 || response_code == 308;
		// A 3xx response without a Location header, or any 3xx when max_redirects is 0, is
		// returned as a normal response; otherwise its body is discarded.
		if (redirect && !location.empty() && max_redirects > 0) {
			if (redirections >= max_redirects) {
				finish(RESULT_REDIRECT_LIMIT_REACHED);
				return;
			}
			redirections++;
			// Only an absolute-path Location is made absolute, using the same scheme and Host
			// value; other relative forms fail parse_http_url on the next pass with
			// RESULT_REQUEST_FAILED.
			if (location[0] == '/') {
				location = std::string(target.tls ? "https://" : "http://") + host_header(target) + location;
			}
			current_url = location;
			// 301, 302 and 303 switch to GET and drop the body; 307 and 308 resend the same method
			// and body. The caller's headers are sent on every hop.
			if (response_code == 301 || response_code == 302 || response_code == 303) {
				current_method = "GET";
				current_body.clear();
			}
			// Cleared so that a hop which fails before its own head arrives leaves no headers from
			// the redirect response.
			response_headers.clear();
			continue;
		}
		// Inflation happens only when the caller accepts gzip, so the size limit above applies to
		// the body as received, before decompression.
		if (compressed && accept_gzip && !content.empty()) {
			if (!inflate_body(content)) {
				finish(RESULT_BODY_DECOMPRESS_FAILED);
				return;
			}
		}
		response_body.assign(content.begin(), content.end());
		finish(RESULT_SUCCESS);
		return;
	}
}

} // namespace godot::internal
