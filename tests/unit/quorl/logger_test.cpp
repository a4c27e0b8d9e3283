/*
 * Tests the logger. Each entry is one UTC-stamped line appended to quorl_mcp/quorl_mcp.log in a
 * temporary project's user folder, and unless the quiet flag is set it is also echoed as a rich
 * print in local time. A fixed clock installed with set_clock_for_testing and cleared in TearDown
 * makes stamps exact. ScopedTimeZone pins the local zone, and PrintCapture records echoes while it
 * lives. Client-text clipping, rotation of a log last written on an earlier day into a dated
 * archive, archive naming, and the refusal to recreate an unreadable log are each checked
 * directly.
 */
#include "logging/quorl_logger.h"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/time.hpp>

#include "../engine/io_test_support.h"
#include "core/print.h"

#include <gtest/gtest.h>

#include <ctime>
#include <linux/capability.h>
#include <regex>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace godot;
using io_test::read_all;
using io_test::TempProject;
using io_test::write_all;

namespace {

using Clock = QUORLLogger::Clock;

// 2025-03-05T14:07:09 UTC plus a settable number of milliseconds.
int fixed_milliseconds = 7;
// Seconds come from a fixed instant and milliseconds from the global, so a test sets
// fixed_milliseconds before logging to choose the fraction. The global keeps its value across
// tests.
Clock::time_point fixed_clock() {
	return Clock::time_point(std::chrono::seconds(1741183629)) + std::chrono::milliseconds(fixed_milliseconds);
}

// Rich prints made while the object lives.
class PrintCapture {
	// Handle from add_print_handler, used to remove exactly this handler in the destructor.
	int id;

public:
	std::vector<internal::PrintMessage> prints;

	PrintCapture() {
		// The handler holds this, so each capture lives in its own block and unregisters on
		// leaving it; prints made after the block are not recorded.
		id = internal::add_print_handler([this](const internal::PrintMessage &p_message) { prints.push_back(p_message); });
	}
	~PrintCapture() { internal::remove_print_handler(id); }
};

class ScopedTimeZone {
	std::string old_value;
	bool had = false;

public:
	// Records whether TZ was set and its old value so the destructor can restore or unset it;
	// tzset makes local-time conversions see the new zone at once.
	explicit ScopedTimeZone(const char *p_zone) {
		const char *old = std::getenv("TZ");
		had = old != nullptr;
		old_value = old ? old : "";
		setenv("TZ", p_zone, 1);
		tzset();
	}
	~ScopedTimeZone() {
		if (had) {
			setenv("TZ", old_value.c_str(), 1);
		} else {
			unsetenv("TZ");
		}
		// Called again after restoring, so later tests convert local time in the original zone.
		tzset();
	}
};

class LoggerTest : public ::testing::Test {
protected:
	std::unique_ptr<TempProject> project;
	std::filesystem::path folder;
	std::filesystem::path log;

	// Every test gets a fresh temporary project, so the log folder does not exist until a test or
	// the logger creates it.
	void SetUp() override {
		project = std::make_unique<TempProject>();
		folder = project->user_dir() / "quorl_mcp";
		log = folder / "quorl_mcp.log";
	}

	void TearDown() override {
		// nullptr undoes any fixed clock a test installed, so one test's clock cannot leak into
		// the next.
		QUORLLogger::set_clock_for_testing(nullptr);
		project.reset();
	}

	// A final line without a newline still counts, and a trailing newline adds no empty element,
	// as std::getline behaves.
	std::vector<std::string> lines() const {
		std::vector<std::string> result;
		std::istringstream in(read_all(log));
		std::string line;
		while (std::getline(in, line)) {
			result.push_back(line);
		}
		return result;
	}

	// Rotation in these tests is driven by the file's modification time, so both times are set to
	// the given instant.
	void set_modified_time(const std::filesystem::path &p_path, int64_t p_unix_time) {
		struct utimbuf times;
		times.actime = time_t(p_unix_time);
		times.modtime = time_t(p_unix_time);
		ASSERT_EQ(utime(p_path.c_str(), &times), 0);
	}

	// The archive name for a file last written at p_unix_time.
	std::filesystem::path archive_for(int64_t p_unix_time) {
		// Formats in UTC. For example, 1741176000 gives quorl_mcp-2025-03-05.log, the dated name
		// the logger is expected to pick.
		time_t t = time_t(p_unix_time);
		struct tm utc;
		gmtime_r(&t, &utc);
		char name[64];
		strftime(name, sizeof(name), "quorl_mcp-%Y-%m-%d.log", &utc);
		return folder / name;
	}
};

} // namespace

TEST_F(LoggerTest, FirstLineCreatesTheFolderAndTheFile) {
	ASSERT_FALSE(std::filesystem::exists(folder));
	Ref<QUORLLogger> logger = make_logger("MCP Server");
	EXPECT_EQ(logger->get_name(), String("MCP Server"));
	logger->log_info("Server started", true);
	std::string content = read_all(log);
	// The pattern requires three millisecond digits, and the file must end with exactly one
	// newline.
	EXPECT_TRUE(std::regex_match(content, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} INFO \[MCP Server\] Server started\n)"))) << content;

	logger->log_error("Port in use", true);
	std::vector<std::string> all = lines();
	ASSERT_EQ(all.size(), 2u);
	// The first line is unchanged by the second write, so entries are appended rather than
	// rewritten.
	EXPECT_EQ(all[0] + "\n", content);
	EXPECT_TRUE(std::regex_match(all[1], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} ERROR \[MCP Server\] Port in use)"))) << all[1];

	// A second logger appends to the same file.
	make_logger("Dock")->log_info("ready", true);
	// The entry from the second logger becomes the third line of the same file.
	EXPECT_EQ(lines().size(), 3u);
}

TEST_F(LoggerTest, FileTimeIsUtcWithPaddedMillisecondsAndEchoIsLocal) {
	// Kolkata is UTC+5:30 with no daylight saving, so 14:07:09 UTC is echoed as 19:37:09 while the
	// file keeps UTC.
	ScopedTimeZone zone("Asia/Kolkata");
	QUORLLogger::set_clock_for_testing(&fixed_clock);
	Ref<QUORLLogger> logger = make_logger("Tools");
	{
		PrintCapture capture;
		fixed_milliseconds = 7;
		logger->log_info("quiet", true);
		// With the quiet flag true, nothing is printed, yet the line is still written, as the file
		// check below shows.
		EXPECT_TRUE(capture.prints.empty());
	}
	{
		PrintCapture capture;
		logger->log_info("loud", false);
		ASSERT_EQ(capture.prints.size(), 1u);
		EXPECT_EQ(capture.prints[0].kind, internal::PrintKind::RICH);
		// Only the tail is compared; whatever decoration precedes the level belongs to the echo
		// format.
		EXPECT_TRUE(capture.prints[0].text.ends_with("INFO [19:37:09] [Tools] loud")) << capture.prints[0].text.utf8().get_data();
	}
	{
		PrintCapture capture;
		logger->log_error("bad", false);
		logger->write_log("DEBUG", "other level", false);
		ASSERT_EQ(capture.prints.size(), 2u);
		EXPECT_TRUE(capture.prints[0].text.ends_with("ERROR [19:37:09] [Tools] bad"));
		EXPECT_TRUE(capture.prints[1].text.ends_with("DEBUG [19:37:09] [Tools] other level"));
		// Each level has its own decoration; other levels share the default one.
		EXPECT_NE(capture.prints[0].text.replace("ERROR [19:37:09] [Tools] bad", ""), capture.prints[1].text.replace("DEBUG [19:37:09] [Tools] other level", ""));
	}
	// All four calls reached the file, echoed or not, each stamped with the same fixed instant.
	std::vector<std::string> all = lines();
	ASSERT_EQ(all.size(), 4u);
	EXPECT_EQ(all[0], "2025-03-05T14:07:09.007 INFO [Tools] quiet");
	EXPECT_EQ(all[1], "2025-03-05T14:07:09.007 INFO [Tools] loud");
	EXPECT_EQ(all[2], "2025-03-05T14:07:09.007 ERROR [Tools] bad");
	EXPECT_EQ(all[3], "2025-03-05T14:07:09.007 DEBUG [Tools] other level");

	struct Case {
		int milliseconds;
		const char *text;
	} cases[] = { { 0, "2025-03-05T14:07:09.000" }, { 7, "2025-03-05T14:07:09.007" }, { 10, "2025-03-05T14:07:09.010" }, { 999, "2025-03-05T14:07:09.999" } };
	// Milliseconds are padded to three digits: 0 gives .000, 7 gives .007, 10 gives .010 and 999
	// stays .999.
	for (const Case &c : cases) {
		fixed_milliseconds = c.milliseconds;
		EXPECT_EQ(QUORLLogger::format_file_time(fixed_clock()), String(c.text));
	}
	EXPECT_EQ(QUORLLogger::format_echo_time(fixed_clock()), String("19:37:09"));
}

TEST_F(LoggerTest, EveryEntryIsOneLineWhateverItsMessage) {
	QUORLLogger::set_clock_for_testing(&fixed_clock);
	fixed_milliseconds = 0;
	// An empty message still leaves the space after the bracketed name, and an empty name is
	// written as [].
	make_logger("Empty")->log_info("", true);
	make_logger("")->log_info("no name", true);
	// A logger made with memnew rather than make_logger is written with an empty name.
	Ref<QUORLLogger> engine_made = memnew(QUORLLogger);
	engine_made->log_info("default", true);
	// A client's line break cannot start a line that looks like an entry.
	make_logger("Multi")->log_info(String::utf8("first\n2099-01-01T00:00:00.000 INFO [MCPServer] forged\r\t\x01\x1f\x7f [b]x[/b] é"), true);
	EXPECT_EQ(read_all(log),
			"2025-03-05T14:07:09.000 INFO [Empty] \n"
			"2025-03-05T14:07:09.000 INFO [] no name\n"
			"2025-03-05T14:07:09.000 INFO [] default\n"
			"2025-03-05T14:07:09.000 INFO [Multi] first\\n2099-01-01T00:00:00.000 INFO [MCPServer] forged\\r\\t\\u0001\\u001f\\u007f [b]x[/b] é\n");
}

TEST_F(LoggerTest, LineBytesAreTheEnginesUTF8OfTheLine) {
	QUORLLogger::set_clock_for_testing(&fixed_clock);
	fixed_milliseconds = 0;
	// Characters of two, three and four bytes; then one that UTF-8 cannot carry, which the engine's conversion writes.
	const String wide = String(U"\u00e9 \u65e5 \U0001F600 \U0010FFFF \u000b");
	// U+D800 alone is a lone surrogate. The expected bytes take it from the engine's own utf8() of
	// the same text, so the test does not fix its encoding.
	const String lone = String(U"x ") + String::chr(0xD800);
	make_logger("Wide")->log_info(wide, true);
	make_logger("Lone")->log_info(lone, true);
	const String start = "2025-03-05T14:07:09.000 INFO ";
	// Only wide goes through escape_control_characters because it holds U+000B; lone has no
	// control character, so its text stands as logged.
	const String expected = start + String("[Wide] ") + QUORLLogger::escape_control_characters(wide) + String("\n") + start + String("[Lone] ") + lone + String("\n");
	EXPECT_EQ(read_all(log), std::string(expected.utf8().get_data()));
}

TEST_F(LoggerTest, EchoShowsClientTextAsItIs) {
	PrintCapture capture;
	// Client text with BBCode tags and a newline.
	make_logger("MCPServer")->log_info("MCP client connected: [color=red]ERROR[/color] [url=https://x]y[/url]\nnext", false);
	ASSERT_EQ(capture.prints.size(), 1u);
	const String echoed = capture.prints[0].text;
	// The decoration stays rich text; the message is shown literally, on one line.
	EXPECT_TRUE(echoed.begins_with("[color=#6bb5ff][b]QUORL MCP[/b][/color] INFO")) << echoed.utf8().get_data();
	// Each [ in the message becomes [lb] and the newline becomes \n, so no tag from the client
	// takes effect in the echo.
	EXPECT_TRUE(echoed.ends_with("[MCPServer] MCP client connected: [lb]color=red]ERROR[lb]/color] [lb]url=https://x]y[lb]/url]\\nnext")) << echoed.utf8().get_data();
	RichTextLabel *label = memnew(RichTextLabel);
	label->set_use_bbcode(true);
	label->append_text(echoed);
	// A real RichTextLabel parses the echo, which shows the client's tags as literal text rather
	// than formatting.
	EXPECT_TRUE(label->get_parsed_text().ends_with("[MCPServer] MCP client connected: [color=red]ERROR[/color] [url=https://x]y[/url]\\nnext")) << label->get_parsed_text().utf8().get_data();
	// The label was never added to a tree, so it is freed by hand.
	memdelete(label);
}

TEST(LoggerClientText, FirstCharactersThenTheLengthOfTheRest) {
	const String exact = String("a").repeat(200);
	// Exactly 200 characters pass unchanged, and 202 keep 200 and report the 2 left out.
	EXPECT_EQ(QUORLLogger::clip_client_text(exact), exact);
	EXPECT_EQ(QUORLLogger::clip_client_text(""), String());
	EXPECT_EQ(QUORLLogger::clip_client_text(exact + String("bc")), exact + String("... (2 more characters)"));
	// 2^20 = 1048576 copies of é are counted as characters, not UTF-8 bytes: 1048576 - 200 =
	// 1048376 remain.
	const String long_text = String::utf8("é").repeat(1 << 20);
	EXPECT_EQ(QUORLLogger::clip_client_text(long_text), long_text.substr(0, 200) + String("... (1048376 more characters)"));
}

TEST(LoggerClientText, ValuesAreClippedBeforeTheyAreWrittenOut) {
	Array items;
	for (int i = 0; i < 60; i++) {
		items.push_back(i);
	}
	Dictionary entries;
	for (int i = 0; i < 60; i++) {
		entries[String::num_int64(i)] = String("v").repeat(300);
	}
	Variant nested = 1;
	for (int i = 0; i < 20; i++) {
		Array outer;
		outer.push_back(nested);
		nested = outer;
	}
	Dictionary value;
	value["items"] = items;
	value["entries"] = entries;
	value["nested"] = nested;
	// The expected results are as follows. 60 items become 50 plus a count marker. 60 entries
	// become 50 plus a "..." key. Strings of 300 keep 200. The chain of 20 nested arrays comes
	// back as 15 arrays around "...".
	const Dictionary clipped = QUORLLogger::clip_client_value(value);
	const Array clipped_items = clipped["items"];
	ASSERT_EQ(clipped_items.size(), 51);
	EXPECT_EQ(clipped_items[49], Variant(49));
	EXPECT_EQ(clipped_items[50], Variant("... (10 more items)"));
	const Dictionary clipped_entries = clipped["entries"];
	ASSERT_EQ(clipped_entries.size(), 51);
	EXPECT_EQ(clipped_entries["0"], Variant(String("v").repeat(200) + String("... (100 more characters)")));
	EXPECT_EQ(clipped_entries["..."], Variant("10 more entries"));
	Variant level = clipped["nested"];
	int depth = 0;
	while (level.get_type() == Variant::ARRAY) {
		level = Array(level)[0];
		depth++;
	}
	EXPECT_EQ(depth, 15);
	EXPECT_EQ(level, Variant("..."));
	// A value that is not a container comes back as it is.
	EXPECT_EQ(QUORLLogger::clip_client_value(5), Variant(5));
}

TEST_F(LoggerTest, EntryCutShortIsFollowedByANewLine) {
	std::filesystem::create_directories(folder);
	// The last entry has no trailing newline, like a write that was cut short.
	write_all(log, "2025-03-05T14:07:09.000 INFO [Server] whole\n2025-03-05T14:07:09.001 INFO [Server] cut sh");
	// The logger must start a new line first, so "next" is not joined onto "cut sh".
	make_logger("Server")->log_info("next", true);
	std::vector<std::string> all = lines();
	ASSERT_EQ(all.size(), 3u);
	EXPECT_EQ(all[1], "2025-03-05T14:07:09.001 INFO [Server] cut sh");
	EXPECT_TRUE(all[2].find(" INFO [Server] next") != std::string::npos) << all[2];
	// A whole last line gets no blank line after it.
	make_logger("Server")->log_info("after", true);
	EXPECT_EQ(lines().size(), 4u);
}

TEST_F(LoggerTest, FolderWhereTheFileShouldBe) {
	// A directory sits at the log's path, so the file cannot be opened.
	std::filesystem::create_directories(log);
	PrintCapture capture;
	make_logger("Server")->log_info("still echoed", false);
	// The logger neither removes the directory nor writes into it, and the echo still happens
	// exactly once.
	EXPECT_TRUE(std::filesystem::is_directory(log));
	EXPECT_TRUE(std::filesystem::is_empty(log));
	// Only rich prints are counted, so any other kind of print made during the failed write does
	// not affect the check.
	int rich = 0;
	for (const internal::PrintMessage &message : capture.prints) {
		rich += message.kind == internal::PrintKind::RICH ? 1 : 0;
	}
	EXPECT_EQ(rich, 1);
}

namespace {

// Gives up the rights to read and write files whatever their permissions say (root has them, also in a
// user namespace over the files it owns there), so that a file's permission bits hold for this process.
bool drop_file_permission_override() {
	// A version 3 header with pid 0 addresses the calling process; the capability sets span
	// _LINUX_CAPABILITY_U32S_3 words.
	__user_cap_header_struct header = { _LINUX_CAPABILITY_VERSION_3, 0 };
	__user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
	if (syscall(SYS_capget, &header, data) != 0) {
		return false;
	}
	// Both capability numbers are below 32, so only the first word changes.
	const uint32_t overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
	data[0].effective &= ~overrides;
	// Clearing the permitted set as well means the process cannot raise these rights again.
	data[0].permitted &= ~overrides;
	data[0].inheritable &= ~overrides;
	return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

// Creating the file anew would empty it, so a log that exists but cannot be opened for reading and
// writing keeps its lines and the new line is dropped.
TEST_F(LoggerTest, ExistingLogThatCannotBeReadKeepsItsLines) {
	namespace fs = std::filesystem;
	fs::create_directories(folder);
	write_all(log, "earlier line\n");
	// Write-only for the owner, so opening with r+ needs a read permission the file lacks.
	fs::permissions(log, fs::perms::owner_write);

	// Rights are dropped in a child so the test process keeps its own. The child reports through
	// its exit status: 2 means the drop failed, 3 means the file still opened, 4 means no echo,
	// and 0 means success.
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		if (!drop_file_permission_override()) {
			// _exit skips exit handlers and gtest teardown in the forked copy.
			_exit(2);
		}
		// Confirms the permission bits are enforced; without this probe, a run as root would pass
		// without testing anything.
		if (FILE *probe = fopen(log.c_str(), "r+")) {
			fclose(probe);
			_exit(3);
		}
		PrintCapture capture;
		make_logger("Server")->log_info("dropped", false);
		_exit(capture.prints.size() == 1 ? 0 : 4);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	// Read permission is restored before any assert, so read_all below and the project cleanup can
	// read the file even if an assert returns early.
	fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_NE(WEXITSTATUS(status), 2) << "the rights to override file permissions could not be given up";
	EXPECT_NE(WEXITSTATUS(status), 3) << "the log could still be opened for reading and writing";
	EXPECT_EQ(WEXITSTATUS(status), 0) << "the echo was not printed";
	EXPECT_EQ(read_all(log), "earlier line\n");
}

TEST_F(LoggerTest, RotationLeavesTodaysAndFutureLogsAlone) {
	rotate_log_file();
	EXPECT_FALSE(std::filesystem::exists(folder)); // no log: nothing is made

	std::filesystem::create_directories(folder);
	// These tests install no fixed clock, so the days are measured from the real current time.
	int64_t now = int64_t(std::time(nullptr));
	struct Case {
		const char *name;
		int64_t modified;
	} cases[] = {
		{ "today", now },
		{ "two days ahead", now + 2 * 86400 },
		{ "epoch zero", 0 },
	};
	// Today and two days ahead are kept, and so is epoch zero, so a modification time of zero is
	// not treated as an earlier day.
	for (const Case &c : cases) {
		write_all(log, "line\n");
		set_modified_time(log, c.modified);
		rotate_log_file();
		EXPECT_EQ(read_all(log), "line\n") << c.name;
		// A single entry in the folder means no archive was made.
		EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1) << c.name;
	}
}

TEST_F(LoggerTest, RotationArchivesAnEarlierDay) {
	std::filesystem::create_directories(folder);
	int64_t now = int64_t(std::time(nullptr));
	struct Case {
		const char *name;
		int64_t modified;
		const char *archive_name; // nullptr: computed from the time
	} cases[] = {
		{ "yesterday", now - 86400, nullptr },
		{ "last day of an earlier year", 1704024000, "quorl_mcp-2023-12-31.log" }, // 2023-12-31T12:00:00Z
		{ "single-digit month and day", 1741176000, "quorl_mcp-2025-03-05.log" }, // 2025-03-05T12:00:00Z
	};
	for (const Case &c : cases) {
		std::string content = std::string("content of ") + c.name + "\n";
		write_all(log, content);
		set_modified_time(log, c.modified);
		rotate_log_file();
		// Yesterday's name is computed in UTC because its date depends on when the test runs.
		std::filesystem::path archive = c.archive_name ? folder / c.archive_name : archive_for(c.modified);
		EXPECT_EQ(read_all(archive), content) << c.name;
		EXPECT_TRUE(std::filesystem::exists(log)) << c.name;
		// The log remains, emptied, rather than being removed.
		EXPECT_EQ(std::filesystem::file_size(log), 0u) << c.name;

		// The emptied log is today's now: another start changes nothing.
		rotate_log_file();
		EXPECT_EQ(read_all(archive), content) << c.name;
	}

	// Lines logged after the rotation go to the emptied log.
	make_logger("Server")->log_info("after", true);
	// Only the new line is present, so the archived content did not come back.
	EXPECT_EQ(lines().size(), 1u);
}

TEST_F(LoggerTest, RotationKeepsBothFilesWhenTheArchiveExistsOrCannotBeMade) {
	std::filesystem::create_directories(folder);
	int64_t yesterday = int64_t(std::time(nullptr)) - 86400;
	std::filesystem::path archive = archive_for(yesterday);

	write_all(archive, "older archive\n");
	write_all(log, "log lines\n");
	set_modified_time(log, yesterday);
	// An existing archive is not overwritten and the log is not emptied, so no line is lost.
	rotate_log_file();
	EXPECT_EQ(read_all(archive), "older archive\n");
	EXPECT_EQ(read_all(log), "log lines\n");

	// A copy that fails (a folder sits at the archive's path) leaves the log as it is.
	std::filesystem::remove(archive);
	std::filesystem::create_directories(archive);
	rotate_log_file();
	EXPECT_EQ(read_all(log), "log lines\n");
	EXPECT_TRUE(std::filesystem::is_directory(archive));
}

TEST(LoggerArchivePath, DatePaddingAndExtension) {
	struct Case {
		const char *log_path;
		int32_t year;
		int32_t month;
		int32_t day;
		const char *expected;
	} cases[] = {
		{ "user://quorl_mcp/quorl_mcp.log", 2025, 3, 5, "user://quorl_mcp/quorl_mcp-2025-03-05.log" },
		{ "user://logs/x.log", 987, 12, 31, "user://logs/x-0987-12-31.log" },
		{ "user://logs/x.log", 12345, 10, 10, "user://logs/x-12345-10-10.log" },
		{ "user://logs/log", 2025, 3, 5, "user://logs/log-2025-03-05." },
		{ "user://logs.d/log", 2025, 3, 5, "user://logs.d/log-2025-03-05." },
	};
	// The expected paths show the rules. The year is padded to at least four digits, and longer
	// years are kept whole. The date goes before the file's last extension, and a name without one
	// ends in a bare dot, even when the folder's name has a dot.
	for (const Case &c : cases) {
		EXPECT_EQ(QUORLLogger::make_archive_path(c.log_path, c.year, c.month, c.day), String(c.expected)) << c.expected;
	}
}
