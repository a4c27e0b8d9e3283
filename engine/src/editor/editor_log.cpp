/*
 * Builds the Output panel and feeds it from the engine's print handler. The constructor lays out
 * the log label and filter box on the left and the tool and filter buttons on the right. It then
 * registers _on_print, which the destructor removes. Error and warning reports on the main thread
 * reach add_message directly. Everything else goes through _queue, which collects messages under a
 * mutex and schedules a single deferred _flush_pending. add_message styles the text, appends it to
 * the label and bumps the per-type count shown on the filter buttons.
 */
#include "editor/editor_log.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "editor/editor_gui.h"

namespace godot::internal {

EditorLog::EditorLog() {
	// Captured so _on_print can tell whether a report arrives on the thread that built the panel,
	// the only thread on which add_message is called directly.
	main_thread = std::this_thread::get_id();

	// Saves the panel's state after changes (the engine's own use; here it only keeps the layout).
	Timer *save_state_timer = memnew(Timer);
	save_state_timer->set_wait_time(2);
	save_state_timer->set_one_shot(true);
	add_child(save_state_timer);

	VBoxContainer *vb_left = memnew(VBoxContainer);
	vb_left->set_custom_minimum_size(Size2(0, 180));
	vb_left->set_v_size_flags(SIZE_EXPAND_FILL);
	vb_left->set_h_size_flags(SIZE_EXPAND_FILL);
	add_child(vb_left);

	log = memnew(RichTextLabel);
	log->set_use_bbcode(true);
	// Keeps the view scrolled to the newest line as messages are appended.
	log->set_scroll_follow(true);
	log->set_selection_enabled(true);
	log->set_focus_mode(FOCUS_CLICK);
	log->set_v_size_flags(SIZE_EXPAND_FILL);
	log->set_h_size_flags(SIZE_EXPAND_FILL);
	vb_left->add_child(log);

	search_box = memnew(LineEdit);
	search_box->set_placeholder("Filter Messages");
	search_box->set_clear_button_enabled(true);
	search_box->set_visible(true);
	vb_left->add_child(search_box);

	VBoxContainer *vb_right = memnew(VBoxContainer);
	add_child(vb_right);

	// The clear and copy buttons come first: they are what users (and tools) reach for.
	HBoxContainer *hb_tools = memnew(HBoxContainer);
	vb_right->add_child(hb_tools);

	clear_button = memnew(Button);
	clear_button->set_flat(true);
	clear_button->set_focus_mode(FOCUS_NONE);
	clear_button->set_tooltip_text("Clear Output");
	clear_button->connect("pressed", callable_mp(this, &EditorLog::_on_clear_pressed));
	hb_tools->add_child(clear_button);

	copy_button = memnew(Button);
	copy_button->set_flat(true);
	copy_button->set_focus_mode(FOCUS_NONE);
	copy_button->set_tooltip_text("Copy Selection");
	hb_tools->add_child(copy_button);

	// HSeparator is instantiated by class name through make_control and used through its Control
	// base.
	vb_right->add_child(editor_gui::make_control<Control>("HSeparator"));

	HBoxContainer *hb_tools2 = memnew(HBoxContainer);
	vb_right->add_child(hb_tools2);

	Button *collapse_button = memnew(Button);
	collapse_button->set_flat(true);
	collapse_button->set_focus_mode(FOCUS_NONE);
	collapse_button->set_tooltip_text("Collapse duplicate messages into one log entry. Shows number of occurrences.");
	collapse_button->set_toggle_mode(true);
	hb_tools2->add_child(collapse_button);

	Button *show_search_button = memnew(Button);
	show_search_button->set_flat(true);
	show_search_button->set_focus_mode(FOCUS_NONE);
	show_search_button->set_toggle_mode(true);
	show_search_button->set_pressed(true);
	show_search_button->set_tooltip_text("Focus Search/Filter Bar");
	hb_tools2->add_child(show_search_button);

	vb_right->add_child(editor_gui::make_control<Control>("HSeparator"));

	// Indexed in step with filter_buttons: 0 standard, 1 errors, 2 warnings, 3 editor messages.
	// _update_filter_counts writes the counts in that same order.
	static const char *filter_tooltips[4] = {
		"Toggle visibility of standard output messages.",
		"Toggle visibility of errors.",
		"Toggle visibility of warnings.",
		"Toggle visibility of editor messages.",
	};
	for (int i = 0; i < 4; i++) {
		Button *filter = memnew(Button);
		filter->set_flat(true);
		filter->set_toggle_mode(true);
		filter->set_pressed(true);
		filter->set_focus_mode(FOCUS_NONE);
		// Starts at zero until the first add_message or clear calls _update_filter_counts, which
		// writes the live counts.
		filter->set_text("0");
		filter->set_tooltip_text(filter_tooltips[i]);
		vb_right->add_child(filter);
		filter_buttons[i] = filter;
	}

	// Registered last, after every widget that add_message touches exists, so no message can reach
	// the handler while log or filter_buttons is still null.
	print_handler_id = add_print_handler([this](const PrintMessage &p_message) { _on_print(p_message); });
}

EditorLog::~EditorLog() {
	// Removed in the destructor so the handler's captured this is never called on a destroyed
	// panel.
	remove_print_handler(print_handler_id);
}

String EditorLog::format_error(const PrintMessage &p_message) {
	String text = p_message.file + String(":") + String::num_int64(p_message.line) + String(" - ") + p_message.text;
	if (p_message.editor_notify) {
		text += String(" (User)");
	}
	return text;
}

void EditorLog::_on_print(const PrintMessage &p_message) {
	switch (p_message.kind) {
		case PrintKind::NORMAL:
			// Plain and rich prints always go through the queue, even on the main thread, so they
			// appear only after the deferred flush.
			_queue(p_message.text, MSG_TYPE_STD);
			break;
		case PrintKind::RICH:
			_queue(p_message.text, MSG_TYPE_STD_RICH);
			break;
		case PrintKind::ERROR_TEXT:
			_queue(p_message.text, MSG_TYPE_ERROR);
			break;
		case PrintKind::ERROR:
		case PrintKind::WARNING: {
			// Error reports show at once; printed lines wait for the next flush of deferred calls.
			MessageType type = p_message.kind == PrintKind::ERROR ? MSG_TYPE_ERROR : MSG_TYPE_WARNING;
			// Off the thread that built the panel, reports are queued like prints, so the label is
			// only touched from that thread. The formatted text is the same either way.
			if (std::this_thread::get_id() == main_thread) {
				add_message(format_error(p_message), type);
			} else {
				_queue(format_error(p_message), type);
			}
		} break;
	}
}

void EditorLog::_queue(const String &p_text, MessageType p_type) {
	// Decided under the lock but acted on after it, so call_deferred is never made while
	// pending_mutex is held.
	bool queue_flush = false;
	{
		std::lock_guard<std::mutex> lock(pending_mutex);
		pending.push_back({ p_text, p_type });
		// Only the first message since the last flush schedules one. For example, three prints in
		// a row push three entries but queue a single _flush_pending.
		if (!flush_queued) {
			flush_queued = true;
			queue_flush = true;
		}
	}
	if (queue_flush) {
		callable_mp(this, &EditorLog::_flush_pending).call_deferred();
	}
}

void EditorLog::_flush_pending() {
	std::vector<Pending> messages;
	{
		std::lock_guard<std::mutex> lock(pending_mutex);
		// The swap takes the whole batch and resets flush_queued under the lock. A message queued
		// while the loop below runs therefore schedules a fresh flush instead of being stranded.
		messages.swap(pending);
		flush_queued = false;
	}
	for (const Pending &message : messages) {
		// Runs outside the lock, so anything add_message itself prints can be queued again without
		// blocking on pending_mutex.
		add_message(message.text, message.type);
	}
}

void EditorLog::add_message(const String &p_text, MessageType p_type) {
	// The error and warning icons read as two blanks in the label's text.
	switch (p_type) {
		case MSG_TYPE_ERROR:
			log->push_color(Color(1.0, 0.47, 0.42));
			log->add_text("  ");
			break;
		case MSG_TYPE_WARNING:
			log->push_color(Color(1.0, 0.87, 0.4));
			log->add_text("  ");
			break;
		case MSG_TYPE_EDITOR:
			log->push_color(Color(0.6, 0.6, 0.6));
			break;
		default:
			break;
	}
	if (p_type == MSG_TYPE_STD_RICH) {
		// Only rich output is parsed as BBCode. Every other type is added as literal text, so
		// brackets in it show as typed.
		log->append_text(p_text);
	} else {
		log->add_text(p_text);
	}
	// Matches the push_color above: only the standard and rich types pushed no colour, so every
	// other type has one to pop.
	if (p_type != MSG_TYPE_STD && p_type != MSG_TYPE_STD_RICH) {
		log->pop();
	}
	log->newline();
	// p_type indexes the five-slot counts array directly, so it must be one of the MessageType
	// values.
	counts[p_type]++;
	_update_filter_counts();
}

void EditorLog::clear() {
	// Resetting the counts too keeps the filter buttons in step with the emptied label.
	log->clear();
	for (int &count : counts) {
		count = 0;
	}
	_update_filter_counts();
}

int EditorLog::get_message_count(MessageType p_type) const {
	return counts[p_type];
}

void EditorLog::_on_clear_pressed() {
	clear();
}

void EditorLog::_update_filter_counts() {
	// Standard and rich prints share the first button. For example, 3 plain and 2 rich prints show
	// 5.
	filter_buttons[0]->set_text(String::num_int64(counts[MSG_TYPE_STD] + counts[MSG_TYPE_STD_RICH]));
	filter_buttons[1]->set_text(String::num_int64(counts[MSG_TYPE_ERROR]));
	filter_buttons[2]->set_text(String::num_int64(counts[MSG_TYPE_WARNING]));
	filter_buttons[3]->set_text(String::num_int64(counts[MSG_TYPE_EDITOR]));
}

} // namespace godot::internal
