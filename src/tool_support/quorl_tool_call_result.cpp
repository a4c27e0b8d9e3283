/*
 * Builds tool results and shapes their reply text: a success answers its text as it is, and an
 * error gets the "Error: " prefix unless its text already begins with "error" in any letter case.
 */
#include "tool_support/quorl_tool_call_result.h"

namespace godot {

String QUORLToolCallResult::get_kind_name() const {
	return kind == KIND_IMAGE ? KIND_IMAGE_NAME : KIND_TEXT_NAME;
}

String QUORLToolCallResult::get_reply_text() const {
	if (success) {
		return text;
	}
	// Lower-casing first means "Error:" and "ERROR" both count as already marked, so the prefix is
	// never doubled.
	if (text.to_lower().begins_with(ERROR_MARKER)) {
		return text;
	}
	return String(ERROR_PREFIX) + text;
}

Ref<QUORLToolCallResult> make_success_result(const String &p_text, QUORLToolCallResult::Kind p_kind) {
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
