/*
 * Renders a viewport's 2D scene into an image in software. render_viewport_canvas gathers the
 * viewport and its visible canvas layers, sorts them by layer, and has one CanvasPass walk each
 * canvas's children into a shared CanvasPainter. CanvasPass recurses through the node tree,
 * combining modulate colours and reading each item's global canvas transform, then draws Controls
 * by their class with colours from a ThemePalette and draws Sprite2D nodes as image regions.
 * Inside the editor it uses the editor palette for the editor's own controls and, on reaching the
 * edited scene's parent, draws that scene offset into the main screen with its frame and axes.
 * Node properties are read by name through Object::get, falling back to defaults when a value has
 * another type.
 */
#include "render/canvas_renderer.h"

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/canvas_layer.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/style_box_flat.hpp>
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/window.hpp>

#include "render/canvas_painter.h"
#include "render/font_face.h"
#include "render/theme_palette.h"
#include "scene/edited_scene_view.h"

#include <algorithm>
#include <vector>

namespace godot::internal {

namespace {

// Component-wise product, alpha included, used to stack modulate colours; white (1,1,1,1) leaves a
// colour unchanged.
Color multiply(const Color &p_a, const Color &p_b) {
	return Color(p_a.r * p_b.r, p_a.g * p_b.g, p_a.b * p_b.b, p_a.a * p_b.a);
}

// Any value not of type COLOR, such as the nil that get returns for a property the object lacks,
// yields p_default; the other property helpers below keep the same rule for their own types.
Color color_property(const Object *p_object, const char *p_name, const Color &p_default) {
	Variant value = p_object->get(p_name);
	return value.get_type() == Variant::COLOR ? Color(value) : p_default;
}

// Missing or non-string text gives an empty String, which callers treat as nothing to draw.
String text_property(const Object *p_object) {
	Variant value = p_object->get("text");
	return value.get_type() == Variant::STRING ? String(value) : String();
}

int64_t int_property(const Object *p_object, const char *p_name, int64_t p_default) {
	Variant value = p_object->get(p_name);
	return value.get_type() == Variant::INT ? int64_t(value) : p_default;
}

bool bool_property(const Object *p_object, const char *p_name, bool p_default) {
	Variant value = p_object->get(p_name);
	return value.get_type() == Variant::BOOL ? bool(value) : p_default;
}

Vector2 vector2_property(const Object *p_object, const char *p_name, const Vector2 &p_default) {
	Variant value = p_object->get(p_name);
	return value.get_type() == Variant::VECTOR2 ? Vector2(value) : p_default;
}

// Shrinks the rect by the margins on each side: (0,0,100,30) inset by 8 and 0 gives (8,0,84,30);
// margins over half the size give a negative size.
Rect2 inset(const Rect2 &p_rect, double p_horizontal, double p_vertical) {
	return Rect2(p_rect.position + Vector2(p_horizontal, p_vertical), p_rect.size - Vector2(2 * p_horizontal, 2 * p_vertical));
}

// 1 maps to CENTER, 2 to END, and any other value, including 0 and 3, to BEGIN.
TextAlign text_align(int64_t p_alignment) {
	switch (p_alignment) {
		case 1:
			return TextAlign::CENTER;
		case 2:
			return TextAlign::END;
		default:
			return TextAlign::BEGIN;
	}
}

// One pass over a canvas: the items of one canvas layer (or of the viewport's own canvas).
class CanvasPass {
public:
	// scene_parent stays null outside the editor, so draw_node never takes the edited-scene branch
	// there.
	CanvasPass(CanvasPainter &p_painter, const ThemePalette &p_game, const ThemePalette &p_editor, bool p_in_editor) :
			painter(p_painter), game_palette(p_game), editor_palette(p_editor), in_editor(p_in_editor) {
		scene_parent = in_editor ? EditedSceneView::get_scene_parent() : nullptr;
	}

	// Passing true includes internal children; children are drawn in child order, so each later
	// child paints over the earlier ones.
	void draw_children(Node *p_node, const Color &p_modulate, bool p_edited) {
		for (int i = 0; i < p_node->get_child_count(true); i++) {
			draw_node(p_node->get_child(i, true), p_modulate, p_edited);
		}
	}

private:
	CanvasPainter &painter;
	const ThemePalette &game_palette;
	const ThemePalette &editor_palette;
	bool in_editor = false;
	Node *scene_parent = nullptr;
	// The edited scene's placement inside the editor's main screen.
	Transform2D edited_view;

	void draw_node(Node *p_node, const Color &p_modulate, bool p_edited) {
		if (Object::cast_to<Window>(p_node) || Object::cast_to<CanvasLayer>(p_node) || Object::cast_to<Viewport>(p_node)) {
			return; // other canvases and windows are drawn on their own
		}
		if (p_node == scene_parent) {
			draw_edited_scene(p_node);
			return;
		}
		CanvasItem *item = Object::cast_to<CanvasItem>(p_node);
		// Nodes that are not canvas items draw nothing themselves but still pass the modulate and
		// the edited flag on to their children.
		if (item == nullptr) {
			draw_children(p_node, p_modulate, p_edited);
			return;
		}
		// A hidden item hides its whole subtree, since its children are never reached.
		if (!item->is_visible()) {
			return;
		}
		// modulate is passed on to children while self_modulate tints only this item: a parent
		// modulate of (1,1,1,0.5) and a self_modulate of (1,0,0,1) draw the item half-transparent
		// red and its children only half-transparent.
		Color modulate = multiply(p_modulate, color_property(item, "modulate", Color(1, 1, 1, 1)));
		Color self_modulate = multiply(modulate, color_property(item, "self_modulate", Color(1, 1, 1, 1)));
		Transform2D xform = item->get_global_transform_with_canvas();
		// Items of the edited scene get edited_view prefixed, which draw_edited_scene sets before
		// descending, so they land inside the main screen.
		if (p_edited) {
			xform = edited_view * xform;
		}
		painter.set_transform(xform);
		// The editor palette is for the editor's own UI; the edited scene and the running game use
		// the game palette.
		const ThemePalette &palette = (in_editor && !p_edited) ? editor_palette : game_palette;
		Control *control = Object::cast_to<Control>(item);
		bool clip = control != nullptr && control->is_clipping_contents();
		if (control) {
			draw_control(control, palette, self_modulate);
		} else {
			draw_node2d(item, self_modulate);
		}
		// The clip is pushed after the control has drawn itself, so it limits only the children,
		// to the control's local rect under this item's transform.
		if (clip) {
			painter.push_clip(Rect2(Vector2(), control->get_size()));
		}
		draw_children(p_node, modulate, p_edited);
		if (clip) {
			painter.pop_clip();
		}
	}

	// The editor's 2D view: the edited scene over the viewport's grey, with its origin inside the view.
	void draw_edited_scene(Node *p_scene_parent) {
		// The scene parent's parent is taken as the main screen; without a visible Control there,
		// nothing of the edited scene is drawn.
		Control *screen = Object::cast_to<Control>(p_scene_parent->get_parent());
		if (screen == nullptr || !screen->is_visible_in_tree()) {
			return;
		}
		Rect2 rect = screen->get_global_rect();
		// The screen rect is global, so the identity transform is set before clipping and filling
		// with the game clear colour.
		painter.set_transform(Transform2D());
		painter.push_clip(rect);
		painter.fill_rect(rect, game_palette.clear_color);
		Vector2 origin = rect.position + editor_palette.edited_scene_origin;
		// The project window size from the settings, 1152x648 by default and also when no
		// ProjectSettings singleton exists.
		Vector2 window = ProjectSettings::get_singleton() ? Vector2(
																	double(ProjectSettings::get_singleton()->get_setting("display/window/size/viewport_width", 1152)),
																	double(ProjectSettings::get_singleton()->get_setting("display/window/size/viewport_height", 648)))
														  : Vector2(1152, 648);
		// A pure translation to origin; draw_node multiplies it onto each edited item's canvas
		// transform.
		edited_view = Transform2D(0, origin);
		draw_children(p_scene_parent, Color(1, 1, 1, 1), true);
		// Reset because the last item drawn leaves its own transform on the painter.
		painter.set_transform(Transform2D());
		// The project window's frame and the two axes, as the 2D editor shows them.
		Color frame(0.5f, 0.5f, 1.0f, 0.8f);
		// Only the right and bottom edges of the window rect are drawn, from its top-right and
		// bottom-left corners to the bottom-right one; its top and left edges lie on the axes.
		painter.draw_line(origin + Vector2(window.x, 0), origin + window, frame);
		painter.draw_line(origin + Vector2(0, window.y), origin + window, frame);
		// The red x axis and green y axis cross at origin and span the whole screen rect; the clip
		// pushed above keeps all of it inside the screen.
		painter.draw_line(Vector2(rect.position.x, origin.y), Vector2(rect.position.x + rect.size.x, origin.y), Color(0.96f, 0.35f, 0.41f, 0.8f));
		painter.draw_line(Vector2(origin.x, rect.position.y), Vector2(origin.x, rect.position.y + rect.size.y), Color(0.56f, 0.84f, 0.29f, 0.8f));
		painter.pop_clip();
	}

	void draw_node2d(CanvasItem *p_item, const Color &p_modulate) {
		// Among canvas items that are not Controls, only Sprite2D draws anything.
		if (!p_item->is_class("Sprite2D")) {
			return;
		}
		Ref<Texture2D> texture = p_item->get("texture");
		if (texture.is_null()) {
			return;
		}
		Ref<Image> image = texture->get_image();
		if (image.is_null()) {
			return;
		}
		// Frame counts below 1 are raised to 1 so the division and modulo below are defined.
		int hframes = std::max<int64_t>(1, int_property(p_item, "hframes", 1));
		int vframes = std::max<int64_t>(1, int_property(p_item, "vframes", 1));
		int frame = int(int_property(p_item, "frame", 0));
		// Example: a 128x64 texture with hframes 4 and vframes 2 gives 32x32 cells, and frame 5
		// picks column 5 % 4 = 1, row 5 / 4 = 1, so region (32,32,32,32).
		Vector2 size(image->get_width() / double(hframes), image->get_height() / double(vframes));
		if (hframes > 1 || vframes > 1) {
			image = image->get_region(Rect2i(Vector2i(int(size.x) * (frame % hframes), int(size.y) * (frame / hframes)), Vector2i(size)));
		}
		Vector2 position = vector2_property(p_item, "offset", Vector2());
		if (bool_property(p_item, "centered", true)) {
			// Centring moves the top-left back by half the cell, floored: a 32x32 cell at offset
			// (0,0) starts at (-16,-16), and a 33-wide one at x -16.
			position -= (size / 2).floor();
		}
		painter.draw_image(image, Rect2(position, size), p_modulate, bool_property(p_item, "flip_h", false), bool_property(p_item, "flip_v", false));
	}

	// Only an explicit stylebox override replaces p_default. A non-flat override draws neither
	// centre nor border; a StyleBoxFlat's top border width and top-left radius are applied to
	// every side and corner. Modulation is applied last, to whichever colours result.
	BoxStyle box_style(Control *p_control, const char *p_name, const BoxStyle &p_default, const Color &p_modulate) {
		BoxStyle style = p_default;
		Ref<StyleBox> box = p_control->has_theme_stylebox_override(p_name) ? p_control->get_theme_stylebox(p_name) : Ref<StyleBox>();
		if (box.is_valid()) {
			if (!box->is_class("StyleBoxFlat")) {
				style.draw_center = false;
				style.border_width = 0;
			} else {
				style.background = color_property(box.ptr(), "bg_color", style.background);
				style.border_color = color_property(box.ptr(), "border_color", style.border_color);
				style.border_width = int(int_property(box.ptr(), "border_width_top", style.border_width));
				style.corner_radius = double(int_property(box.ptr(), "corner_radius_top_left", int64_t(style.corner_radius)));
				style.draw_center = bool_property(box.ptr(), "draw_center", true);
			}
		}
		style.background = multiply(style.background, p_modulate);
		style.border_color = multiply(style.border_color, p_modulate);
		return style;
	}

	// An overridden font_color replaces p_default; either way the modulate tints the result.
	Color font_color(Control *p_control, const Color &p_default, const Color &p_modulate) {
		Color color = p_control->has_theme_color_override("font_color") ? p_control->get_theme_color("font_color") : p_default;
		return multiply(color, p_modulate);
	}

	double font_size(Control *p_control, const ThemePalette &p_palette) {
		if (p_control->has_theme_font_size_override("font_size")) {
			return p_control->get_theme_font_size("font_size");
		}
		return p_palette.font_size;
	}

	// p_valign 1 centres the block and 2 puts it at the bottom; any other value keeps it at the
	// top. Spacing goes between lines, not after the last: line height 23, spacing 3 and two lines
	// give 26-pixel rows and a 49-pixel block, and in a 100-pixel rect centring adds floor(51 / 2)
	// = 25 to the top.
	void draw_text_block(Control *p_control, const String &p_text, const Rect2 &p_rect, double p_size, const Color &p_color, TextAlign p_align, int64_t p_valign, double p_spacing) {
		PackedStringArray lines = p_text.split("\n");
		double line = CanvasPainter::line_height(p_size) + p_spacing;
		double total = line * lines.size() - p_spacing;
		double top = p_rect.position.y;
		if (p_valign == 1) {
			top += std::floor((p_rect.size.y - total) / 2.0);
		} else if (p_valign == 2) {
			top += p_rect.size.y - total;
		}
		for (int i = 0; i < lines.size(); i++) {
			Rect2 row(p_rect.position.x, top + line * i, p_rect.size.x, line);
			// Each row is exactly one row high and its text sits at the row's top rather than
			// centred in it.
			painter.draw_text_line(lines[i], row, p_size, p_color, p_align, false);
		}
	}

	// Classes are tested in order with is_class, which also matches subclasses, so the first
	// matching branch decides the look; a control of any other class draws nothing itself, though
	// its children are still drawn.
	void draw_control(Control *p_control, const ThemePalette &p_palette, const Color &p_modulate) {
		Rect2 rect(Vector2(), p_control->get_size());
		double size = font_size(p_control, p_palette);
		if (p_control->is_class("ColorRect")) {
			painter.fill_rect(rect, multiply(color_property(p_control, "color", Color(1, 1, 1, 1)), p_modulate));
		} else if (p_control->is_class("TextureRect")) {
			Ref<Texture2D> texture = p_control->get("texture");
			if (texture.is_valid()) {
				// The texture's image is stretched over the whole control rect, with no other
				// TextureRect property consulted.
				painter.draw_image(texture->get_image(), rect, p_modulate, bool_property(p_control, "flip_h", false), bool_property(p_control, "flip_v", false));
			}
		} else if (p_control->is_class("Label")) {
			draw_text_block(p_control, text_property(p_control), rect, size, font_color(p_control, p_palette.label_font, p_modulate),
					text_align(int_property(p_control, "horizontal_alignment", 0)), int_property(p_control, "vertical_alignment", 0), p_palette.line_spacing);
		} else if (p_control->is_class("BaseButton")) {
			// Every BaseButton subclass goes through draw_button, since this branch is reached
			// before the text-field ones.
			draw_button(p_control, rect, size, p_palette, p_modulate);
		} else if (p_control->is_class("LineEdit")) {
			painter.draw_box(rect, box_style(p_control, "normal", p_palette.field, p_modulate));
			String text = text_property(p_control);
			Color color = font_color(p_control, p_palette.font, p_modulate);
			if (text.is_empty()) {
				// An empty field shows placeholder_text in the placeholder colour; a font_color
				// override does not apply to it.
				text = String(p_control->get("placeholder_text"));
				color = multiply(p_palette.placeholder_font, p_modulate);
			}
			painter.draw_text_line(text, inset(rect, p_palette.field_margin, 0), size, color, TextAlign::BEGIN, true);
		} else if (p_control->is_class("TextEdit") || p_control->is_class("RichTextLabel")) {
			bool rich = p_control->is_class("RichTextLabel");
			if (!rich) {
				painter.draw_box(rect, box_style(p_control, "normal", p_palette.field, p_modulate));
			}
			// A RichTextLabel's text comes from get_parsed_text, falling back to the text property
			// when the call returns no String; it gets no field box and no margin.
			Variant parsed = rich ? p_control->call("get_parsed_text") : Variant();
			String text = parsed.get_type() == Variant::STRING ? String(parsed) : text_property(p_control);
			painter.push_clip(rect);
			draw_text_block(p_control, text, inset(rect, rich ? 0 : p_palette.field_margin, rich ? 0 : p_palette.field_margin), size, font_color(p_control, rich ? p_palette.label_font : p_palette.font, p_modulate), TextAlign::BEGIN, 0, p_palette.line_spacing);
			painter.pop_clip();
		} else if (p_control->is_class("TabContainer")) {
			draw_tabs(Object::cast_to<TabContainer>(p_control), rect, size, p_palette, p_modulate);
		} else if (p_control->is_class("Tree")) {
			draw_tree(Object::cast_to<Tree>(p_control), rect, size, p_palette, p_modulate);
		} else if (p_control->is_class("Panel") || p_control->is_class("PanelContainer")) {
			// A PanelContainer falls back to the palette's panel_container style, a Panel to its
			// panel style.
			const BoxStyle &fallback = (p_control->is_class("PanelContainer") ? p_palette.panel_container : p_palette.panel);
			painter.draw_box(rect, box_style(p_control, "panel", fallback, p_modulate));
		}
	}

	// Non-flat buttons always draw their normal or pressed box; flat ones draw a box only while
	// pressed. The text colour prefers disabled over pressed over normal, and a font_color
	// override replaces any of them.
	void draw_button(Control *p_control, const Rect2 &p_rect, double p_size, const ThemePalette &p_palette, const Color &p_modulate) {
		bool flat = bool_property(p_control, "flat", false);
		bool pressed = bool_property(p_control, "button_pressed", false);
		bool disabled = bool_property(p_control, "disabled", false);
		if (!flat) {
			painter.draw_box(p_rect, box_style(p_control, pressed ? "pressed" : "normal", pressed ? p_palette.button_pressed : p_palette.button, p_modulate));
		} else if (pressed) {
			painter.draw_box(p_rect, box_style(p_control, "pressed", p_palette.button_pressed, p_modulate));
		}
		String text = text_property(p_control);
		if (text.is_empty()) {
			return;
		}
		Color color = disabled ? p_palette.disabled_font : (pressed ? p_palette.pressed_font : p_palette.font);
		// LinkButton text always starts at the left; other buttons read alignment, defaulting to
		// 1, which centres it.
		TextAlign align = p_control->is_class("LinkButton") ? TextAlign::BEGIN : text_align(int_property(p_control, "alignment", 1));
		Rect2 inner = inset(p_rect, p_palette.button_margin, 0);
		painter.draw_text_line(text, inner, p_size, font_color(p_control, color, p_modulate), align, true);
	}

	void draw_tabs(TabContainer *p_tabs, const Rect2 &p_rect, double p_size, const ThemePalette &p_palette, const Color &p_modulate) {
		// The tab bar is one text line plus both vertical margins high, and the panel box fills
		// the rect below it.
		double bar = CanvasPainter::line_height(p_size) + 2 * p_palette.tab_margin_v;
		painter.draw_box(Rect2(p_rect.position + Vector2(0, bar), p_rect.size - Vector2(0, bar)), box_style(p_tabs, "panel", p_palette.panel_container, p_modulate));
		if (!bool_property(p_tabs, "tabs_visible", true)) {
			return;
		}
		// Tabs run left to right from x 0, each as wide as its title plus both horizontal margins;
		// the tab boxes use the palette's styles unmodulated, while titles are modulated,
		// unselected ones in the placeholder colour.
		double x = 0;
		for (int i = 0; i < p_tabs->get_tab_count(); i++) {
			String title = p_tabs->get_tab_title(i);
			double width = FontFace::get_default().measure(title, p_size).width + 2 * p_palette.tab_margin_h;
			bool current = i == p_tabs->get_current_tab();
			Rect2 tab(x, 0, width, bar);
			painter.draw_box(tab, current ? p_palette.tab_selected : p_palette.tab_unselected);
			painter.draw_text_line(title, tab, p_size, multiply(current ? p_palette.font : p_palette.placeholder_font, p_modulate), TextAlign::CENTER, true);
			x += width;
		}
	}

	// Rows are drawn depth first from an explicit stack. A hidden root gets depth -1, so it is
	// neither drawn nor checked for collapse and its children start at depth 0. Each row is
	// indented 8 plus 16 per level, so depth 2 starts at x 40.
	void draw_tree(Tree *p_tree, const Rect2 &p_rect, double p_size, const ThemePalette &p_palette, const Color &p_modulate) {
		painter.draw_box(p_rect, p_palette.field);
		painter.push_clip(p_rect);
		double row = CanvasPainter::line_height(p_size) + 6;
		double y = 2;
		TreeItem *root = p_tree->get_root();
		bool hide_root = bool_property(p_tree, "hide_root", false);
		std::vector<std::pair<TreeItem *, int>> stack;
		if (root) {
			stack.emplace_back(root, hide_root ? -1 : 0);
		}
		// The walk stops once the next row would start below the tree's height.
		while (!stack.empty() && y < p_rect.size.y) {
			auto [item, depth] = stack.back();
			stack.pop_back();
			if (depth >= 0) {
				painter.draw_text_line(item->get_text(0), Rect2(8 + depth * 16, y, p_rect.size.x, row), p_size, multiply(p_palette.font, p_modulate), TextAlign::BEGIN, true);
				y += row;
			}
			if (item->is_collapsed() && depth >= 0) {
				continue;
			}
			std::vector<TreeItem *> children;
			for (TreeItem *child = item->get_first_child(); child; child = child->get_next()) {
				children.push_back(child);
			}
			// Children are pushed in reverse so the first child is popped, and drawn, first.
			for (auto it = children.rbegin(); it != children.rend(); ++it) {
				stack.emplace_back(*it, depth + 1);
			}
		}
		painter.pop_clip();
	}
};

} // namespace

// Returns a null image when the viewport has no area.
Ref<Image> render_viewport_canvas(const Viewport *p_viewport) {
	Vector2i size = p_viewport->_get_viewport_size();
	if (size.x <= 0 || size.y <= 0) {
		return Ref<Image>();
	}
	bool transparent = p_viewport->has_transparent_background();
	ThemePalette game = ThemePalette::game();
	ThemePalette editor = ThemePalette::editor();
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings && settings->has_setting("rendering/environment/defaults/default_clear_color")) {
		game.clear_color = settings->get_setting("rendering/environment/defaults/default_clear_color");
	}
	Viewport *viewport = const_cast<Viewport *>(p_viewport);
	// The editor look applies only to a viewport with no parent, and only while the editor is
	// shown.
	bool in_editor = EditedSceneView::is_editor_shown() && viewport->get_parent() == nullptr;
	CanvasPainter painter(size.x, size.y);
	// A transparent viewport clears to zero alpha, matching the alpha channel kept by to_image
	// below.
	painter.clear(transparent ? Color(0, 0, 0, 0) : (in_editor ? editor.clear_color : game.clear_color));

	// The viewport's own canvas is layer 0; canvas layers come before or after it by their layer.
	std::vector<std::pair<int, Node *>> canvases;
	canvases.emplace_back(0, viewport);
	// Walks the whole tree with an explicit stack, so layers nested in other layers are found too;
	// nested viewports are skipped together with their subtrees, since they are never pushed,
	// while hidden layers are left out but still searched below.
	std::vector<Node *> pending(1, viewport);
	while (!pending.empty()) {
		Node *node = pending.back();
		pending.pop_back();
		for (int i = 0; i < node->get_child_count(true); i++) {
			Node *child = node->get_child(i, true);
			if (Object::cast_to<Viewport>(child)) {
				continue;
			}
			CanvasLayer *layer = Object::cast_to<CanvasLayer>(child);
			if (layer && layer->is_visible()) {
				canvases.emplace_back(layer->get_layer(), layer);
			}
			pending.push_back(child);
		}
	}
	// stable_sort keeps equal layers in the order found, so the viewport's own canvas, added
	// first, is drawn before other layer-0 layers; lower layers are drawn first and higher ones
	// over them.
	std::stable_sort(canvases.begin(), canvases.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
	CanvasPass pass(painter, game, editor, in_editor);
	for (const auto &canvas : canvases) {
		pass.draw_children(canvas.second, Color(1, 1, 1, 1), false);
	}
	return painter.to_image(transparent);
}

} // namespace godot::internal
