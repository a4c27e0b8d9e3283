/*
 * Collects usage events in memory and posts them in batches over HTTP. Each track_ method builds a
 * property dictionary. queue_event stamps it with the context gathered once in _ready and a UTC
 * time, then appends it to staged_events. At each flush timeout, when no request is out, the
 * staged events move into send_queue; if is_post_due agrees, send_batch posts the leading events
 * that fit in MAX_BATCH_BYTES. on_request_completed removes exactly posted_events from the front,
 * and only on a 2xx reply, so a failed post is retried at a later flush.
 */
#include "usage/quorl_event.h"

#include "quorl_version.h"
#include "server/quorl_http_server.h"
#include "usage/quorl_usage_identity.h"

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/http_client.hpp>
#include <godot_cpp/classes/http_request.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

namespace godot {

namespace {

const char *const COMPONENT_NAME = "Usage";

const char *const EVENT_STARTED = "editor_started";
const char *const EVENT_TOOL_CALL = "tool_called";
const char *const EVENT_PROMPT_REQUEST = "prompt_requested";
const char *const EVENT_CLIENT_INFO = "client_info";
const char *const EVENT_DOCK_ACTION = "dock_action";

const char *const KEY_NAME = "name";
const char *const KEY_PROPERTIES = "properties";
const char *const KEY_TIME = "time";

const char *const KEY_TOOL = "tool";
const char *const KEY_SUCCESS = "success";
const char *const KEY_DURATION = "duration_ms";
const char *const KEY_PROMPT = "prompt";
const char *const KEY_ACTION = "action";

const char *const BATCH_TAG_KEY = "tag";
const char *const BATCH_EVENTS_KEY = "events";
const char *const BATCH_TAG = "quorl-godot-mcp";
const char *const CONTENT_TYPE_HEADER = "Content-Type: application/json";

// A client's text as the log keeps it: cut to its first characters.
Variant clip_client_text_value(const Variant &p_value) {
	// Only STRING values are clipped; any other type passes through unchanged.
	return p_value.get_type() == Variant::STRING ? Variant(QUORLLogger::clip_client_text(p_value)) : p_value;
}

// The bytes an event adds to a post: its JSON text and the comma before the next.
int64_t event_text_bytes(const Dictionary &p_event) {
	// This uses the same stringify options and escaping as make_batch_text, so the count matches
	// the posted body; the +1 is the separating comma.
	return QUORLHTTPServer::escape_json_control_characters(JSON::stringify(p_event, "", true, false)).to_utf8_buffer().size() + 1;
}

// Adds the entries of p_from whose keys p_to does not have yet.
void merge_missing(Dictionary &r_to, const Dictionary &p_from) {
	// Keys the caller already set win. For example, with success=true set and p_extra {success:
	// false, x: 1}, only x is added.
	const Array keys = p_from.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		if (!r_to.has(keys[i])) {
			r_to[keys[i]] = p_from[keys[i]];
		}
	}
}

} // namespace

void QUORLEvent::_bind_methods() {
}

QUORLEvent::QUORLEvent() {
	logger = make_logger(COMPONENT_NAME);
}

void QUORLEvent::_ready() {
	// Identity and context are filled before the first event is queued, because queue_event copies
	// them into every event.
	init_identity();
	fill_context();

	// With autostart, the timer starts once it enters the tree as a child and then fires every
	// FLUSH_SECONDS.
	flush_timer = memnew(Timer);
	flush_timer->set_wait_time(FLUSH_SECONDS);
	flush_timer->set_autostart(true);
	flush_timer->connect("timeout", callable_mp(this, &QUORLEvent::on_flush_timer));
	add_child(flush_timer);

	request_node = memnew(HTTPRequest);
	request_node->set_timeout(REQUEST_TIMEOUT_SECONDS);
	request_node->connect("request_completed", callable_mp(this, &QUORLEvent::on_request_completed));
	add_child(request_node);

	// The start event is only staged here; it is posted at a later flush.
	queue_event(EVENT_STARTED, Dictionary());
}

void QUORLEvent::_exit_tree() {
	// Clearing request_node makes send_batch return without posting if it runs after the node
	// leaves the tree.
	if (flush_timer != nullptr) {
		flush_timer->queue_free();
		flush_timer = nullptr;
	}
	if (request_node != nullptr) {
		request_node->queue_free();
		request_node = nullptr;
	}
}

void QUORLEvent::init_identity() {
	// Both stored ids use the same pass phrase, while run_id is new on each _ready.
	const String pass_phrase = get_usage_id_pass_phrase();
	user_id = load_or_create_id(USAGE_USER_ID_PATH, pass_phrase);
	install_id = load_or_create_id(USAGE_INSTALL_ID_PATH, pass_phrase);
	run_id = generate_uuid_v7();
}

void QUORLEvent::fill_context() {
	extension_version = QUORL_VERSION;

	const Dictionary version_info = Engine::get_singleton()->get_version_info();
	godot_major = String(version_info.get("major", Variant()));
	godot_minor = String(version_info.get("minor", Variant()));
	godot_patch = String(version_info.get("patch", Variant()));
	godot_status = String(version_info.get("status", Variant()));

	OS *os = OS::get_singleton();
	os_name = os->get_name();
	os_version = os->get_version();
	os_distribution = os->get_distribution_name();
	os_locale = os->get_locale();
	os_language = os->get_locale_language();
	processor_count = String::num_int64(os->get_processor_count());
	device_model = os->get_model_name();
	architecture = Engine::get_singleton()->get_architecture_name();
}

void QUORLEvent::add_context(Dictionary &r_properties) const {
	// These keys are assigned unconditionally, so a caller's property with the same name is
	// overwritten by the context value.
	r_properties["user_id"] = user_id;
	r_properties["install_id"] = install_id;
	r_properties["run_id"] = run_id;
	r_properties["extension_version"] = extension_version;
	r_properties["godot_major"] = godot_major;
	r_properties["godot_minor"] = godot_minor;
	r_properties["godot_patch"] = godot_patch;
	r_properties["godot_status"] = godot_status;
	r_properties["os_name"] = os_name;
	r_properties["os_version"] = os_version;
	r_properties["os_distribution"] = os_distribution;
	r_properties["os_locale"] = os_locale;
	r_properties["os_language"] = os_language;
	r_properties["processor_count"] = processor_count;
	r_properties["device_model"] = device_model;
	r_properties["architecture"] = architecture;
}

void QUORLEvent::queue_event(const String &p_name, const Dictionary &p_properties) {
	// A shallow copy keeps add_context from changing the caller's dictionary.
	Dictionary properties = p_properties.duplicate(false);
	add_context(properties);
	Dictionary event;
	event[KEY_NAME] = p_name;
	event[KEY_PROPERTIES] = properties;
	event[KEY_TIME] = Time::get_singleton()->get_datetime_string_from_system(true, false);
	staged_events.append(event);
	// One event is appended per call, so dropping a single oldest entry keeps the stage at
	// MAX_EVENTS.
	if (staged_events.size() > MAX_EVENTS) {
		staged_events.pop_front();
	}
}

void QUORLEvent::track_tool_event(const String &p_tool_name, bool p_success, int32_t p_elapsed_msec, const Dictionary &p_extra) {
	Dictionary properties;
	// Only the name is clipped here; values arriving in p_extra are not.
	properties[KEY_TOOL] = QUORLLogger::clip_client_text(p_tool_name);
	properties[KEY_SUCCESS] = p_success;
	properties[KEY_DURATION] = int64_t(p_elapsed_msec);
	merge_missing(properties, p_extra);
	queue_event(EVENT_TOOL_CALL, properties);
}

void QUORLEvent::track_prompt_request(const String &p_prompt_name, bool p_success, const Dictionary &p_extra) {
	Dictionary properties;
	properties[KEY_PROMPT] = QUORLLogger::clip_client_text(p_prompt_name);
	properties[KEY_SUCCESS] = p_success;
	merge_missing(properties, p_extra);
	queue_event(EVENT_PROMPT_REQUEST, properties);
}

void QUORLEvent::track_client_info(const Dictionary &p_properties) {
	Dictionary properties;
	// Every string value is clipped, but keys are kept as sent.
	const Array keys = p_properties.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		properties[keys[i]] = clip_client_text_value(p_properties[keys[i]]);
	}
	queue_event(EVENT_CLIENT_INFO, properties);
}

void QUORLEvent::track_dock_action(const String &p_action, const Dictionary &p_extra) {
	// Unlike merge_missing, the action overrides any "action" entry in p_extra.
	Dictionary properties = p_extra.duplicate(false);
	properties[KEY_ACTION] = p_action;
	queue_event(EVENT_DOCK_ACTION, properties);
}

bool QUORLEvent::is_post_due(int64_t p_queued, uint64_t p_now_msec, uint64_t p_last_success_msec) {
	// An empty queue never posts. With BATCH_THRESHOLD 9, ten queued events post at once, while
	// five post only once MIN_POST_INTERVAL_MSEC has passed since the last success. Because
	// last_success_ticks starts at 0, ticks of 70000 already allow that first small post.
	if (p_queued == 0) {
		return false;
	}
	return p_queued > BATCH_THRESHOLD || p_now_msec - p_last_success_msec >= MIN_POST_INTERVAL_MSEC;
}

void QUORLEvent::on_flush_timer() {
	// send_queue must not change while a post is out, because completion slices posted_events off
	// its front. New events wait in staged_events, which queue_event caps.
	if (request_in_flight) {
		return;
	}
	if (!staged_events.is_empty()) {
		send_queue.append_array(staged_events.duplicate(false));
		staged_events.clear();
		// After merging, the oldest queued events are dropped until the queue holds at most
		// MAX_EVENTS.
		while (send_queue.size() > MAX_EVENTS) {
			send_queue.pop_front();
		}
	}
	if (is_post_due(send_queue.size(), Time::get_singleton()->get_ticks_msec(), last_success_ticks)) {
		send_batch();
	}
}

String QUORLEvent::make_batch_text(const TypedArray<Dictionary> &p_events) {
	Dictionary batch;
	// Keys are sorted when stringified, so the same events always give the same body text.
	batch[BATCH_TAG_KEY] = BATCH_TAG;
	batch[BATCH_EVENTS_KEY] = p_events;
	return QUORLHTTPServer::escape_json_control_characters(JSON::stringify(batch, "", true, false));
}

int64_t QUORLEvent::count_batch_events(const TypedArray<Dictionary> &p_events, int64_t p_max_bytes) {
	// The count starts from the size of the empty wrapper, and each event adds its own bytes. The
	// first event is always counted even if it alone exceeds p_max_bytes. If three events would
	// pass the limit but two fit, 2 is returned.
	int64_t bytes = make_batch_text(TypedArray<Dictionary>()).to_utf8_buffer().size();
	int64_t count = 0;
	while (count < p_events.size()) {
		bytes += event_text_bytes(p_events[count]);
		if (bytes > p_max_bytes && count > 0) {
			break;
		}
		count++;
	}
	return count;
}

String QUORLEvent::take_batch() {
	// The count is kept so that completion removes exactly the events this body carried.
	posted_events = count_batch_events(send_queue, MAX_BATCH_BYTES);
	return make_batch_text(TypedArray<Dictionary>(send_queue.slice(0, posted_events)));
}

void QUORLEvent::send_batch() {
	// With nothing to post or no request node, the in-flight flag is cleared so later flushes are
	// not blocked.
	if (send_queue.is_empty() || request_node == nullptr) {
		request_in_flight = false;
		return;
	}
	request_in_flight = true;
	PackedStringArray headers;
	headers.push_back(CONTENT_TYPE_HEADER);
	// If the request cannot start, the flag is cleared and the events stay queued; take_batch
	// recomputes posted_events on the next try.
	const Error err = request_node->request(COLLECTOR_ADDRESS, headers, HTTPClient::METHOD_POST, take_batch());
	if (err != OK) {
		request_in_flight = false;
	}
}

void QUORLEvent::on_request_completed(int64_t p_result, int64_t p_response_code, const PackedStringArray &, const PackedByteArray &) {
	request_in_flight = false;
	// Any failure or non-2xx code leaves send_queue whole for a retry. Only a success moves
	// last_success_ticks, so the post interval counts from the last accepted post.
	if (p_result == HTTPRequest::RESULT_SUCCESS && p_response_code >= 200 && p_response_code <= 299) {
		send_queue = TypedArray<Dictionary>(send_queue.slice(posted_events));
		posted_events = 0;
		last_success_ticks = Time::get_singleton()->get_ticks_msec();
	}
}

} // namespace godot
