/*
 * Changes a script file through the editor's script editor, so the code editor, the loaded script
 * resource and the file hold the same text afterwards. execute reads and checks the file, then
 * builds the new content with replace_once, or takes new_text whole for a zero-byte file. Only
 * then does it touch editor state, calling refuse_unsaved_edits, open_in_script_editor and
 * save_through_editor in that order. A failure before save_through_editor leaves the editor and
 * the file as they were, and a failed save puts the editor text and the script source back.
 */
#include "tools/quorl_tool_edit_file.h"

#include "text/quorl_utf8_text.h"
#include "tool_support/quorl_open_scripts.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/code_edit.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Changes a script file by replacing the one occurrence of old_text with new_text (exact, case-sensitive "
							   "match; include enough surrounding lines to make it unique). The change is made through the editor's "
							   "script editor, so the editor's text, the loaded script and the file agree afterwards. A script with "
							   "edits not yet saved in the script editor is refused, so that they are not lost. An existing empty "
							   "file is filled with new_text instead (old_text is then not used). Files that are not UTF-8 text are "
							   "refused. Use create_script for a new file.";
const char *FILE_PATH_DESCRIPTION = "Project path of the file to change, beginning with res:// (e.g. res://player.gd).";
const char *OLD_TEXT_DESCRIPTION = "The text to replace; it must occur exactly once in the file (line ends included as the file has them).";
const char *NEW_TEXT_DESCRIPTION = "The text that takes its place (may be empty to delete old_text).";
const char *NOT_FOUND_TEXT = "old_text does not occur in the file; nothing was changed. Read the file with view_script and copy the text exactly.";
const char *AMBIGUOUS_TEXT = "old_text occurs more than once in the file; nothing was changed. Include more of the surrounding text so that it occurs once.";
const char *NOT_A_SCRIPT_TEXT = "This file does not load as a script, so it cannot be changed through the script editor: %s";
const char *NOT_UTF8_TEXT = "The file was not changed: it is not UTF-8 text (it holds a NUL byte or bytes that are not valid "
							"UTF-8), and only script text can be changed: %s";
const char *UNSAVED_EDITS_TEXT = "The file was not changed: the script editor holds edits to %s that are not saved, and this "
								 "change would discard them. Save or discard them in the editor, then try again.";
const char *NOT_CURRENT_TEXT = "The file was not changed: after opening it, the script editor's current script is %s, not %s, so the "
							   "change could not be made through its editor. Open the script in the editor and try again.";
const char *NO_CODE_EDITOR_TEXT = "The file was not changed: the script editor did not open a text editor for %s, so the change could "
								  "not be made through it.";
const char *NOT_SAVED_TEXT = "The file was not changed: saving %s failed (%s); the editor's text and the loaded script were put back "
							 "as they were.";
const char *SAVED_WITHOUT_TEXT_TEXT = "The file was not changed: saving %s failed (the file does not hold the new text); the editor's "
									  "text and the loaded script were put back as they were.";
const char *FILLED_TEXT = "The empty file was filled with the new text.";
const char *REPLACED_TEXT = "The text was replaced; the script editor, the loaded script and the file hold the new text.";

// Finds the editor's code editor of the current script when that script is the file at p_path: null, or the error.
Ref<QUORLToolCallResult> find_code_edit(const String &p_path, CodeEdit *&r_code_edit, Ref<Script> &r_script) {
	// Each lookup carries a missing script editor or current editor forward as null, so the two
	// checks below choose the error.
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	ScriptEditorBase *editor = script_editor != nullptr ? script_editor->get_current_editor() : nullptr;
	r_code_edit = editor != nullptr ? Object::cast_to<CodeEdit>(editor->get_base_editor()) : nullptr;
	r_script = script_editor != nullptr ? script_editor->get_current_script() : Ref<Script>();
	// The path mismatch is checked first, so a different open script is reported as such even when
	// no text editor was found for it.
	if (r_script.is_valid() && r_script->get_path() != p_path) {
		return make_error_result(vformat(NOT_CURRENT_TEXT, r_script->get_path(), p_path));
	}
	if (r_code_edit == nullptr || r_script.is_null()) {
		return make_error_result(vformat(NO_CODE_EDITOR_TEXT, p_path));
	}
	return Ref<QUORLToolCallResult>();
}

// Puts the text with its one occurrence of p_old replaced in r_content: null, or the error that p_old is missing or
// repeated.
Ref<QUORLToolCallResult> replace_once(const String &p_text, const String &p_old, const String &p_new, String &r_content) {
	// An empty p_old counts as no occurrence, so it gives the not-found error instead of matching
	// everywhere. Example: in "a = 1\nb = 1", old_text "= 1" counts 2 and is refused as ambiguous,
	// while "b = 1" counts 1.
	const int64_t count = p_old.is_empty() ? 0 : p_text.count(p_old, 0, 0);
	if (count == 0) {
		return make_error_result(NOT_FOUND_TEXT);
	}
	if (count > 1) {
		return make_error_result(AMBIGUOUS_TEXT);
	}
	// replace would change every occurrence, and here that is the single one because count is
	// exactly 1.
	r_content = p_text.replace(p_old, p_new);
	return Ref<QUORLToolCallResult>();
}

// Opens the file in the script editor as its current script (without the keyboard focus): null, or the error that it
// is no script.
Ref<QUORLToolCallResult> open_in_script_editor(const String &p_path) {
	// CACHE_MODE_REUSE returns the already loaded resource when there is one, so the script opened
	// is the one the editor holds. A file that does not load as a Script leaves a null reference.
	const Ref<Script> loaded = ResourceLoader::get_singleton()->load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (loaded.is_null()) {
		return make_error_result(vformat(NOT_A_SCRIPT_TEXT, p_path));
	}
	QUORLOpenScripts::open_as_current(loaded);
	refresh_filesystem();
	return Ref<QUORLToolCallResult>();
}

// Null when the script editor holds no unsaved edits of the file; otherwise the error, before anything changes.
Ref<QUORLToolCallResult> refuse_unsaved_edits(const String &p_path) {
	// A file that is not open in the script editor has a negative index and is never refused.
	const QUORLOpenScripts open = QUORLOpenScripts::read();
	const int64_t index = open.find(p_path);
	if (index >= 0 && open.has_unsaved_edits(index)) {
		return make_error_result(vformat(UNSAVED_EDITS_TEXT, p_path));
	}
	return Ref<QUORLToolCallResult>();
}

// Puts the content into the script editor's text and the loaded script and saves the script; on a failed save both
// get their text back.
Ref<QUORLToolCallResult> save_through_editor(const String &p_path, const String &p_content, const String &p_done_text) {
	CodeEdit *code_edit = nullptr;
	Ref<Script> script;
	if (const Ref<QUORLToolCallResult> failed = find_code_edit(p_path, code_edit, script); failed.is_valid()) {
		return failed;
	}
	// Both old texts are kept before anything is set, so they can be restored after a failed save.
	const String previous_text = code_edit->get_text();
	const String previous_source = script->get_source_code();
	code_edit->set_text(p_content);
	script->set_source_code(p_content);
	// The script resource, not the editor text, is what gets written to p_path.
	const Error error = ResourceSaver::get_singleton()->save(script, p_path, ResourceSaver::FLAG_NONE);
	// The editor's saves do not always report a failure: the file itself tells.
	if (error != OK || FileAccess::get_file_as_string(p_path) != p_content) {
		// The editor held no unsaved edits (they are refused before), so its text is the saved one again.
		code_edit->set_text(previous_text);
		// Marking the restored text as saved keeps the editor from showing it as modified.
		code_edit->tag_saved_version();
		script->set_source_code(previous_source);
		if (error != OK) {
			return make_error_result(vformat(NOT_SAVED_TEXT, p_path, UtilityFunctions::error_string(error)));
		}
		return make_error_result(vformat(SAVED_WITHOUT_TEXT_TEXT, p_path));
	}
	// The new text becomes the editor's saved version, so a later edit_file call does not see it
	// as unsaved edits.
	code_edit->tag_saved_version();
	return make_success_result(p_done_text);
}

} // namespace

String QUORLToolEditFile::get_name() const {
	return TOOL_NAME;
}

String QUORLToolEditFile::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolEditFile::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	// All three parameters are required, though filling an empty file ignores old_text.
	parameters.push_back(make_parameter(FILE_PATH)->set_required()->set_description(FILE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(OLD_TEXT)->set_required()->set_description(OLD_TEXT_DESCRIPTION));
	parameters.push_back(make_parameter(NEW_TEXT)->set_required()->set_description(NEW_TEXT_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolEditFile::execute(const Dictionary &p_arguments) {
	const String old_text = p_arguments[OLD_TEXT];
	const String new_text = p_arguments[NEW_TEXT];
	String path;
	// check_project_path puts the checked path into path, and an argument it refuses ends the call
	// with its error.
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[FILE_PATH], COMMON_PATH_LABEL, path); refused.is_valid()) {
		return refused;
	}
	if (!FileAccess::file_exists(path)) {
		return make_file_not_found_error(path);
	}
	Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
	if (file.is_null()) {
		return make_file_read_error(path);
	}
	// The whole file is read as bytes, so the UTF-8 check sees every byte before anything is
	// decoded.
	const PackedByteArray bytes = file->get_buffer(int64_t(file->get_length()));
	file->close();
	if (!is_utf8_text(bytes)) {
		return make_error_result(vformat(NOT_UTF8_TEXT, path));
	}
	// Only a file without a single byte is empty.
	const bool fill = bytes.is_empty();
	// content starts as new_text, which is already the fill result; otherwise replace_once
	// overwrites it.
	String content = new_text;
	if (!fill) {
		if (const Ref<QUORLToolCallResult> failed = replace_once(bytes.get_string_from_utf8(), old_text, new_text, content); failed.is_valid()) {
			return failed;
		}
	}
	// The unsaved-edits check comes after the text checks but before the file is opened in the
	// editor, so no refusal changes which script is current.
	if (const Ref<QUORLToolCallResult> refused = refuse_unsaved_edits(path); refused.is_valid()) {
		return refused;
	}
	if (const Ref<QUORLToolCallResult> failed = open_in_script_editor(path); failed.is_valid()) {
		return failed;
	}
	// The success text depends on whether the file was empty, while both cases go through the same
	// save path.
	return save_through_editor(path, content, fill ? FILLED_TEXT : REPLACED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolEditFile)

} // namespace godot
