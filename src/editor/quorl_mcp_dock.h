#ifndef QUORL_MCP_DOCK_H
#define QUORL_MCP_DOCK_H

#include "logging/quorl_logger.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/style_box_flat.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

class Button;
class HTTPRequest;
class QUORLMCPEditorPlugin;
class RichTextLabel;
class ScrollContainer;

// The panel in the editor's bottom panel: the server's state with a start/stop button, the version
// with an update check, the client configuration text, links and a button that opens the log folder.
class QUORLMCPDock : public Control {
	GDCLASS(QUORLMCPDock, Control)

public:
	static constexpr const char *UPDATE_ADDRESS = "https://quorl.dev/godot-mcp/latest-version.txt";
	// Replies longer than this are refused before they are read as a version.
	static constexpr int32_t UPDATE_REPLY_LIMIT = 4096;

	Ref<StyleBoxFlat> panel_style;
	Button *toggle_button = nullptr;
	Button *update_button = nullptr;
	Button *folder_button = nullptr;
	HTTPRequest *update_request = nullptr;
	RichTextLabel *status_label = nullptr;
	RichTextLabel *version_label = nullptr;
	RichTextLabel *config_label = nullptr;
	ScrollContainer *scroll_container = nullptr;
	Ref<QUORLLogger> logger;
	QUORLMCPEditorPlugin *editor_plugin = nullptr;

	QUORLMCPDock();
	~QUORLMCPDock();

	void _exit_tree() override;
	void _ready() override;

	void update_status();

	void on_toggle_server_pressed();
	void on_meta_clicked(const Variant &p_meta);
	void on_link_pressed(const String &p_action);
	void on_open_folder_pressed();
	void on_check_updates_pressed();
	void on_update_check_completed(int64_t p_result, int64_t p_response_code, const PackedStringArray &p_headers, const PackedByteArray &p_body);

	// The text with which a user points a client at this project's server.
	static String build_client_configuration(const String &p_project_path, const String &p_os_name);
	static int32_t version_to_int(const PackedStringArray &p_parts);
	// Text shown literally by a label that renders BBCode.
	static String escape_bbcode(const String &p_text);
	// Text that stands inside a JSON string.
	static String escape_json(const String &p_text);
	// Whether an address is one that the dock may open (its links and the release page).
	static bool is_known_address(const String &p_address);

protected:
	static void _bind_methods() {}

private:
	void build_ui();
	RichTextLabel *make_rich_label(const String &p_text);
	void report_dock_action(const String &p_action);
};

} // namespace godot

#endif // QUORL_MCP_DOCK_H
