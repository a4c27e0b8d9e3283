/*
 * Declares a reference-counted handle on one directory that can list, create, copy, rename and
 * remove entries. Static *_at and *_absolute twins work from a path without an open instance. The
 * handle keeps the current folder as an absolute path plus the prefix used when reporting it, and
 * a raw listing handle that starts null. _resolve, _next_raw and _get_contents are private
 * helpers; the last takes a flag for directories, matching the public get_files and
 * get_directories pair.
 */
#ifndef GODOT_DIR_ACCESS_HPP
#define GODOT_DIR_ACCESS_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

class DirAccess : public RefCounted {
	GDEXTENSION_CLASS(DirAccess, RefCounted)

	String _current_dir; // absolute, without a trailing slash (except the file system root)
	String _root_prefix; // "res://", "user://" or empty: how get_current_dir() spells the folder
	void *_listing = nullptr; // DIR *
	// These two flags and the two include options below all start false.
	bool _current_is_dir = false;
	bool _current_is_hidden = false;
	bool _include_navigational = false;
	bool _include_hidden = false;

	String _resolve(const String &p_path) const;
	String _next_raw();
	PackedStringArray _get_contents(bool p_directories);

protected:
	static void _bind_methods() {}

public:
	DirAccess();
	~DirAccess();

	// A Ref return carries no Error code; get_open_error is the static call that reports one.
	static Ref<DirAccess> open(const String &path);
	static Error get_open_error();
	Error list_dir_begin();
	String get_next();
	bool current_is_dir() const;
	void list_dir_end();
	PackedStringArray get_files();
	static PackedStringArray get_files_at(const String &path);
	PackedStringArray get_directories();
	static PackedStringArray get_directories_at(const String &path);
	// The drive calls are static on the count and name side, while get_current_drive needs an
	// instance.
	static int32_t get_drive_count();
	static String get_drive_name(int32_t idx);
	int32_t get_current_drive();
	Error change_dir(const String &to_dir);
	// include_drive defaults to true.
	String get_current_dir(bool include_drive = true) const;
	Error make_dir(const String &path);
	static Error make_dir_absolute(const String &path);
	Error make_dir_recursive(const String &path);
	static Error make_dir_recursive_absolute(const String &path);
	bool file_exists(const String &path);
	bool dir_exists(const String &path);
	static bool dir_exists_absolute(const String &path);
	uint64_t get_space_left();
	// chmod_flags defaults to -1 in both the member form and the static copy_absolute form.
	Error copy(const String &from, const String &to, int32_t chmod_flags = -1);
	static Error copy_absolute(const String &from, const String &to, int32_t chmod_flags = -1);
	Error rename(const String &from, const String &to);
	static Error rename_absolute(const String &from, const String &to);
	Error remove(const String &path);
	static Error remove_absolute(const String &path);
	void set_include_navigational(bool enable);
	bool get_include_navigational() const;
	void set_include_hidden(bool enable);
	bool get_include_hidden() const;
	bool is_case_sensitive(const String &path) const;
};

} // namespace godot

#endif // GODOT_DIR_ACCESS_HPP
