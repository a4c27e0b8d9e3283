/*
 * Carries a tool call's outcome as a success flag, a kind and a text. make_success_result and
 * make_error_result build it, and get_reply_text gives the text sent back, marked as an error on
 * failure.
 */
#include "quorl_tool_call_result.h"

namespace godot {

String QUORLToolCallResult::get_kind_name() const {
	switch (kind) {
		case KIND_TEXT:
			return TEXT_KIND_NAME;
		case KIND_IMAGE:
			return IMAGE_KIND_NAME;
		default:
			return OTHER_KIND_NAME;
	}
}

String QUORLToolCallResult::get_reply_text() const {
	if (success) {
		return text;
	}
	// The comparison is in lower case, so a text that already opens with the marker in any case is
	// not marked a second time.
	if (text.to_lower().begins_with(ERROR_MARKER)) {
		return text;
	}
	return String(ERROR_PREFIX) + text;
}

Ref<QUORLToolCallResult> make_success_result(const String &p_text, int32_t p_kind) {
	Ref<QUORLToolCallResult> result = memnew(QUORLToolCallResult);
	result->success = true;
	result->kind = p_kind;
	result->text = p_text;
	return result;
}

Ref<QUORLToolCallResult> make_error_result(const String &p_text) {
	Ref<QUORLToolCallResult> result = memnew(QUORLToolCallResult);
	result->success = false;
	result->kind = QUORLToolCallResult::KIND_TEXT;
	result->text = p_text;
	return result;
}

} // namespace godot
