#ifndef GODOT_STANDIN_EDITOR_LOG_H
#define GODOT_STANDIN_EDITOR_LOG_H

#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/variant/string.hpp>

#include "core/print.h"

#include <mutex>
#include <thread>
#include <vector>

namespace godot {

class Button;
class LineEdit;
class RichTextLabel;

namespace internal {

// The editor's Output panel: shows what is printed, errors and warnings included.
class EditorLog : public HBoxContainer {
	GDEXTENSION_CLASS(EditorLog, HBoxContainer)

public:
	enum MessageType {
		MSG_TYPE_STD,
		MSG_TYPE_ERROR,
		MSG_TYPE_STD_RICH,
		MSG_TYPE_WARNING,
		MSG_TYPE_EDITOR,
	};

	EditorLog();
	~EditorLog();

	void add_message(const String &p_text, MessageType p_type = MSG_TYPE_STD);
	void clear();
	RichTextLabel *get_log_label() const { return log; }
	Button *get_clear_button() const { return clear_button; }
	// The number of messages of each type shown (the filter buttons' counts).
	int get_message_count(MessageType p_type) const;

	// The text an error report shows in the panel: "file:line - message", " (User)" when it notifies the editor.
	static String format_error(const PrintMessage &p_message);

protected:
	static void _bind_methods() {}

private:
	struct Pending {
		String text;
		MessageType type;
	};

	RichTextLabel *log = nullptr;
	LineEdit *search_box = nullptr;
	Button *clear_button = nullptr;
	Button *copy_button = nullptr;
	Button *filter_buttons[4] = {};
	int counts[5] = {};
	int print_handler_id = 0;
	std::thread::id main_thread;
	std::mutex pending_mutex;
	std::vector<Pending> pending;
	bool flush_queued = false;

	void _on_print(const PrintMessage &p_message);
	void _queue(const String &p_text, MessageType p_type);
	void _flush_pending();
	void _on_clear_pressed();
	void _update_filter_counts();
};

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_EDITOR_LOG_H
