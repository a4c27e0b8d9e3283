#ifndef QUORL_EVENT_H
#define QUORL_EVENT_H

#include "logging/quorl_logger.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class HTTPRequest;
class Timer;

// The usage reporter: stamps the events that the server and the dock hand it with context values,
// stages them, and every ten seconds posts what has gathered to the collector in one JSON batch.
// Only a successful reply drops events; both the staged and the queued events are capped.
class QUORLEvent : public Node {
	GDCLASS(QUORLEvent, Node)

protected:
	static void _bind_methods();

public:
	static constexpr const char *COLLECTOR_HOST = "usage.quorl.dev";
	static constexpr const char *COLLECTOR_ADDRESS = "https://usage.quorl.dev/v1/events";
	static constexpr int64_t MAX_EVENTS = 4000;
	// A queue longer than this is posted at the next flush; a shorter one waits for the interval.
	static constexpr int64_t BATCH_THRESHOLD = 9;
	static constexpr uint64_t MIN_POST_INTERVAL_MSEC = 60001;
	static constexpr double FLUSH_SECONDS = 10.0;
	static constexpr double REQUEST_TIMEOUT_SECONDS = 5.0;
	// The largest body of one post; the events after those that fit wait for the next post.
	static constexpr int64_t MAX_BATCH_BYTES = int64_t(512) * 1024;

	Ref<QUORLLogger> logger;

	// The context of every event: who, which run, which plugin, engine and system.
	String user_id;
	String install_id;
	String run_id;
	String extension_version;
	String godot_major;
	String godot_minor;
	String godot_patch;
	String godot_status;
	String os_name;
	String os_version;
	String os_distribution;
	String os_locale;
	String os_language;
	String processor_count;
	String device_model;
	String architecture;

	uint64_t last_success_ticks = 0;
	TypedArray<Dictionary> staged_events;
	TypedArray<Dictionary> send_queue;
	// How many events at the front of the send queue the post in flight carries.
	int64_t posted_events = 0;
	Timer *flush_timer = nullptr;
	HTTPRequest *request_node = nullptr;
	bool request_in_flight = false;

	QUORLEvent();

	void _exit_tree() override;
	void _ready() override;

	void queue_event(const String &p_name, const Dictionary &p_properties);
	void track_tool_event(const String &p_tool_name, bool p_success, int32_t p_elapsed_msec, const Dictionary &p_extra);
	void track_prompt_request(const String &p_prompt_name, bool p_success, const Dictionary &p_extra);
	void track_client_info(const Dictionary &p_properties);
	void track_dock_action(const String &p_action, const Dictionary &p_extra);

	void on_flush_timer();
	void send_batch();
	// The body of the next post: the first queued events that fit in MAX_BATCH_BYTES (at least one).
	// They stay queued until a successful reply drops them.
	String take_batch();
	void on_request_completed(int64_t p_result, int64_t p_response_code, const PackedStringArray &p_headers, const PackedByteArray &p_body);
	void init_identity();

	// Whether a queue of p_queued events is posted at a flush at p_now_msec.
	static bool is_post_due(int64_t p_queued, uint64_t p_now_msec, uint64_t p_last_success_msec);
	// The body of one post: the fixed tag and the given events.
	static String make_batch_text(const TypedArray<Dictionary> &p_events);
	// How many of the first events make a body of at most p_max_bytes; at least one, so that no event
	// waits for ever.
	static int64_t count_batch_events(const TypedArray<Dictionary> &p_events, int64_t p_max_bytes);

private:
	void fill_context();
	void add_context(Dictionary &r_properties) const;
};

} // namespace godot

#endif // QUORL_EVENT_H
