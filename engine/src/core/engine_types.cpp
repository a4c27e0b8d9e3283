/*
 * Collects registration callbacks, each with an order key, and runs them once in key order. The
 * registration function at the end, at order 0, registers Object and RefCounted and then binds
 * Object's by-name methods and signals into ClassRegistry. Each binding unpacks Variant arguments,
 * calls the matching Object member and wraps the result in a Variant. Optional trailing arguments
 * are detected from the argument count.
 */
#include "core/engine_types.h"

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/core/memory.hpp>

#include "core/class_registry.h"

#include <algorithm>
#include <vector>

namespace godot::internal {

namespace {

// order sorts ascending; registrar does the registering.
struct Registrar {
	int order;
	std::function<void()> registrar;
};

// A function-local static, built on first use, so add_registrar works from other static
// initializers.
std::vector<Registrar> &registrars() {
	static std::vector<Registrar> list;
	return list;
}

} // namespace

void EngineTypes::add_registrar(int p_order, std::function<void()> p_registrar) {
	registrars().push_back({ p_order, std::move(p_registrar) });
}

// Runs at most once: later calls return at once, and registrars added after the first call never
// run.
void EngineTypes::register_all() {
	static bool done = false;
	if (done) {
		return;
	}
	// Set before running, so a registrar that calls register_all again returns immediately.
	done = true;
	// A copy: sorting leaves the stored list as is, and registrars that add more registrars don't
	// disturb this loop.
	std::vector<Registrar> list = registrars();
	// stable_sort keeps insertion order for equal keys: A(1), B(0), C(1) run as B, A, C.
	std::stable_sort(list.begin(), list.end(), [](const Registrar &a, const Registrar &b) { return a.order < b.order; });
	for (const Registrar &r : list) {
		r.registrar();
	}
}

namespace {

// No bounds check: p_index must be below the argument count.
const Variant &arg(const Variant **p_args, int p_index) {
	return *p_args[p_index];
}

// Binds an Object method that takes a fixed number of arguments.
void bind(const char *p_name, int p_min, int p_max, MethodCall p_call) {
	// Bound on Object, so find_method reaches these from every class descending from it.
	ClassRegistry::bind_method("Object", p_name, p_min, p_max, std::move(p_call));
}

// Object and RefCounted must already be registered, or each bind prints an error and binds
// nothing.
void bind_object_methods() {
	bind("get_class", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->get_class()); });
	bind("is_class", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->is_class(arg(a, 0).operator String())); });
	bind("set", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->set(arg(a, 0).operator StringName(), arg(a, 1));
		return Variant();
	});
	bind("get", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return self->get(arg(a, 0).operator StringName()); });
	bind("set_deferred", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->set_deferred(arg(a, 0).operator StringName(), arg(a, 1));
		return Variant();
	});
	bind("set_indexed", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->set_indexed(arg(a, 0).operator NodePath(), arg(a, 1));
		return Variant();
	});
	bind("get_indexed", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return self->get_indexed(arg(a, 0).operator NodePath()); });
	bind("get_property_list", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->get_property_list()); });
	bind("get_method_list", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->get_method_list()); });
	bind("notification", 1, 2, [](Object *self, const Variant **a, int n, GDExtensionCallError &) {
		// The second argument is optional and treated as false when absent. The code is truncated
		// to 32 bits.
		self->notification(int32_t(int64_t(arg(a, 0))), n > 1 && arg(a, 1).booleanize());
		return Variant();
	});
	bind("to_string", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->to_string()); });
	bind("get_instance_id", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(int64_t(self->get_instance_id())); });
	bind("set_script", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->set_script(arg(a, 0));
		return Variant();
	});
	bind("get_script", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return self->get_script(); });
	bind("set_meta", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->set_meta(arg(a, 0).operator StringName(), arg(a, 1));
		return Variant();
	});
	bind("remove_meta", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->remove_meta(arg(a, 0).operator StringName());
		return Variant();
	});
	// Without a second argument the default is a null Variant.
	bind("get_meta", 1, 2, [](Object *self, const Variant **a, int n, GDExtensionCallError &) { return self->get_meta(arg(a, 0).operator StringName(), n > 1 ? arg(a, 1) : Variant()); });
	bind("has_meta", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->has_meta(arg(a, 0).operator StringName())); });
	bind("get_meta_list", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->get_meta_list()); });
	bind("add_user_signal", 1, 2, [](Object *self, const Variant **a, int n, GDExtensionCallError &) {
		self->add_user_signal(arg(a, 0).operator String(), n > 1 ? arg(a, 1).operator Array() : Array());
		return Variant();
	});
	bind("has_user_signal", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->has_user_signal(arg(a, 0).operator StringName())); });
	// Varargs: the first argument is the signal name and the rest are forwarded, so
	// emit_signal("hit", 5) sends one argument. The result is an integer code.
	bind("emit_signal", 1, -1, [](Object *self, const Variant **a, int n, GDExtensionCallError &) { return Variant(int64_t(self->_emit_signalp(arg(a, 0).operator StringName(), a + 1, n - 1))); });
	// Passes r_error through, so call errors reach the caller.
	bind("call", 1, -1, [](Object *self, const Variant **a, int n, GDExtensionCallError &r_error) { return self->_callp(arg(a, 0).operator StringName(), a + 1, n - 1, r_error); });
	bind("call_deferred", 1, -1, [](Object *self, const Variant **a, int n, GDExtensionCallError &) {
		// Builds a Callable from self and the name and queues the remaining arguments.
		Callable(self, arg(a, 0).operator StringName())._call_deferredp(a + 1, n - 1);
		return Variant();
	});
	bind("callv", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return self->callv(arg(a, 0).operator StringName(), arg(a, 1).operator Array()); });
	bind("has_method", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->has_method(arg(a, 0).operator StringName())); });
	bind("has_signal", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->has_signal(arg(a, 0).operator StringName())); });
	bind("get_signal_list", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->get_signal_list()); });
	bind("get_signal_connection_list", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->get_signal_connection_list(arg(a, 0).operator StringName())); });
	// Flags default to 0 when the third argument is absent.
	bind("connect", 2, 3, [](Object *self, const Variant **a, int n, GDExtensionCallError &) { return Variant(int64_t(self->connect(arg(a, 0).operator StringName(), arg(a, 1).operator Callable(), n > 2 ? uint32_t(int64_t(arg(a, 2))) : 0))); });
	bind("disconnect", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->disconnect(arg(a, 0).operator StringName(), arg(a, 1).operator Callable());
		return Variant();
	});
	bind("is_connected", 2, 2, [](Object *self, const Variant **a, int, GDExtensionCallError &) { return Variant(self->is_connected(arg(a, 0).operator StringName(), arg(a, 1).operator Callable())); });
	bind("set_block_signals", 1, 1, [](Object *self, const Variant **a, int, GDExtensionCallError &) {
		self->set_block_signals(arg(a, 0).booleanize());
		return Variant();
	});
	bind("is_blocking_signals", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->is_blocking_signals()); });
	bind("notify_property_list_changed", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) {
		self->notify_property_list_changed();
		return Variant();
	});
	bind("free", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) {
		// RefCounted objects are refused. Others are deleted at once, and self must not be used
		// afterwards.
		ERR_FAIL_COND_V_MSG(Object::cast_to<RefCounted>(self) != nullptr, Variant(), "Can't free a RefCounted object.");
		memdelete(self);
		return Variant();
	});
	bind("is_queued_for_deletion", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(self->is_queued_for_deletion()); });
	ClassRegistry::add_signal("Object", MethodInfo("script_changed"));
	ClassRegistry::add_signal("Object", MethodInfo("property_list_changed"));
	// The static_cast relies on this method being found only through RefCounted and its
	// subclasses.
	ClassRegistry::bind_method("RefCounted", "get_reference_count", 0, 0, [](Object *self, const Variant **, int, GDExtensionCallError &) { return Variant(int64_t(static_cast<RefCounted *>(self)->get_reference_count())); });
}

} // namespace

// Runs at order 0. Object is registered before RefCounted because add needs the parent present,
// and binding comes last because it needs both records.
GODOT_STANDIN_REGISTER_TYPES(register_core_types, 0) {
	ClassRegistry::register_engine_class<Object>();
	ClassRegistry::register_engine_class<RefCounted>();
	bind_object_methods();
}

} // namespace godot::internal
