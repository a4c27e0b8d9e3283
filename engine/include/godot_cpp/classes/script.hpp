#ifndef GODOT_SCRIPT_HPP
#define GODOT_SCRIPT_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <memory>
#include <mutex>

namespace godot {

namespace internal {
struct GDScriptClass;
}

class Script : public Resource {
	GDEXTENSION_CLASS(Script, Resource)

	String _source;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	bool can_instantiate() const;
	bool instance_has(Object *base_object) const;
	bool has_source_code() const;
	String get_source_code() const;
	void set_source_code(const String &source);
	Error reload(bool keep_state = false);
	Ref<Script> get_base_script() const;
	StringName get_instance_base_type() const;
	bool has_script_signal(const StringName &signal_name) const;
	TypedArray<Dictionary> get_script_property_list();
	TypedArray<Dictionary> get_script_method_list();
	TypedArray<Dictionary> get_script_signal_list();
	Dictionary get_script_constant_map();
	Variant get_property_default_value(const StringName &property);
	bool is_tool() const;
	bool is_abstract() const;

	// Stand-in internals: what a light reading of the source tells (there is no script interpreter).
	struct _SourceInfo {
		String extends_class; // a class name, or empty
		String extends_path; // a script path, or empty
		String class_name;
		bool tool = false;
		TypedArray<Dictionary> properties; // exported variables
		Dictionary defaults; // their default values, when given as literals
		TypedArray<Dictionary> methods;
		TypedArray<Dictionary> signals;
		Dictionary constants;
	};
	_SourceInfo _get_source_info() const;
	// The exported variables of this script and the scripts it extends, base first.
	TypedArray<Dictionary> _get_exported_properties() const;
	// The default of an exported variable of this script or a base script.
	bool _get_exported_default(const StringName &p_name, Variant &r_value) const;

	// The compiled form of a GDScript's source, made by reload or on first use; null when it does not compile.
	std::shared_ptr<const internal::GDScriptClass> _get_compiled();
	// The path that errors name: the script's file, or a made-up one for a script without a file.
	String _get_error_path() const;

private:
	std::shared_ptr<const internal::GDScriptClass> _compiled;
	bool _compile_tried = false;
	Error _compile();
	mutable std::mutex _info_mutex;
	mutable std::shared_ptr<_SourceInfo> _info;
	std::shared_ptr<_SourceInfo> _cached_info() const;
};

} // namespace godot

#endif // GODOT_SCRIPT_HPP
