#ifndef QUORL_TOOL_CALL_RESULT_H
#define QUORL_TOOL_CALL_RESULT_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// The outcome of one tool run: success flag, content kind, content text and, for images, the MIME type.
class QUORLToolCallResult : public RefCounted {
	GDCLASS(QUORLToolCallResult, RefCounted)

public:
	// What the content text holds.
	enum Kind {
		KIND_TEXT,
		// Base64 of an encoded picture, of the MIME type that the result carries.
		KIND_IMAGE,
	};

	// The content type that a reply names for each kind.
	static constexpr const char *KIND_TEXT_NAME = "text";
	static constexpr const char *KIND_IMAGE_NAME = "image";

	// Compared with the lower-cased text of an error result; written in lower case.
	static constexpr const char *ERROR_MARKER = "error";
	static constexpr const char *ERROR_PREFIX = "Error: ";

private:
	bool success = false;
	Kind kind = KIND_TEXT;
	String text;
	String mime_type;

	friend Ref<QUORLToolCallResult> make_success_result(const String &p_text, Kind p_kind);
	friend Ref<QUORLToolCallResult> make_error_result(const String &p_text);

protected:
	static void _bind_methods() {}

public:
	bool is_success() const { return success; }
	bool is_error() const { return !success; }
	Kind get_kind() const { return kind; }
	String get_kind_name() const;
	void set_mime_type(const String &p_mime_type) { mime_type = p_mime_type; }
	String get_mime_type() const { return mime_type; }
	String get_reply_text() const;
};

Ref<QUORLToolCallResult> make_success_result(const String &p_text, QUORLToolCallResult::Kind p_kind = QUORLToolCallResult::KIND_TEXT);
Ref<QUORLToolCallResult> make_error_result(const String &p_text);

} // namespace godot

#endif // QUORL_TOOL_CALL_RESULT_H
