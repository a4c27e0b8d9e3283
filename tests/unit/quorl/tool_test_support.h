#ifndef QUORL_TOOL_TEST_SUPPORT_H
#define QUORL_TOOL_TEST_SUPPORT_H

#include "core/print.h"

#include <godot_cpp/variant/string.hpp>

#include <vector>

// Collects the lines printed with printerr while it lives.
class ErrorLineCapture {
	int handler_id = -1;

public:
	std::vector<godot::String> lines;

	ErrorLineCapture() {
		handler_id = godot::internal::add_print_handler([this](const godot::internal::PrintMessage &p_message) {
			if (p_message.kind == godot::internal::PrintKind::ERROR_TEXT) {
				lines.push_back(p_message.text);
			}
		});
	}
	~ErrorLineCapture() { godot::internal::remove_print_handler(handler_id); }
};

#endif // QUORL_TOOL_TEST_SUPPORT_H
