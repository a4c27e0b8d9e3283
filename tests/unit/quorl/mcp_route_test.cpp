// The endpoint in-process over real loopback sockets: the test pumps the server's frame step itself.
#include "server/quorl_mcp_server.h"
#include "tool_test_support.h"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace godot;

namespace godot {

// The endpoint with test access: a free port and the test tools.
class QUORLTestMCPServer : public QUORLMCPServer {
public:
	// Filled by prepare; the tests read its executions and last_arguments, while later_tool keeps
	// a completion that the test calls to answer afterwards.
	Ref<QUORLTestTool> test_tool;
	Ref<QUORLTestLaterTool> later_tool;

	// Runs before start in SetUp. It sets the protected port, gives the server a new tool manager
	// and pushes the three test tools, the plain one last, which RoutesAndNotFound relies on.
	void prepare(int32_t p_port) {
		port = p_port;
		tool_manager.instantiate();
		test_tool.instantiate();
		later_tool.instantiate();
		tool_manager->get_tools().push_back(test_tool);
		tool_manager->get_tools().push_back(later_tool);
		tool_manager->get_tools().push_back(Ref<QUORLBaseTool>(memnew(QUORLTestPlainTool)));
	}
	int64_t tool_count() const { return tool_manager->get_tools().size(); }
	size_t client_count() const { return clients.size(); }
	TCPServer *listener() const { return tcp_server.ptr(); }
	// The keys of clients in iteration order; the tests compare them with ascending lists.
	std::vector<int64_t> client_ids() const {
		std::vector<int64_t> ids;
		for (const auto &entry : clients) {
			ids.push_back(entry.first);
		}
		return ids;
	}
};

} // namespace godot

namespace {

// Binding port 0 lets the kernel choose a free loopback port. The number is read back with
// getsockname, and the socket is closed so the server can bind that number.
int free_port() {
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
	bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
	socklen_t length = sizeof(address);
	getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
	close(fd);
	return ntohs(address.sin_port);
}

// complete is true only when the server closed the connection. status_line, headers and body stay
// empty unless a blank line ending the head arrived.
struct Reply {
	std::string status_line;
	std::string headers;
	std::string body;
	bool complete = false;

	// A body that is not a JSON object, such as the plain-text OK of /health, gives an empty
	// Dictionary, so lookups return null instead of failing.
	Dictionary json() const {
		const Variant data = JSON::parse_string(String::utf8(body.c_str(), int(body.size())));
		return data.get_type() == Variant::DICTIONARY ? Dictionary(data) : Dictionary();
	}
	String content() const { return json()["content"]; }
};

class MCPRouteTest : public testing::Test {
protected:
	QUORLTestMCPServer *server = nullptr;
	int port = 0;

	void SetUp() override {
		port = free_port();
		server = memnew(QUORLTestMCPServer);
		server->prepare(port);
		// A failed start ends the test before any request is made.
		ASSERT_EQ(server->start(), OK);
	}
	void TearDown() override {
		// stop runs before memdelete, so the listener and any clients are closed first.
		server->stop();
		memdelete(server);
	}

	// The server does its work only inside _process, so the test drives it frame by frame. The 1
	// ms sleep gives the loopback sockets time to move bytes between frames.
	void pump(int p_frames = 1) {
		for (int i = 0; i < p_frames; i++) {
			server->_process(0.0);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	// connect completes against the listen backlog; the server accepts the connection during a
	// later pump.
	int connect_client() {
		const int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_port = htons(uint16_t(port));
		inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
		EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
		return fd;
	}

	// MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE that would
	// kill the test. The ASSERT only returns from this helper.
	static void send_all(int p_fd, const std::string &p_bytes) {
		size_t sent = 0;
		while (sent < p_bytes.size()) {
			const ssize_t n = send(p_fd, p_bytes.data() + sent, p_bytes.size() - sent, MSG_NOSIGNAL);
			ASSERT_GT(n, 0);
			sent += size_t(n);
		}
	}

	// Reads until the server closes the connection, pumping frames meanwhile.
	Reply read_reply(int p_fd, int p_max_frames = 3000) {
		std::string raw;
		bool closed = false;
		// Each frame pumps once, then drains whatever is available without blocking. recv
		// returning 0 means the server closed the connection; -1 with nothing ready moves on to
		// the next frame. After p_max_frames, the reply is returned incomplete.
		for (int frame = 0; frame < p_max_frames && !closed; frame++) {
			pump();
			char buffer[65536];
			while (true) {
				const ssize_t n = recv(p_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
				if (n > 0) {
					raw.append(buffer, size_t(n));
					continue;
				}
				closed = n == 0;
				break;
			}
		}
		Reply reply;
		reply.complete = closed;
		// The status line ends at the first CRLF and the head at the first blank line. The body is
		// everything after, not checked against Content-Length.
		const size_t line_end = raw.find("\r\n");
		const size_t head_end = raw.find("\r\n\r\n");
		if (line_end != std::string::npos && head_end != std::string::npos) {
			reply.status_line = raw.substr(0, line_end);
			reply.headers = raw.substr(line_end + 2, head_end - line_end - 2);
			reply.body = raw.substr(head_end + 4);
		}
		return reply;
	}

	// Three pumps after each chunk give the server a chance to read that chunk before the next
	// arrives, so split requests reach it in separate reads.
	Reply exchange(const std::vector<std::string> &p_chunks) {
		const int fd = connect_client();
		for (const std::string &chunk : p_chunks) {
			send_all(fd, chunk);
			pump(3);
		}
		Reply reply = read_reply(fd);
		close(fd);
		return reply;
	}

	Reply request(const std::string &p_method, const std::string &p_path, const std::string &p_body = std::string(), const std::string &p_extra_headers = std::string()) {
		// Host names the loopback address and the server's own port, which is served. Extra
		// headers go before Content-Length, and the blank line ends the head even with an empty
		// body.
		std::string text = p_method + " " + p_path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + p_extra_headers;
		text += "Content-Length: " + std::to_string(p_body.size()) + "\r\n\r\n" + p_body;
		return exchange({ text });
	}

	Reply call_tool(const std::string &p_body) { return request("POST", "/tools/call", p_body); }

	// Carries no Host header, which the no_headers case shows is served.
	static std::string later_call() {
		const std::string body = "{\"name\": \"later_tool\", \"arguments\": {}}";
		return "POST /tools/call HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
	}
};

} // namespace

TEST_F(MCPRouteTest, ToolCallEarlyErrorsAnswerWithAnErrorReply) {
	struct Case {
		const char *label;
		const char *body;
		std::vector<const char *> pieces;
		std::vector<const char *> absent;
	};
	// Each case lists texts the error must contain and texts it must not. Tool names match by
	// exact case, so Test_Tool is unknown. Null arguments count as none given. An argument given
	// as null counts as present and fails its type check. Only the first mistyped argument is
	// named. The text "5" is not taken as a number, nor 1 as a boolean.
	const Case cases[] = {
		{ "empty body", "", { "line" }, {} },
		{ "broken JSON", "{\"name\": ", { "line" }, {} },
		{ "array", "[1, 2]", { "JSON object" }, {} },
		{ "no name", "{\"arguments\": {}}", { "\"name\"" }, {} },
		{ "no arguments", "{\"name\": \"test_tool\"}", { "\"arguments\"" }, { "test_tool" } },
		{ "unknown tool", "{\"name\": \"Test_Tool\", \"arguments\": {}}", { "Test_Tool" }, {} },
		{ "missing required", "{\"name\": \"test_tool\", \"arguments\": {\"flag\": true}}", { "path, count", "test_tool" }, {} },
		{ "null arguments", "{\"name\": \"test_tool\", \"arguments\": null}", { "path, count" }, {} },
		{ "null value counts as present", "{\"name\": \"test_tool\", \"arguments\": {\"path\": null, \"count\": 1}}", { "\"path\"", "string", "null" }, {} },
		{ "first mistyped only", "{\"name\": \"test_tool\", \"arguments\": {\"path\": 5, \"count\": \"x\"}}", { "\"path\"", "string", "5" }, { "count" } },
		{ "number given as text", "{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": \"5\"}}", { "\"count\"", "number", "5" }, {} },
		{ "boolean given as number", "{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": 1, \"flag\": 1}}", { "\"flag\"", "boolean" }, {} },
		{ "array given as object", "{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": 1, \"items\": {}}}", { "\"items\"", "array" }, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		const Reply reply = call_tool(c.body);
		ASSERT_TRUE(reply.complete);
		// Early errors still answer 200 OK, with isError, type and content as the only three keys.
		EXPECT_EQ(reply.status_line, "HTTP/1.1 200 OK");
		const Dictionary json = reply.json();
		EXPECT_EQ(json.size(), 3);
		EXPECT_EQ(json["isError"], Variant(true));
		EXPECT_EQ(json["type"], Variant("text"));
		const String content = json["content"];
		for (const char *piece : c.pieces) {
			EXPECT_TRUE(content.contains(piece)) << content.utf8().get_data();
		}
		for (const char *piece : c.absent) {
			EXPECT_FALSE(content.contains(piece)) << content.utf8().get_data();
		}
	}
	// No case reached execution: the checks on JSON, name, tool and arguments all happen before
	// the tool runs.
	EXPECT_EQ(server->test_tool->executions, 0);
}

TEST_F(MCPRouteTest, ToolResultsAreRepliedWhole) {
	// 2.5 passes as a number, and the undeclared extra argument reaches the tool instead of being
	// rejected.
	const Reply ran = call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"res://a\", \"count\": 2.5, \"extra\": [1]}}");
	EXPECT_EQ(ran.json().size(), 3);
	EXPECT_EQ(ran.json()["isError"], Variant(false));
	EXPECT_EQ(ran.json()["type"], Variant("text"));
	EXPECT_TRUE(ran.content().begins_with("ran with"));
	EXPECT_TRUE(server->test_tool->last_arguments.has("extra"));
	EXPECT_EQ(ran.body.find("{\"content\":"), 0u);

	// With an image argument, the test tool's result is answered with type image and a mimeType of
	// image/png.
	const std::string image(70, 'A');
	const Reply picture = call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": 1, \"image\": \"" + image + "\"}}");
	EXPECT_EQ(picture.json()["type"], Variant("image"));
	EXPECT_EQ(picture.json()["mimeType"], Variant("image/png"));
	EXPECT_EQ(picture.content(), String(image.c_str()));

	const Reply failed = call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": 1, \"fail\": true}}");
	EXPECT_EQ(failed.json().size(), 3);
	EXPECT_EQ(failed.json()["isError"], Variant(true));
	EXPECT_EQ(failed.json()["type"], Variant("text"));
	// A failed result keeps the three-key shape, and its text begins with ERROR_PREFIX.
	EXPECT_EQ(failed.content(), String(QUORLToolCallResult::ERROR_PREFIX) + String("it failed"));
}

TEST_F(MCPRouteTest, ToolCallsAreLoggedWithTheirElapsedTime) {
	const String log_path = ProjectSettings::get_singleton()->globalize_path(QUORLLogger::LOG_PATH);
	// The log is shared with earlier tests, so only what is written after this point is checked.
	const int64_t before = FileAccess::file_exists(log_path) ? FileAccess::get_file_as_string(log_path).length() : 0;
	const std::string image(70, 'B');
	call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": 1, \"image\": \"" + image + "\"}}");
	call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"a\", \"count\": 1, \"fail\": true}}");
	call_tool("{\"name\": \"test_tool\", \"arguments\": {}}");
	const std::string long_text(70, 'C');
	call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"" + long_text + "\", \"count\": 1}}");
	const String log = FileAccess::get_file_as_string(log_path).substr(before);

	EXPECT_TRUE(log.contains("[MCPServer] Tool call test_tool with arguments {")) << log.utf8().get_data();
	EXPECT_TRUE(log.contains("[MCPServer] Running tool test_tool\n"));
	// In the log, image data is cut to its first 50 characters, followed by its full length, 70
	// here.
	const String cut = String(std::string(50, 'B').c_str()) + String("... (70 characters of image data)");
	EXPECT_TRUE(log.contains(String(" ms: ") + cut + String("\n")));
	EXPECT_TRUE(log.contains(String(" ms: ") + String(QUORLToolCallResult::ERROR_PREFIX) + String("it failed\n")));
	EXPECT_TRUE(log.contains("Missing required arguments path, count for tool test_tool."));
	// A text result is logged whole, however long, on one line.
	EXPECT_TRUE(log.contains(String(" ms: ran with {\\n\"count\": 1.0,\\n\"path\": \"") + String(long_text.c_str()) + String("\"\\n}\n")));
	int finished = 0;
	for (const String &line : log.split("\n")) {
		if (line.contains("] Tool finished after ") || line.contains("] Tool failed after ")) {
			// The value between " after " and " ms: " must be a whole number.
			EXPECT_TRUE(line.get_slice(" after ", 1).get_slice(" ms: ", 0).is_valid_int()) << line.utf8().get_data();
			finished++;
		}
	}
	// Three calls ran the tool: the image, the failure and the long path. The call without
	// arguments never started, so it has no finished line.
	EXPECT_EQ(finished, 3);
}

TEST_F(MCPRouteTest, ContentLengthCountsUtf8Bytes) {
	const Reply reply = call_tool("{\"name\": \"test_tool\", \"arguments\": {\"path\": \"é\", \"count\": 1}}");
	ASSERT_TRUE(reply.complete);
	// é takes two bytes in UTF-8, so Content-Length must equal the body's received bytes, not its
	// characters.
	EXPECT_NE(reply.headers.find("Content-Length: " + std::to_string(reply.body.size()) + "\r\n"), std::string::npos);
	EXPECT_TRUE(reply.content().contains(String::utf8("é")));
}

TEST_F(MCPRouteTest, RoutesAndNotFound) {
	const Reply list = request("GET", "/tools/list");
	const Array tools = list.json()["tools"];
	ASSERT_EQ(tools.size(), server->tool_count());
	for (int64_t i = 0; i < tools.size(); i++) {
		const Dictionary tool = tools[i];
		// Each tool has exactly three fields, and its input schema is an object with three fields.
		EXPECT_EQ(tool.size(), 3);
		const Dictionary schema = tool["inputSchema"];
		EXPECT_EQ(schema.size(), 3);
		EXPECT_EQ(schema["type"], Variant("object"));
	}
	const Dictionary last = tools[tools.size() - 1];
	EXPECT_EQ(last["name"], Variant("plain_tool"));

	const Reply prompts = request("GET", "/prompts/list");
	const Array prompt_list = prompts.json()["prompts"];
	ASSERT_EQ(prompt_list.size(), 1);
	const Dictionary prompt = prompt_list[0];
	EXPECT_EQ(prompt.size(), 3);
	const String prompt_name = prompt["name"];

	// The prompt is fetched by the name from the list, sent as a JSON body on a GET.
	const Reply item = request("GET", "/prompts/get", std::string("{\"name\": \"") + prompt_name.utf8().get_data() + "\"}");
	const Array messages = item.json()["messages"];
	ASSERT_EQ(messages.size(), 1);
	const Dictionary message = messages[0];
	const Dictionary content = message["content"];
	EXPECT_EQ(content["type"], Variant("text"));
	const String text = content["text"];
	EXPECT_FALSE(text.is_empty());

	// An unknown name, a body that is not an object, a missing name and broken JSON each answer
	// with isError true.
	const Reply unknown_item = request("GET", "/prompts/get", "{\"name\": \"nope\", \"arguments\": 3}");
	EXPECT_EQ(unknown_item.json()["isError"], Variant(true));
	EXPECT_TRUE(unknown_item.json().has("message"));
	EXPECT_EQ(request("GET", "/prompts/get", "[]").json()["isError"], Variant(true));
	EXPECT_EQ(request("GET", "/prompts/get", "{}").json()["isError"], Variant(true));
	EXPECT_EQ(request("GET", "/prompts/get", "{").json()["isError"], Variant(true));

	// An empty client name is accepted, but a body that is only a JSON string is refused.
	const Reply hello = request("POST", "/initialize", "{\"name\": \"\", \"version\": \"x\"}");
	EXPECT_EQ(hello.json()["isError"], Variant(false));
	EXPECT_EQ(request("POST", "/initialize", "\"text\"").json()["isError"], Variant(true));

	const Reply health = request("GET", "/health");
	EXPECT_EQ(health.status_line, "HTTP/1.1 200 OK");
	EXPECT_NE(health.headers.find("Content-Type: text/plain"), std::string::npos);
	EXPECT_NE(health.headers.find("Connection: close"), std::string::npos);

	// A route needs both the right method and the exact path case; each of these four requests
	// gives a plain-text 404.
	for (const Reply &missing : { request("GET", "/tools/call"), request("POST", "/tools/list"), request("GET", "/nowhere"), request("GET", "/Tools/List") }) {
		EXPECT_EQ(missing.status_line, "HTTP/1.1 404 Not Found");
		EXPECT_NE(missing.headers.find("Content-Type: text/plain"), std::string::npos);
	}
}

TEST_F(MCPRouteTest, RequestSplitAcrossWritesIsHandledOnce) {
	const std::string body = "{\"name\": \"test_tool\", \"arguments\": {\"path\": \"res://split\", \"count\": 1}}";
	const std::string head = "POST /tools/call HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
	// The head is split inside the request line and the body midway; the tool must still run once
	// with the whole body.
	const Reply reply = exchange({ head.substr(0, 10), head.substr(10) + "\r\n", body.substr(0, 20), body.substr(20) });
	ASSERT_TRUE(reply.complete);
	EXPECT_EQ(reply.json()["isError"], Variant(false));
	EXPECT_EQ(server->test_tool->executions, 1);
	EXPECT_EQ(server->test_tool->last_arguments["path"], Variant("res://split"));

	// Bare LF line endings are accepted as well as CRLF.
	const Reply bare_lines = exchange({ "GET /health HTTP/1.1\n\n" });
	EXPECT_EQ(bare_lines.status_line, "HTTP/1.1 200 OK");
}

TEST_F(MCPRouteTest, ForeignHostAndOriginAreRefused) {
	const std::string own_port = std::to_string(port);
	const std::string cases[][2] = {
		{ "Host: evil.example:" + own_port + "\r\n", "refused" },
		{ "Host: 127.0.0.1:9\r\n", "refused" },
		{ "Host: localhost.evil.example:" + own_port + "\r\n", "refused" },
		{ "Origin: http://evil.example\r\n", "refused" },
		{ "Origin: null\r\n", "refused" },
		{ "Origin: http://localhost.evil.example\r\n", "refused" },
		{ "Host: LOCALHOST:" + own_port + "\r\n", "served" },
		{ "Host: [::1]:" + own_port + "\r\n", "served" },
		{ "Origin: http://localhost:8080\r\n", "served" },
		{ "Origin: https://127.0.0.1\r\n", "served" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c[0]);
		const Reply reply = exchange({ "GET /health HTTP/1.1\r\n" + c[0] + "\r\n" });
		if (c[1] == "refused") {
			EXPECT_EQ(reply.status_line, "HTTP/1.1 403 Forbidden");
			EXPECT_EQ(reply.json()["isError"], Variant(true));
			const String message = reply.json()["message"];
			EXPECT_FALSE(message.is_empty());
		} else {
			EXPECT_EQ(reply.status_line, "HTTP/1.1 200 OK");
			EXPECT_EQ(reply.body, "OK");
		}
	}
	// A request with neither Host nor Origin is served.
	const Reply no_headers = exchange({ "GET /health HTTP/1.1\r\n\r\n" });
	EXPECT_EQ(no_headers.body, "OK");

	// Refused once the header block is in, without waiting for the announced body.
	const Reply early = exchange({ "POST /tools/call HTTP/1.1\r\nOrigin: http://evil.example\r\nContent-Length: 1000\r\n\r\n" });
	EXPECT_EQ(early.status_line, "HTTP/1.1 403 Forbidden");
	// The body was never sent, so refusing on the head alone kept the tool from running.
	EXPECT_EQ(server->test_tool->executions, 0);
}

TEST_F(MCPRouteTest, OversizedOrUnframedRequestsGetAClearError) {
	// 999999999 bytes exceeds the body limit, 12abc is not a number, and a chunked body without a
	// length is refused. A 70 KiB head that never ends is answered before it completes.
	EXPECT_EQ(exchange({ "POST /tools/call HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n" }).status_line, "HTTP/1.1 413 Content Too Large");
	EXPECT_EQ(exchange({ "POST /tools/call HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n" }).status_line, "HTTP/1.1 400 Bad Request");
	EXPECT_EQ(exchange({ "POST /tools/call HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" }).status_line, "HTTP/1.1 411 Length Required");
	const Reply long_head = exchange({ "GET /health HTTP/1.1\r\nX-Long: " + std::string(70 * 1024, 'a') });
	EXPECT_EQ(long_head.status_line, "HTTP/1.1 431 Request Header Fields Too Large");
	// Even the 431 reply carries a JSON error body.
	EXPECT_EQ(long_head.json()["isError"], Variant(true));
}

TEST_F(MCPRouteTest, LaterCompletionAnswersAWaitingClientOrNobody) {
	const int fd = connect_client();
	send_all(fd, later_call());
	// Enough frames to accept, read and hand the call to later_tool, which stores its completion
	// instead of answering.
	pump(20);
	ASSERT_FALSE(server->later_tool->completion.is_null());
	EXPECT_EQ(server->client_count(), 1u);
	// Called outside any pump, the way a tool answers later.
	server->later_tool->completion.call(make_success_result("late"));
	// Answered between two passes: the client is dropped at the end of the next one.
	EXPECT_EQ(server->client_count(), 1u);
	pump();
	// The client is dropped once the reply has been written and the next pass ends.
	EXPECT_EQ(server->client_count(), 0u);
	const Reply reply = read_reply(fd);
	close(fd);
	EXPECT_EQ(reply.content(), String("late"));

	// A completion that is no tool result is answered as a missing result.
	const int odd = connect_client();
	send_all(odd, later_call());
	pump(20);
	// A tool object is passed where a result is expected.
	server->later_tool->completion.call(Variant(server->test_tool));
	const Reply odd_reply = read_reply(odd);
	close(odd);
	EXPECT_EQ(odd_reply.json()["isError"], Variant(true));
	EXPECT_EQ(odd_reply.json()["type"], Variant("text"));
	EXPECT_TRUE(odd_reply.content().contains("without a result")) << odd_reply.body;

	// Collects error lines from here on, so answering clients that are gone must print none.
	ErrorLineCapture errors;
	// Gone and dropped: nothing is written.
	const int gone = connect_client();
	send_all(gone, later_call());
	pump(20);
	// The peer closes, and the following pumps notice and drop the client before its completion
	// fires.
	close(gone);
	pump(20);
	EXPECT_EQ(server->client_count(), 0u);
	server->later_tool->completion.call(make_success_result("nobody listens"));
	// Gone but not dropped yet (no pass since it closed): the write fails silently.
	const int leaving = connect_client();
	send_all(leaving, later_call());
	pump(20);
	close(leaving);
	// A 1 MiB result is written towards a socket the peer already closed; it must fail without
	// printing an error.
	server->later_tool->completion.call(make_success_result(String("x").repeat(1 << 20)));
	pump();
	EXPECT_EQ(server->client_count(), 0u);
	EXPECT_TRUE(errors.lines.empty());
}

TEST_F(MCPRouteTest, FurtherRequestWhileAToolIsPendingIsServedAndClosesTheConnection) {
	const int fd = connect_client();
	send_all(fd, later_call());
	pump(20);
	ASSERT_FALSE(server->later_tool->completion.is_null());
	// A second request on the same connection while the tool is still pending.
	send_all(fd, "GET /health HTTP/1.1\r\n\r\n");
	const Reply reply = read_reply(fd);
	close(fd);
	EXPECT_EQ(reply.body, "OK");
	EXPECT_EQ(server->client_count(), 0u);
	ErrorLineCapture errors;
	// The late completion finds no client and must print nothing.
	server->later_tool->completion.call(make_success_result("too late"));
	EXPECT_TRUE(errors.lines.empty());
}

TEST_F(MCPRouteTest, ExpectContinueGetsAnInterimReplyBeforeTheBody) {
	const std::string body = "{\"name\": \"test_tool\", \"arguments\": {\"path\": \"res://big\", \"count\": 1}}";
	// The Expect value is written as 100-Continue, so it must be matched without regard to case.
	const std::string head = "POST /tools/call HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\nExpect: 100-Continue\r\n\r\n";
	const std::string interim_text = "HTTP/1.1 100 Continue\r\n\r\n";
	const int fd = connect_client();
	send_all(fd, head);
	std::string interim;
	// Reads only until the interim reply's length has arrived, pumping for up to 1000 frames.
	for (int frame = 0; frame < 1000 && interim.size() < interim_text.size(); frame++) {
		pump();
		char buffer[256];
		const ssize_t n = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
		if (n > 0) {
			interim.append(buffer, size_t(n));
		}
	}
	EXPECT_EQ(interim, interim_text);
	// Sent once: the next bytes are the reply itself.
	pump(5);
	// The body is sent only after the interim reply, as a client honouring Expect would.
	send_all(fd, body);
	const Reply reply = read_reply(fd);
	close(fd);
	EXPECT_EQ(reply.status_line, "HTTP/1.1 200 OK");
	EXPECT_EQ(reply.json()["isError"], Variant(false));
	EXPECT_EQ(server->test_tool->last_arguments["path"], Variant("res://big"));

	// With the body already there, there is nothing to wait for.
	EXPECT_EQ(exchange({ head + body }).status_line, "HTTP/1.1 200 OK");
}

TEST_F(MCPRouteTest, ClientIdsCountFromZeroAndStopForgetsClients) {
	const int a = connect_client();
	const int b = connect_client();
	pump(5);
	// Ids are handed out from a counter starting at 0, in order of acceptance.
	EXPECT_EQ(server->client_ids(), (std::vector<int64_t>{ 0, 1 }));
	TCPServer *listener = server->listener();
	// stop keeps the TCPServer object, and start reuses it, as the pointer check below shows.
	server->stop();
	EXPECT_EQ(server->client_count(), 0u);
	EXPECT_FALSE(server->is_listening());
	close(a);
	close(b);
	ASSERT_EQ(server->start(), OK);
	EXPECT_TRUE(server->is_listening());
	EXPECT_EQ(server->listener(), listener);
	// This request's connection takes id 2 though it is never inspected, so the next client gets
	// 3.
	EXPECT_EQ(request("GET", "/health").body, "OK");
	// Ids are not reused.
	const int c = connect_client();
	pump(5);
	EXPECT_EQ(server->client_ids(), (std::vector<int64_t>{ 3 }));
	close(c);
}

// stop and _process on a server that never started must not fail; it has no listener yet.
TEST(HTTPServer, StopBeforeTheFirstStartDoesNothing) {
	QUORLTestMCPServer *fresh = memnew(QUORLTestMCPServer);
	fresh->stop();
	EXPECT_FALSE(fresh->is_listening());
	EXPECT_EQ(fresh->listener(), nullptr);
	fresh->_process(0.0);
	memdelete(fresh);
}
