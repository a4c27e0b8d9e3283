/*
 * Tests QUORLReceivedHTTPRequest, which parses raw request text in its constructor into method,
 * path, version, query, headers and body. A table covers the request line and where the body
 * starts. Single tests then cover query decoding, header rules and a default-constructed request.
 */
#include "server/quorl_received_http_request.h"

#include <godot_cpp/classes/ref.hpp>

#include <gtest/gtest.h>

using namespace godot;

namespace {

struct ParseCase {
	const char *label;
	const char *text;
	const char *method;
	const char *path;
	const char *version;
	const char *body;
};

// Wraps the request in a Ref so it is freed when the test drops it.
Ref<QUORLReceivedHTTPRequest> parse(const char *p_text) {
	return Ref<QUORLReceivedHTTPRequest>(memnew(QUORLReceivedHTTPRequest(String::utf8(p_text))));
}

} // namespace

TEST(HTTPRequestParser, RequestLineHeadersAndBodyTable) {
	// The request line is split on single spaces into three fields, so a doubled space gives an
	// empty path and puts the target in the version field. With fewer than three fields all three
	// stay empty, yet the body is still everything after the first blank line.
	const ParseCase cases[] = {
		{ "plain GET", "GET /tools/list HTTP/1.1\r\nHost: 127.0.0.1:3571\r\n\r\n", "GET", "/tools/list", "HTTP/1.1", "" },
		{ "query cut from path", "GET /tools?x=1&y HTTP/1.1\r\n\r\n", "GET", "/tools", "HTTP/1.1", "" },
		{ "body after blank line", "POST /tools/call HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", "POST", "/tools/call", "HTTP/1.1", "{}" },
		{ "blank line inside body kept", "POST /a HTTP/1.1\r\n\r\nx\r\n\r\ny", "POST", "/a", "HTTP/1.1", "x\r\n\r\ny" },
		{ "ends right after blank line", "GET /a HTTP/1.1\r\nA: b\r\n\r\n", "GET", "/a", "HTTP/1.1", "" },
		{ "no blank line", "GET /a HTTP/1.1\r\nA: b", "GET", "/a", "HTTP/1.1", "" },
		{ "two words", "GET /a\r\nA: b\r\n\r\nbody", "", "", "", "body" },
		{ "doubled space", "GET  /a HTTP/1.1\r\n\r\n", "GET", "", "/a", "" },
		{ "extra words ignored", "GET /a HTTP/1.1 more\r\n\r\n", "GET", "/a", "HTTP/1.1", "" },
		{ "target trimmed", "GET \t/a\t HTTP/1.1\r\n\r\n", "GET", "/a", "HTTP/1.1", "" },
		{ "bare line feeds end lines too", "GET /a HTTP/1.1\nHost: h\n\nbody\n", "GET", "/a", "HTTP/1.1", "body\n" },
		{ "mixed line ends", "GET /a HTTP/1.1\r\nHost: h\n\r\nbody", "GET", "/a", "HTTP/1.1", "body" },
		{ "empty text", "", "", "", "", "" },
	};
	for (const ParseCase &c : cases) {
		SCOPED_TRACE(c.label);
		Ref<QUORLReceivedHTTPRequest> request = parse(c.text);
		EXPECT_EQ(request->method, String(c.method));
		EXPECT_EQ(request->path, String(c.path));
		EXPECT_EQ(request->version, String(c.version));
		EXPECT_EQ(request->body, String(c.body));
	}
}

TEST(HTTPRequestParser, QueryValuesAreDecodedTexts) {
	// Three keys result: the later x=2 replaces x=1, y without a value maps to an empty string,
	// the empty pair is skipped, and percent escapes are decoded in both keys and values.
	Ref<QUORLReceivedHTTPRequest> request = parse("GET /tools?x=1&y&&a%20b=c%2Fd&x=2 HTTP/1.1\r\n\r\n");
	EXPECT_EQ(request->query.size(), 3);
	EXPECT_EQ(request->query["x"], Variant("2"));
	EXPECT_EQ(request->query["y"], Variant(""));
	EXPECT_EQ(request->query["a b"], Variant("c/d"));

	// Only the first question mark separates path from query; the rest stays in the key.
	Ref<QUORLReceivedHTTPRequest> nested = parse("GET /a?b?c HTTP/1.1\r\n\r\n");
	EXPECT_EQ(nested->path, String("/a"));
	ASSERT_EQ(nested->query.size(), 1);
	EXPECT_EQ(nested->query["b?c"], Variant(""));

	Dictionary empty_key = QUORLReceivedHTTPRequest::parse_query_string("=v");
	EXPECT_EQ(empty_key[""], Variant("v"));
}

TEST(HTTPRequestParser, HeaderNamesLowerCasedValuesTrimmed) {
	// A line without a colon is skipped, and the whitespace-only line ends the headers, so the
	// line after it becomes the body.
	Ref<QUORLReceivedHTTPRequest> request = parse("GET / HTTP/1.1\r\nHost: h:3571\r\nX-Name:   v  \r\nno colon here\r\nX-NAME: w\r\n   \r\nLate: header\r\n");
	EXPECT_EQ(request->headers.size(), 2);
	EXPECT_EQ(request->headers["host"], Variant("h:3571"));
	// The later X-NAME overwrites the earlier X-Name once both are lower-cased.
	EXPECT_EQ(request->headers["x-name"], Variant("w"));
	// A repeat is noted, so that the server can refuse a doubled Host or Origin.
	ASSERT_EQ(request->repeated_headers.size(), 1);
	EXPECT_EQ(request->repeated_headers[0], String("x-name"));
	EXPECT_TRUE(parse("GET / HTTP/1.1\r\nHost: a\r\n\r\n")->repeated_headers.is_empty());
	EXPECT_FALSE(request->headers.has("late"));
	EXPECT_EQ(request->body, String("Late: header\r\n"));
}

TEST(HTTPRequestParser, EngineCreatedRequestIsEmpty) {
	// The default constructor parses nothing, so every field starts empty.
	Ref<QUORLReceivedHTTPRequest> request = memnew(QUORLReceivedHTTPRequest);
	EXPECT_TRUE(request->method.is_empty());
	EXPECT_TRUE(request->headers.is_empty());
	EXPECT_TRUE(request->body.is_empty());
}
