#ifndef QUORL_REGISTER_TYPES_H
#define QUORL_REGISTER_TYPES_H

#include <godot_cpp/godot.hpp>

// The module initialiser and terminator that the library's entry point installs.
void initialize_module(godot::ModuleInitializationLevel p_level);
void uninitialize_module(godot::ModuleInitializationLevel p_level);

#endif // QUORL_REGISTER_TYPES_H
