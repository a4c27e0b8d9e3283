/*
 * Tests TCPServer and StreamPeerTCP over loopback sockets. The Loopback helper listens on a port
 * chosen by the OS and connects a client to it. It polls until the client reports connected and
 * the server has a connection to accept. The tests then check addressing, empty reads, raw and
 * typed exchanges, how a closed peer is noticed, port conflicts, wildcard binding, connect errors
 * and one very large write. Socket state changes on its own schedule, so every wait goes through
 * wait_for instead of a single check.
 */
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/stream_peer_tcp.hpp>
#include <godot_cpp/classes/tcp_server.hpp>

#include "io_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace godot;

namespace {

// Waits (up to two seconds) for a condition that another socket end makes true.
bool wait_for(const std::function<bool()> &p_condition) {
	// 400 tries at 5 ms each make about two seconds, and one last check after the loop still
	// counts a condition that turns true right at the deadline.
	for (int i = 0; i < 400; i++) {
		if (p_condition()) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return p_condition();
}

PackedByteArray bytes_of(const char *p_text) {
	// Returns the UTF-8 bytes without a terminator, so "reply" is the 5 bytes the exchange test
	// waits for.
	return String(p_text).to_utf8_buffer();
}

// A connected pair: a client and the server's end of it.
struct Loopback {
	Ref<TCPServer> server;
	Ref<StreamPeerTCP> client;
	Ref<StreamPeerTCP> accepted;

	explicit Loopback(const String &p_bind = "127.0.0.1") {
		// The engine types must be registered before any Ref is instantiated.
		internal::EngineTypes::register_all();
		server.instantiate();
		// Port 0 lets the OS pick a free port, which is read back with get_local_port.
		EXPECT_EQ(server->listen(0, p_bind), OK);
		client.instantiate();
		EXPECT_EQ(client->connect_to_host("127.0.0.1", server->get_local_port()), OK);
		// The client moves from CONNECTING to CONNECTED only when it is polled, so the poll sits
		// inside the condition.
		EXPECT_TRUE(wait_for([this]() {
			client->poll();
			return client->get_status() == StreamPeerTCP::STATUS_CONNECTED;
		}));
		EXPECT_TRUE(wait_for([this]() { return server->is_connection_available(); }));
		// This stays null if the waits failed, which is why every test asserts is_valid before
		// using it.
		accepted = server->take_connection();
	}
};

} // namespace

TEST(IoNetwork, LoopbackExchange) {
	Loopback link;
	ASSERT_TRUE(link.accepted.is_valid());
	EXPECT_EQ(link.accepted->get_status(), StreamPeerTCP::STATUS_CONNECTED);
	EXPECT_EQ(link.accepted->get_connected_host(), String("127.0.0.1"));
	EXPECT_EQ(link.accepted->get_connected_port(), link.client->get_local_port());
	EXPECT_EQ(link.client->get_connected_port(), link.server->get_local_port());
	EXPECT_TRUE(link.server->take_connection().is_null()); // nothing more waiting

	// Nothing to read: no bytes and no waiting.
	EXPECT_EQ(link.accepted->get_available_bytes(), 0);
	// get_partial_data returns an [error, bytes] pair; with nothing buffered it gives OK and an
	// empty array straight away.
	Array nothing = link.accepted->get_partial_data(10);
	EXPECT_EQ(int64_t(nothing[0]), int64_t(OK));
	EXPECT_EQ(PackedByteArray(nothing[1]).size(), 0);

	// The request line and blank line take 18 ASCII bytes, and é takes 2 more in UTF-8, so 20
	// bytes are expected.
	String request = String::utf8("GET / HTTP/1.1\r\n\r\n\xc3\xa9");
	EXPECT_EQ(link.client->put_data(request.to_utf8_buffer()), OK);
	ASSERT_TRUE(wait_for([&link]() { return link.accepted->get_available_bytes() == 20; }));
	EXPECT_EQ(link.accepted->get_utf8_string(20), request);

	EXPECT_EQ(link.accepted->put_data(bytes_of("reply")), OK);
	ASSERT_TRUE(wait_for([&link]() { return link.client->get_available_bytes() == 5; }));
	Array reply = link.client->get_data(5);
	EXPECT_EQ(int64_t(reply[0]), int64_t(OK));
	EXPECT_EQ(PackedByteArray(reply[1]).get_string_from_utf8(), String("reply"));

	// Waiting for 28 bytes: the string takes a 4-byte length plus 6 bytes, put_32 takes 4, put_u16
	// takes 2, and the empty Array variant takes a 4-byte length and 8 encoded bytes.
	link.accepted->put_utf8_string("framed");
	link.accepted->put_32(-7);
	link.accepted->set_big_endian(true);
	// In big-endian mode this goes out as the bytes 01 02.
	link.accepted->put_u16(0x0102);
	// Switched back so the later put_var length prefix is written in the default byte order.
	link.accepted->set_big_endian(false);
	link.accepted->put_var(Array());
	ASSERT_TRUE(wait_for([&link]() { return link.client->get_available_bytes() == 28; }));
	EXPECT_EQ(link.client->get_utf8_string(), String("framed"));
	EXPECT_EQ(link.client->get_32(), -7);
	EXPECT_EQ(link.client->get_u16(), 0x0201); // written big-endian, read little-endian
	EXPECT_EQ(link.client->get_var().get_type(), Variant::ARRAY);
}

TEST(IoNetwork, ClosedPeerIsNoticed) {
	Loopback link;
	ASSERT_TRUE(link.accepted.is_valid());
	link.client->disconnect_from_host();
	// A local disconnect updates this end's status at once, without any poll.
	EXPECT_EQ(link.client->get_status(), StreamPeerTCP::STATUS_NONE);
	EXPECT_EQ(link.client->get_connected_host(), String());

	// The status changes only when the socket is polled or read.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	// The 20 ms sleep gives the close time to arrive, so the checks below show that the poll, not
	// timing, changes the status.
	EXPECT_EQ(link.accepted->get_status(), StreamPeerTCP::STATUS_CONNECTED);
	EXPECT_EQ(link.accepted->get_available_bytes(), 0);
	EXPECT_EQ(link.accepted->poll(), OK);
	EXPECT_EQ(link.accepted->get_status(), StreamPeerTCP::STATUS_NONE);

	Loopback second;
	ASSERT_TRUE(second.accepted.is_valid());
	second.client->put_data(bytes_of("last words"));
	second.client->disconnect_from_host();
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	// Bytes sent before the close are still read; the next read notices the end.
	EXPECT_EQ(second.accepted->poll(), OK);
	EXPECT_EQ(second.accepted->get_status(), StreamPeerTCP::STATUS_CONNECTED);
	EXPECT_EQ(second.accepted->get_utf8_string(10), String("last words"));
	Array end = second.accepted->get_partial_data(10);
	// Once the buffered bytes are drained, the next read reports ERR_FILE_EOF, the status drops to
	// NONE, and writes fail.
	EXPECT_EQ(int64_t(end[0]), int64_t(ERR_FILE_EOF));
	EXPECT_EQ(second.accepted->get_status(), StreamPeerTCP::STATUS_NONE);
	EXPECT_EQ(second.accepted->put_data(bytes_of("x")), FAILED);
}

TEST(IoNetwork, PortInUse) {
	internal::EngineTypes::register_all();
	Ref<TCPServer> first;
	first.instantiate();
	// With no bind address the server listens on the wildcard address.
	ASSERT_EQ(first->listen(0), OK);
	EXPECT_TRUE(first->is_listening());
	uint16_t port = uint16_t(first->get_local_port());
	EXPECT_GT(port, 0);

	Ref<TCPServer> second;
	second.instantiate();
	// Another server on the same port is refused, whether it binds loopback or the default
	// address.
	EXPECT_EQ(second->listen(port, "127.0.0.1"), ERR_ALREADY_IN_USE);
	EXPECT_FALSE(second->is_listening());
	EXPECT_EQ(second->listen(port), ERR_ALREADY_IN_USE);
	EXPECT_EQ(first->listen(port), ERR_ALREADY_IN_USE); // already listening
	// An address that does not parse is reported as ERR_INVALID_PARAMETER.
	EXPECT_EQ(second->listen(port, "not an address"), ERR_INVALID_PARAMETER);

	first->stop();
	EXPECT_FALSE(first->is_listening());
	EXPECT_FALSE(first->is_connection_available());
	// After stop the port is free, and the object that failed before can listen on it; the same
	// object can also stop and listen again.
	EXPECT_EQ(second->listen(port), OK); // free again, and the same object listens again
	second->stop();
	EXPECT_EQ(second->listen(port), OK);
}

TEST(IoNetwork, WildcardServerAcceptsIpv4AndConnectFailures) {
	// The wildcard server accepts an IPv4 loopback client and reports its peer in plain dotted
	// form.
	Loopback link("*");
	ASSERT_TRUE(link.accepted.is_valid());
	EXPECT_EQ(link.accepted->get_connected_host(), String("127.0.0.1"));

	// A port with nobody listening ends in an error status.
	uint16_t closed_port = uint16_t(link.server->get_local_port());
	link.server->stop();
	Ref<StreamPeerTCP> refused;
	refused.instantiate();
	// The refusal may come at once as FAILED or later as STATUS_ERROR, and the test accepts
	// either.
	Error err = refused->connect_to_host("127.0.0.1", closed_port);
	if (err == OK) {
		EXPECT_TRUE(wait_for([&refused]() {
			refused->poll();
			return refused->get_status() != StreamPeerTCP::STATUS_CONNECTING;
		}));
		EXPECT_EQ(refused->get_status(), StreamPeerTCP::STATUS_ERROR);
	} else {
		EXPECT_EQ(err, FAILED);
	}
	Ref<StreamPeerTCP> unresolved;
	unresolved.instantiate();
	// A name that cannot be resolved fails inside the call itself, before any polling.
	EXPECT_EQ(unresolved->connect_to_host("no-such-host.invalid", 80), ERR_CANT_RESOLVE);
}

TEST(IoNetwork, PutDataWritesEverything) {
	Loopback link;
	ASSERT_TRUE(link.accepted.is_valid());
	// 8 MiB is far more than a socket buffer usually holds, so put_data has to keep writing while
	// the reader thread drains the other end.
	const int size = 8 * 1024 * 1024;
	PackedByteArray big;
	big.resize(size);
	for (int i = 0; i < size; i++) {
		// The byte depends on its position, so loss or reordering shows up; for example, position
		// 37 gives 259, stored as 3.
		big.set(i, uint8_t(i * 7));
	}
	int64_t received = 0;
	bool same = true;
	// The reader thread writes received and same by reference, and the main thread reads them only
	// after join.
	std::thread reader([&]() {
		while (received < size) {
			Array part = link.client->get_partial_data(65536);
			PackedByteArray chunk = part[1];
			for (int64_t i = 0; i < chunk.size(); i++) {
				// The expected byte comes from the absolute offset received + i, not from i within
				// the chunk.
				same = same && chunk[int(i)] == uint8_t((received + i) * 7);
			}
			received += chunk.size();
			// When nothing arrived, a 1 ms sleep keeps the reader from spinning.
			if (chunk.size() == 0) {
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
		}
	});
	// put_data returns only when the whole array has been written.
	EXPECT_EQ(link.accepted->put_data(big), OK);
	reader.join();
	EXPECT_EQ(received, size);
	EXPECT_TRUE(same);
}
