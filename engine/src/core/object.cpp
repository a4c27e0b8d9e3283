/*
 * Implements Object for the engine. It provides a global id-to-pointer database, property get and
 * set across C++ hooks, the class registry, script hooks and metadata, calls by name with argument
 * checks, and signal connection and emission. Every Object enters the database on construction and
 * leaves it on destruction. Calls, deferred work and emission consult ObjectDB::get_instance to
 * notice objects freed mid-operation. RefCounted re-keys its id with the high bit, and
 * get_property_infos assembles the listing that get_property_list turns into dictionaries.
 */
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/object.hpp>

#include "core/class_registry.h"
#include "core/message_queue.h"
#include "core/object_data.h"
#include "core/property_infos.h"
#include "variant/variant_ops.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace godot {

// ---------------------------------------------------------------- object database

namespace {

std::mutex &db_mutex() {
	static std::mutex mutex;
	return mutex;
}

// Heap-allocated and never deleted, so lookups and erasures during static destruction still find a
// live map.
std::unordered_map<uint64_t, Object *> &db() {
	static std::unordered_map<uint64_t, Object *> *map = new std::unordered_map<uint64_t, Object *>();
	return *map;
}

// Starts at 1 so that no id is 0, which get_instance treats as no object.
std::atomic<uint64_t> next_instance_id{ 1 };

const uint64_t REF_COUNTED_BIT = uint64_t(1) << 63;

// A spread-out id like the engine's, so ids do not look like small indexes.
uint64_t make_instance_id() {
	uint64_t n = next_instance_id.fetch_add(1);
	// The counter fills the bits from 24 up and the low 24 bits are mixed from it; ids stay unique
	// because the shifted counter differs for every n. With n = 1 the id is 1 << 24 plus the low
	// 24 bits of the product. Fewer than 2^39 ids keep bit 63 clear for REF_COUNTED_BIT.
	return (n << 24) | (n * 2654435761u & 0xFFFFFF);
}

} // namespace

Object *ObjectDB::get_instance(uint64_t p_object_id) {
	if (p_object_id == 0) {
		return nullptr;
	}
	// The database mutex guards every read and write of db() in this file.
	std::lock_guard<std::mutex> lock(db_mutex());
	auto it = db().find(p_object_id);
	return it == db().end() ? nullptr : it->second;
}

void _postinitialize_object(Wrapped *p_obj) {
	Object *obj = static_cast<Object *>(p_obj);
	obj->notification(Object::NOTIFICATION_POSTINITIALIZE);
}

bool _predelete_object(Wrapped *p_obj) {
	Object *obj = static_cast<Object *>(p_obj);
	// predeleted makes the predelete notification fire once even if this runs again; the result is
	// always true.
	if (!obj->_od->predeleted) {
		obj->_od->predeleted = true;
		obj->notification(Object::NOTIFICATION_PREDELETE, true);
	}
	return true;
}

// ---------------------------------------------------------------- Object

Object::Object() :
		_od(new internal::ObjectData()) {
	_od->instance_id = make_instance_id();
	std::lock_guard<std::mutex> lock(db_mutex());
	db()[_od->instance_id] = this;
}

Object::~Object() {
	std::lock_guard<std::mutex> lock(db_mutex());
	// After this erase, get_instance for the id returns nullptr, which CallInProgress and
	// _emit_signalp rely on to detect a freed object.
	db().erase(_od->instance_id);
}

StringName Object::_get_engine_class_name() const {
	// A non-empty override set by _set_engine_class_name replaces the C++ class name in get_class,
	// is_class and every registry lookup in this file.
	return _od->class_name_override.is_empty() ? _get_class_namev() : _od->class_name_override;
}

void Object::_set_engine_class_name(const StringName &p_name) {
	_od->class_name_override = p_name;
}

String Object::get_class() const {
	return String(_get_engine_class_name());
}

bool Object::is_class(const String &p_class) const {
	return internal::ClassRegistry::is_parent_class(_get_engine_class_name(), StringName(p_class));
}

uint64_t Object::get_instance_id() const {
	return _od->instance_id;
}

String Object::_to_string_internal() const {
	// Example: an object of class Node with id 42 prints "<Node#42>".
	return String("<") + get_class() + String("#") + String::num_int64(int64_t(get_instance_id())) + String(">");
}

String Object::to_string() {
	return _to_string_internal();
}

void Object::notification(int32_t p_what, bool p_reversed) {
	_notificationv(p_what, p_reversed);
}

namespace {

// Whether an object value is of a class that the listed property takes; the engine refuses the setter
// call otherwise. The class text may list several accepted classes ("BaseMaterial3D,ShaderMaterial").
bool takes_object(const internal::PropertyRecord *p_record, const Variant &p_value) {
	// Only a non-null object value for a listed object property with a class name is checked;
	// everything else is accepted.
	if (p_record == nullptr || p_record->info.type != Variant::OBJECT || p_value.get_type() != Variant::OBJECT ||
			p_record->info.class_name.is_empty()) {
		return true;
	}
	Object *object = p_value.operator Object *();
	if (object == nullptr) {
		return true;
	}
	// split(",", false) drops empty parts and strip_edges allows spaces, so "BaseMaterial3D,
	// ShaderMaterial" accepts either class or a subclass of either.
	for (const String &accepted_class : String(p_record->info.class_name).split(",", false)) {
		if (object->is_class(accepted_class.strip_edges())) {
			return true;
		}
	}
	return false;
}

} // namespace

// Properties: C++ hooks first, then the script and metadata slots, then the class database's list.
// An object of a class that the property does not take is refused before any of them.
void Object::set(const StringName &p_property, const Variant &p_value) {
	_od->edited = true;
	// Looked up once, for the object check here and for the typed storage below.
	const internal::PropertyRecord *record = internal::ClassRegistry::find_property(_get_engine_class_name(), p_property);
	if (!takes_object(record, p_value)) {
		return;
	}
	// A C++ _setv that returns true has handled the property, and none of the later slots see it.
	if (_setv(p_property, p_value)) {
		return;
	}
	if (p_property == StringName("script")) {
		set_script(p_value);
		return;
	}
	String name = p_property;
	if (name.begins_with("metadata/")) {
		// "metadata/" is nine characters long, so "metadata/tint" sets the meta entry "tint"; a
		// nil value removes it through set_meta.
		set_meta(StringName(name.substr(9)), p_value);
		return;
	}
	// Names the class database does not list go to the script hook only when a script is attached;
	// otherwise the value is dropped.
	if (record == nullptr) {
		const internal::ScriptPropertyHooks &hooks = internal::ClassRegistry::get_script_property_hooks();
		if (hooks.set && _od->script.get_type() == Variant::OBJECT) {
			hooks.set(this, p_property, p_value);
		}
		return;
	}
	Variant value = p_value;
	Variant::Type type = record->info.type;
	// A NIL property type accepts any value. Otherwise a mismatched value is converted when
	// can_convert_strict allows it, so an int 3 for a float property is stored as 3.0 if INT to
	// FLOAT is allowed. When conversion is not allowed, the set is ignored.
	if (type != Variant::NIL && value.get_type() != type) {
		if (type == Variant::OBJECT && value.get_type() == Variant::NIL) {
			// null clears an object property
		} else if (!Variant::can_convert_strict(value.get_type(), type)) {
			return;
		} else {
			value = internal::variant_convert(value, type);
		}
	}
	// Stored per object; get returns this value before the registry default.
	_od->properties[p_property] = value;
}

Variant Object::get(const StringName &p_property) const {
	Variant ret;
	if (_getv(p_property, ret)) {
		return ret;
	}
	static const StringName script_name("script");
	static const String metadata_prefix("metadata/");
	if (p_property == script_name) {
		return get_script();
	}
	if (p_property.begins_with(metadata_prefix)) {
		return get_meta(StringName(String(p_property).substr(9)));
	}
	// Lookup order: C++ _getv, the script slot, metadata, the stored value, the class default,
	// then the script hook. A listed property therefore never reaches the script hook, and an
	// unknown name with no script yields nil.
	auto it = _od->properties.find(p_property);
	if (it != _od->properties.end()) {
		return it->second;
	}
	const internal::PropertyRecord *record = internal::ClassRegistry::find_property(_get_engine_class_name(), p_property);
	if (record != nullptr) {
		return record->default_value;
	}
	const internal::ScriptPropertyHooks &hooks = internal::ClassRegistry::get_script_property_hooks();
	if (hooks.get && _od->script.get_type() == Variant::OBJECT && hooks.get(this, p_property, ret)) {
		return ret;
	}
	return Variant();
}

void Object::set_indexed(const NodePath &p_property_path, const Variant &p_value) {
	// A single plain name skips property-path handling.
	if (p_property_path.get_subname_count() == 0 && p_property_path.get_name_count() == 1) {
		set(p_property_path.get_name(0), p_value);
		return;
	}
	// After conversion every part is a subname: the first names this object's property and the
	// rest name members inside its value.
	NodePath path = p_property_path.get_as_property_path();
	int64_t count = path.get_subname_count();
	if (count == 0) {
		return;
	}
	std::vector<Variant> chain;
	// chain[k] holds the value at depth k for every level above the last; the last part is the one
	// written.
	chain.push_back(get(path.get_subname(0)));
	for (int64_t i = 1; i < count - 1; i++) {
		bool valid = false;
		chain.push_back(chain.back().get_named(path.get_subname(i), valid));
	}
	if (count == 1) {
		set(path.get_subname(0), p_value);
		return;
	}
	Variant value = p_value;
	// The holders are copies, so each level is written back upward. For "transform:origin:x",
	// chain is [transform, origin]: x is set on a copy of origin, that origin is set on a copy of
	// transform, and the transform goes through set.
	for (int64_t i = count - 1; i >= 1; i--) {
		bool valid = false;
		Variant holder = chain[size_t(i - 1)];
		holder.set_named(path.get_subname(i), value, valid);
		value = holder;
	}
	set(path.get_subname(0), value);
}

Variant Object::get_indexed(const NodePath &p_property_path) const {
	NodePath path = p_property_path.get_as_property_path();
	if (path.get_subname_count() == 0) {
		return Variant();
	}
	Variant current = get(path.get_subname(0));
	for (int64_t i = 1; i < path.get_subname_count(); i++) {
		bool valid = false;
		current = current.get_named(path.get_subname(i), valid);
		// Any part that is not a member of the value so far gives nil rather than a partial
		// result.
		if (!valid) {
			return Variant();
		}
	}
	return current;
}

TypedArray<Dictionary> Object::get_property_list() const {
	std::vector<PropertyInfo> infos;
	internal::get_property_infos(this, infos);
	TypedArray<Dictionary> list;
	for (const PropertyInfo &info : infos) {
		list.push_back(Dictionary(info));
	}
	return list;
}

TypedArray<Dictionary> Object::get_method_list() const {
	TypedArray<Dictionary> list;
	// Walks from the object's own class up to its root, so subclass methods come first; only each
	// method's name is filled in.
	for (internal::ClassRecord *record = internal::ClassRegistry::get(_get_engine_class_name()); record; record = record->parent) {
		for (const auto &entry : record->methods) {
			list.push_back(Dictionary(MethodInfo(entry.first)));
		}
	}
	return list;
}

bool Object::property_can_revert(const StringName &p_property) const {
	// True for every property the class database lists, whatever its current value.
	return internal::ClassRegistry::find_property(_get_engine_class_name(), p_property) != nullptr;
}

Variant Object::property_get_revert(const StringName &p_property) const {
	const internal::PropertyRecord *record = internal::ClassRegistry::find_property(_get_engine_class_name(), p_property);
	return record ? record->default_value : Variant();
}

void Object::set_script(const Variant &p_script) {
	// Null clears the script; anything else must be a script.
	Object *script = p_script.get_type() == Variant::OBJECT ? p_script.operator Object *() : nullptr;
	// Null clears, whether it is a nil Variant or an object Variant with no object; anything else
	// must be a Script, or the call fails and changes nothing.
	const bool clears = p_script.get_type() == Variant::NIL || (p_script.get_type() == Variant::OBJECT && script == nullptr);
	ERR_FAIL_COND_MSG(!clears && (script == nullptr || !script->is_class("Script")),
			"Cannot set object script. Parameter should be null or a reference to a valid script.");
	// The script instance is dropped only when the script actually changes, so setting the same
	// script again keeps it.
	if (_od->script != p_script) {
		_od->script_instance.reset();
	}
	_od->script = p_script;
}

Variant Object::get_script() const {
	return _od->script;
}

void Object::set_meta(const StringName &p_name, const Variant &p_value) {
	// Storing nil removes the entry, so no meta entry ever holds nil.
	if (p_value.get_type() == Variant::NIL) {
		remove_meta(p_name);
		return;
	}
	// A vector rather than a map keeps insertion order, which get_meta_list and the property
	// listing follow; lookups are linear.
	for (auto &entry : _od->meta) {
		if (entry.first == p_name) {
			entry.second = p_value;
			return;
		}
	}
	_od->meta.emplace_back(p_name, p_value);
}

void Object::remove_meta(const StringName &p_name) {
	for (size_t i = 0; i < _od->meta.size(); i++) {
		if (_od->meta[i].first == p_name) {
			_od->meta.erase(_od->meta.begin() + i);
			return;
		}
	}
}

Variant Object::get_meta(const StringName &p_name, const Variant &p_default) const {
	for (const auto &entry : _od->meta) {
		if (entry.first == p_name) {
			return entry.second;
		}
	}
	return p_default;
}

bool Object::has_meta(const StringName &p_name) const {
	for (const auto &entry : _od->meta) {
		if (entry.first == p_name) {
			return true;
		}
	}
	return false;
}

TypedArray<StringName> Object::get_meta_list() const {
	TypedArray<StringName> list;
	for (const auto &entry : _od->meta) {
		list.push_back(entry.first);
	}
	return list;
}

// ---------------------------------------------------------------- methods

bool Object::has_method(const StringName &p_method) const {
	const internal::ScriptCallHooks &hooks = internal::ClassRegistry::get_script_call_hooks();
	// A script's methods are checked before the class database's.
	if (hooks.has_method && _od->script.get_type() == Variant::OBJECT && hooks.has_method(this, p_method)) {
		return true;
	}
	return internal::ClassRegistry::find_method(_get_engine_class_name(), p_method) != nullptr;
}

namespace {

// Counts a call by name on an object while it runs; the object may be gone when the call returns.
class CallInProgress {
public:
	explicit CallInProgress(Object *p_object) :
			object(p_object), object_id(p_object->get_instance_id()) {
		object->_data().calls_in_progress++;
	}
	~CallInProgress() {
		// Compared by pointer against the id taken at construction; if the call freed the object,
		// the counter is not touched.
		if (ObjectDB::get_instance(object_id) == object) {
			object->_data().calls_in_progress--;
		}
	}
	CallInProgress(const CallInProgress &) = delete;
	CallInProgress &operator=(const CallInProgress &) = delete;

private:
	Object *object;
	uint64_t object_id;
};

// free() called by name, as the editor build checks it: never a RefCounted, never an object whose own
// call is still running (a script freeing itself).
Variant free_by_call(Object *p_object, int p_argcount, GDExtensionCallError &r_error) {
	if (p_argcount != 0) {
		r_error.error = GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.expected = 0;
		return Variant();
	}
	ERR_FAIL_COND_V_MSG(Object::cast_to<RefCounted>(p_object) != nullptr, Variant(), "Can't free a RefCounted object.");
	// A free() reached through _callp is not counted itself, since _callp handles it before
	// creating CallInProgress; any count here means another call on this object is still running.
	if (p_object->_data().calls_in_progress > 0) {
		r_error.error = GDEXTENSION_CALL_ERROR_INVALID_METHOD;
		r_error.argument = 0;
		ERR_FAIL_V_MSG(Variant(), "Object is locked and can't be freed.");
	}
	memdelete(p_object);
	return Variant();
}

} // namespace

Variant Object::_callp(const StringName &p_method, const Variant **p_args, int p_argcount, GDExtensionCallError &r_error) {
	r_error.error = GDEXTENSION_CALL_OK;
	static const StringName free_method("free");
	// free is checked before anything else, so the script call hook never sees it.
	if (p_method == free_method) {
		return free_by_call(this, p_argcount, r_error);
	}
	const CallInProgress call_in_progress(this);
	const internal::ScriptCallHooks &hooks = internal::ClassRegistry::get_script_call_hooks();
	// The script hook goes first and returns false to let the class database try.
	if (hooks.call && _od->script.get_type() == Variant::OBJECT) {
		Variant ret;
		if (hooks.call(this, p_method, p_args, p_argcount, ret, r_error)) {
			return ret;
		}
	}
	const internal::MethodRecord *method = internal::ClassRegistry::find_method(_get_engine_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = GDEXTENSION_CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	if (p_argcount < method->min_args) {
		r_error.error = GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = method->min_args;
		return Variant();
	}
	// A negative max_args means no upper bound.
	if (method->max_args >= 0 && p_argcount > method->max_args) {
		r_error.error = GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.expected = method->max_args;
		return Variant();
	}
	// The bound function may rely on p_argcount lying between min_args and max_args, as checked
	// above.
	return method->call(this, p_args, p_argcount, r_error);
}

Variant Object::_call_internal(const StringName &p_method, const Variant **p_args, int p_argcount) {
	GDExtensionCallError error;
	Variant ret = _callp(p_method, p_args, p_argcount, error);
	if (error.error == GDEXTENSION_CALL_ERROR_INVALID_METHOD) {
		ERR_PRINT(String("Invalid call. Nonexistent function '") + String(p_method) + String("' in base '") + get_class() + String("'."));
	} else if (error.error != GDEXTENSION_CALL_OK) {
		ERR_PRINT(String("Error calling method '") + String(p_method) + String("' on '") + get_class() + String("'."));
	}
	return ret;
}

Variant Object::callv(const StringName &p_method, const Array &p_arg_array) {
	std::vector<Variant> args;
	// Copies the elements so the pointer array below refers to storage that lives for the whole
	// call.
	for (int64_t i = 0; i < p_arg_array.size(); i++) {
		args.push_back(p_arg_array[int(i)]);
	}
	std::vector<const Variant *> ptrs;
	for (const Variant &v : args) {
		ptrs.push_back(&v);
	}
	return _call_internal(p_method, ptrs.data(), int(ptrs.size()));
}

Variant Object::_call_deferred_internal(const StringName &p_method, const Variant **p_args, int p_argcount) {
	// Queued as a Callable on this object; flush skips it when the Callable no longer has an
	// object.
	internal::MessageQueue::push_callable(Callable(this, p_method), p_args, p_argcount);
	return Variant();
}

void Object::set_deferred(const StringName &p_property, const Variant &p_value) {
	// Queued by id rather than pointer, so an object freed before the flush is skipped.
	internal::MessageQueue::push_set(get_instance_id(), p_property, p_value);
}

// ---------------------------------------------------------------- signals

namespace {

// The signals that an object's script declares.
std::vector<MethodInfo> script_signals(const Object *p_object, const Variant &p_script) {
	std::vector<MethodInfo> signals;
	const internal::ScriptPropertyHooks &hooks = internal::ClassRegistry::get_script_property_hooks();
	if (hooks.signals && p_script.get_type() == Variant::OBJECT) {
		hooks.signals(p_object, signals);
	}
	return signals;
}

} // namespace

bool Object::has_signal(const StringName &p_signal) const {
	// Lookup order: user signals, then the script's, then the class database's.
	if (_od->user_signals.count(p_signal)) {
		return true;
	}
	for (const MethodInfo &signal : script_signals(this, _od->script)) {
		if (signal.name == p_signal) {
			return true;
		}
	}
	return internal::ClassRegistry::find_signal(_get_engine_class_name(), p_signal) != nullptr;
}

void Object::add_user_signal(const String &p_signal, const Array &p_arguments) {
	MethodInfo info = MethodInfo(StringName(p_signal));
	_od->user_signals[StringName(p_signal)] = info;
}

bool Object::has_user_signal(const StringName &p_signal) const {
	return _od->user_signals.count(p_signal) > 0;
}

TypedArray<Dictionary> Object::get_signal_list() const {
	TypedArray<Dictionary> list;
	// Lists script signals first, then class signals from the object's own class up to the root,
	// then user signals.
	for (const MethodInfo &signal : script_signals(this, _od->script)) {
		list.push_back(Dictionary(signal));
	}
	for (internal::ClassRecord *record = internal::ClassRegistry::get(_get_engine_class_name()); record; record = record->parent) {
		for (const internal::SignalRecord &signal : record->signals) {
			list.push_back(Dictionary(signal.info));
		}
	}
	for (const auto &entry : _od->user_signals) {
		list.push_back(Dictionary(entry.second));
	}
	return list;
}

TypedArray<Dictionary> Object::get_signal_connection_list(const StringName &p_signal) const {
	TypedArray<Dictionary> list;
	auto it = _od->connections.find(p_signal);
	if (it == _od->connections.end()) {
		return list;
	}
	for (const internal::SignalConnection &connection : it->second) {
		Dictionary d;
		d["signal"] = Signal(const_cast<Object *>(this), p_signal);
		d["callable"] = connection.callable;
		d["flags"] = int64_t(connection.flags);
		list.push_back(d);
	}
	return list;
}

TypedArray<Dictionary> Object::get_incoming_connections() const {
	return TypedArray<Dictionary>();
}

Error Object::connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), ERR_INVALID_PARAMETER, String("Cannot connect to '") + String(p_signal) + String("': the provided callable is null."));
	if (!has_signal(p_signal)) {
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, String("In Object of type '") + get_class() + String("': Attempt to connect nonexistent signal '") + String(p_signal) + String("' to callable '") + Variant(p_callable).stringify() + String("'."));
	}
	std::vector<internal::SignalConnection> &list = _od->connections[p_signal];
	for (const internal::SignalConnection &connection : list) {
		if (connection.callable == p_callable) {
			// With CONNECT_REFERENCE_COUNTED a repeated connect succeeds without adding a second
			// entry or any counter; otherwise a duplicate is an error.
			if (p_flags & CONNECT_REFERENCE_COUNTED) {
				return OK;
			}
			ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, String("Signal '") + String(p_signal) + String("' is already connected to given callable '") + Variant(p_callable).stringify() + String("' in that object."));
		}
	}
	// Connections keep connect order, which emission follows.
	list.push_back({ p_callable, p_flags });
	return OK;
}

void Object::disconnect(const StringName &p_signal, const Callable &p_callable) {
	auto it = _od->connections.find(p_signal);
	if (it != _od->connections.end()) {
		std::vector<internal::SignalConnection> &list = it->second;
		for (size_t i = 0; i < list.size(); i++) {
			if (list[i].callable == p_callable) {
				list.erase(list.begin() + i);
				return;
			}
		}
	}
	// Reached only when no connection matched, including when the signal has none at all.
	ERR_FAIL_MSG(String("Attempt to disconnect a nonexistent connection from '") + to_string() + String("'. Signal: '") + String(p_signal) + String("', callable: '") + Variant(p_callable).stringify() + String("'."));
}

bool Object::is_connected(const StringName &p_signal, const Callable &p_callable) const {
	auto it = _od->connections.find(p_signal);
	if (it == _od->connections.end()) {
		return false;
	}
	for (const internal::SignalConnection &connection : it->second) {
		if (connection.callable == p_callable) {
			return true;
		}
	}
	return false;
}

Error Object::_emit_signalp(const StringName &p_signal, const Variant **p_args, int p_argcount) {
	if (_od->block_signals) {
		// While signals are blocked nothing is called or queued, including deferred and one-shot
		// connections.
		return ERR_CANT_ACQUIRE_RESOURCE;
	}
	auto it = _od->connections.find(p_signal);
	if (it == _od->connections.end()) {
		return OK;
	}
	// Work on a copy: a slot may connect or disconnect while the signal is being emitted.
	std::vector<internal::SignalConnection> list = it->second;
	uint64_t self_id = get_instance_id();
	for (const internal::SignalConnection &connection : list) {
		// A slot may free this object; the id lookup stops emission before the object is touched
		// again.
		if (ObjectDB::get_instance(self_id) == nullptr) {
			break;
		}
		if (connection.flags & CONNECT_ONE_SHOT) {
			// A one-shot connection is disconnected before it is called; if an earlier slot
			// already disconnected it, it is skipped rather than called.
			if (is_connected(p_signal, connection.callable)) {
				disconnect(p_signal, connection.callable);
			} else {
				continue;
			}
		}
		// Skips method callables whose object is gone; custom callables are called regardless.
		if (!connection.callable.is_custom() && connection.callable.get_object() == nullptr) {
			continue;
		}
		if (connection.flags & CONNECT_DEFERRED) {
			// push_callable copies the arguments, so the caller's Variants need not outlive the
			// emission.
			internal::MessageQueue::push_callable(connection.callable, p_args, p_argcount);
			continue;
		}
		Variant ret;
		GDExtensionCallError error;
		connection.callable.callp(p_args, p_argcount, ret, error);
		// INSTANCE_IS_NULL goes unreported, as in MessageQueue::flush.
		if (error.error != GDEXTENSION_CALL_OK && error.error != GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL) {
			ERR_PRINT(String("Error calling from signal '") + String(p_signal) + String("' to callable: '") + Variant(connection.callable).stringify() + String("'."));
		}
	}
	return OK;
}

void Object::set_block_signals(bool p_enable) {
	_od->block_signals = p_enable;
}

bool Object::is_blocking_signals() const {
	return _od->block_signals;
}

void Object::notify_property_list_changed() {
	emit_signal("property_list_changed");
}

bool Object::is_queued_for_deletion() const {
	return _od->queued_for_deletion;
}

void Object::cancel_free() {
	_od->queued_for_deletion = false;
}

// ---------------------------------------------------------------- RefCounted

RefCounted::RefCounted() {
	// Ref-counted objects carry the high bit in their id, as in the engine.
	std::lock_guard<std::mutex> lock(db_mutex());
	// Object's constructor already registered the plain id, so it is removed and re-added with bit
	// 63 set, all under one lock.
	uint64_t old_id = _data().instance_id;
	db().erase(old_id);
	_data().instance_id = old_id | REF_COUNTED_BIT;
	db()[_data().instance_id] = this;
}

RefCounted::~RefCounted() {}

bool RefCounted::init_ref() {
	return reference();
}

bool RefCounted::reference() {
	_refcount.fetch_add(1);
	return true;
}

bool RefCounted::unreference() {
	// fetch_sub returns the count before decrementing, so true means this call took it from 1 to
	// 0.
	return _refcount.fetch_sub(1) == 1;
}

int32_t RefCounted::get_reference_count() const {
	return _refcount.load();
}

// ---------------------------------------------------------------- info records

PropertyInfo::operator Dictionary() const {
	Dictionary d;
	d["name"] = name;
	d["class_name"] = class_name;
	d["type"] = int64_t(type);
	d["hint"] = int64_t(hint);
	d["hint_string"] = hint_string;
	d["usage"] = int64_t(usage);
	return d;
}

PropertyInfo PropertyInfo::from_dict(const Dictionary &p_dict) {
	PropertyInfo info;
	info.name = p_dict.get("name", StringName());
	info.class_name = p_dict.get("class_name", StringName());
	info.type = Variant::Type(int64_t(p_dict.get("type", int64_t(0))));
	info.hint = uint32_t(int64_t(p_dict.get("hint", int64_t(0))));
	info.hint_string = p_dict.get("hint_string", String());
	// A missing usage key defaults to PROPERTY_USAGE_DEFAULT, not to 0 like the other integer
	// keys.
	info.usage = uint32_t(int64_t(p_dict.get("usage", int64_t(PROPERTY_USAGE_DEFAULT))));
	return info;
}

MethodInfo::operator Dictionary() const {
	Dictionary d;
	d["name"] = name;
	Array args;
	for (const PropertyInfo &arg : arguments) {
		args.push_back(Dictionary(arg));
	}
	d["args"] = args;
	Array defaults;
	for (const Variant &v : default_arguments) {
		defaults.push_back(v);
	}
	d["default_args"] = defaults;
	d["flags"] = int64_t(flags);
	d["id"] = int64_t(id);
	d["return"] = Dictionary(return_val);
	return d;
}

namespace internal {

void get_property_infos(const Object *p_object, std::vector<PropertyInfo> &r_list) {
	std::vector<ClassRecord *> chain;
	for (ClassRecord *record = ClassRegistry::get(p_object->_get_engine_class_name()); record; record = record->parent) {
		// Inserting at the front leaves chain ordered from the root class down to the object's own
		// class.
		chain.insert(chain.begin(), record);
	}
	// Validators of every class of the chain see every property, base classes first.
	auto add_validated = [&chain, &r_list, p_object](const PropertyInfo &p_info) {
		// Each validator may change the entry in place through r_list.back().
		r_list.push_back(p_info);
		for (ClassRecord *record : chain) {
			for (const PropertyValidator &validator : record->property_validators) {
				validator(p_object, r_list.back());
			}
		}
	};
	for (ClassRecord *record : chain) {
		// A category entry named after each class opens that class's properties.
		r_list.push_back(PropertyInfo(Variant::NIL, record->name, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_CATEGORY));
		for (const PropertyRecord &property : record->properties) {
			add_validated(property.info);
		}
		for (const PropertyListExtender &extender : record->property_list_extenders) {
			std::vector<PropertyInfo> extra;
			// Extenders add properties computed for this particular object, and these pass through
			// the same validators.
			extender(p_object, extra);
			for (const PropertyInfo &info : extra) {
				add_validated(info);
			}
		}
	}
	// The script slot (scripts themselves do not list one), then the metadata, as the engine lists them.
	if (!p_object->is_class("Script")) {
		r_list.push_back(PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE));
	}
	const ScriptPropertyHooks &hooks = ClassRegistry::get_script_property_hooks();
	// Script properties come from the hook only when a script is attached, and they bypass the
	// validators.
	if (hooks.list && p_object->_data().script.get_type() == Variant::OBJECT) {
		hooks.list(p_object, r_list);
	}
	for (const auto &entry : p_object->_data().meta) {
		// Each meta entry is listed as "metadata/<name>" with the type of its current value,
		// matching the prefix that set and get strip.
		r_list.push_back(PropertyInfo(entry.second.get_type(), StringName(String("metadata/") + String(entry.first)), PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT));
	}
}

} // namespace internal

} // namespace godot
