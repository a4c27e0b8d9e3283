/*
 * Keeps the last picture of each viewport for readers on other threads, and builds a viewport's
 * current picture from an installed provider or, without one, as a flat fill. On the main thread,
 * ViewportTexture::_get_image_data draws the viewport at once and stores that picture. Off the
 * main thread it reads the stored frame instead, and that read marks the store so
 * draw_viewport_frames redraws the viewport at the end of each frame. Stores sit in a map keyed by
 * viewport instance id under one mutex, and each store has its own mutex and condition variable.
 * The provider is guarded by a separate mutex.
 */
#include <godot_cpp/classes/viewport_texture.hpp>

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/viewport.hpp>

#include "scene/viewport_data.h"

#include <godot_cpp/classes/os.hpp>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace godot {

namespace internal {

namespace {

// A function-local static, so the mutex exists on first use whatever the order of static
// initialisation.
std::mutex &provider_mutex() {
	static std::mutex mutex;
	return mutex;
}

ViewportImageProvider &provider() {
	static ViewportImageProvider p;
	return p;
}

// With no OS singleton the caller counts as the main thread, so reads take the path that draws
// directly.
bool on_main_thread() {
	OS *os = OS::get_singleton();
	return os == nullptr || os->get_thread_caller_id() == os->get_main_thread_id();
}

// The last frame drawn of a viewport, for readers on other threads. A viewport read from another
// thread is drawn at the end of every frame from then on, as the GPU would.
struct FrameStore {
	std::mutex mutex;
	std::condition_variable drawn;
	Ref<Image> frame;
	uint64_t frame_count = 0;
	bool draw_each_frame = false;
};

struct FrameStores {
	std::mutex mutex;
	std::map<uint64_t, std::shared_ptr<FrameStore>> by_viewport;
};

FrameStores &frame_stores() {
	static FrameStores stores;
	return stores;
}

// operator[] inserts an empty pointer for an unknown id, which is filled here, so every call for
// the same id shares one store until draw_viewport_frames erases it.
std::shared_ptr<FrameStore> frame_store(uint64_t p_viewport_id) {
	FrameStores &stores = frame_stores();
	std::lock_guard<std::mutex> lock(stores.mutex);
	std::shared_ptr<FrameStore> &store = stores.by_viewport[p_viewport_id];
	if (!store) {
		store = std::make_shared<FrameStore>();
	}
	return store;
}

// frame_count rises even when the image is null, so a waiter in read_last_frame wakes after any
// draw, successful or not.
void store_frame(FrameStore &p_store, const Ref<Image> &p_image) {
	std::lock_guard<std::mutex> lock(p_store.mutex);
	p_store.frame = p_image;
	p_store.frame_count++;
	p_store.drawn.notify_all();
}

// Each caller gets its own Image, so changing it cannot alter the frame that other threads share.
// A null reference is passed through unchanged.
Ref<Image> copy_of(const Ref<Image> &p_image) {
	if (p_image.is_null()) {
		return p_image;
	}
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_from(p_image);
	return copy;
}

// Off the main thread: a copy of the last frame, waiting for the next one when none was drawn yet.
Ref<Image> read_last_frame(uint64_t p_viewport_id) {
	// The shared_ptr keeps the store alive even if draw_viewport_frames erases it from the map
	// while this thread waits.
	std::shared_ptr<FrameStore> store = frame_store(p_viewport_id);
	std::unique_lock<std::mutex> lock(store->mutex);
	// The flag is set before waiting, so the next draw_viewport_frames call draws this viewport
	// and wakes the wait.
	store->draw_each_frame = true;
	if (store->frame.is_null()) {
		uint64_t seen = store->frame_count;
		// The predicate compares against the count seen on entry, so spurious wakeups do not end
		// the wait. After 500 ms the wait gives up and a null image is returned. When a frame
		// already exists, it is returned at once, even if it is old.
		store->drawn.wait_for(lock, std::chrono::milliseconds(500), [&]() { return store->frame_count != seen; });
	}
	return copy_of(store->frame);
}

} // namespace

void draw_viewport_frames() {
	// Pointers are copied out of the map so that drawing happens without the map lock held, which
	// leaves frame_store free for other threads during rendering.
	std::vector<std::pair<uint64_t, std::shared_ptr<FrameStore>>> live;
	{
		FrameStores &stores = frame_stores();
		std::lock_guard<std::mutex> lock(stores.mutex);
		for (auto it = stores.by_viewport.begin(); it != stores.by_viewport.end();) {
			// A store whose viewport no longer exists is dropped here. This is the only place
			// stores leave the map.
			if (ObjectDB::get_instance(it->first) == nullptr) {
				it = stores.by_viewport.erase(it);
			} else {
				live.emplace_back(it->first, it->second);
				++it;
			}
		}
	}
	for (auto &[id, store] : live) {
		{
			// The store lock is held only to read the flag and is released before rendering, so a
			// slow provider does not block readers of this store.
			std::lock_guard<std::mutex> lock(store->mutex);
			if (!store->draw_each_frame) {
				continue;
			}
		}
		Viewport *viewport = Object::cast_to<Viewport>(ObjectDB::get_instance(id));
		if (viewport) {
			store_frame(*store, render_viewport_image(viewport));
		}
	}
}

void set_viewport_image_provider(ViewportImageProvider p_provider) {
	std::lock_guard<std::mutex> lock(provider_mutex());
	provider() = std::move(p_provider);
}

// The provider is copied under the lock and called outside it, so the call never runs while
// provider_mutex is held.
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
	// A viewport with a zero or negative size on either axis gets a null image.
	if (size.x <= 0 || size.y <= 0) {
		return Ref<Image>();
	}
	// This grey is used when no project settings exist or the clear-colour setting is missing.
	Color clear = Color(0.3f, 0.3f, 0.3f, 1.0f);
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings && settings->has_setting("rendering/environment/defaults/default_clear_color")) {
		clear = settings->get_setting("rendering/environment/defaults/default_clear_color");
	}
	// A transparent background gives RGBA8 filled with fully transparent black; otherwise the
	// image is RGB8 filled with the clear colour.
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

// Only the instance id is kept, so the texture does not keep the viewport alive, and _get_viewport
// returns null once the viewport is freed.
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
	if (!internal::on_main_thread()) {
		// Other threads get the last frame drawn; the scene tree is the main thread's.
		ERR_FAIL_COND_V_MSG(_viewport_id == 0, Ref<Image>(), "Viewport Texture must be set to use it.");
		// The first off-thread read, made before any frame exists, waits up to 500 ms for the next
		// end-of-frame draw.
		return internal::read_last_frame(_viewport_id);
	}
	Viewport *vp = _get_viewport();
	ERR_FAIL_NULL_V_MSG(vp, Ref<Image>(), "Viewport Texture must be set to use it.");
	// On the main thread the viewport is drawn now: the same picture as the frame that was just shown.
	Ref<Image> image = internal::render_viewport_image(vp);
	// Storing bumps the frame count and wakes any thread waiting in read_last_frame, and it gives
	// later off-thread readers this picture.
	internal::store_frame(*internal::frame_store(_viewport_id), image);
	return internal::copy_of(image);
}

} // namespace godot
