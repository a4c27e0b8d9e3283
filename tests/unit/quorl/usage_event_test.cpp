/*
 * Tests for the usage reporter: UUIDv7 formatting and generation, encrypted identity files, the
 * QUORLEvent staging and posting rules, and full rounds against a loopback HTTPS collector inside
 * a test editor. The queue tests drive a reporter outside the tree directly. track_* calls append
 * to staged_events, and on_flush_timer moves them into send_queue. take_batch builds a JSON body
 * within MAX_BATCH_BYTES and records posted_events. on_request_completed then drops the posted
 * events after a 2xx success or keeps them after a failure. The round tests add the plugin to the
 * editor, map the collector's host name to loopback and advance frames, so the reporter's own
 * timer and HTTPRequest carry out the same steps.
 */
#include "editor/quorl_mcp_dock.h"
#include "editor/quorl_mcp_editor_plugin.h"
#include "editor_test_support.h"
#include "quorl_version.h"
#include "support/loopback_http_server.h"
#include "tool_test_support.h"
#include "usage/quorl_event.h"
#include "usage/quorl_usage_identity.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/http_request.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/classes/window.hpp>

#include "../engine/io_test_support.h"
#include "core/message_queue.h"
#include "editor/editor_node.h"
#include "io/http_transfer.h"
#include "io/services.h"
#include "scene/scene_loop.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using namespace godot;

namespace {

std::string to_std(const String &p_text) {
	return p_text.utf8().get_data();
}

// Reads the whole file in binary mode, so comparing before and after shows any rewrite, byte for
// byte.
std::string read_bytes(const std::filesystem::path &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

// --- Identifiers -------------------------------------------------------------------------------

TEST(UsageIdentifiers, LayoutPutsTimeVersionAndVariantInTheirPlaces) {
	// The low 48 bits of msec fill the first twelve hex digits, followed by the version digit 7.
	// The top two bits of the variant byte are forced to binary 10: all-0xff random bytes give
	// "bfff", and 0x5a becomes 0x9a in the third row. The time 0xabcd0123456789ef keeps only
	// 0123456789ef.
	struct Case {
		uint64_t msec;
		uint8_t fill;
		const char *text;
	};
	const Case cases[] = {
		{ 0x0193a1b2c3d4ull, 0x00, "0193a1b2-c3d4-7000-8000-000000000000" },
		{ 0x0193a1b2c3d4ull, 0xff, "0193a1b2-c3d4-7fff-bfff-ffffffffffff" },
		// Only the low 48 bits of the time are kept.
		{ 0xabcd0123456789efull, 0x5a, "01234567-89ef-7a5a-9a5a-5a5a5a5a5a5a" },
	};
	for (const Case &row : cases) {
		uint8_t random[16];
		memset(random, row.fill, sizeof(random));
		EXPECT_EQ(format_uuid_v7(row.msec, random), String(row.text));
	}
}

TEST(UsageIdentifiers, GeneratedOnesCarryTheClockAndDifferInTheRandomPart) {
	// Each generated identifier must match the layout. Its time field must lie between the clock
	// readings taken just before and just after the call. The 200 values must all differ, so the
	// random part varies even when calls share a millisecond.
	const std::regex layout("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
	auto now_msec = []() {
		return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
	};
	std::set<std::string> seen;
	for (int i = 0; i < 200; i++) {
		const uint64_t before = now_msec();
		const std::string id = to_std(generate_uuid_v7());
		const uint64_t after = now_msec();
		ASSERT_TRUE(std::regex_match(id, layout)) << id;
		// Joining substr(0, 8) and substr(9, 4) skips the dash at index 8 to rebuild the twelve
		// hex digits of the time.
		const uint64_t stamp = std::stoull(id.substr(0, 8) + id.substr(9, 4), nullptr, 16);
		EXPECT_GE(stamp, before);
		EXPECT_LE(stamp, after);
		seen.insert(id);
	}
	EXPECT_EQ(seen.size(), 200u);
}

// --- Identity files ----------------------------------------------------------------------------

class UsageIdentityFileTest : public ::testing::Test {
protected:
	std::unique_ptr<io_test::TempProject> project;

	void SetUp() override { project = std::make_unique<io_test::TempProject>(); }
	void TearDown() override { project.reset(); }

	std::filesystem::path user_file(const char *p_name) { return project->user_dir() / p_name; }

	// Writes the text in the engine's encrypted file format under the given pass phrase, the
	// format the identity code reads.
	void write_encrypted(const String &p_path, const String &p_text, const String &p_pass) {
		Ref<FileAccess> file = FileAccess::open_encrypted_with_pass(p_path, FileAccess::WRITE, p_pass);
		ASSERT_TRUE(file.is_valid());
		file->store_string(p_text);
		file->close();
	}
};

TEST_F(UsageIdentityFileTest, MissingFileIsCreatedEncryptedAndReadBackUnchanged) {
	// A missing file is created, directory included, holding a 36-character identifier. The bytes
	// start with the engine's "GDEC" encrypted-file header and do not contain the plain
	// identifier. A second load returns the same identifier and leaves the file byte for byte as
	// it was.
	const String path = "user://quorl_mcp/id.dat";
	const String pass = get_usage_id_pass_phrase();
	const String id = load_or_create_id(path, pass);
	ASSERT_EQ(id.length(), 36);
	const std::string bytes = read_bytes(user_file("quorl_mcp/id.dat"));
	EXPECT_EQ(bytes.substr(0, 4), "GDEC");
	EXPECT_EQ(bytes.find(to_std(id)), std::string::npos);
	EXPECT_EQ(load_or_create_id(path, pass), id);
	EXPECT_EQ(read_bytes(user_file("quorl_mcp/id.dat")), bytes);
}

TEST_F(UsageIdentityFileTest, ContentIsUsedAsReadAndTheFileIsLeftAlone) {
	struct Case {
		const char *content;
		const char *id;
	};
	// The content of a readable file is returned with surrounding whitespace trimmed and without
	// checking its form. An empty file gives an empty identifier, and arbitrary text comes back as
	// is. The file is not rewritten in any of these cases.
	const Case cases[] = {
		{ " \t0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b\r\n", "0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b" },
		{ "", "" },
		{ "not an identifier", "not an identifier" },
	};
	for (const Case &row : cases) {
		SCOPED_TRACE(row.content);
		write_encrypted("user://id.dat", row.content, "phrase");
		const std::string before = read_bytes(user_file("id.dat"));
		EXPECT_EQ(load_or_create_id("user://id.dat", "phrase"), String(row.id));
		EXPECT_EQ(read_bytes(user_file("id.dat")), before);
	}
}

TEST_F(UsageIdentityFileTest, UnreadableFileGivesARunOnlyIdentifierAndIsNotOverwritten) {
	// A file that cannot be decrypted gives a new random identifier on every call, never the
	// stored one, and the file is kept byte for byte. The three cases are a wrong pass phrase, a
	// header that is cut short, and plain text without encryption.
	internal::set_print_to_console(false); // the engine reports each failed decryption
	std::filesystem::create_directories(project->user_dir());
	write_encrypted("user://wrong_pass.dat", "0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", "other phrase");
	std::ofstream(user_file("damaged.dat"), std::ios::binary) << "GDEC\x01\x02 not a whole header";
	std::ofstream(user_file("foreign.dat"), std::ios::binary) << "0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b";
	for (const char *name : { "wrong_pass.dat", "damaged.dat", "foreign.dat" }) {
		SCOPED_TRACE(name);
		const std::string before = read_bytes(user_file(name));
		const String path = String("user://") + name;
		const String first = load_or_create_id(path, "phrase");
		const String second = load_or_create_id(path, "phrase");
		EXPECT_EQ(first.length(), 36);
		EXPECT_NE(first, second);
		EXPECT_NE(first, String("0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"));
		EXPECT_EQ(read_bytes(user_file(name)), before);
	}
	internal::set_print_to_console(true);
}

TEST_F(UsageIdentityFileTest, FileCutShortWhenWrittenIsNotLeftBehind) {
	std::filesystem::create_directories(project->user_dir());
	// Writes past 60 bytes fail, as on a full disk: the header fits, the identifier does not.
	rlimit old_limit;
	// RLIMIT_FSIZE is lowered to 60 bytes so the encrypted write is cut short. SIGXFSZ is ignored
	// so the failing write returns an error instead of ending the process. The loader still
	// returns an identifier for this run and leaves no partial file, so the next start stores a
	// whole one. The limit, signal handler and console output are restored before any check, so a
	// failing expectation cannot leave them changed.
	getrlimit(RLIMIT_FSIZE, &old_limit);
	void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
	rlimit small = old_limit;
	small.rlim_cur = 60;
	setrlimit(RLIMIT_FSIZE, &small);
	internal::set_print_to_console(false);
	const String id = load_or_create_id("user://cut.dat", "phrase");
	setrlimit(RLIMIT_FSIZE, &old_limit);
	signal(SIGXFSZ, old_handler);
	internal::set_print_to_console(true);
	EXPECT_EQ(id.length(), 36);
	EXPECT_FALSE(std::filesystem::exists(user_file("cut.dat")));
	// The next start stores one for good.
	const String stored = load_or_create_id("user://cut.dat", "phrase");
	EXPECT_EQ(load_or_create_id("user://cut.dat", "phrase"), stored);
}

TEST_F(UsageIdentityFileTest, FileWrittenByGodotIsRead) {
	std::filesystem::create_directories(project->user_dir());
	// The file in GOLDEN_DIR was produced by the engine itself with the phrase "test-pass".
	// Reading it ties the reader to the engine's own format.
	std::filesystem::copy_file(std::filesystem::path(GOLDEN_DIR) / "encrypted" / "sample.bin", user_file("sample.bin"));
	EXPECT_EQ(load_or_create_id("user://sample.bin", "test-pass"), String("0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"));
}

TEST_F(UsageIdentityFileTest, PassPhraseComesFromTheProjectSettingWithABuiltInDefault) {
	// The project setting overrides the built-in default. Setting it to nil afterwards removes it
	// again, so later tests see the default.
	EXPECT_EQ(get_usage_id_pass_phrase(), String(USAGE_ID_DEFAULT_PASS));
	ProjectSettings::get_singleton()->set_setting(USAGE_ID_PASS_SETTING, "my own phrase");
	EXPECT_EQ(get_usage_id_pass_phrase(), String("my own phrase"));
	ProjectSettings::get_singleton()->set_setting(USAGE_ID_PASS_SETTING, Variant());
}

// --- Staging, queue and posting rules ----------------------------------------------------------

// A reporter outside the tree: its arrays and rules without timer or request node.
class UsageQueueTest : public ::testing::Test {
protected:
	std::unique_ptr<io_test::TempProject> project;
	// Each test creates a reporter outside the tree. SetUp gives it fixed user_id and architecture
	// values, so tests can check that these context values replace a caller's entries.
	QUORLEvent *reporter = nullptr;

	void SetUp() override {
		project = std::make_unique<io_test::TempProject>();
		reporter = memnew(QUORLEvent);
		reporter->user_id = "context user";
		reporter->architecture = "context arch";
	}
	void TearDown() override {
		memdelete(reporter);
		project.reset();
	}

	// Stages p_count client_info events numbered n = 0, 1, … and tagged with p_tag, so tests can
	// check the order and origin of what survives.
	void stage(int p_count, const char *p_tag) {
		for (int i = 0; i < p_count; i++) {
			Dictionary properties;
			properties["n"] = i;
			properties["tag"] = p_tag;
			reporter->track_client_info(properties);
		}
	}

	static Dictionary properties_of(const Variant &p_event) { return Dictionary(Dictionary(p_event)["properties"]); }
};

TEST_F(UsageQueueTest, StagedAndQueuedEventsAreCappedDroppingTheOldest) {
	// With MAX_EVENTS + 1 events staged, the oldest (n = 0) is dropped, so the first one left has
	// n = 1. After the flush, staging 1500 more and flushing again drops the oldest 1500 queued
	// events. n = 1501 then comes first and the "b" events come last.
	stage(QUORLEvent::MAX_EVENTS + 1, "a");
	ASSERT_EQ(reporter->staged_events.size(), QUORLEvent::MAX_EVENTS);
	EXPECT_EQ(int(properties_of(reporter->staged_events[0])["n"]), 1);

	// A flush past the cap keeps the newest 4000 across what was queued and what was staged.
	reporter->request_in_flight = false;
	reporter->on_flush_timer();
	EXPECT_EQ(reporter->staged_events.size(), 0);
	ASSERT_EQ(reporter->send_queue.size(), QUORLEvent::MAX_EVENTS);
	stage(1500, "b");
	reporter->on_flush_timer();
	ASSERT_EQ(reporter->send_queue.size(), QUORLEvent::MAX_EVENTS);
	EXPECT_EQ(int(properties_of(reporter->send_queue[0])["n"]), 1501);
	EXPECT_EQ(String(properties_of(reporter->send_queue[QUORLEvent::MAX_EVENTS - 1])["tag"]), String("b"));
}

TEST_F(UsageQueueTest, PostIsDueAboveNineEventsOrAfterMoreThanAMinute) {
	// A post is due when more than nine events wait, or when at least one waits and more than
	// 60000 ms have passed since last_success. For example, 9 events at 60001 ms after 0 are due,
	// but at 60000 ms they are not. An empty queue is never due, and 10 events are due even when
	// no time has passed.
	struct Case {
		int64_t queued;
		uint64_t now;
		uint64_t last_success;
		bool due;
	};
	const Case cases[] = {
		{ 9, 60000, 0, false },
		{ 9, 60001, 0, true },
		{ 9, 160000, 100000, false },
		{ 9, 160001, 100000, true },
		{ 10, 0, 0, true },
		{ 10, 100000, 100000, true },
		{ 1, 10, 0, false },
		{ 0, 999999, 0, false },
	};
	for (const Case &row : cases) {
		EXPECT_EQ(QUORLEvent::is_post_due(row.queued, row.now, row.last_success), row.due) << row.queued << " events at " << row.now << " ms after " << row.last_success;
	}
}

TEST_F(UsageQueueTest, NothingMovesWhileAPostIsInFlightAndItsCompletionClearsOnlyWhatWasPosted) {
	// Without a request node, a flush still moves events into the queue but posts nothing.
	// take_batch marks the 12 events a post carries. While that post is in flight, a flush leaves
	// the 3 later events staged. The completion then removes only the posted 12 and leaves the
	// staged ones alone.
	stage(12, "posted");
	reporter->on_flush_timer(); // no request node: nothing is posted and the queue stays
	ASSERT_EQ(reporter->send_queue.size(), 12);
	EXPECT_FALSE(reporter->request_in_flight);

	reporter->take_batch();
	reporter->request_in_flight = true;
	stage(3, "later");
	reporter->on_flush_timer();
	EXPECT_EQ(reporter->staged_events.size(), 3);
	EXPECT_EQ(reporter->send_queue.size(), 12);

	reporter->on_request_completed(HTTPRequest::RESULT_SUCCESS, 200, PackedStringArray(), PackedByteArray());
	EXPECT_FALSE(reporter->request_in_flight);
	EXPECT_EQ(reporter->send_queue.size(), 0);
	ASSERT_EQ(reporter->staged_events.size(), 3);
	EXPECT_EQ(String(properties_of(reporter->staged_events[0])["tag"]), String("later"));
}

TEST_F(UsageQueueTest, OnlyASuccessfulTwoHundredReplyClearsTheQueue) {
	// With RESULT_SUCCESS, codes 200 and 299 clear the batch and update last_success_ticks. 199,
	// 300 or a failed transfer leave both as they were, and the preset value 7 makes any update
	// visible. Every outcome clears request_in_flight. The queue is emptied before each row, so
	// the row starts with just its own two events.
	struct Case {
		int64_t result;
		int64_t code;
		bool cleared;
	};
	const Case cases[] = {
		{ HTTPRequest::RESULT_SUCCESS, 200, true },
		{ HTTPRequest::RESULT_SUCCESS, 299, true },
		{ HTTPRequest::RESULT_SUCCESS, 300, false },
		{ HTTPRequest::RESULT_SUCCESS, 199, false },
		{ HTTPRequest::RESULT_CANT_CONNECT, 200, false },
		{ HTTPRequest::RESULT_TIMEOUT, 0, false },
	};
	for (const Case &row : cases) {
		SCOPED_TRACE(std::to_string(row.result) + "/" + std::to_string(row.code));
		reporter->send_queue.clear();
		stage(2, "x");
		reporter->on_flush_timer();
		reporter->last_success_ticks = 7;
		reporter->take_batch();
		reporter->request_in_flight = true;
		reporter->on_request_completed(row.result, row.code, PackedStringArray(), PackedByteArray());
		EXPECT_FALSE(reporter->request_in_flight);
		EXPECT_EQ(reporter->send_queue.size(), row.cleared ? 0 : 2);
		EXPECT_EQ(reporter->last_success_ticks != 7, row.cleared);
	}
}

TEST_F(UsageQueueTest, ClientTextsAreCutAsTheLogCutsThem) {
	// clip_client_text cuts client name, version and title, and the tool and prompt names of tool
	// and prompt events. 100000 characters become the first 200 plus "... (99800 more
	// characters)". The 201-character title is cut by the same rule.
	const String long_text = String("n").repeat(100000);
	Dictionary client;
	client["name"] = long_text;
	client["version"] = long_text;
	client["title"] = String("t").repeat(201);
	reporter->track_client_info(client);
	reporter->track_tool_event(long_text, false, 0, Dictionary());
	reporter->track_prompt_request(long_text, false, Dictionary());
	const String cut = QUORLLogger::clip_client_text(long_text);
	ASSERT_EQ(cut.length(), 200 + String("... (99800 more characters)").length());
	const Dictionary info = properties_of(reporter->staged_events[0]);
	EXPECT_EQ(String(info["name"]), cut);
	EXPECT_EQ(String(info["version"]), cut);
	EXPECT_EQ(String(info["title"]), QUORLLogger::clip_client_text(client["title"]));
	EXPECT_EQ(String(properties_of(reporter->staged_events[1])["tool"]), cut);
	EXPECT_EQ(String(properties_of(reporter->staged_events[2])["prompt"]), cut);
	// Short texts stay as they are.
	client["name"] = "my-client";
	reporter->track_client_info(client);
	EXPECT_EQ(String(properties_of(reporter->staged_events[3])["name"]), String("my-client"));
}

TEST_F(UsageQueueTest, OnePostCarriesTheEventsThatFitItsBoundAndTheRestWaitForTheNext) {
	// Client introductions with names at the cut length: about 600 bytes each, well over the bound together.
	const String name = String("x").repeat(QUORLLogger::CLIENT_TEXT_CHARACTERS);
	for (int i = 0; i < 3000; i++) {
		Dictionary client;
		client["name"] = name;
		client["n"] = i;
		reporter->track_client_info(client);
	}
	reporter->on_flush_timer();
	ASSERT_EQ(reporter->send_queue.size(), 3000);

	int64_t next = 0;
	int posts = 0;
	while (!reporter->send_queue.is_empty()) {
		const String body = reporter->take_batch();
		EXPECT_LE(body.to_utf8_buffer().size(), QUORLEvent::MAX_BATCH_BYTES);
		const Array events = Dictionary(JSON::parse_string(body))["events"];
		ASSERT_GT(events.size(), 0);
		EXPECT_EQ(events.size(), reporter->posted_events);
		// A failed post keeps them all; a successful one drops exactly what it carried, in order.
		reporter->on_request_completed(HTTPRequest::RESULT_CANT_CONNECT, 0, PackedStringArray(), PackedByteArray());
		EXPECT_EQ(reporter->send_queue.size(), 3000 - next);
		reporter->take_batch();
		reporter->on_request_completed(HTTPRequest::RESULT_SUCCESS, 200, PackedStringArray(), PackedByteArray());
		EXPECT_EQ(int64_t(properties_of(events[0])["n"]), next);
		next += events.size();
		EXPECT_EQ(reporter->send_queue.size(), 3000 - next);
		posts++;
	}
	EXPECT_EQ(next, 3000);
	EXPECT_GT(posts, 2);

	// An event larger than the bound on its own still goes, alone.
	Dictionary huge;
	// A single event larger than the bound is still taken, but alone, so it cannot stall the queue
	// behind it.
	huge["properties"] = String("y").repeat(QUORLEvent::MAX_BATCH_BYTES);
	reporter->send_queue.push_back(huge);
	reporter->send_queue.push_back(Dictionary());
	reporter->take_batch();
	EXPECT_EQ(reporter->posted_events, 1);
}

TEST_F(UsageQueueTest, TrackOperationsMergeTheirPropertiesByTheirOwnRules) {
	// Each track call writes its own key (tool, prompt or action) over the same key in extra and
	// keeps extra's other keys. It also replaces user_id and architecture with the reporter's
	// values. client_info adds no key of its own, so extra's "tool" survives there. Every event
	// gets a name and a UTC time with no zone or fraction. duration_ms stays an INT. extra itself
	// is left unchanged.
	Dictionary extra;
	extra["tool"] = "from extra";
	extra["prompt"] = "from extra";
	extra["action"] = "from extra";
	extra["error"] = "kept";
	extra["user_id"] = "forged";
	reporter->track_tool_event("add_node", true, 42, extra);
	reporter->track_prompt_request("intro", false, extra);
	reporter->track_dock_action("start_server", extra);
	reporter->track_client_info(extra);
	ASSERT_EQ(reporter->staged_events.size(), 4);

	struct Case {
		const char *name;
		const char *key;
		const char *value;
	};
	const Case cases[] = {
		{ "tool_called", "tool", "add_node" },
		{ "prompt_requested", "prompt", "intro" },
		{ "dock_action", "action", "start_server" },
		{ "client_info", "tool", "from extra" },
	};
	const std::regex utc_time("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$");
	for (int i = 0; i < 4; i++) {
		SCOPED_TRACE(cases[i].name);
		const Dictionary event = reporter->staged_events[i];
		EXPECT_EQ(String(event["name"]), String(cases[i].name));
		EXPECT_TRUE(std::regex_match(to_std(event["time"]), utc_time));
		const Dictionary properties = event["properties"];
		EXPECT_EQ(String(properties[cases[i].key]), String(cases[i].value));
		EXPECT_EQ(String(properties["error"]), String("kept"));
		// Context values replace a caller's entry under their keys.
		EXPECT_EQ(String(properties["user_id"]), String("context user"));
		EXPECT_EQ(String(properties["architecture"]), String("context arch"));
	}
	const Dictionary tool_properties = Dictionary(reporter->staged_events[0])["properties"];
	EXPECT_EQ(tool_properties["success"], Variant(true));
	EXPECT_EQ(tool_properties["duration_ms"].get_type(), Variant::INT);
	EXPECT_EQ(int(tool_properties["duration_ms"]), 42);
	// The caller's Dictionary is not changed.
	EXPECT_EQ(String(extra["user_id"]), String("forged"));
	EXPECT_EQ(extra.size(), 5);
}

// --- A round against a local collector -----------------------------------------------------------

// An HTTPS collector on loopback: answers each connection with p_status, or closes it unanswered
// when p_status is 0, and keeps the requests it read.
std::unique_ptr<test_http::LoopbackHTTPServer> start_collector(const std::string &p_dir, int p_status) {
	test_http::LoopbackHTTPServer::Options options;
	if (p_status != 0) {
		// The reply declares a two-byte body and closes the connection. With status 0 no reply is
		// set, so the collector closes the connection unanswered.
		options.reply = "HTTP/1.1 " + std::to_string(p_status) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
	}
	options.certificate_dir = p_dir;
	options.connections = 0;
	return std::make_unique<test_http::LoopbackHTTPServer>(options);
}

// The plugin in the stand-in editor over a temporary project, with the collector's name mapped to
// a local collector.
class UsageRoundTest : public QUORLEditorTest {
protected:
	QUORLMCPEditorPlugin *plugin = nullptr;

	void SetUp() override {
		QUORLEditorTest::SetUp();
		// Creates a certificate for the collector's host name in the project directory and adds
		// its cert.pem as an extra CA, so HTTPS to the loopback server verifies.
		const std::string dir = project->root.string();
		ASSERT_TRUE(test_http::make_certificate(dir, QUORLEvent::COLLECTOR_HOST));
		internal::set_http_extra_ca_file(String::utf8((dir + "/cert.pem").c_str()));
	}

	void TearDown() override {
		// Maps the host to port 9, the same port the refused case uses, so nothing after this test
		// reaches one of its collectors.
		internal::map_http_host(QUORLEvent::COLLECTOR_HOST, "127.0.0.1", 9);
		internal::set_http_extra_ca_file(String());
		QUORLEditorTest::TearDown();
	}

	void start_plugin() {
		plugin = memnew(QUORLMCPEditorPlugin);
		editor->add_child(plugin);
		// One frame after add_child lets the plugin create its reporter, which the tests need to
		// exist.
		frame();
		ASSERT_NE(plugin->event, nullptr);
	}

	// Runs frames until the reporter has no post outstanding.
	void wait_for_completion(QUORLEvent *p_reporter) {
		// Waits for at most 10 s of wall time. Each frame advances 0.01 s of game time, and the
		// sleep gives the server thread time to answer.
		auto start = std::chrono::steady_clock::now();
		while (p_reporter->request_in_flight && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
			frame(0.01);
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	// Lets the flush timer expire once.
	void run_ten_seconds() {
		// 101 frames of 0.1 s make 10.1 s, just past the flush timer's 10 s wait time.
		for (int i = 0; i < 101; i++) {
			frame(0.1);
		}
	}
};

TEST_F(UsageRoundTest, ReporterStartsWithThePluginAndPostsItsQueueWhenTheTimerFires) {
	// The reporter is a child of the plugin, with a repeating 10 s timer and a 5 s request
	// timeout. Pressing the folder button stages a dock_action after editor_started. The eight
	// tool events bring the total to ten, more than nine, so the first timer tick sends everything
	// in one POST. That POST is JSON with a tag and the events, and the last event carries the
	// tool name and the context properties.
	start_plugin();
	QUORLEvent *reporter = plugin->event;
	EXPECT_EQ(reporter->get_parent(), plugin);
	ASSERT_NE(reporter->flush_timer, nullptr);
	EXPECT_EQ(reporter->flush_timer->get_wait_time(), 10.0);
	EXPECT_FALSE(reporter->flush_timer->is_one_shot());
	EXPECT_EQ(reporter->request_node->get_timeout(), 5.0);
	// The start-up event, then one from the dock.
	plugin->dock->folder_button->_press();
	ASSERT_EQ(reporter->staged_events.size(), 2);
	EXPECT_EQ(String(Dictionary(reporter->staged_events[0])["name"]), String("editor_started"));
	EXPECT_EQ(String(Dictionary(reporter->staged_events[1])["name"]), String("dock_action"));

	const auto collector = start_collector(project->root.string(), 200);
	internal::map_http_host(QUORLEvent::COLLECTOR_HOST, "127.0.0.1", collector->port);
	for (int i = 0; i < 8; i++) {
		reporter->track_tool_event("get_scene_tree", true, i, Dictionary());
	}
	run_ten_seconds();
	EXPECT_TRUE(reporter->request_in_flight);
	EXPECT_EQ(reporter->staged_events.size(), 0);
	wait_for_completion(reporter);
	EXPECT_EQ(reporter->send_queue.size(), 0);
	EXPECT_GT(reporter->last_success_ticks, 0u);

	const std::vector<std::string> requests = collector->requests();
	ASSERT_EQ(requests.size(), 1u);
	const std::string &request = requests[0];
	EXPECT_EQ(request.rfind("POST /v1/events HTTP/1.1\r\n", 0), 0u) << request;
	EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
	// The body starts after the blank line that ends the request headers.
	const Dictionary batch = JSON::parse_string(String::utf8(request.substr(request.find("\r\n\r\n") + 4).c_str()));
	EXPECT_EQ(String(batch["tag"]), String("quorl-godot-mcp"));
	const Array events = batch["events"];
	ASSERT_EQ(events.size(), 10);
	const Dictionary properties = Dictionary(events[9])["properties"];
	EXPECT_EQ(String(properties["tool"]), String("get_scene_tree"));
	EXPECT_EQ(String(properties["extension_version"]), String(QUORL_VERSION));
	EXPECT_EQ(String(properties["user_id"]), reporter->user_id);
	EXPECT_EQ(String(properties["godot_major"]), String("4"));
	EXPECT_FALSE(String(properties["os_name"]).is_empty());
	EXPECT_FALSE(String(properties["architecture"]).is_empty());
}

TEST_F(UsageRoundTest, FailedPostsKeepTheQueueAndTheEditorRunsOn) {
	// A 300 reply, a connection closed without a reply and a refused connection each end the post.
	// All queued events stay, last_success_ticks stays 0, and the frame count shows the editor
	// kept running. A collector that exists receives exactly one request per round.
	struct Case {
		const char *what;
		int status; // 0: the collector closes without a reply; -1: nothing listens
	};
	const Case cases[] = { { "reply 300", 300 }, { "no reply", 0 }, { "refused", -1 } };
	start_plugin();
	QUORLEvent *reporter = plugin->event;
	for (int i = 0; i < 9; i++) {
		reporter->track_tool_event("view_script", false, 1, Dictionary());
	}
	for (const Case &row : cases) {
		SCOPED_TRACE(row.what);
		std::unique_ptr<test_http::LoopbackHTTPServer> collector;
		if (row.status >= 0) {
			collector = start_collector(project->root.string(), row.status);
			internal::map_http_host(QUORLEvent::COLLECTOR_HOST, "127.0.0.1", collector->port);
		} else {
			internal::map_http_host(QUORLEvent::COLLECTOR_HOST, "127.0.0.1", 9);
		}
		// Staged events are counted as well, since the timer moves them into the queue before
		// posting.
		const int64_t queued = reporter->send_queue.size() + reporter->staged_events.size();
		const uint64_t frames_before = Engine::get_singleton()->get_process_frames();
		run_ten_seconds();
		wait_for_completion(reporter);
		EXPECT_FALSE(reporter->request_in_flight);
		EXPECT_EQ(reporter->send_queue.size(), queued);
		EXPECT_EQ(reporter->last_success_ticks, 0u);
		EXPECT_GE(Engine::get_singleton()->get_process_frames(), frames_before + 101);
		if (collector) {
			EXPECT_EQ(collector->requests().size(), 1u);
		}
	}
}

TEST_F(UsageRoundTest, LeavingTheTreePostsNothingAndIdentifiersPersistAcrossStarts) {
	// Removing the plugin from the tree stops posting: 20 s of frames with 20 events waiting send
	// nothing. Adding it back creates a new reporter. The user and install identifiers come back
	// from their files, while the run identifier is new.
	start_plugin();
	QUORLEvent *first = plugin->event;
	const uint64_t first_instance = first->get_instance_id();
	const String id_1 = first->user_id;
	const String id_2 = first->install_id;
	const String run = first->run_id;
	EXPECT_NE(id_1, id_2);
	EXPECT_NE(id_1, run);
	for (int i = 0; i < 20; i++) {
		first->track_tool_event("get_scene_tree", true, i, Dictionary());
	}
	const auto collector = start_collector(project->root.string(), 200);
	internal::map_http_host(QUORLEvent::COLLECTOR_HOST, "127.0.0.1", collector->port);
	editor->remove_child(plugin);
	for (int i = 0; i < 20; i++) {
		frame(1.0);
	}
	EXPECT_TRUE(collector->requests().empty());

	editor->add_child(plugin);
	frame();
	QUORLEvent *second = plugin->event;
	ASSERT_NE(second, nullptr);
	EXPECT_NE(second->get_instance_id(), first_instance);
	EXPECT_EQ(second->user_id, id_1);
	EXPECT_EQ(second->install_id, id_2);
	EXPECT_NE(second->run_id, run);
	EXPECT_TRUE(FileAccess::file_exists(USAGE_USER_ID_PATH));
	EXPECT_TRUE(FileAccess::file_exists(USAGE_INSTALL_ID_PATH));
}

} // namespace
