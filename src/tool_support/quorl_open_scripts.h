#ifndef QUORL_OPEN_SCRIPTS_H
#define QUORL_OPEN_SCRIPTS_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <vector>

namespace godot {

class CodeEdit;

// The scripts open in the editor's script editor, in tab order, each with the code editor that holds its text.
class QUORLOpenScripts {
	struct OpenScript {
		Ref<Script> script;
		CodeEdit *code_edit = nullptr;
	};
	std::vector<OpenScript> scripts;

public:
	// The script editor's open scripts as they are now.
	static QUORLOpenScripts read();
	// Opens the script in the script editor and makes it the current script; whether it is current afterwards.
	static bool open_as_current(const Ref<Script> &p_script);

	int64_t size() const { return int64_t(scripts.size()); }
	Ref<Script> get_script(int64_t p_index) const;
	// The index of the open script saved at that path, or -1.
	int64_t find(const String &p_path) const;
	// The text in the script's code editor, edits not yet saved included (the script's source when no code editor
	// holds it).
	String get_text(int64_t p_index) const;
	// Whether the script's code editor holds edits that are not saved to the file.
	bool has_unsaved_edits(int64_t p_index) const;
	// The paths of the open scripts with unsaved edits, in tab order.
	PackedStringArray get_unsaved_paths() const;
};

} // namespace godot

#endif // QUORL_OPEN_SCRIPTS_H
