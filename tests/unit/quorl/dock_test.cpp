/*
 * Checks the QUORL MCP dock in two ways. Its text helpers (version numbers, client configuration,
 * BBCode escaping) are tested directly. The dock itself is tested through a fixture that adds the
 * editor plugin to the test editor and reads the dock from it. The fixture sends shell opens to a
 * script that appends each target to a file, so the link and folder tests compare that file with
 * the expected targets in press order. Server tests toggle the button and occupy the port with a
 * second listener. The update check points its host at a loopback HTTPS server and runs timed
 * frames until the button is enabled again.
 */
#include "editor/quorl_mcp_dock.h"
#include "editor/quorl_mcp_editor_plugin.h"
#include "editor_test_support.h"
#include "quorl_version.h"
#include "server/quorl_mcp_server.h"
#include "support/loopback_http_server.h"
#include "tool_test_support.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/link_button.hpp>
#include <godot_cpp/classes/popup_panel.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/tcp_server.hpp>
#include <godot_cpp/classes/window.hpp>

#include "../engine/io_test_support.h"
#include "core/message_queue.h"
#include "editor/editor_node.h"
#include "io/http_transfer.h"
#include "io/services.h"
#include "scene/scene_loop.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace godot;

namespace {

// Each dot-separated part is weighted 100, 10 and 1 by position, so 1.10.0 gives 1×100 + 10×10 + 0
// = 200, the same as 2.0.0. Leading digits of a part count, so 6-dev adds 6, and a total beyond
// the 32-bit range is clamped to its maximum.
TEST(DockTexts, VersionNumbersWeighEachPartByAPowerOfTen) {
	struct Case {
		const char *version;
		int32_t number;
	};
	const Case cases[] = {
		{ "1.2.3", 123 },
		{ "1.10.0", 200 },
		{ "2.0.0", 200 },
		{ "1.9.9", 199 },
		{ "0.2.6-dev", 26 },
		{ "1.x.3", 103 }, // a part without digits adds nothing but moves the weight
		{ "dev", 0 },
		{ "", 0 },
		{ "99999999999.0.0", 2147483647 },
	};
	for (const Case &row : cases) {
		// The split keeps empty parts and has no limit, so the empty version becomes one empty
		// part and still yields 0.
		EXPECT_EQ(QUORLMCPDock::version_to_int(String(row.version).split(".", true, 0)), row.number) << row.version;
	}
}

// Each path holds something that would break JSON or BBCode if written raw: quotes and a
// backslash, a url tag, or a tab and the control character U+0001.
TEST(DockTexts, ConfigurationKeepsAnyProjectPathIntactInJSONAndBBCode) {
	const String paths[] = {
		"/home/me/plain/",
		"/home/me/with \"quote\" and \\ backslash/",
		"/home/me/[url=https://evil.example]click[/url]/",
		String("/home/me/tab\there/") + String::chr(1),
	};
	for (const String &path : paths) {
		RichTextLabel *label = memnew(RichTextLabel);
		label->set_use_bbcode(true);
		// The configuration is BBCode, so rendering it in a label and reading the parsed text
		// gives exactly what the user sees and copies.
		label->set_text(QUORLMCPDock::build_client_configuration(path, "Linux"));
		const String shown = label->get_parsed_text();
		memdelete(label);
		// What the user copies is valid JSON naming the path twice, exactly.
		const String json_text = shown.substr(shown.find("{"), shown.rfind("}") - shown.find("{") + 1);
		const Dictionary config = JSON::parse_string(json_text);
		const Dictionary server = Dictionary(config["mcpServers"])["quorl-godot"];
		EXPECT_EQ(String(server["cwd"]), path) << path.utf8().get_data();
		EXPECT_EQ(String(Dictionary(server["env"])["GODOT_PROJECT_PATH"]), path);
	}
	// The note for paths with spaces, on the one system that needs it.
	const String note = "The project's path contains spaces";
	// The spaces note appears only for a Windows path that contains a space; a path with spaces on
	// Linux gets none.
	EXPECT_NE(QUORLMCPDock::build_client_configuration("C:/My Games/x/", "Windows").find(note), -1);
	EXPECT_EQ(QUORLMCPDock::build_client_configuration("C:/Games/x/", "Windows").find(note), -1);
	EXPECT_EQ(QUORLMCPDock::build_client_configuration("/my games/x/", "Linux").find(note), -1);
	// Square brackets become the lb and rb tags, so markup inside a text shows literally instead
	// of being rendered.
	EXPECT_EQ(QUORLMCPDock::escape_bbcode("[b]x[/b]"), String("[lb]b[rb]x[lb]/b[rb]"));
}

// The plugin in the stand-in editor over a temporary project, with its dock in the bottom panel.
class DockTest : public QUORLEditorTest {
protected:
	QUORLMCPEditorPlugin *plugin = nullptr;
	QUORLMCPDock *dock = nullptr;
	// The file the open script appends to, one target per line.
	std::string opened_file;

	void SetUp() override {
		QUORLEditorTest::SetUp();
		// What the system would open goes to a file instead.
		opened_file = (project->root / "opened.txt").string();
		const std::string opener = (project->root / "open.sh").string();
		// The script appends its first argument and a newline, so several opens accumulate in call
		// order.
		std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened_file << "'\n";
		// owner_all makes the script executable; without that, no open would be recorded.
		std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
		// Set before the plugin is created, so the override is already in place when the dock
		// first runs.
		setenv(internal::SHELL_OPEN_OVERRIDE_VARIABLE, opener.c_str(), 1);

		plugin = memnew(QUORLMCPEditorPlugin);
		editor->add_child(plugin);
		// One frame lets the plugin finish entering the tree before its dock pointer is read.
		frame();
		dock = plugin->dock;
	}

	void TearDown() override {
		// The base class finalizes the scene loop first, and only then is the override removed.
		QUORLEditorTest::TearDown();
		unsetenv(internal::SHELL_OPEN_OVERRIDE_VARIABLE);
	}

	// Parsed text drops BBCode tags, so callers can test the plain start of the status.
	String status() { return dock->status_label->get_parsed_text(); }

	// Returns an empty string when nothing was opened and the file was never created.
	std::string opened() {
		std::ifstream in(opened_file);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	String log_text() {
		Ref<FileAccess> file = FileAccess::open(QUORLLogger::LOG_PATH, FileAccess::READ);
		// An empty string when the log cannot be opened, so a find on it returns -1.
		return file.is_valid() ? file->get_as_text() : String();
	}

	// The text of the pop-up that the update check showed, or "" when none is shown.
	String popup_text() {
		// Only direct children of the editor's base control are searched, and the first visible
		// pop-up whose first child is a label wins.
		TypedArray<Node> popups = EditorInterface::get_singleton()->get_base_control()->find_children("*", "PopupPanel", false, false);
		for (int64_t i = 0; i < popups.size(); i++) {
			PopupPanel *popup = Object::cast_to<PopupPanel>(popups[i]);
			if (popup != nullptr && popup->is_visible() && popup->get_child_count() > 0) {
				RichTextLabel *label = Object::cast_to<RichTextLabel>(popup->get_child(0));
				if (label != nullptr) {
					return label->get_parsed_text();
				}
			}
		}
		return String();
	}

	// Runs frames as the editor does, each advancing the engine's time by the real time passed, so
	// that the request's timeout means the same as in a running editor.
	void run_frames_until(const std::function<bool()> &p_done, double p_seconds) {
		auto start = std::chrono::steady_clock::now();
		auto last = start;
		// Stops as soon as the condition holds or after p_seconds of wall time, whichever comes
		// first.
		while (!p_done() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(p_seconds)) {
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
			auto now = std::chrono::steady_clock::now();
			// Each frame gets the real time since the previous one as its delta, about 0.005 s
			// plus the loop's own overhead.
			internal::SceneLoop::iteration(std::chrono::duration<double>(now - last).count());
			last = now;
		}
	}
};

} // namespace

TEST_F(DockTest, DockSitsInTheBottomPanelAndShowsTheServerState) {
	ASSERT_NE(dock, nullptr);
	EXPECT_EQ(dock->editor_plugin, plugin);
	const auto &items = editor->get_bottom_panel_items();
	// The editor's own two panels come first, so the dock is the third item.
	ASSERT_EQ(items.size(), 3u);
	EXPECT_EQ(items[2].title, String(QUORLMCPEditorPlugin::DOCK_TITLE));
	EXPECT_EQ(items[2].control, dock);
	EXPECT_EQ(dock->version_label->get_parsed_text(), String("Version: ") + String(QUORL_VERSION));
	const String project_path = ProjectSettings::get_singleton()->globalize_path("res://");
	EXPECT_NE(dock->config_label->get_parsed_text().find(String("\"cwd\": \"") + project_path + String("\"")), -1);
	// Running must match whether the server really listens, which holds whether or not the port
	// was free.
	EXPECT_EQ(status().begins_with("Running"), plugin->mcp_server->is_listening());

	// Leaving frees the dock's contents and takes it out of the panel.
	editor->remove_child(plugin);
	frame();
	// Only the editor's two panels remain once the plugin has left.
	EXPECT_EQ(editor->get_bottom_panel_items().size(), 2u);
	memdelete(plugin);
	plugin = nullptr;
	// The last frame processes anything queued while the plugin was being freed.
	frame();
}

TEST_F(DockTest, ButtonCaptionFollowsTheServerAtEveryChange) {
	ASSERT_TRUE(plugin->mcp_server->is_listening()) << "port 3571 is taken: the test runs beside another that binds it";
	// Checks at one step that the server, the button caption and the status text agree; the step
	// name is shown with any failure.
	auto expect_state = [&](bool p_listening, const char *p_step) {
		SCOPED_TRACE(p_step);
		EXPECT_EQ(plugin->mcp_server->is_listening(), p_listening);
		EXPECT_EQ(dock->toggle_button->get_text(), String(p_listening ? "Stop server" : "Start server"));
		EXPECT_TRUE(status().begins_with(p_listening ? "Running" : "Stopped")) << status().utf8().get_data();
	};
	expect_state(true, "started with the editor");
	dock->toggle_button->_press();
	expect_state(false, "stopped");

	// A second listener on the same loopback port makes the next start fail.
	Ref<TCPServer> squatter;
	squatter.instantiate();
	ASSERT_EQ(squatter->listen(3571, "127.0.0.1"), OK);
	dock->toggle_button->_press();
	expect_state(false, "a start that failed: the port is taken");
	// Freeing the port lets the following press start the server.
	squatter->stop();
	dock->toggle_button->_press();
	expect_state(true, "started again");

	// A start that fails when the editor opens.
	dock->toggle_button->_press();
	// The server was stopped first, so the port can be taken before the plugin is rebuilt.
	ASSERT_EQ(squatter->listen(3571, "127.0.0.1"), OK);
	editor->remove_child(plugin);
	frame();
	memdelete(plugin);
	// A fresh plugin tries to start its server on entering, while the port is still occupied.
	plugin = memnew(QUORLMCPEditorPlugin);
	editor->add_child(plugin);
	frame();
	// The dock belongs to the new plugin, so the pointer is read again.
	dock = plugin->dock;
	expect_state(false, "the port was taken when the plugin started");
	squatter->stop();
	dock->toggle_button->_press();
	expect_state(true, "started once the port was free");
}

TEST_F(DockTest, LinksAndFolderOpenOnlyTheirFixedPlaces) {
	// A recursive search over the dock's whole subtree, where exactly four link buttons are
	// expected.
	TypedArray<Node> links = dock->find_children("*", "LinkButton", true, false);
	ASSERT_EQ(links.size(), 4);
	std::string expected;
	for (int64_t i = 0; i < links.size(); i++) {
		LinkButton *link = Object::cast_to<LinkButton>(links[i]);
		link->_press();
		// Targets are collected in the order the links are pressed, which is the order the script
		// appends them.
		expected += std::string(link->get_uri().utf8().get_data()) + "\n";
		EXPECT_TRUE(QUORLMCPDock::is_known_address(link->get_uri()));
	}
	// A link in a label opens only when it is one of the dock's own.
	dock->on_meta_clicked("https://github.com/quorl/quorl-mcp-godot/releases");
	expected += "https://github.com/quorl/quorl-mcp-godot/releases\n";
	// Neither an unlisted web address nor a file URL may be opened; the log line is checked only
	// for the first refusal.
	dock->on_meta_clicked("https://evil.example/");
	dock->on_meta_clicked("file:///etc/passwd");
	dock->folder_button->_press();
	expected += std::string(ProjectSettings::get_singleton()->globalize_path("user://quorl_mcp").utf8().get_data()) + "\n";
	// An exact match proves the refused addresses wrote nothing to the file.
	EXPECT_EQ(opened(), expected);
	EXPECT_NE(log_text().find("refused to open: https://evil.example/"), -1);
}

TEST_F(DockTest, UpdateCheckAnswersInAPopUp) {
	const std::string dir = project->root.string();
	// A certificate for the update host, plus the extra CA file, lets the HTTPS request to the
	// loopback server pass verification.
	ASSERT_TRUE(test_http::make_certificate(dir, "quorl.dev"));
	internal::set_http_extra_ca_file(String::utf8((dir + "/cert.pem").c_str()));

	struct Case {
		const char *what;
		std::string reply;
		bool silent;
		const char *popup;
		const char *log_line;
	};
	// Builds a 200 reply whose Content-Length matches the body.
	auto ok = [](const std::string &p_body) { return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(p_body.size()) + "\r\n\r\n" + p_body; };
	const Case cases[] = {
		{ "newer", ok("0.3.0 \r\n"), false, "A newer version is available: 0.3.0\n\nDownload it from the release page.", "Newest version as a number: 30" },
		{ "equal", ok(QUORL_VERSION "\n"), false, "You have the newest version of the QUORL MCP plugin.", "Running version: " QUORL_VERSION },
		{ "older", ok("0.1.9"), false, "You have the newest version of the QUORL MCP plugin.", "Newest version as a number: 19" },
		{ "markup in the reply", ok("9.9.9[url=x]evil[/url]"), false, "A newer version is available: 9.9.9[url=x]evil[/url]\n\nDownload it from the release page.", "Newest version: 9.9.9[url=x]evil[/url]" },
		{ "not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\n1.0.0", false, "", "did not answer the update check with a version" },
		{ "too long", ok(std::string(5000, '9')), false, "", "could not reach the update server" },
		{ "no answer", "", true, "", "could not reach the update server" },
	};
	for (const Case &row : cases) {
		SCOPED_TRACE(row.what);
		// A new server for each case, replying with the case's text or, when silent, with nothing.
		test_http::LoopbackHTTPServer::Options options;
		options.reply = row.reply;
		options.silent = row.silent;
		options.certificate_dir = dir;
		test_http::LoopbackHTTPServer server(options);
		// Requests to the update host go to this case's loopback port.
		internal::map_http_host("quorl.dev", "127.0.0.1", server.port);
		dock->update_button->_press();
		// The button is disabled at once and enabled again when the check ends, which is what the
		// wait below watches for.
		EXPECT_TRUE(dock->update_button->is_disabled());
		// The five-second bound leaves room for the silent case, where the request must time out
		// before the button comes back.
		run_frames_until([this]() { return !dock->update_button->is_disabled(); }, 5.0);
		EXPECT_FALSE(dock->update_button->is_disabled());
		// An empty expected text means no visible pop-up, as for the 404, the over-long reply and
		// no answer.
		EXPECT_EQ(popup_text(), String(row.popup));
		EXPECT_NE(log_text().find(row.log_line), -1) << log_text().utf8().get_data();
		// Closing the pop-up frees it.
		TypedArray<Node> popups = EditorInterface::get_singleton()->get_base_control()->find_children("*", "PopupPanel", false, false);
		for (int64_t i = 0; i < popups.size(); i++) {
			Object::cast_to<PopupPanel>(popups[i])->hide();
		}
		// The frame lets the hidden pop-ups be freed before the check that none is left.
		frame();
		EXPECT_EQ(popup_text(), String());
	}
}
