/*
 * Declares a reference-counted store of named sections, each holding key and Variant value pairs,
 * that can be filled from text, from a file or from an encrypted file and written back the same
 * ways. The private _parse_text takes both text and a path, matching the inputs of parse and load.
 * The accessors find sections through the two _find_section overloads.
 */
#ifndef GODOT_CONFIG_FILE_HPP
#define GODOT_CONFIG_FILE_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include <utility>
#include <vector>

namespace godot {

class ConfigFile : public RefCounted {
	GDEXTENSION_CLASS(ConfigFile, RefCounted)

protected:
	static void _bind_methods() {}

public:
	ConfigFile();
	~ConfigFile();

	void set_value(const String &section, const String &key, const Variant &value);
	Variant get_value(const String &section, const String &key, const Variant &_default = nullptr) const;
	bool has_section(const String &section) const;
	bool has_section_key(const String &section, const String &key) const;
	PackedStringArray get_sections() const;
	PackedStringArray get_section_keys(const String &section) const;
	void erase_section(const String &section);
	void erase_section_key(const String &section, const String &key);
	Error load(const String &path);
	Error parse(const String &data);
	Error save(const String &path);
	String encode_to_text() const;
	// Each encrypted load and save comes in two forms: one takes a raw byte key and the other
	// takes a password string.
	Error load_encrypted(const String &path, const PackedByteArray &key);
	Error load_encrypted_pass(const String &path, const String &password);
	Error save_encrypted(const String &path, const PackedByteArray &key);
	Error save_encrypted_pass(const String &path, const String &password);
	void clear();

private:
	using Section = std::vector<std::pair<String, Variant>>;
	// Kept as vectors rather than maps. Entries sit in whatever order the adding code puts them,
	// and finding a section or a key by name means walking the entries.
	std::vector<std::pair<String, Section>> _values;

	Section *_find_section(const String &p_section);
	// The const overload gives const members such as get_value and has_section a lookup that
	// yields a read-only section without a cast.
	const Section *_find_section(const String &p_section) const;
	Error _parse_text(const String &p_text, const String &p_path);
};

} // namespace godot

#endif // GODOT_CONFIG_FILE_HPP
