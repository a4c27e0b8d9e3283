/*
 * Binds libraries to the engine through the GDExtension entry protocol. InitObject's constructor
 * records a library's get_proc_address, library pointer and initialization struct in an InitData
 * appended to init_datas(). The register_* and level setters fill that record, and init() checks
 * the engine before storing initialize_level and deinitialize_level with the record as userdata.
 * The engine then calls those per level, each under with_library, so class registrations and
 * editor plugins are attributed to that library through current_init_data. Deinitialising the core
 * level removes and frees the record.
 */
#include <godot_cpp/classes/editor_plugin_registration.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/godot.hpp>

#include "core/class_registry.h"
#include "core/extension_interface.h"

#include <cstdio>
#include <map>
#include <vector>

namespace godot {

namespace {

// What one library told the binding through its InitObject.
struct InitData {
	GDExtensionInterfaceGetProcAddress get_proc_address = nullptr;
	GDExtensionClassLibraryPtr library = nullptr;
	GDExtensionInitialization *initialization = nullptr;
	// Copied into the engine's initialization struct by init(), so
	// set_minimum_library_initialization_level must be called before init().
	GDExtensionInitializationLevel minimum_initialization_level = GDEXTENSION_INITIALIZATION_CORE;
	GDExtensionBinding::Callback init_callback = nullptr;
	GDExtensionBinding::Callback terminate_callback = nullptr;
	// Classes this library added as editor plugins, kept so the editor-level deinitialisation can
	// remove each one.
	std::vector<StringName> editor_plugins;
};

// The version the bindings were built for; older engines are refused.
const uint32_t BUILT_MAJOR = 4;
const uint32_t BUILT_MINOR = 2;
const uint32_t BUILT_PATCH = 0;

// The binding data of every library; what a library that was refused or never deinitialised leaves
// is freed at exit, as godot-cpp frees its own.
struct InitDataList {
	std::vector<InitData *> items;
	~InitDataList() {
		for (InitData *data : items) {
			delete data;
		}
	}
};

std::vector<InitData *> &init_datas() {
	static InitDataList list;
	return list.items;
}

// Non-null only inside with_library; EditorPlugins reads it to know which library is acting.
InitData *current_init_data = nullptr;

// Matches by the initialization pointer the engine handed to the entry point; nullptr when no
// InitObject was built for it.
InitData *find_init_data(GDExtensionInitialization *p_initialization) {
	for (InitData *data : init_datas()) {
		if (data->initialization == p_initialization) {
			return data;
		}
	}
	return nullptr;
}

// Runs p_body with the library's registrations attributed to it.
template <class F>
void with_library(InitData *p_data, GDExtensionInitializationLevel p_level, F p_body) {
	// Saving and restoring the previous values lets with_library nest without losing the outer
	// library's attribution.
	InitData *previous_data = current_init_data;
	GDExtensionClassLibraryPtr previous_library = internal::ClassRegistry::get_registering_library();
	GDExtensionInitializationLevel previous_level = internal::ClassRegistry::get_registering_level();
	current_init_data = p_data;
	internal::ClassRegistry::set_registering_library(p_data->library, p_level);
	p_body();
	internal::ClassRegistry::set_registering_library(previous_library, previous_level);
	current_init_data = previous_data;
}

} // namespace

GDExtensionBinding::InitObject::InitObject(GDExtensionInterfaceGetProcAddress p_get_proc_address, GDExtensionClassLibraryPtr p_library, GDExtensionInitialization *r_initialization) :
		get_proc_address(p_get_proc_address), library(p_library), initialization(r_initialization) {
	// Allocated here and freed either by deinitialize_level at the core level or by InitDataList
	// at exit.
	InitData *data = new InitData();
	data->get_proc_address = p_get_proc_address;
	data->library = p_library;
	data->initialization = r_initialization;
	init_datas().push_back(data);
}

void GDExtensionBinding::InitObject::register_initializer(Callback p_init) const {
	// Looks up the record that the constructor made for the same initialization pointer.
	find_init_data(initialization)->init_callback = p_init;
}

void GDExtensionBinding::InitObject::register_terminator(Callback p_init) const {
	find_init_data(initialization)->terminate_callback = p_init;
}

void GDExtensionBinding::InitObject::set_minimum_library_initialization_level(ModuleInitializationLevel p_level) const {
	find_init_data(initialization)->minimum_initialization_level = GDExtensionInitializationLevel(p_level);
}

GDExtensionBool GDExtensionBinding::InitObject::init() const {
	return GDExtensionBinding::init(get_proc_address, library, initialization);
}

GDExtensionBool GDExtensionBinding::init(GDExtensionInterfaceGetProcAddress p_get_proc_address, GDExtensionClassLibraryPtr p_library, GDExtensionInitialization *r_initialization) {
	InitData *data = find_init_data(r_initialization);
	// initialize_level calls init_callback without checking it, so a library without one is
	// refused here.
	if (data == nullptr || data->init_callback == nullptr) {
		ERR_FAIL_V_MSG(false, "Initialization callback must be defined.");
	}

	// A 4.0 engine passes its interface table, which starts with the version numbers.
	const uint32_t *raw_interface = reinterpret_cast<const uint32_t *>(reinterpret_cast<const void *>(p_get_proc_address));
	if (raw_interface[0] == 4 && raw_interface[1] == 0) {
		// The same pointer is read as a 4.0 interface head, so the refusal is reported through
		// that engine's own print_error.
		const GDExtensionInterface40Head *head = reinterpret_cast<const GDExtensionInterface40Head *>(raw_interface);
		head->print_error("Cannot load a GDExtension built for Godot 4.1+ in Godot 4.0.", "init", "src/godot.cpp", __LINE__);
		return false;
	}

	// Fetched before any other function so that every later failure can be reported through the
	// engine; without it only stdout is left.
	GDExtensionInterfacePrintError print_error = reinterpret_cast<GDExtensionInterfacePrintError>(p_get_proc_address("print_error"));
	if (print_error == nullptr) {
		printf("ERROR: Unable to load GDExtension interface function print_error().\n");
		return false;
	}

	GDExtensionInterfaceGetGodotVersion get_godot_version = reinterpret_cast<GDExtensionInterfaceGetGodotVersion>(p_get_proc_address("get_godot_version"));
	if (get_godot_version == nullptr) {
		print_error("Unable to load GDExtension interface function get_godot_version()", "init", "src/godot.cpp", __LINE__, false);
		return false;
	}
	GDExtensionGodotVersion version;
	get_godot_version(&version);
	bool compatible;
	// Lexicographic comparison against the built version: with 4.2.0, an engine 4.3.0 passes on
	// minor 3 > 2, 4.2.5 passes on patch, and 4.1.9 is refused on minor 1 < 2 whatever its patch.
	if (version.major != BUILT_MAJOR) {
		compatible = version.major > BUILT_MAJOR;
	} else if (version.minor != BUILT_MINOR) {
		compatible = version.minor > BUILT_MINOR;
	} else {
		compatible = version.patch >= BUILT_PATCH;
	}
	if (!compatible) {
		char msg[128];
		// snprintf truncates rather than overruns if the text exceeds 128 bytes.
		snprintf(msg, 128, "Cannot load a GDExtension built for Godot %d.%d.%d using an older version of Godot (%d.%d.%d).",
				int(BUILT_MAJOR), int(BUILT_MINOR), int(BUILT_PATCH), int(version.major), int(version.minor), int(version.patch));
		print_error(msg, "init", "src/godot.cpp", __LINE__, false);
		return false;
	}

	r_initialization->initialize = initialize_level;
	r_initialization->deinitialize = deinitialize_level;
	// The engine hands this pointer back to initialize_level and deinitialize_level, which cast it
	// back to InitData.
	r_initialization->userdata = data;
	r_initialization->minimum_initialization_level = data->minimum_initialization_level;
	return true;
}

void GDExtensionBinding::initialize_level(void *p_userdata, GDExtensionInitializationLevel p_level) {
	InitData *data = static_cast<InitData *>(p_userdata);
	// The library's callback runs before ClassDB::initialize for the same level, both attributed
	// to this library.
	with_library(data, p_level, [&]() {
		data->init_callback(ModuleInitializationLevel(p_level));
		ClassDB::initialize(p_level);
	});
}

void GDExtensionBinding::deinitialize_level(void *p_userdata, GDExtensionInitializationLevel p_level) {
	InitData *data = static_cast<InitData *>(p_userdata);
	// Order: the library's terminator, then the editor plugins it added (editor level only), then
	// ClassDB's classes for this level.
	with_library(data, p_level, [&]() {
		if (data->terminate_callback) {
			data->terminate_callback(ModuleInitializationLevel(p_level));
		}
		EditorPlugins::deinitialize(p_level);
		ClassDB::deinitialize(p_level);
	});
	// The core level goes last: the library is done with the binding.
	if (p_level == GDEXTENSION_INITIALIZATION_CORE) {
		// Erased from init_datas() before the delete so InitDataList does not free it a second
		// time at exit.
		std::vector<InitData *> &list = init_datas();
		for (size_t i = 0; i < list.size(); i++) {
			if (list[i] == data) {
				list.erase(list.begin() + i);
				break;
			}
		}
		delete data;
	}
}

// ---------------------------------------------------------------- editor plugins

void EditorPlugins::add_plugin_class(const StringName &p_class_name) {
	// Only valid during a level callback, when with_library has set current_init_data.
	ERR_FAIL_NULL_MSG(current_init_data, "Editor plugins can only be added while the library initialises.");
	auto add = reinterpret_cast<internal::GDExtensionInterfaceEditorAddPlugin>(current_init_data->get_proc_address("editor_add_plugin"));
	ERR_FAIL_NULL(add);
	current_init_data->editor_plugins.push_back(p_class_name);
	add(&p_class_name);
}

void EditorPlugins::remove_plugin_class(const StringName &p_class_name) {
	ERR_FAIL_NULL(current_init_data);
	auto remove = reinterpret_cast<internal::GDExtensionInterfaceEditorRemovePlugin>(current_init_data->get_proc_address("editor_remove_plugin"));
	ERR_FAIL_NULL(remove);
	std::vector<StringName> &plugins = current_init_data->editor_plugins;
	// Only the first matching entry leaves this library's list; the engine is told in any case.
	for (size_t i = 0; i < plugins.size(); i++) {
		if (plugins[i] == p_class_name) {
			plugins.erase(plugins.begin() + i);
			break;
		}
	}
	remove(&p_class_name);
}

void EditorPlugins::deinitialize(GDExtensionInitializationLevel p_level) {
	// Only the editor level removes plugins; other levels, and calls outside with_library, do
	// nothing.
	if (p_level != GDEXTENSION_INITIALIZATION_EDITOR || current_init_data == nullptr) {
		return;
	}
	// Iterates a copy because remove_plugin_class erases from current_init_data->editor_plugins
	// while the loop runs.
	std::vector<StringName> plugins = current_init_data->editor_plugins;
	for (const StringName &name : plugins) {
		remove_plugin_class(name);
	}
}

} // namespace godot
