/*
 * Declares CodeEdit, a TextEdit adding code-editor options: indentation, brace completion and
 * highlighting, gutters, line numbers, folding, code completion and symbol lookup. Per-line marks
 * for folds, bookmarks, breakpoints and executing lines are each kept in their own std::set of
 * line numbers. Setters, queries, clear calls and list getters all work on those sets. Both enums
 * get VARIANT_ENUM_CAST for use as Variant values.
 */
#ifndef GODOT_CODE_EDIT_HPP
#define GODOT_CODE_EDIT_HPP

#include <godot_cpp/classes/text_edit.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <set>

namespace godot {

class CodeEdit : public TextEdit {
	GDEXTENSION_CLASS(CodeEdit, TextEdit)

public:
	enum CodeCompletionKind {
		KIND_CLASS = 0,
		KIND_FUNCTION = 1,
		KIND_SIGNAL = 2,
		KIND_VARIABLE = 3,
		KIND_MEMBER = 4,
		KIND_ENUM = 5,
		KIND_CONSTANT = 6,
		KIND_NODE_PATH = 7,
		KIND_FILE_PATH = 8,
		KIND_PLAIN_TEXT = 9,
	};

	// These values are spaced apart, 0, 256, 512 and 1024, so they are not contiguous indices.
	enum CodeCompletionLocation {
		LOCATION_LOCAL = 0,
		LOCATION_PARENT_MASK = 256,
		LOCATION_OTHER_USER_CODE = 512,
		LOCATION_OTHER = 1024,
	};

private:
	// Indentation defaults to a size of 4, without spaces. Every other feature switch below starts
	// off.
	int32_t _indent_size = 4;
	bool _indent_using_spaces = false;
	bool _auto_indent = false;
	bool _auto_brace_completion = false;
	bool _highlight_matching_braces = false;
	bool _draw_line_numbers = false;
	bool _line_numbers_zero_padded = false;
	bool _draw_bookmarks = false;
	bool _draw_breakpoints = false;
	bool _draw_executing_lines = false;
	bool _line_folding = false;
	bool _code_completion = false;
	bool _symbol_lookup_on_click = false;
	// Each std::set keeps line numbers sorted and unique. Inserting 7, 2 and 7 leaves {2, 7}, so a
	// line is marked at most once and iteration runs in ascending order.
	std::set<int32_t> _folded;
	std::set<int32_t> _bookmarks;
	std::set<int32_t> _breakpoints;
	std::set<int32_t> _executing;

public:
	CodeEdit();

	void set_indent_size(int32_t size);
	int32_t get_indent_size() const;
	void set_indent_using_spaces(bool use_spaces);
	bool is_indent_using_spaces() const;
	void set_auto_indent_enabled(bool enable);
	bool is_auto_indent_enabled() const;
	void indent_lines();
	void unindent_lines();
	void set_auto_brace_completion_enabled(bool enable);
	bool is_auto_brace_completion_enabled() const;
	void set_highlight_matching_braces_enabled(bool enable);
	bool is_highlight_matching_braces_enabled() const;
	void set_draw_bookmarks_gutter(bool enable);
	bool is_drawing_bookmarks_gutter() const;
	void set_draw_breakpoints_gutter(bool enable);
	bool is_drawing_breakpoints_gutter() const;
	void set_draw_executing_lines_gutter(bool enable);
	bool is_drawing_executing_lines_gutter() const;
	void set_line_as_breakpoint(int32_t line, bool breakpointed);
	bool is_line_breakpointed(int32_t line) const;
	void clear_breakpointed_lines();
	// Bookmarks, breakpoints and executing lines are returned as PackedInt32Array, while
	// get_folded_lines returns TypedArray<int>.
	PackedInt32Array get_breakpointed_lines() const;
	void set_line_as_bookmarked(int32_t line, bool bookmarked);
	bool is_line_bookmarked(int32_t line) const;
	void clear_bookmarked_lines();
	PackedInt32Array get_bookmarked_lines() const;
	void set_line_as_executing(int32_t line, bool executing);
	bool is_line_executing(int32_t line) const;
	void clear_executing_lines();
	PackedInt32Array get_executing_lines() const;
	void set_draw_line_numbers(bool enable);
	bool is_draw_line_numbers_enabled() const;
	void set_line_numbers_zero_padded(bool enable);
	bool is_line_numbers_zero_padded() const;
	void set_line_folding_enabled(bool enabled);
	bool is_line_folding_enabled() const;
	bool can_fold_line(int32_t line) const;
	void fold_line(int32_t line);
	void unfold_line(int32_t line);
	void fold_all_lines();
	void unfold_all_lines();
	void toggle_foldable_line(int32_t line);
	bool is_line_folded(int32_t line) const;
	TypedArray<int> get_folded_lines() const;
	void set_code_completion_enabled(bool enable);
	bool is_code_completion_enabled() const;
	String get_text_for_code_completion() const;
	// force defaults to false.
	void request_code_completion(bool force = false);
	void cancel_code_completion();
	String get_text_for_symbol_lookup();
	void set_symbol_lookup_word_as_valid(bool valid);
	void set_symbol_lookup_on_click_enabled(bool enable);
	bool is_symbol_lookup_on_click_enabled() const;
	void duplicate_lines();

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(CodeEdit::CodeCompletionKind);
VARIANT_ENUM_CAST(CodeEdit::CodeCompletionLocation);

#endif // GODOT_CODE_EDIT_HPP
