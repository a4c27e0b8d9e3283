/*
 * Renders small scenes into a 240 by 120 scene loop and checks pixels of the root viewport's
 * image. The tests cover rectangles under transforms, visibility and modulate, label text, a
 * Sprite2D's texture placement, and when another thread sees a frame. The fixture creates the loop
 * before each test and finalizes it after. picture reads the current image, expect_color compares
 * one pixel's colour channels, and count_other_pixels counts the pixels in a region that stray
 * from a colour.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/color_rect.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/image_texture.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/classes/window.hpp>

#include "scene_test_support.h"

#include <atomic>
#include <thread>

using namespace godot;

namespace {

// The colour the root viewport shows where nothing is drawn, as the corner pixel check confirms.
const Color BACKGROUND(0.3f, 0.3f, 0.3f, 1.0f);

class ViewportPictures : public ::testing::Test {
protected:
	SceneTree *tree = nullptr;

	void SetUp() override { tree = internal::SceneLoop::initialize(Vector2i(240, 120)); }
	void TearDown() override { internal::SceneLoop::finalize(); }

	ColorRect *add_rect(Node *p_parent, const Rect2 &p_rect, const Color &p_color) {
		ColorRect *rect = memnew(ColorRect);
		rect->set_position(p_rect.position);
		rect->set_size(p_rect.size);
		rect->set_color(p_color);
		p_parent->add_child(rect);
		return rect;
	}

	// Each call reads the image afresh, so a test calls it again after changing the scene.
	Ref<Image> picture() { return tree->get_root()->get_texture()->get_image(); }
};

// Alpha is not compared, and each channel may be off by 0.01.
void expect_color(const Ref<Image> &p_image, int p_x, int p_y, const Color &p_expected) {
	Color actual = p_image->get_pixel(p_x, p_y);
	EXPECT_NEAR(actual.r, p_expected.r, 0.01) << "at " << p_x << "," << p_y;
	EXPECT_NEAR(actual.g, p_expected.g, 0.01) << "at " << p_x << "," << p_y;
	EXPECT_NEAR(actual.b, p_expected.b, 0.01) << "at " << p_x << "," << p_y;
}

// Pixels of a region that differ from p_color.
int count_other_pixels(const Ref<Image> &p_image, const Rect2i &p_region, const Color &p_color) {
	int count = 0;
	for (int y = p_region.position.y; y < p_region.position.y + p_region.size.y; y++) {
		for (int x = p_region.position.x; x < p_region.position.x + p_region.size.x; x++) {
			Color c = p_image->get_pixel(x, y);
			// A pixel counts only when its summed channel distance passes 0.05; alpha is ignored.
			if (std::abs(c.r - p_color.r) + std::abs(c.g - p_color.g) + std::abs(c.b - p_color.b) > 0.05f) {
				count++;
			}
		}
	}
	return count;
}

TEST_F(ViewportPictures, RectsFollowTransformsVisibilityAndModulate) {
	add_rect(tree->get_root(), Rect2(10, 10, 40, 20), Color(1, 0, 0));
	add_rect(tree->get_root(), Rect2(60, 10, 40, 20), Color(0, 1, 0))->set_visible(false);
	ColorRect *faded = add_rect(tree->get_root(), Rect2(110, 10, 40, 20), Color(0, 0, 1));
	// Half alpha over the background blends red and green to 0.5*0 + 0.5*0.3 = 0.15 and blue to
	// 0.5*1 + 0.5*0.3 = 0.65. That is the colour checked at (130, 20).
	faded->set_modulate(Color(1, 1, 1, 0.5f));

	// A moved and scaled parent carries its children; a hidden parent hides them.
	Node2D *moved = memnew(Node2D);
	moved->set_position(Vector2(160, 60));
	moved->set_scale(Vector2(2, 2));
	tree->get_root()->add_child(moved);
	// Under position (160, 60) and scale 2, this 10 by 10 rect covers 160 to 180 by 60 to 80. So
	// (178, 78) is yellow and (182, 82) is not.
	add_rect(moved, Rect2(0, 0, 10, 10), Color(1, 1, 0));
	Node2D *hidden = memnew(Node2D);
	hidden->set_visible(false);
	tree->get_root()->add_child(hidden);
	add_rect(hidden, Rect2(10, 80, 20, 20), Color(1, 0, 1));

	Ref<Image> image = picture();
	ASSERT_TRUE(image.is_valid());
	EXPECT_EQ(image->get_width(), 240);
	EXPECT_EQ(image->get_height(), 120);
	EXPECT_EQ(image->get_format(), Image::FORMAT_RGB8);
	expect_color(image, 0, 0, BACKGROUND);
	expect_color(image, 30, 20, Color(1, 0, 0));
	expect_color(image, 80, 20, BACKGROUND);
	expect_color(image, 130, 20, Color(0.15f, 0.15f, 0.65f));
	expect_color(image, 178, 78, Color(1, 1, 0));
	expect_color(image, 182, 82, BACKGROUND);
	expect_color(image, 20, 90, BACKGROUND);
}

TEST_F(ViewportPictures, LabelTextIsDrawnInsideItsRect) {
	Label *label = memnew(Label);
	label->set_position(Vector2(20, 40));
	label->set_size(Vector2(200, 30));
	label->set_text("Hello");
	tree->get_root()->add_child(label);
	Ref<Image> image = picture();
	// The region starts at the label's corner, and more than 40 differing pixels counts as drawn
	// text.
	int inside = count_other_pixels(image, Rect2i(20, 40, 60, 30), BACKGROUND);
	EXPECT_GT(inside, 40) << "the text's glyphs";
	EXPECT_EQ(count_other_pixels(image, Rect2i(100, 40, 120, 30), BACKGROUND), 0) << "five letters end well before x=100";
	// Rows above y = 38 lie above the label, which starts at y = 40.
	EXPECT_EQ(count_other_pixels(image, Rect2i(0, 0, 240, 38), BACKGROUND), 0);

	// Clearing the text must leave the whole picture as background.
	label->set_text("");
	EXPECT_EQ(count_other_pixels(picture(), Rect2i(0, 0, 240, 120), BACKGROUND), 0);
}

TEST_F(ViewportPictures, SpriteDrawsItsTextureCentredOnItsPosition) {
	Ref<Image> pixels = Image::create(8, 8, false, Image::FORMAT_RGBA8);
	pixels->fill(Color(0, 0, 1, 1));
	// Sprite2D is created by name through ClassDB, and its texture is set as a property.
	Node2D *sprite = Object::cast_to<Node2D>(ClassDBSingleton::get_singleton()->instantiate("Sprite2D"));
	ASSERT_NE(sprite, nullptr);
	sprite->set("texture", ImageTexture::create_from_image(pixels));
	sprite->set_position(Vector2(100, 50));
	tree->get_root()->add_child(sprite);
	Ref<Image> image = picture();
	// Centred, the 8 by 8 texture at (100, 50) spans 96 to 104 by 46 to 54. So (97, 47) and (102,
	// 52) fall inside, while x = 94 and x = 105 fall outside.
	expect_color(image, 97, 47, Color(0, 0, 1));
	expect_color(image, 102, 52, Color(0, 0, 1));
	expect_color(image, 94, 50, BACKGROUND);
	expect_color(image, 105, 50, BACKGROUND);

	// Uncentred, the texture's corner sits at the position, so it spans 100 to 108 by 50 to 58.
	sprite->set("centered", false);
	image = picture();
	expect_color(image, 103, 53, Color(0, 0, 1));
	expect_color(image, 98, 48, BACKGROUND);
}

TEST_F(ViewportPictures, OtherThreadsReadTheLastFrameDrawn) {
	ColorRect *rect = add_rect(tree->get_root(), Rect2(0, 0, 240, 120), Color(1, 0, 0));
	Ref<ViewportTexture> texture = tree->get_root()->get_texture();
	auto read_on_thread = [&]() {
		Ref<Image> result;
		std::atomic<bool> done(false);
		// The first read waits for the end of a frame.
		std::thread reader([&]() {
			result = texture->get_image();
			done = true;
		});
		// The test thread runs up to 50 frames, 5 ms apart, so the blocked reader gets a finished
		// frame. The loop stops as soon as the reader is done.
		for (int i = 0; i < 50 && !done; i++) {
			internal::SceneLoop::iteration(0.016);
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		reader.join();
		return result;
	};
	Ref<Image> first = read_on_thread();
	ASSERT_TRUE(first.is_valid());
	expect_color(first, 5, 5, Color(1, 0, 0));

	// Changes show from the next frame on.
	rect->set_color(Color(0, 1, 0));
	Ref<Image> before_frame;
	// Read before any frame runs, so it still shows the red of the last frame drawn.
	std::thread([&]() { before_frame = texture->get_image(); }).join();
	expect_color(before_frame, 5, 5, Color(1, 0, 0));
	internal::SceneLoop::iteration(0.016);
	Ref<Image> after_frame;
	std::thread([&]() { after_frame = texture->get_image(); }).join();
	expect_color(after_frame, 5, 5, Color(0, 1, 0));
}

} // namespace
