/*
 * Builds and runs an editor dock with a server start/stop button and status, the plugin version, a
 * client configuration text for this project, help links, a log-folder button and an update check.
 * The UI is built in _ready, so editor_plugin must already be set for update_status to find the
 * server; otherwise it logs an error and leaves the status empty. Each user action is reported
 * through the plugin's event object when there is one. The update check runs in a child
 * HTTPRequest and answers in a pop-up whose link passes the same allowlist as other clicked label
 * links.
 */
#include "editor/quorl_mcp_dock.h"

#include "editor/quorl_mcp_editor_plugin.h"
#include "quorl_version.h"
#include "server/quorl_mcp_server.h"
#include "usage/quorl_event.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/grid_container.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/http_request.hpp>
#include <godot_cpp/classes/link_button.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/popup_panel.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/reg_ex.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scroll_container.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <cmath>

namespace godot {

namespace {

const char *LOGGER_NAME = "MCPDock";
const char *LABEL_STYLE_NAME = "normal";

const char *TOGGLE_RUNNING_CAPTION = "Stop server";
const char *TOGGLE_STOPPED_CAPTION = "Start server";
const char *UPDATE_CAPTION = "Check for updates";
// BBCode strings for the labels; the %s in VERSION_TEXT takes the plugin's version.
const char *VERSION_TEXT = "[b]Version:[/b] %s";
const char *RUNNING_TEXT = "[color=#5fb760][b]Running[/b][/color] on http://127.0.0.1:3571";
const char *STOPPED_TEXT = "[color=#e05a5a][b]Stopped[/b][/color]: clients cannot reach this editor";

// The client configuration: a note (or nothing), then the project's absolute path twice.
const char *PROJECT_PATH = "res://";
const char *NOTE_OS_NAME = "windows";
// [lb] and [rb] write the JSON array's brackets, since a bare [ would open a BBCode tag in the
// label.
const char *CONFIG_TEXT = "[b]Client configuration[/b]\nAdd this server to your MCP client's configuration file "
						  "(mcp.json or its equivalent):\n\n"
						  "%s"
						  "[code]{\n"
						  "  \"mcpServers\": {\n"
						  "    \"quorl-godot\": {\n"
						  "      \"command\": \"npx\",\n"
						  "      \"args\": [lb]\"-y\", \"quorl-mcp-godot\"[rb],\n"
						  "      \"cwd\": \"%s\",\n"
						  "      \"env\": { \"GODOT_PROJECT_PATH\": \"%s\" }\n"
						  "    }\n"
						  "  }\n"
						  "}[/code]";
const char *CONFIG_SPACE_NOTE = "[color=#e0b050]The project's path contains spaces: copy it with its quotes, as below.[/color]\n\n";

const char *LINKS_HEADING = "[b]Links[/b]";
// Each entry gives the button caption, the address its LinkButton opens, and the action name
// reported when it is pressed; is_known_address also accepts these addresses.
struct Link {
	const char *caption;
	const char *address;
	const char *action;
};
const Link LINKS[] = {
	{ "Documentation", "https://quorl.dev/docs/godot-mcp", "open_documentation" },
	{ "Source code", "https://github.com/quorl/quorl-mcp-godot", "open_repository" },
	{ "Report an issue", "https://github.com/quorl/quorl-mcp-godot/issues", "open_issues" },
	{ "Community", "https://quorl.dev/community", "open_community" },
};
// The only address outside LINKS that on_meta_clicked will open; the newer-version pop-up links to
// it.
const char *RELEASES_ADDRESS = "https://github.com/quorl/quorl-mcp-godot/releases";
const char *FOLDER_CAPTION = "Open log folder";
const char *FOLDER_PATH = "user://quorl_mcp";

// Action names passed to report_dock_action.
const char *ACTION_STOP = "stop_server";
const char *ACTION_START = "start_server";
const char *ACTION_LINK_CLICK = "link_clicked";
const char *ACTION_OPEN_FOLDER = "open_log_folder";
const char *ACTION_CHECK_UPDATES = "check_updates";

const char *NO_SERVER_TEXT = "The MCP server is not available, so the dock cannot show or change its state.";
const char *TOGGLE_PRESSED_TEXT = "The dock's start/stop button was pressed.";
const char *STOPPING_TEXT = "Stopping the MCP server from the dock.";
const char *STARTING_TEXT = "Starting the MCP server from the dock.";
const char *UNKNOWN_ADDRESS_TEXT = "The dock opens only its own links; refused to open: %s";

const char *CHECK_PRESSED_TEXT = "Checking for a newer version of the plugin.";
const char *REQUEST_REFUSED_TEXT = "Could not start the update check: %s (%d)";
const char *CHECK_COMPLETED_TEXT = "Update check completed, result %d, response code %d";
const char *CHECK_FAILED_TEXT = "The update check could not reach the update server (no connection, or no answer in time).";
const char *CHECK_BAD_CODE_TEXT = "The update server did not answer the update check with a version.";
const char *LATEST_TEXT = "Newest version: %s";
const char *LATEST_NUMBER_TEXT = "Newest version as a number: %d";
const char *CURRENT_TEXT = "Running version: %s";
const char *CURRENT_NUMBER_TEXT = "Running version as a number: %d";
const char *NEWER_TEXT = "[b]A newer version is available:[/b] %s\n\nDownload it from the [url=%s]release page[/url].";
const char *UP_TO_DATE_TEXT = "[b]You have the newest version[/b] of the QUORL MCP plugin.";
// Seconds the update HTTPRequest may take; running out arrives as a non-success result in
// on_update_check_completed.
constexpr double UPDATE_TIMEOUT = 2.0;
// Every character that is not a digit; a part counts when digits alone are left.
const char *VERSION_PART_PATTERN = "[^0-9]";

} // namespace

// The logger is created here, so handlers and update_status can log even before the UI is built.
QUORLMCPDock::QUORLMCPDock() {
	logger = make_logger(LOGGER_NAME);
}

// Drops the dock's references to the logger and to the style shared by its labels.
QUORLMCPDock::~QUORLMCPDock() {
	logger.unref();
	panel_style.unref();
}

void QUORLMCPDock::_ready() {
	build_ui();
}

// Everything build_ui creates hangs under scroll_container, so freeing it removes the whole built
// UI; an update request is a direct child of the dock instead.
void QUORLMCPDock::_exit_tree() {
	if (scroll_container != nullptr) {
		scroll_container->queue_free();
	}
}

// Every rich label shares panel_style, so build_ui instantiates the style before it makes any
// label.
RichTextLabel *QUORLMCPDock::make_rich_label(const String &p_text) {
	RichTextLabel *label = memnew(RichTextLabel);
	label->set_h_size_flags(SIZE_EXPAND_FILL);
	label->set_use_bbcode(true);
	label->set_text(p_text);
	label->add_theme_stylebox_override(LABEL_STYLE_NAME, panel_style);
	return label;
}

void QUORLMCPDock::build_ui() {
	panel_style.instantiate();
	panel_style->set_bg_color(Color(0, 0, 0, 0));
	panel_style->set_content_margin(SIDE_TOP, 12);

	set_custom_minimum_size(Vector2(200, 200));
	set_anchors_preset(PRESET_FULL_RECT);

	scroll_container = memnew(ScrollContainer);
	scroll_container->set_anchors_preset(PRESET_FULL_RECT);
	scroll_container->set_h_size_flags(SIZE_EXPAND_FILL);
	scroll_container->set_v_size_flags(SIZE_EXPAND_FILL);
	add_child(scroll_container);

	HBoxContainer *row = memnew(HBoxContainer);
	row->set_anchors_preset(PRESET_FULL_RECT);
	row->set_h_size_flags(SIZE_EXPAND_FILL);
	row->set_v_size_flags(SIZE_EXPAND_FILL);
	scroll_container->add_child(row);

	VBoxContainer *left = memnew(VBoxContainer);
	left->set_anchors_preset(PRESET_FULL_RECT);
	left->set_h_size_flags(SIZE_EXPAND_FILL);
	left->set_v_size_flags(SIZE_EXPAND_FILL);
	left->add_theme_constant_override("separation", 16);
	row->add_child(left);

	// The two-column grid pairs each button with its label: toggle with status, update with
	// version.
	GridContainer *grid = memnew(GridContainer);
	grid->set_columns(2);
	grid->add_theme_constant_override("h_separation", 12);
	grid->add_theme_constant_override("v_separation", 16);
	left->add_child(grid);

	toggle_button = memnew(Button);
	// Starts with the running caption; update_status at the end of build_ui sets the real caption
	// and the status text.
	toggle_button->set_text(TOGGLE_RUNNING_CAPTION);
	toggle_button->connect("pressed", callable_mp(this, &QUORLMCPDock::on_toggle_server_pressed));
	grid->add_child(toggle_button);

	status_label = make_rich_label(String());
	grid->add_child(status_label);

	update_button = memnew(Button);
	update_button->set_text(UPDATE_CAPTION);
	update_button->connect("pressed", callable_mp(this, &QUORLMCPDock::on_check_updates_pressed));
	grid->add_child(update_button);

	version_label = make_rich_label(vformat(VERSION_TEXT, QUORL_VERSION));
	grid->add_child(version_label);

	const String project_path = ProjectSettings::get_singleton()->globalize_path(PROJECT_PATH);
	config_label = make_rich_label(build_client_configuration(project_path, OS::get_singleton()->get_name()));
	config_label->set_custom_minimum_size(Vector2(300, 100));
	config_label->set_autowrap_mode(TextServer::AUTOWRAP_WORD_SMART);
	config_label->set_selection_enabled(true);
	config_label->set_fit_content(true);
	config_label->connect("meta_clicked", callable_mp(this, &QUORLMCPDock::on_meta_clicked));
	left->add_child(config_label);

	VBoxContainer *right = memnew(VBoxContainer);
	right->add_theme_constant_override("separation", 16);
	right->set_custom_minimum_size(Vector2(200, 0));
	row->add_child(right);

	RichTextLabel *links_heading = make_rich_label(LINKS_HEADING);
	links_heading->set_fit_content(true);
	right->add_child(links_heading);

	for (const Link &link : LINKS) {
		LinkButton *button = memnew(LinkButton);
		button->set_text(link.caption);
		button->set_uri(link.address);
		// The LinkButton opens its own uri; the handler only reports the link's action name, bound
		// here as its argument.
		button->connect("pressed", callable_mp(this, &QUORLMCPDock::on_link_pressed).bind(String(link.action)));
		right->add_child(button);
	}

	folder_button = memnew(Button);
	folder_button->set_text(FOLDER_CAPTION);
	folder_button->connect("pressed", callable_mp(this, &QUORLMCPDock::on_open_folder_pressed));
	right->add_child(folder_button);

	// Must run after the status label and toggle button exist, since it writes to both.
	update_status();
}

// Makes text show literally in a BBCode label: "[b]" becomes "[lb]b[rb]".
String QUORLMCPDock::escape_bbcode(const String &p_text) {
	String out;
	for (int64_t i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[int(i)];
		if (c == U'[') {
			out += "[lb]";
		} else if (c == U']') {
			out += "[rb]";
		} else {
			out += String::chr(c);
		}
	}
	return out;
}

// Makes text fit inside a JSON string literal: a path such as C:\Games becomes C:\\Games, and
// control characters other than the three named ones go through unicode_escape.
String QUORLMCPDock::escape_json(const String &p_text) {
	String out;
	for (int64_t i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[int(i)];
		if (c == U'"') {
			out += "\\\"";
		} else if (c == U'\\') {
			out += "\\\\";
		} else if (c == U'\n') {
			out += "\\n";
		} else if (c == U'\t') {
			out += "\\t";
		} else if (c == U'\r') {
			out += "\\r";
		} else if (c < 0x20) {
			out += QUORLLogger::unicode_escape(c);
		} else {
			out += String::chr(c);
		}
	}
	return out;
}

String QUORLMCPDock::build_client_configuration(const String &p_project_path, const String &p_os_name) {
	// The path stands in JSON strings of a text that the label renders as BBCode.
	const String path = escape_bbcode(escape_json(p_project_path));
	// The note appears only when the OS name, compared in lower case, equals NOTE_OS_NAME and the
	// raw path has a space, e.g. a project under a folder called "My Games".
	const bool needs_note = p_os_name.to_lower() == NOTE_OS_NAME && p_project_path.contains(" ");
	return vformat(CONFIG_TEXT, needs_note ? String(CONFIG_SPACE_NOTE) : String(), path, path);
}

// Allowlist check by exact string equality against the release page and the LINKS addresses; any
// other meta from a label is refused.
bool QUORLMCPDock::is_known_address(const String &p_address) {
	if (p_address == RELEASES_ADDRESS) {
		return true;
	}
	for (const Link &link : LINKS) {
		if (p_address == link.address) {
			return true;
		}
	}
	return false;
}

// Does nothing without a plugin or an event object, so the handlers can call it unconditionally.
void QUORLMCPDock::report_dock_action(const String &p_action) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_dock_action(p_action, Dictionary());
}

// Reads the listening state fresh on every call, so the label and caption show the server's state
// at the time of the call.
void QUORLMCPDock::update_status() {
	if (editor_plugin == nullptr || editor_plugin->mcp_server == nullptr) {
		logger->log_error(NO_SERVER_TEXT, false);
		return;
	}
	const bool listening = editor_plugin->mcp_server->is_listening();
	status_label->set_text(listening ? RUNNING_TEXT : STOPPED_TEXT);
	toggle_button->set_text(listening ? TOGGLE_RUNNING_CAPTION : TOGGLE_STOPPED_CAPTION);
}

// Chooses stop or start from the server's current state, reports which one, then refreshes the
// status and caption.
void QUORLMCPDock::on_toggle_server_pressed() {
	logger->log_info(TOGGLE_PRESSED_TEXT, true);
	if (editor_plugin == nullptr || editor_plugin->mcp_server == nullptr) {
		logger->log_error(NO_SERVER_TEXT, false);
		return;
	}
	QUORLMCPServer *server = editor_plugin->mcp_server;
	if (server->is_listening()) {
		logger->log_info(STOPPING_TEXT, true);
		server->stop();
		report_dock_action(ACTION_STOP);
	} else {
		logger->log_info(STARTING_TEXT, true);
		server->start_server();
		report_dock_action(ACTION_START);
	}
	update_status();
}

void QUORLMCPDock::on_meta_clicked(const Variant &p_meta) {
	// stringify turns whatever meta the label passed into the text that the allowlist compares.
	const String address = p_meta.stringify();
	// Labels show escaped text only, so a link is always one of ours; anything else stays closed.
	if (!is_known_address(address)) {
		logger->log_error(vformat(UNKNOWN_ADDRESS_TEXT, address), true);
		return;
	}
	OS::get_singleton()->shell_open(address);
	report_dock_action(ACTION_LINK_CLICK);
}

void QUORLMCPDock::on_link_pressed(const String &p_action) {
	report_dock_action(p_action);
}

void QUORLMCPDock::on_open_folder_pressed() {
	OS::get_singleton()->shell_show_in_file_manager(ProjectSettings::get_singleton()->globalize_path(FOLDER_PATH), true);
	report_dock_action(ACTION_OPEN_FOLDER);
}

// Disables the button until the reply is handled so no second check starts meanwhile; a leftover
// request node is queued for freeing before a new one is made.
void QUORLMCPDock::on_check_updates_pressed() {
	logger->log_info(CHECK_PRESSED_TEXT, true);
	report_dock_action(ACTION_CHECK_UPDATES);
	update_button->set_disabled(true);
	if (update_request != nullptr) {
		update_request->queue_free();
		update_request = nullptr;
	}
	update_request = memnew(HTTPRequest);
	// The HTTPRequest has to be in the scene tree before request() is called.
	add_child(update_request);
	update_request->set_timeout(UPDATE_TIMEOUT);
	update_request->set_body_size_limit(UPDATE_REPLY_LIMIT);
	update_request->connect("request_completed", callable_mp(this, &QUORLMCPDock::on_update_check_completed));
	const Error error = update_request->request(UPDATE_ADDRESS, PackedStringArray(), HTTPClient::METHOD_GET, String());
	// When the request cannot start, no completion signal comes, so the button is re-enabled here
	// instead.
	if (error != OK) {
		update_button->set_disabled(false);
		logger->log_error(vformat(REQUEST_REFUSED_TEXT, UtilityFunctions::error_string(error), int64_t(error)), false);
	}
}

// Frees the request and re-enables the button first, so every early return leaves the dock ready
// for another check; the body is read only after a successful transfer with HTTP 200.
void QUORLMCPDock::on_update_check_completed(int64_t p_result, int64_t p_response_code, const PackedStringArray &, const PackedByteArray &p_body) {
	logger->log_info(vformat(CHECK_COMPLETED_TEXT, p_result, p_response_code), true);
	update_button->set_disabled(false);
	if (update_request != nullptr) {
		update_request->queue_free();
		update_request = nullptr;
	}
	if (p_result != HTTPRequest::RESULT_SUCCESS) {
		logger->log_error(CHECK_FAILED_TEXT, false);
		return;
	}
	if (p_response_code != 200) {
		logger->log_error(CHECK_BAD_CODE_TEXT, false);
		return;
	}

	// The body is cut to UPDATE_REPLY_LIMIT bytes again, decoded as UTF-8 and trimmed, so a reply
	// of "1.4.0" plus a newline compares as "1.4.0".
	const PackedByteArray capped = p_body.size() > UPDATE_REPLY_LIMIT ? p_body.slice(0, UPDATE_REPLY_LIMIT) : p_body;
	const String latest = capped.get_string_from_utf8().strip_edges(true, true);
	logger->log_info(vformat(LATEST_TEXT, latest), true);
	// Both versions are split on "." keeping empty parts and reduced to numbers by version_to_int;
	// only a strictly larger newest number counts as newer.
	const int32_t latest_number = version_to_int(latest.split(".", true, 0));
	logger->log_info(vformat(LATEST_NUMBER_TEXT, latest_number), true);
	const String current = QUORL_VERSION;
	logger->log_info(vformat(CURRENT_TEXT, current), true);
	const int32_t current_number = version_to_int(current.split(".", true, 0));
	logger->log_info(vformat(CURRENT_NUMBER_TEXT, current_number), true);

	RichTextLabel *label = memnew(RichTextLabel);
	label->set_v_size_flags(SIZE_EXPAND_FILL);
	label->set_custom_minimum_size(Vector2(300, 300));
	String text = UP_TO_DATE_TEXT;
	if (latest_number > current_number) {
		// The reply is outside text: shown literally, never as markup.
		text = vformat(NEWER_TEXT, escape_bbcode(latest), RELEASES_ADDRESS);
		// A wider pop-up for the longer text.
		label->set_custom_minimum_size(Vector2(500, 300));
	}

	PopupPanel *popup = memnew(PopupPanel);
	// The pop-up's release link goes through on_meta_clicked, so it faces the same allowlist as
	// the configuration label.
	label->connect("meta_clicked", callable_mp(this, &QUORLMCPDock::on_meta_clicked));
	label->set_use_bbcode(true);
	label->set_text(text);
	label->set_fit_content(true);
	popup->add_child(label);
	// The pop-up goes once it is closed.
	popup->connect("popup_hide", callable_mp(static_cast<Node *>(popup), &Node::queue_free));
	EditorInterface::get_singleton()->popup_dialog_centered(popup, Vector2i(0, 0));
}

// Walks the parts from the last one back, weighting the part e places from the end by 10 to the
// power e: "1.2.3" gives 3, then 20 + 3 = 23, then 100 + 23 = 123. A part that is not a valid
// integer once its non-digits are removed, such as an empty one, is skipped but still uses up its
// place.
int32_t QUORLMCPDock::version_to_int(const PackedStringArray &p_parts) {
	const int64_t count = p_parts.size();
	Ref<RegEx> pattern;
	pattern.instantiate();
	pattern->compile(VERSION_PART_PATTERN);
	// The pattern is compiled before this check, and an empty list of parts returns 0.
	if (count == 0) {
		return 0;
	}
	int32_t total = 0;
	for (int64_t e = 0; e < count; e++) {
		const String &part = p_parts[count - 1 - e];
		const String cleaned = pattern->sub(part, "", true, 0, -1);
		if (!cleaned.is_valid_int()) {
			continue;
		}
		const double value = double(part.to_int()) * std::pow(10.0, double(e)) + double(total);
		// Saturated rather than wrapped: an absurd version must not come out smaller than a real one.
		total = int32_t(std::trunc(std::fmin(std::fmax(value, -2147483648.0), 2147483647.0)));
	}
	return total;
}

} // namespace godot
