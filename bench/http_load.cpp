// A small HTTP load generator for the MCP endpoint: one request per connection (the server closes
// every connection after its reply), a number of client threads, latency percentiles.
//
//   http_load --path /tools/list --requests 2000 --concurrency 32
//   http_load --method POST --path /tools/call --body '{"name": "x", "arguments": {}}'
//   http_load --self-test     (measures the generator against a trivial in-process server)
//   http_load --mix 20 --concurrency 64
//             (for 20 s, each client cycles through unknown-tool errors, node-path errors, a saving
//             update_property, get_project_info and a saving add_node, and checks that every reply
//             is the one for its own request)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Settings gathered by parse_options. The defaults send 1000 GET requests to /tools/list on port
// 3571 from one client, after 20 warmup requests. A mix_seconds above zero sends main to run_mix,
// which reads only host, port, label, concurrency and mix_seconds.
struct Options {
	std::string host = "127.0.0.1";
	int port = 3571;
	std::string method = "GET";
	std::string path = "/tools/list";
	std::string body;
	std::string label;
	int requests = 1000;
	int concurrency = 1;
	int warmup = 20;
	bool self_test = false;
	double mix_seconds = 0.0;
};

// Result of one request. connected stays false when the socket cannot be opened or connected.
// latency_ms is set only once the reply has been read, so a failed connect or send leaves it at 0.
// ok needs a "HTTP/1.1 200" status line and the blank line that ends the headers.
struct Outcome {
	double latency_ms = 0.0;
	bool ok = false;
	bool connected = false;
	std::string reply;
};

// Opens a new TCP connection for each request and returns -1 if socket or connect fails.
// TCP_NODELAY lets the small request go out at once instead of waiting to be merged with later
// data.
int connect_to(const Options &p_options) {
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0) {
		return -1;
	}
	const int one = 1;
	setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(uint16_t(p_options.port));
	inet_pton(AF_INET, p_options.host.c_str(), &address.sin_addr);
	if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
		close(fd);
		return -1;
	}
	return fd;
}

// Content-Length is the body's byte count, so an empty body gives "Content-Length: 0".
// "Connection: close" matches the one-reply-per-connection framing that run_one relies on when it
// reads until the peer closes.
std::string build_request(const Options &p_options, const std::string &p_method, const std::string &p_path, const std::string &p_body) {
	std::string request = p_method + " " + p_path + " HTTP/1.1\r\n";
	request += "Host: " + p_options.host + ":" + std::to_string(p_options.port) + "\r\n";
	request += "Content-Type: application/json\r\n";
	request += "Content-Length: " + std::to_string(p_body.size()) + "\r\n";
	request += "Connection: close\r\n\r\n";
	request += p_body;
	return request;
}

// Builds the single fixed request of the plain run from the method, path and body options.
std::string build_request(const Options &p_options) {
	return build_request(p_options, p_options.method, p_options.path, p_options.body);
}

// Sends one request and reads the reply until the server closes the connection.
Outcome run_one(const Options &p_options, const std::string &p_request) {
	Outcome outcome;
	// The clock starts before connecting, so each latency includes connection setup as well as the
	// reply.
	const Clock::time_point start = Clock::now();
	const int fd = connect_to(p_options);
	if (fd < 0) {
		return outcome;
	}
	outcome.connected = true;
	size_t sent = 0;
	while (sent < p_request.size()) {
		// The loop resends the rest after a partial send. MSG_NOSIGNAL turns a peer that has
		// already closed into an error return, so no SIGPIPE ends the process.
		const ssize_t n = send(fd, p_request.data() + sent, p_request.size() - sent, MSG_NOSIGNAL);
		if (n <= 0) {
			close(fd);
			return outcome;
		}
		sent += size_t(n);
	}
	std::string reply;
	char buffer[65536];
	// The reply ends when the server closes the connection (recv returns 0). A recv error also
	// ends the loop and keeps whatever bytes already arrived.
	while (true) {
		const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
		if (n <= 0) {
			break;
		}
		reply.append(buffer, size_t(n));
	}
	close(fd);
	outcome.latency_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
	// Only the first 12 characters are compared, so any other status, such as 404, counts as not
	// ok. A reply shorter than 12 characters also compares unequal.
	outcome.ok = reply.compare(0, 12, "HTTP/1.1 200") == 0 && reply.find("\r\n\r\n") != std::string::npos;
	outcome.reply = std::move(reply);
	return outcome;
}

// One request of the mixed run and the text its reply must hold.
struct MixedRequest {
	std::string label;
	std::string request;
	std::string expected;
};

// The marker ties a request to its client and number. For example, client 3, request 7 gives
// marker "3_7", and 7 % 5 = 2 selects update_property. Cases 0 and 1 expect the marker to be
// echoed back, so they catch a reply meant for another client's request. Cases 2 to 4 expect fixed
// text, so they only catch a reply of the wrong kind.
MixedRequest make_mixed_request(const Options &p_options, int p_client, int p_number) {
	const std::string marker = std::to_string(p_client) + "_" + std::to_string(p_number);
	auto call = [&](const std::string &p_body) { return build_request(p_options, "POST", "/tools/call", p_body); };
	switch (p_number % 5) {
		case 0:
			return { "unknown tool", call("{\"name\": \"no_such_tool_" + marker + "\", \"arguments\": {}}"), "no_such_tool_" + marker };
		case 1:
			return { "node-path error", call("{\"name\": \"update_property\", \"arguments\": {\"node_path\": \"Missing_" + marker + "\", \"property_path\": \"text\", \"value\": \"1\"}}"), "Missing_" + marker };
		case 2:
			return { "update_property", call("{\"name\": \"update_property\", \"arguments\": {\"node_path\": \"Title\", \"property_path\": \"text\", \"value\": \"\\\"v" + marker + "\\\"\"}}"), "Property set and the scene saved." };
		case 3:
			return { "get_project_info", call("{\"name\": \"get_project_info\", \"arguments\": {}}"), "QUORL MCP Demo" };
		default:
			return { "add_node", call("{\"name\": \"add_node\", \"arguments\": {\"parent_path\": \"Main\", \"node_type\": \"Node\", \"node_name\": \"N_" + marker + "\"}}"), "Node added and the scene saved." };
	}
}

double percentile(const std::vector<double> &p_sorted, double p_fraction) {
	if (p_sorted.empty()) {
		return 0.0;
	}
	const size_t index = std::min(p_sorted.size() - 1, size_t(p_fraction * double(p_sorted.size() - 1) + 0.5));
	return p_sorted[index];
}

// A trivial server with the same framing (one reply per connection), to measure the generator itself.
void serve_trivially(int p_listen_fd, std::atomic<bool> &p_stop) {
	const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK";
	while (!p_stop.load()) {
		const int fd = accept(p_listen_fd, nullptr, nullptr);
		if (fd < 0) {
			continue;
		}
		std::thread([fd, &reply]() {
			char buffer[65536];
			std::string request;
			while (request.find("\r\n\r\n") == std::string::npos) {
				const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
				if (n <= 0) {
					break;
				}
				request.append(buffer, size_t(n));
			}
			send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
			close(fd);
		}).detach();
	}
}

// Binding to port 0 lets the kernel pick a free port. getsockname reads that port back into
// r_options, and every later request uses it. Returns the listening socket, or -1 if bind or
// listen fails.
int start_trivial_server(Options &r_options, std::atomic<bool> &p_stop, std::thread &r_thread) {
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	const int one = 1;
	setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = 0;
	inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
	if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || listen(fd, 1024) != 0) {
		return -1;
	}
	socklen_t length = sizeof(address);
	getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
	r_options.host = "127.0.0.1";
	r_options.port = ntohs(address.sin_port);
	r_thread = std::thread(serve_trivially, fd, std::ref(p_stop));
	return fd;
}

// A later flag overrides an earlier one. atoi and atof turn text that is not a number into 0.
// Concurrency is raised to at least 1. A flag with no value after it exits with status 2. An
// unknown flag prints the usage and returns false, and main then returns 2.
bool parse_options(int argc, char **argv, Options &r_options) {
	for (int i = 1; i < argc; i++) {
		const std::string arg = argv[i];
		auto next = [&](const char *p_name) -> const char * {
			if (i + 1 >= argc) {
				std::fprintf(stderr, "%s needs a value\n", p_name);
				std::exit(2);
			}
			return argv[++i];
		};
		if (arg == "--host") {
			r_options.host = next("--host");
		} else if (arg == "--port") {
			r_options.port = std::atoi(next("--port"));
		} else if (arg == "--method") {
			r_options.method = next("--method");
		} else if (arg == "--path") {
			r_options.path = next("--path");
		} else if (arg == "--body") {
			r_options.body = next("--body");
		} else if (arg == "--label") {
			r_options.label = next("--label");
		} else if (arg == "--requests") {
			r_options.requests = std::atoi(next("--requests"));
		} else if (arg == "--concurrency") {
			r_options.concurrency = std::max(1, std::atoi(next("--concurrency")));
		} else if (arg == "--warmup") {
			r_options.warmup = std::atoi(next("--warmup"));
		} else if (arg == "--mix") {
			r_options.mix_seconds = std::atof(next("--mix"));
		} else if (arg == "--self-test") {
			r_options.self_test = true;
		} else {
			std::fprintf(stderr, "usage: http_load [--host H] [--port P] [--method M] [--path P] [--body B] [--label L]\n"
								 "                 [--requests N] [--concurrency C] [--warmup W] [--self-test] [--mix SECONDS]\n");
			return false;
		}
	}
	return true;
}

// The mixed run: prints throughput, latency percentiles, connect failures and mixed-up replies.
int run_mix(const Options &p_options) {
	// Each client has its own record, so the threads count without locks. The records are merged
	// only after every worker has joined.
	struct ClientResults {
		std::vector<double> latencies;
		int connect_failures = 0;
		int failed = 0;
		int mixed_up = 0;
		std::string first_mix_up;
	};
	std::vector<ClientResults> results(size_t(p_options.concurrency));
	std::vector<std::thread> workers;
	const Clock::time_point start = Clock::now();
	// For example, --mix 20 puts the deadline 20 s after start. A client checks the deadline only
	// before starting a request, so the run can end up to one request's latency past it.
	const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(p_options.mix_seconds));
	for (int client = 0; client < p_options.concurrency; client++) {
		workers.emplace_back([&, client]() {
			ClientResults &mine = results[size_t(client)];
			// number counts per client, so each client cycles through the five request kinds in
			// order.
			for (int number = 0; Clock::now() < end; number++) {
				const MixedRequest mixed = make_mixed_request(p_options, client, number);
				const Outcome outcome = run_one(p_options, mixed.request);
				// The checks run in this order: connect failure, then non-200 reply, then reply
				// without the expected text. Only replies that pass all three add a latency. Each
				// client keeps only its first mixed-up reply, cut to 300 characters.
				if (!outcome.connected) {
					mine.connect_failures++;
				} else if (!outcome.ok) {
					mine.failed++;
				} else if (outcome.reply.find(mixed.expected) == std::string::npos) {
					mine.mixed_up++;
					if (mine.first_mix_up.empty()) {
						mine.first_mix_up = mixed.label + ": " + outcome.reply.substr(0, 300);
					}
				} else {
					mine.latencies.push_back(outcome.latency_ms);
				}
			}
		});
	}
	for (std::thread &worker : workers) {
		worker.join();
	}
	const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
	std::vector<double> latencies;
	int connect_failures = 0;
	int failed = 0;
	int mixed_up = 0;
	for (const ClientResults &client : results) {
		latencies.insert(latencies.end(), client.latencies.begin(), client.latencies.end());
		connect_failures += client.connect_failures;
		failed += client.failed;
		mixed_up += client.mixed_up;
		if (!client.first_mix_up.empty()) {
			std::fprintf(stderr, "mixed-up reply to %s\n", client.first_mix_up.c_str());
		}
	}
	std::sort(latencies.begin(), latencies.end());
	// The requests column is successes plus mixed-up plus failed; connect failures are not in it.
	// req/s counts only the successful requests.
	std::printf("%-34s clients %3d  requests %6zu  %9.1f req/s  p50 %7.2f ms  p90 %7.2f ms  p99 %7.2f ms  mixed-up %d  connect failures %d  other failures %d\n",
			p_options.label.empty() ? "mixed tool calls" : p_options.label.c_str(), p_options.concurrency,
			latencies.size() + size_t(mixed_up + failed), double(latencies.size()) / seconds, percentile(latencies, 0.50),
			percentile(latencies, 0.90), percentile(latencies, 0.99), mixed_up, connect_failures, failed);
	// Exit status 1 when any reply was mixed up or failed. Connect failures alone still give 0.
	return mixed_up == 0 && failed == 0 ? 0 : 1;
}

} // namespace

// The mixed run returns before --self-test is handled, so the two flags do not combine.
int main(int argc, char **argv) {
	Options options;
	if (!parse_options(argc, argv, options)) {
		return 2;
	}
	if (options.mix_seconds > 0.0) {
		return run_mix(options);
	}
	std::atomic<bool> stop_server(false);
	std::thread server_thread;
	int server_fd = -1;
	if (options.self_test) {
		// Starting the trivial server overwrites host and port. This is why it must happen before
		// the request is built.
		server_fd = start_trivial_server(options, stop_server, server_thread);
		if (server_fd < 0) {
			std::fprintf(stderr, "cannot start the trivial server\n");
			return 1;
		}
		if (options.label.empty()) {
			options.label = "generator self-test";
		}
	}
	if (options.label.empty()) {
		options.label = options.method + " " + options.path;
	}

	const std::string request = build_request(options);
	// Warmup requests reach the server, but their outcomes are thrown away and they are outside
	// the timed span.
	for (int i = 0; i < options.warmup; i++) {
		run_one(options, request);
	}

	// Every slot is allocated up front. fetch_add hands each index to exactly one worker, so no
	// two threads write the same Outcome. Workers stop once the index reaches requests, and
	// requests 0 starts none.
	std::vector<Outcome> outcomes(size_t(options.requests));
	std::atomic<int> next_index(0);
	std::vector<std::thread> workers;
	const Clock::time_point start = Clock::now();
	for (int t = 0; t < options.concurrency; t++) {
		workers.emplace_back([&]() {
			while (true) {
				const int index = next_index.fetch_add(1);
				if (index >= options.requests) {
					return;
				}
				outcomes[size_t(index)] = run_one(options, request);
			}
		});
	}
	for (std::thread &worker : workers) {
		worker.join();
	}
	const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

	std::vector<double> latencies;
	int failures = 0;
	// Any outcome that is not ok counts as a failure, connect failures included.
	for (const Outcome &outcome : outcomes) {
		if (outcome.ok) {
			latencies.push_back(outcome.latency_ms);
		} else {
			failures++;
		}
	}
	std::sort(latencies.begin(), latencies.end());
	// Throughput is successful requests divided by the wall time of the timed phase. max is the
	// last value of the sorted latencies.
	std::printf("%-34s clients %3d  requests %6d  failed %4d  %9.1f req/s  p50 %7.2f ms  p90 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n",
			options.label.c_str(), options.concurrency, options.requests, failures, double(latencies.size()) / seconds,
			percentile(latencies, 0.50), percentile(latencies, 0.90), percentile(latencies, 0.99),
			latencies.empty() ? 0.0 : latencies.back());

	// The server is stopped only after all client threads have joined.
	if (options.self_test) {
		stop_server.store(true);
		shutdown(server_fd, SHUT_RDWR);
		close(server_fd);
		server_thread.join();
	}
	return failures == 0 ? 0 : 1;
}
