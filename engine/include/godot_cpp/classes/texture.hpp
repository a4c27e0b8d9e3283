/*
 * Declares Texture, a Resource subclass that adds nothing beyond an empty _bind_methods and serves
 * as the base that Texture2D extends.
 */
#ifndef GODOT_TEXTURE_HPP
#define GODOT_TEXTURE_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Texture : public Resource {
	GDEXTENSION_CLASS(Texture, Resource)

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_TEXTURE_HPP
