/*
 * Implements the engine side of the extension interface: a name-to-function table that libraries
 * query, the engine version record those functions report, and a list of editor plugin classes
 * with optional listeners. A library calls extension_get_proc_address for each function it needs.
 * The editor plugin entries update editor_plugin_classes() and then notify whichever listeners
 * set_editor_plugin_listeners last installed.
 */
#include "core/extension_interface.h"

#include <godot_cpp/core/error_macros.hpp>

#include "core/print.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace godot::internal {

namespace {

// Empty until set_editor_plugin_listeners runs; the plugin entries test them before calling, so
// adds and removes still update the list when nothing listens.
std::function<void(const StringName &)> plugin_added;
std::function<void(const StringName &)> plugin_removed;

void iface_get_godot_version(GDExtensionGodotVersion *r_version) {
	// Static so the buffer outlives the call, because r_version->string points into it; each call
	// rebuilds it from the current engine_version(), replacing the text an earlier call handed
	// out.
	static CharString text;
	EngineVersion &v = engine_version();
	text = v.full_string().utf8();
	r_version->major = v.major;
	r_version->minor = v.minor;
	r_version->patch = v.patch;
	r_version->string = text.get_data();
}

void iface_print_error(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, GDExtensionBool p_editor_notify) {
	// The trailing flag is false here and true in iface_print_warning, which is the only
	// difference between the two entries.
	print_error_report(p_function, p_file, p_line, String::utf8(p_description), String(), p_editor_notify, false);
}

void iface_print_warning(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, GDExtensionBool p_editor_notify) {
	print_error_report(p_function, p_file, p_line, String::utf8(p_description), String(), p_editor_notify, true);
}

void *iface_mem_alloc(size_t p_bytes) {
	// Plain C allocator, so a block from mem_alloc must go back through mem_realloc or mem_free.
	return malloc(p_bytes);
}

void *iface_mem_realloc(void *p_ptr, size_t p_bytes) {
	return realloc(p_ptr, p_bytes);
}

void iface_mem_free(void *p_ptr) {
	free(p_ptr);
}

void iface_editor_add_plugin(GDExtensionConstStringNamePtr p_class_name) {
	const StringName &name = *static_cast<const StringName *>(p_class_name);
	// Appended without a duplicate check, so adding the same class twice lists it twice.
	editor_plugin_classes().push_back(name);
	if (plugin_added) {
		plugin_added(name);
	}
}

void iface_editor_remove_plugin(GDExtensionConstStringNamePtr p_class_name) {
	const StringName &name = *static_cast<const StringName *>(p_class_name);
	std::vector<StringName> &classes = editor_plugin_classes();
	// Only the first matching entry is erased, and the listener still hears of the removal when
	// the class was never listed.
	auto it = std::find(classes.begin(), classes.end(), name);
	if (it != classes.end()) {
		classes.erase(it);
	}
	if (plugin_removed) {
		plugin_removed(name);
	}
}

} // namespace

String EngineVersion::full_string() const {
	return String::num_int64(major) + String(".") + String::num_int64(minor) + String(".") + String::num_int64(patch) + String("-") + status + String(" (") + build + String(")");
}

String EngineVersion::version_line() const {
	return String::num_int64(major) + String(".") + String::num_int64(minor) + String(".") + String::num_int64(patch) + String(".") + status + String(".") + build + String(".") + hash.substr(0, 9);
}

EngineVersion &engine_version() {
	static EngineVersion version;
	return version;
}

GDExtensionInterfaceFunctionPtr extension_get_proc_address(const char *p_function_name) {
	struct Entry {
		const char *name;
		GDExtensionInterfaceFunctionPtr function;
	};
	static const Entry table[] = {
		{ "get_godot_version", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_get_godot_version) },
		{ "print_error", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_print_error) },
		{ "print_warning", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_print_warning) },
		{ "mem_alloc", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_mem_alloc) },
		{ "mem_realloc", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_mem_realloc) },
		{ "mem_free", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_mem_free) },
		{ "editor_add_plugin", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_editor_add_plugin) },
		{ "editor_remove_plugin", reinterpret_cast<GDExtensionInterfaceFunctionPtr>(&iface_editor_remove_plugin) },
	};
	// Linear strcmp search; a name not in the table gives nullptr, which the caller must check
	// before calling through it.
	for (const Entry &entry : table) {
		if (strcmp(entry.name, p_function_name) == 0) {
			return entry.function;
		}
	}
	return nullptr;
}

std::vector<StringName> &editor_plugin_classes() {
	static std::vector<StringName> classes;
	return classes;
}

void set_editor_plugin_listeners(std::function<void(const StringName &)> p_added, std::function<void(const StringName &)> p_removed) {
	// Replaces both listeners at once; passing empty functions turns notification off.
	plugin_added = std::move(p_added);
	plugin_removed = std::move(p_removed);
}

} // namespace godot::internal
