/*
 * Tests the engine's HTTPRequest node against a loopback HTTP server from test support. Each test
 * gets a fresh Completion node under the scene root that records the arguments of
 * request_completed. make_request adds an HTTPRequest to the tree and wires it to that recorder.
 * wait_for_completion then pumps scene frames until the signal has fired. The tests cover a reply
 * reached through a mapped host name, chunked and close-delimited bodies, connect and resolve
 * failures, a timeout, and calls that the node refuses outright.
 */
#include <godot_cpp/classes/http_request.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "io/http_transfer.h"
#include "scene_test_support.h"
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace godot;

namespace {

// Keeps the arguments of the most recent request_completed emission, plus a count of emissions so
// a test can tell that none, or exactly one, arrived.
class Completion : public Node {
	GDCLASS(Completion, Node)

protected:
	// Nothing is bound, because the signal is connected with callable_mp straight to the member
	// function.
	static void _bind_methods() {}

public:
	// wait_for_completion stops as soon as this is nonzero, so tests that reuse the recorder for
	// several requests reset it to zero first.
	int calls = 0;
	// -1 stands for no signal yet; it differs from RESULT_SUCCESS and from the 0 code that
	// failures report.
	int64_t result = -1;
	int64_t code = -1;
	PackedStringArray headers;
	std::string body;

	void on_completed(int64_t p_result, int64_t p_code, const PackedStringArray &p_headers, const PackedByteArray &p_body) {
		calls++;
		result = p_result;
		code = p_code;
		headers = p_headers;
		// Copies the bytes as they are into a std::string, so tests can compare the body with a
		// plain literal.
		body.assign(reinterpret_cast<const char *>(p_body.ptr()), size_t(p_body.size()));
	}
};

// A plain HTTP server on loopback that answers one connection with a fixed reply (or keeps it silent).
test_http::LoopbackHTTPServer::Options one_shot(std::string p_reply, bool p_silent = false) {
	test_http::LoopbackHTTPServer::Options options;
	options.reply = std::move(p_reply);
	options.silent = p_silent;
	return options;
}

class IoHTTPRequest : public scene_test::SceneTest {
protected:
	Completion *completion = nullptr;

	// SetUp runs once per test in the same process, and the registry check keeps Completion from
	// being registered a second time.
	void SetUp() override {
		SceneTest::SetUp();
		if (!internal::ClassRegistry::exists("Completion")) {
			ClassDB::register_class<Completion>();
		}
		completion = memnew(Completion);
		root->add_child(completion);
	}

	HTTPRequest *make_request() {
		HTTPRequest *request = memnew(HTTPRequest);
		root->add_child(request);
		// Every request node made in a test reports to the same recorder.
		request->connect("request_completed", callable_mp(completion, &Completion::on_completed));
		return request;
	}

	// Runs frames of 0.1 s until the completion arrived (or 5 s of wall time passed).
	void wait_for_completion() {
		auto start = std::chrono::steady_clock::now();
		// Stops at the first emission or after 5 s of wall time; on a timeout it returns quietly
		// and the test's later EXPECTs fail instead.
		while (completion->calls == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
			frame(0.1);
			// The short sleep gives the server thread and the sockets time to move between frames.
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}
};

} // namespace

TEST_F(IoHTTPRequest, ReplyOfAMappedHostArrivesWithItsCodeHeadersAndBody) {
	test_http::LoopbackHTTPServer server(one_shot("HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nX-A: b\r\n\r\nnope!"));
	// The name is routed to the loopback port without DNS, so the URL and the Host header keep the
	// name.
	internal::map_http_host("updates.example.invalid", "127.0.0.1", server.port);
	HTTPRequest *request = make_request();
	ASSERT_EQ(request->request("http://updates.example.invalid/latest?x=1", PackedStringArray({ "X-Mine: 1" })), OK);
	wait_for_completion();

	EXPECT_EQ(completion->calls, 1);
	EXPECT_EQ(completion->result, HTTPRequest::RESULT_SUCCESS);
	EXPECT_EQ(completion->code, 404);
	// The status line is not part of the headers, and the headers keep the order the server sent
	// them in.
	EXPECT_EQ(completion->headers, PackedStringArray({ "Content-Length: 5", "X-A: b" }));
	EXPECT_EQ(completion->body, "nope!");
	// The request names the mapped host, with the engine's own headers after the caller's.
	ASSERT_EQ(server.requests().size(), 1u);
	EXPECT_EQ(server.requests()[0], "GET /latest?x=1 HTTP/1.1\r\nAccept-Encoding: gzip, deflate\r\nX-Mine: 1\r\nHost: updates.example.invalid\r\n"
									"User-Agent: GodotEngine/4.2.3.rc.custom_build (Linux)\r\nAccept: */*\r\n\r\n");
}

TEST_F(IoHTTPRequest, ChunkedAndUnframedBodiesAreReadWhole) {
	struct Case {
		const char *reply;
		const char *body;
	};
	static const Case cases[] = {
		{ "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n0.2\r\n4\r\n.7-x\r\n0\r\n\r\n", "0.2.7-x" },
		{ "HTTP/1.0 200 OK\r\n\r\nuntil close", "until close" },
	};
	for (const Case &row : cases) {
		test_http::LoopbackHTTPServer server(one_shot(row.reply));
		completion->calls = 0;
		HTTPRequest *request = make_request();
		// Each row builds its URL from its own server's port and resets the counter, and its node
		// is queued for freeing at the end of the row.
		ASSERT_EQ(request->request(String("http://127.0.0.1:") + String::num_int64(server.port) + String("/")), OK);
		wait_for_completion();
		EXPECT_EQ(completion->result, HTTPRequest::RESULT_SUCCESS) << row.reply;
		EXPECT_EQ(completion->code, 200);
		EXPECT_EQ(completion->body, row.body);
		request->queue_free();
	}
}

TEST_F(IoHTTPRequest, FailuresCarryTheEngineResultCodes) {
	int closed_port = 0;
	{
		// The port is read before the closing brace destroys the server, and after that nothing
		// listens on it.
		test_http::LoopbackHTTPServer closed(one_shot(""));
		closed_port = closed.port;
		// Let the server take its one connection and go.
		int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(uint16_t(closed_port));
		connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		// MSG_NOSIGNAL keeps a send to a peer that has already closed from raising SIGPIPE; the
		// results are not checked.
		send(fd, "\r\n\r\n", 4, MSG_NOSIGNAL);
		close(fd);
	}
	struct Case {
		String url;
		int64_t result;
	};
	const Case cases[] = {
		{ String("http://127.0.0.1:") + String::num_int64(closed_port) + String("/"), HTTPRequest::RESULT_CANT_CONNECT },
		{ String("http://nonexistent.invalid/"), HTTPRequest::RESULT_CANT_RESOLVE },
	};
	for (const Case &row : cases) {
		completion->calls = 0;
		HTTPRequest *request = make_request();
		ASSERT_EQ(request->request(row.url), OK);
		wait_for_completion();
		EXPECT_EQ(completion->result, row.result) << row.url.utf8().get_data();
		// Neither failure gets an HTTP reply, so the response code is 0 in both rows.
		EXPECT_EQ(completion->code, 0);
	}
}

TEST_F(IoHTTPRequest, SilentServerTimesOutAfterTheTimeout) {
	test_http::LoopbackHTTPServer server(one_shot("", true));
	HTTPRequest *request = make_request();
	// Four frames of 0.1 s add up to 0.4 s, which is below this 0.5 s timeout, so no completion is
	// expected yet; the next frame, inside wait_for_completion, reaches the timeout.
	request->set_timeout(0.5);
	ASSERT_EQ(request->request(String("http://127.0.0.1:") + String::num_int64(server.port) + String("/")), OK);
	for (int i = 0; i < 4; i++) {
		frame(0.1);
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	EXPECT_EQ(completion->calls, 0);
	wait_for_completion();
	EXPECT_EQ(completion->result, HTTPRequest::RESULT_TIMEOUT);
	EXPECT_EQ(completion->code, 0);
	EXPECT_TRUE(completion->headers.is_empty());
	// The node is free for the next request.
	EXPECT_EQ(request->get_http_client_status(), HTTPClient::STATUS_DISCONNECTED);
}

TEST_F(IoHTTPRequest, RefusedRequestsReturnTheEngineErrors) {
	// Collects engine error messages so the URL scheme message can be checked below.
	scene_test::ErrorCapture errors;
	HTTPRequest *outside = memnew(HTTPRequest);
	// A node that is not in the scene tree refuses the request; since it has no parent, it is
	// freed by hand.
	EXPECT_EQ(outside->request("http://127.0.0.1:1/"), ERR_UNCONFIGURED);
	memdelete(outside);

	HTTPRequest *request = make_request();
	EXPECT_EQ(request->request("ftp://example.invalid/"), ERR_INVALID_PARAMETER);
	EXPECT_NE(errors.text().find("Invalid URL scheme: ftp://."), std::string::npos) << errors.text();
	// The silent server never answers, so the first request stays pending and the second call sees
	// ERR_BUSY.
	test_http::LoopbackHTTPServer server(one_shot("", true));
	String url = String("http://127.0.0.1:") + String::num_int64(server.port) + String("/");
	ASSERT_EQ(request->request(url), OK);
	EXPECT_EQ(request->request(url), ERR_BUSY);
	// Cancelling does not emit request_completed, which the next check confirms.
	request->cancel_request();
	EXPECT_EQ(completion->calls, 0);
}
