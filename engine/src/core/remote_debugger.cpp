#include "core/remote_debugger.h"

#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/stream_peer_tcp.hpp>
#include <godot_cpp/classes/time.hpp>

#include "core/print.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace godot::internal {

namespace {

// Shared by forward and by start and stop; the mutex guards both fields, and handler_id -1 means
// no handler is registered.
struct RemoteLink {
	std::mutex mutex;
	Ref<StreamPeerTCP> peer;
	int handler_id = -1;
};

RemoteLink &link() {
	static RemoteLink remote;
	return remote;
}

const char *message_type(PrintKind p_kind) {
	switch (p_kind) {
		case PrintKind::ERROR:
			return "error";
		case PrintKind::WARNING:
			return "warning";
		case PrintKind::RICH:
			return "print_rich";
		case PrintKind::ERROR_TEXT:
			return "printerr";
		default:
			return "print";
	}
}

void forward(const PrintMessage &p_message) {
	Dictionary message;
	message["type"] = message_type(p_message.kind);
	message["text"] = p_message.text;
	message["function"] = p_message.function;
	message["file"] = p_message.file;
	message["line"] = p_message.line;
	message["source"] = p_message.error;
	message["msec"] = int64_t(Time::get_singleton()->get_ticks_msec());
	// An empty indent keeps the object on one line, so the newline ends exactly one message.
	CharString line = (JSON::stringify(message, "", true, false) + String("\n")).utf8();
	PackedByteArray bytes;
	bytes.resize(line.length());
	memcpy(bytes.ptrw(), line.get_data(), size_t(line.length()));
	// The bytes are prepared before locking, so the lock covers only the write; with no peer the
	// message is dropped.
	std::lock_guard<std::mutex> lock(link().mutex);
	if (link().peer.is_valid()) {
		link().peer->put_data(bytes);
	}
}

} // namespace

bool start_remote_debugger(const String &p_address) {
	if (!p_address.begins_with("tcp://")) {
		return false;
	}
	const String host_port = p_address.substr(6);
	const int64_t colon = host_port.rfind(":");
	if (colon <= 0) {
		return false;
	}
	Ref<StreamPeerTCP> peer;
	peer.instantiate();
	if (peer->connect_to_host(host_port.substr(0, colon), int32_t(host_port.substr(colon + 1).to_int())) != OK) {
		return false;
	}
	// Polls every 5 ms; a connection still pending or failed after two seconds returns false.
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
	while (peer->get_status() == StreamPeerTCP::STATUS_CONNECTING && std::chrono::steady_clock::now() < deadline) {
		peer->poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	if (peer->get_status() != StreamPeerTCP::STATUS_CONNECTED) {
		return false;
	}
	peer->set_no_delay(true);
	std::lock_guard<std::mutex> lock(link().mutex);
	link().peer = peer;
	link().handler_id = add_print_handler(forward);
	return true;
}

void stop_remote_debugger() {
	// The id is taken and cleared under the lock, but the handler is removed only after the lock
	// is released.
	int handler = -1;
	{
		std::lock_guard<std::mutex> lock(link().mutex);
		handler = link().handler_id;
		link().handler_id = -1;
		if (link().peer.is_valid()) {
			link().peer->disconnect_from_host();
			link().peer.unref();
		}
	}
	if (handler >= 0) {
		remove_print_handler(handler);
	}
}

} // namespace godot::internal
