#ifndef GODOT_VIEWPORT_TEXTURE_HPP
#define GODOT_VIEWPORT_TEXTURE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/node_path.hpp>

namespace godot {

class Viewport;

class ViewportTexture : public Texture2D {
	GDEXTENSION_CLASS(ViewportTexture, Texture2D)

	NodePath _viewport_path;
	uint64_t _viewport_id = 0;

public:
	void set_viewport_path_in_scene(const NodePath &path);
	NodePath get_viewport_path_in_scene() const;

	int32_t _get_width() const override;
	int32_t _get_height() const override;
	bool _has_alpha() const override;

	// Stand-in internals.
	void _set_viewport(const Viewport *p_viewport);
	Viewport *_get_viewport() const;
	// What the viewport shows now, from the renderer (a plain image of the viewport's size without one).
	Ref<Image> _get_image_data() const override;

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_VIEWPORT_TEXTURE_HPP
