#ifndef GODOT_CALLABLE_CUSTOM_HPP
#define GODOT_CALLABLE_CUSTOM_HPP

#include <godot_cpp/variant/callable.hpp>

#endif // GODOT_CALLABLE_CUSTOM_HPP
