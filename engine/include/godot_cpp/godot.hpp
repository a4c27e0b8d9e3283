/*
 * Declares the glue between the library's entry point and the engine's staged start-up. InitObject
 * keeps the three arguments the engine passes to the entry point, and the user registers an
 * initializer, a terminator and a minimum level on it before calling init(). Its registration
 * methods are const, so they cannot change InitObject's own members. initialize_level and
 * deinitialize_level take a user-data pointer and the engine's level, the shape of the callbacks
 * the initialization record holds.
 */
#ifndef GODOT_GODOT_HPP
#define GODOT_GODOT_HPP

#include <gdextension_interface.h>

namespace godot {

enum ModuleInitializationLevel {
	MODULE_INITIALIZATION_LEVEL_CORE = GDEXTENSION_INITIALIZATION_CORE,
	MODULE_INITIALIZATION_LEVEL_SERVERS = GDEXTENSION_INITIALIZATION_SERVERS,
	MODULE_INITIALIZATION_LEVEL_SCENE = GDEXTENSION_INITIALIZATION_SCENE,
	MODULE_INITIALIZATION_LEVEL_EDITOR = GDEXTENSION_INITIALIZATION_EDITOR,
	// MAX follows EDITOR, so it is one past the last real level and can size per-level tables.
	MODULE_INITIALIZATION_LEVEL_MAX
};

// Binds a library to the engine through its entry point.
class GDExtensionBinding {
public:
	using Callback = void (*)(ModuleInitializationLevel p_level);

	static GDExtensionBool init(GDExtensionInterfaceGetProcAddress p_get_proc_address, GDExtensionClassLibraryPtr p_library, GDExtensionInitialization *r_initialization);
	static void initialize_level(void *p_userdata, GDExtensionInitializationLevel p_level);
	static void deinitialize_level(void *p_userdata, GDExtensionInitializationLevel p_level);

	class InitObject {
		GDExtensionInterfaceGetProcAddress get_proc_address;
		GDExtensionClassLibraryPtr library;
		GDExtensionInitialization *initialization;

	public:
		InitObject(GDExtensionInterfaceGetProcAddress p_get_proc_address, GDExtensionClassLibraryPtr p_library, GDExtensionInitialization *r_initialization);

		void register_initializer(Callback p_init) const;
		void register_terminator(Callback p_init) const;
		void set_minimum_library_initialization_level(ModuleInitializationLevel p_level) const;

		GDExtensionBool init() const;
	};
};

} // namespace godot

#endif // GODOT_GODOT_HPP
