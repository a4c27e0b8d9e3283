/*
 * Reads a script's source line by line to learn its top-level declarations without compiling it:
 * its base (a class name or a quoted script path), class name, exported variables with their types
 * and literal defaults, methods, signals, constants and the tool flag. The parsed result is cached
 * per script under a mutex and dropped whenever the source is set, and base scripts are reached by
 * loading the extends path, with every walk up the chain capped at 16 levels. Compilation through
 * the GDScript runtime happens lazily, at most once per source text. Registration installs hooks
 * so that objects carrying a script store and list the exported variables and signals of the
 * script chain.
 */
#include <godot_cpp/classes/script.hpp>

#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/object_data.h"
#include "gdscript/gdscript_runtime.h"
#include "variant/text_formats.h"
#include "variant/variant_ops.h"

namespace godot {

namespace {

// ASCII only: letters outside a-z and A-Z end an identifier.
bool is_identifier_char(char32_t c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifier at the start of a text, or empty.
String leading_identifier(const String &p_text) {
	int64_t i = 0;
	// Stops at the first character that cannot be in an identifier, so "speed: float" yields
	// "speed" and "(x)" yields an empty string.
	while (i < p_text.length() && is_identifier_char(p_text[i])) {
		i++;
	}
	return p_text.substr(0, i);
}

// Removes a trailing "# comment" outside of strings.
String strip_comment(const String &p_line) {
	// Holds the opening quote character while inside a string, 0 outside, so a '#' in "a#b" is not
	// taken as a comment.
	char32_t quote = 0;
	for (int64_t i = 0; i < p_line.length(); i++) {
		char32_t c = p_line[i];
		if (quote) {
			if (c == '\\') {
				// Skips the character after a backslash so an escaped quote does not end the
				// string.
				i++;
			} else if (c == quote) {
				quote = 0;
			}
		} else if (c == '"' || c == '\'') {
			quote = c;
		} else if (c == '#') {
			return p_line.substr(0, i);
		}
	}
	return p_line;
}

Variant::Type type_from_hint(const String &p_type) {
	// Starts at 1 to skip NIL; a name that is no Variant type name (a class name such as Node, for
	// one) falls through to NIL.
	for (int i = 1; i < Variant::VARIANT_MAX; i++) {
		if (Variant::get_type_name(Variant::Type(i)) == p_type) {
			return Variant::Type(i);
		}
	}
	return Variant::NIL;
}

} // namespace

bool Script::_set(const StringName &p_name, const Variant &p_value) {
	// "script/source" is taken only on GDScript, where it is the stored form of the source
	// registered below; both names reset the parse cache through set_source_code.
	if (p_name == StringName("source_code") || (p_name == StringName("script/source") && is_class("GDScript"))) {
		set_source_code(p_value);
		return true;
	}
	return false;
}

bool Script::_get(const StringName &p_name, Variant &r_value) const {
	if (p_name == StringName("source_code") || (p_name == StringName("script/source") && is_class("GDScript"))) {
		r_value = _source;
		return true;
	}
	return false;
}

Script::_SourceInfo Script::_get_source_info() const {
	_SourceInfo info;
	PackedStringArray lines = _source.split("\n");
	bool export_next = false;
	for (int64_t i = 0; i < lines.size(); i++) {
		String raw = lines[i];
		// Indented lines belong to function bodies, so only top-level declarations are read; the
		// check runs on the raw line before it is stripped.
		bool indented = raw.begins_with("\t") || raw.begins_with(" ");
		String line = strip_comment(raw).strip_edges();
		if (line.is_empty() || indented) {
			continue;
		}
		// Peels leading annotations: "@export_range(0, 10) var x = 3" sets export_next and leaves
		// "var x = 3". The parenthesised arguments are dropped up to the first ")", and without
		// one the line becomes empty.
		while (line.begins_with("@")) {
			String annotation = leading_identifier(line.substr(1));
			if (annotation == "tool") {
				info.tool = true;
			} else if (annotation.begins_with("export")) {
				export_next = true;
			}
			line = line.substr(1 + annotation.length()).strip_edges();
			if (line.begins_with("(")) {
				int64_t close = line.find(")");
				line = close == -1 ? String() : line.substr(close + 1).strip_edges();
			}
		}
		// A line holding only annotations continues here, before export_next is cleared, so
		// "@export" alone applies to the declaration on the next line.
		if (line.is_empty()) {
			continue;
		}
		if (line.begins_with("extends ")) {
			String base = line.substr(8).strip_edges();
			if (base.begins_with("\"") || base.begins_with("'")) {
				// Drops the first and last characters, the quotes, keeping the path between them.
				info.extends_path = base.substr(1, base.length() - 2);
			} else {
				info.extends_class = leading_identifier(base);
			}
		} else if (line.begins_with("class_name ")) {
			info.class_name = leading_identifier(line.substr(11).strip_edges());
		} else if (line.begins_with("var ")) {
			String rest = line.substr(4).strip_edges();
			String name = leading_identifier(rest);
			rest = rest.substr(name.length()).strip_edges();
			String type_name;
			String value_text;
			// The three forms: "x := 5" infers from the value, "x: int = 5" gives type and value,
			// and "x = 5" gives the value only; "x: int" has no value text.
			if (rest.begins_with(":=")) {
				value_text = rest.substr(2).strip_edges();
			} else if (rest.begins_with(":")) {
				rest = rest.substr(1).strip_edges();
				type_name = leading_identifier(rest);
				rest = rest.substr(type_name.length()).strip_edges();
				if (rest.begins_with("=")) {
					value_text = rest.substr(1).strip_edges();
				}
			} else if (rest.begins_with("=")) {
				value_text = rest.substr(1).strip_edges();
			}
			// Variables without an export annotation are not recorded at all.
			if (export_next && !name.is_empty()) {
				Variant value;
				if (!value_text.is_empty()) {
					value = internal::str_to_var(value_text);
				}
				// An explicit type wins; otherwise "var x := 5" traces to INT from the parsed
				// value, and a type hint that is no Variant type name gives NIL.
				Variant::Type type = type_name.is_empty() ? value.get_type() : type_from_hint(type_name);
				Dictionary property;
				property["name"] = name;
				property["class_name"] = StringName();
				property["type"] = int64_t(type);
				property["hint"] = int64_t(0);
				property["hint_string"] = String();
				property["usage"] = int64_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_SCRIPT_VARIABLE);
				info.properties.push_back(property);
				// A default is kept only when the text parsed to a non-nil value or is literally
				// "null", so value text that str_to_var turns into nil leaves no default.
				if (!value_text.is_empty() && (value.get_type() != Variant::NIL || value_text == "null")) {
					info.defaults[name] = value;
				}
			}
		} else if (line.begins_with("func ") || line.begins_with("static func ")) {
			// Searching for "func " serves both the plain and the static form.
			String rest = line.substr(line.find("func ") + 5).strip_edges();
			Dictionary method;
			method["name"] = leading_identifier(rest);
			info.methods.push_back(method);
		} else if (line.begins_with("signal ")) {
			Dictionary signal;
			signal["name"] = leading_identifier(line.substr(7).strip_edges());
			info.signals.push_back(signal);
		} else if (line.begins_with("const ")) {
			String rest = line.substr(6).strip_edges();
			String name = leading_identifier(rest);
			int64_t equal = rest.find("=");
			// A const without "=" records nothing.
			if (!name.is_empty() && equal != -1) {
				info.constants[name] = internal::str_to_var(rest.substr(equal + 1).strip_edges());
			}
		}
		// Any declaration line consumes a pending export, whether or not it was a var.
		export_next = false;
	}
	if (info.extends_class.is_empty() && info.extends_path.is_empty()) {
		// A script with no extends line is taken to extend RefCounted.
		info.extends_class = "RefCounted";
	}
	return info;
}

bool Script::can_instantiate() const {
	return is_class("GDScript");
}

bool Script::instance_has(Object *base_object) const {
	if (base_object == nullptr) {
		return false;
	}
	Object *script = base_object->get_script().operator Object *();
	return script == this;
}

bool Script::has_source_code() const {
	return !_source.is_empty();
}

String Script::get_source_code() const {
	return _source;
}

void Script::set_source_code(const String &source) {
	// The lock pairs with _cached_info; clearing the cache and the compile flag makes the next
	// query reparse and the next _get_compiled recompile.
	std::lock_guard<std::mutex> lock(_info_mutex);
	_source = source;
	_info.reset();
	_compile_tried = false;
}

std::shared_ptr<Script::_SourceInfo> Script::_cached_info() const {
	std::lock_guard<std::mutex> lock(_info_mutex);
	if (!_info) {
		// Returned as a shared pointer so a caller keeps a consistent snapshot even if the source
		// is replaced meanwhile.
		_info = std::make_shared<_SourceInfo>(_get_source_info());
	}
	return _info;
}

TypedArray<Dictionary> Script::_get_exported_properties() const {
	std::vector<Ref<Script>> chain;
	// Walks from this script to its bases, stopping at 16 scripts or at a script already met, and
	// inserts each at the front so the list runs base first.
	for (Ref<Script> script(const_cast<Script *>(this)); script.is_valid() && chain.size() < 16; script = script->get_base_script()) {
		bool seen = false;
		for (const Ref<Script> &known : chain) {
			seen = seen || known == script;
		}
		if (seen) {
			break;
		}
		chain.insert(chain.begin(), script);
	}
	TypedArray<Dictionary> list;
	for (const Ref<Script> &script : chain) {
		TypedArray<Dictionary> own = script->_cached_info()->properties;
		for (int64_t i = 0; i < own.size(); i++) {
			list.push_back(own[i]);
		}
	}
	return list;
}

bool Script::_get_exported_default(const StringName &p_name, Variant &r_value) const {
	Ref<Script> script(const_cast<Script *>(this));
	// Searches derived first, so the nearest script that declares a default wins; the depth cap
	// bounds the walk even if the chain loops.
	for (int depth = 0; script.is_valid() && depth < 16; depth++) {
		std::shared_ptr<_SourceInfo> info = script->_cached_info();
		if (info->defaults.has(String(p_name))) {
			r_value = info->defaults[String(p_name)];
			return true;
		}
		script = script->get_base_script();
	}
	return false;
}

Error Script::reload(bool keep_state) {
	if (!is_class("GDScript")) {
		return OK;
	}
	return _compile();
}

Error Script::_compile() {
	int line = 0;
	String message;
	std::shared_ptr<const internal::GDScriptClass> compiled = internal::GDScriptRuntime::compile(_source, _get_error_path(), line, message);
	// Marked as tried even on failure, so _get_compiled does not retry until the source changes.
	_compile_tried = true;
	_compiled = compiled;
	return compiled ? OK : ERR_PARSE_ERROR;
}

std::shared_ptr<const internal::GDScriptClass> Script::_get_compiled() {
	if (!_compile_tried && is_class("GDScript")) {
		_compiled.reset();
		_compile();
	}
	return _compiled;
}

String Script::_get_error_path() const {
	// A script with no resource path gets a name built from its instance id for error reports.
	return get_path().is_empty() ? vformat("gdscript://%d.gd", int64_t(get_instance_id())) : get_path();
}

Ref<Script> Script::get_base_script() const {
	_SourceInfo info = *_cached_info();
	if (info.extends_path.is_empty()) {
		return Ref<Script>();
	}
	// Each call goes through ResourceLoader.
	return Ref<Script>(ResourceLoader::get_singleton()->load(info.extends_path));
}

StringName Script::get_instance_base_type() const {
	_SourceInfo info = *_cached_info();
	if (!info.extends_path.is_empty()) {
		Ref<Script> base = get_base_script();
		// A direct self-extension gives an empty type rather than recursing forever.
		return base.is_valid() && base.ptr() != this ? base->get_instance_base_type() : StringName();
	}
	return StringName(info.extends_class);
}

bool Script::has_script_signal(const StringName &signal_name) const {
	TypedArray<Dictionary> signals = _cached_info()->signals;
	for (int64_t i = 0; i < signals.size(); i++) {
		Dictionary signal = signals[i];
		if (StringName(signal.get("name", String())) == signal_name) {
			return true;
		}
	}
	return false;
}

TypedArray<Dictionary> Script::get_script_property_list() {
	return _cached_info()->properties;
}

TypedArray<Dictionary> Script::get_script_method_list() {
	return _cached_info()->methods;
}

TypedArray<Dictionary> Script::get_script_signal_list() {
	return _cached_info()->signals;
}

Dictionary Script::get_script_constant_map() {
	return _cached_info()->constants;
}

Variant Script::get_property_default_value(const StringName &property) {
	return _cached_info()->defaults.get(String(property), Variant());
}

bool Script::is_tool() const {
	return _cached_info()->tool;
}

bool Script::is_abstract() const {
	return false;
}

// ---------------------------------------------------------------- GDScript

Variant GDScript::new__internal(const Variant **p_args, int64_t p_arg_count) {
	StringName base = get_instance_base_type();
	// Instantiates the native base class of the chain, then attaches this script to it.
	ERR_FAIL_COND_V_MSG(base.is_empty() || !internal::ClassRegistry::can_instantiate(base), Variant(), String("Cannot instantiate the base class of script '") + get_path() + String("'."));
	Object *object = internal::ClassRegistry::instantiate(base);
	ERR_FAIL_NULL_V(object, Variant());
	Variant result(object);
	object->set_script(Ref<Script>(this));
	return result;
}

namespace internal {

namespace {

// The exported variable of an object's script that has this name, or an empty dictionary.
Dictionary exported_property(const Object *p_object, const StringName &p_name, Ref<Script> &r_script) {
	r_script = p_object->get_script();
	if (r_script.is_null()) {
		return Dictionary();
	}
	TypedArray<Dictionary> properties = r_script->_get_exported_properties();
	for (int64_t i = 0; i < properties.size(); i++) {
		Dictionary property = properties[i];
		if (StringName(property.get("name", String())) == p_name) {
			return property;
		}
	}
	return Dictionary();
}

} // namespace

// Objects with a script hold the values of its exported variables.
void install_script_property_hooks() {
	ScriptPropertyHooks hooks;
	// Returns false for names that are not exported so ordinary property handling proceeds. A
	// value of another type is converted to the declared type when a strict conversion exists, and
	// is otherwise ignored while still reported as handled; nil and untyped values are stored as
	// given.
	hooks.set = [](Object *p_object, const StringName &p_name, const Variant &p_value) {
		Ref<Script> script;
		Dictionary property = exported_property(p_object, p_name, script);
		if (property.is_empty()) {
			return false;
		}
		Variant value = p_value;
		Variant::Type type = Variant::Type(int64_t(property.get("type", 0)));
		if (type != Variant::NIL && value.get_type() != type && value.get_type() != Variant::NIL) {
			if (!Variant::can_convert_strict(value.get_type(), type)) {
				return true;
			}
			value = variant_convert(value, type);
		}
		p_object->_data().properties[p_name] = value;
		return true;
	};
	hooks.get = [](const Object *p_object, const StringName &p_name, Variant &r_value) {
		Ref<Script> script;
		Dictionary property = exported_property(p_object, p_name, script);
		if (property.is_empty()) {
			return false;
		}
		// Reports the script chain's default for the name, or nil when none is declared.
		if (!script->_get_exported_default(p_name, r_value)) {
			r_value = Variant();
		}
		return true;
	};
	hooks.list = [](const Object *p_object, std::vector<PropertyInfo> &r_list) {
		Ref<Script> script = p_object->get_script();
		if (script.is_null()) {
			return;
		}
		TypedArray<Dictionary> properties = script->_get_exported_properties();
		for (int64_t i = 0; i < properties.size(); i++) {
			// Base-first order, as _get_exported_properties builds it.
			r_list.push_back(PropertyInfo::from_dict(properties[i]));
		}
	};
	hooks.signals = [](const Object *p_object, std::vector<MethodInfo> &r_signals) {
		Ref<Script> script = p_object->get_script();
		// Collects signals of this script and then each base, up to 16 levels, without checking
		// for repeats.
		for (int depth = 0; script.is_valid() && depth < 16; depth++) {
			TypedArray<Dictionary> signals = script->get_script_signal_list();
			for (int64_t i = 0; i < signals.size(); i++) {
				r_signals.push_back(MethodInfo(StringName(Dictionary(signals[i]).get("name", String()))));
			}
			script = script->get_base_script();
		}
	};
	ClassRegistry::set_script_property_hooks(hooks);
}

GODOT_STANDIN_REGISTER_TYPES(register_script_types, 160) {
	// The hooks and the runtime are installed before the script classes are registered.
	install_script_property_hooks();
	GDScriptRuntime::install();
	ClassRegistry::register_engine_class<Script>(true);
	ClassRegistry::register_engine_class<GDScript>();
	ClassRegistry::add_property("GDScript", PropertyInfo(Variant::STRING, "script/source", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL), String());
}

} // namespace internal

} // namespace godot
