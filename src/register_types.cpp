#include "register_types.h"

#include <gdextension_interface.h>
#include <godot_cpp/classes/editor_plugin_registration.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/defs.hpp>
#include <godot_cpp/godot.hpp>

#include "editor/quorl_mcp_dock.h"
#include "editor/quorl_mcp_editor_plugin.h"
#include "logging/quorl_logger.h"
#include "runtime/quorl_runtime_server.h"
#include "server/quorl_http_server.h"
#include "server/quorl_mcp_server.h"
#include "server/quorl_received_http_request.h"
#include "tool_support/quorl_base_tool.h"
#include "tool_support/quorl_editor_only_classes.h"
#include "tool_support/quorl_tool_call_result.h"
#include "tool_support/quorl_tool_parameter.h"
#include "tools/quorl_tool_manager.h"
#include "tools/quorl_tool_registry.h"
#include "usage/quorl_event.h"

using namespace godot;

namespace {

// An unexposed node class, which serves the editor: the tools keep it out of scenes.
template <class T>
void register_editor_side_node_class() {
	GDREGISTER_INTERNAL_CLASS(T);
	add_extension_editor_class(T::get_class_static());
}

// The scene-level classes, in registration order: every parent before its children, the tools in
// the order in which the tool manager creates them. Only the game-side service is exposed.
void register_scene_classes() {
	GDREGISTER_INTERNAL_CLASS(QUORLLogger);
	GDREGISTER_INTERNAL_CLASS(QUORLToolCallResult);
	GDREGISTER_INTERNAL_CLASS(QUORLToolParameter);
	GDREGISTER_INTERNAL_CLASS(QUORLBaseTool);
	GDREGISTER_INTERNAL_CLASS(QUORLToolManager);
	register_tool_classes();
	register_editor_side_node_class<QUORLEvent>();
	GDREGISTER_INTERNAL_CLASS(QUORLReceivedHTTPRequest);
	register_editor_side_node_class<QUORLHTTPServer>();
	register_editor_side_node_class<QUORLMCPServer>();
	GDREGISTER_CLASS(QUORLRuntimeServer);
	register_editor_side_node_class<QUORLMCPDock>();
}

// The editor plugin exists only in the editor, not in a game started from it.
void register_editor_classes() {
	if (!Engine::get_singleton()->is_editor_hint()) {
		return;
	}
	register_editor_side_node_class<QUORLMCPEditorPlugin>();
	EditorPlugins::add_by_type<QUORLMCPEditorPlugin>();
}

} // namespace

void initialize_module(ModuleInitializationLevel p_level) {
	if (p_level == MODULE_INITIALIZATION_LEVEL_SCENE) {
		register_scene_classes();
	} else if (p_level == MODULE_INITIALIZATION_LEVEL_EDITOR) {
		register_editor_classes();
	}
}

void uninitialize_module(ModuleInitializationLevel p_level) {
	if (p_level == MODULE_INITIALIZATION_LEVEL_SCENE) {
		clear_extension_editor_classes();
	}
}

extern "C" {

GDExtensionBool GDE_EXPORT quorl_mcp_plugin_library_init(GDExtensionInterfaceGetProcAddress p_get_proc_address, GDExtensionClassLibraryPtr p_library, GDExtensionInitialization *r_initialization) {
	GDExtensionBinding::InitObject init_obj(p_get_proc_address, p_library, r_initialization);
	init_obj.register_initializer(initialize_module);
	init_obj.register_terminator(uninitialize_module);
	init_obj.set_minimum_library_initialization_level(MODULE_INITIALIZATION_LEVEL_SCENE);
	return init_obj.init();
}

} // extern "C"
