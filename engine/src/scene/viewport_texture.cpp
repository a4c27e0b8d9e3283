#include <godot_cpp/classes/viewport_texture.hpp>

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/viewport.hpp>

#include "scene/viewport_data.h"

#include <mutex>

namespace godot {

namespace internal {

namespace {

std::mutex &provider_mutex() {
	static std::mutex mutex;
	return mutex;
}

ViewportImageProvider &provider() {
	static ViewportImageProvider p;
	return p;
}

} // namespace

void set_viewport_image_provider(ViewportImageProvider p_provider) {
	std::lock_guard<std::mutex> lock(provider_mutex());
	provider() = std::move(p_provider);
}

Ref<Image> render_viewport_image(const Viewport *p_viewport) {
	ViewportImageProvider current;
	{
		std::lock_guard<std::mutex> lock(provider_mutex());
		current = provider();
	}
	if (current) {
		Ref<Image> image = current(p_viewport);
		if (image.is_valid()) {
			return image;
		}
	}
	// No renderer: the viewport's area in the project's clear colour.
	Vector2i size = p_viewport->_get_viewport_size();
	if (size.x <= 0 || size.y <= 0) {
		return Ref<Image>();
	}
	Color clear = Color(0.3f, 0.3f, 0.3f, 1.0f);
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings && settings->has_setting("rendering/environment/defaults/default_clear_color")) {
		clear = settings->get_setting("rendering/environment/defaults/default_clear_color");
	}
	Ref<Image> image = Image::create(size.x, size.y, false, p_viewport->has_transparent_background() ? Image::FORMAT_RGBA8 : Image::FORMAT_RGB8);
	if (image.is_valid()) {
		image->fill(p_viewport->has_transparent_background() ? Color(0, 0, 0, 0) : clear);
	}
	return image;
}

} // namespace internal

void ViewportTexture::set_viewport_path_in_scene(const NodePath &path) {
	_viewport_path = path;
	emit_changed();
}

NodePath ViewportTexture::get_viewport_path_in_scene() const {
	return _viewport_path;
}

void ViewportTexture::_set_viewport(const Viewport *p_viewport) {
	_viewport_id = p_viewport ? p_viewport->get_instance_id() : 0;
}

Viewport *ViewportTexture::_get_viewport() const {
	return Object::cast_to<Viewport>(ObjectDB::get_instance(_viewport_id));
}

int32_t ViewportTexture::_get_width() const {
	Viewport *vp = _get_viewport();
	return vp ? vp->_get_viewport_size().x : 0;
}

int32_t ViewportTexture::_get_height() const {
	Viewport *vp = _get_viewport();
	return vp ? vp->_get_viewport_size().y : 0;
}

bool ViewportTexture::_has_alpha() const {
	Viewport *vp = _get_viewport();
	return vp && vp->has_transparent_background();
}

Ref<Image> ViewportTexture::_get_image_data() const {
	Viewport *vp = _get_viewport();
	ERR_FAIL_NULL_V_MSG(vp, Ref<Image>(), "Viewport Texture must be set to use it.");
	return internal::render_viewport_image(vp);
}

} // namespace godot
