/*
 * Compares Control layout behaviour with rows that the engine recorded in control.jsonl. The
 * fixture adds a 1152x648 parent Control under the scene root. For each layout row a fresh child
 * is placed at (10,10) with size (100,40), the call named by the row's case is applied, and
 * anchors, offsets, position and size are compared exactly. Further tests cover minimum sizes, the
 * layout_mode and anchors_preset properties, theme overrides set by method and by property, and
 * how the edited scene root anchors to the project viewport size.
 */
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/label.hpp>

#include "scene_test_support.h"

#include <cmath>

using namespace godot;
using scene_test::golden_rows;
using scene_test::str;

namespace {

// SceneTest supplies the root and tree members used here.
class SceneControls : public scene_test::SceneTest {
protected:
	Control *parent = nullptr;

	void SetUp() override {
		SceneTest::SetUp();
		parent = memnew(Control);
		root->add_child(parent);
		parent->set_position(Vector2(0, 0));
		parent->set_size(Vector2(1152, 648));
	}

	// Every call adds one more child to parent.
	Control *fresh_child() {
		Control *child = memnew(Control);
		parent->add_child(child);
		child->set_position(Vector2(10, 10));
		child->set_size(Vector2(100, 40));
		return child;
	}
};

const char *const SIDE_NAMES[4] = { "SIDE_LEFT", "SIDE_TOP", "SIDE_RIGHT", "SIDE_BOTTOM" };

// An unknown name falls back to SIDE_LEFT.
Side side_named(const std::string &p_name) {
	for (int i = 0; i < 4; i++) {
		if (p_name == SIDE_NAMES[i]) {
			return Side(i);
		}
	}
	return SIDE_LEFT;
}

// Anchors and offsets are single precision in the engine; the golden doubles are those floats widened.
void expect_state(const Dictionary &p_state, Control *p_control, const std::string &p_what) {
	const char *anchors[4] = { "anchor_left", "anchor_top", "anchor_right", "anchor_bottom" };
	const char *offsets[4] = { "offset_left", "offset_top", "offset_right", "offset_bottom" };
	for (int i = 0; i < 4; i++) {
		// Exact equality holds because the golden doubles are widened floats; each value is read
		// both through its getter and through its property.
		EXPECT_EQ(double(p_state[anchors[i]]), p_control->get_anchor(Side(i))) << p_what << " " << anchors[i];
		EXPECT_EQ(double(p_state[offsets[i]]), p_control->get_offset(Side(i))) << p_what << " " << offsets[i];
		EXPECT_EQ(double(p_state[anchors[i]]), double(p_control->get(anchors[i]))) << p_what << " property " << anchors[i];
		EXPECT_EQ(double(p_state[offsets[i]]), double(p_control->get(offsets[i]))) << p_what << " property " << offsets[i];
	}
	Array position = p_state["position"];
	Array size = p_state["size"];
	EXPECT_EQ(double(position[0]), p_control->get_position().x) << p_what;
	EXPECT_EQ(double(position[1]), p_control->get_position().y) << p_what;
	EXPECT_EQ(double(size[0]), p_control->get_size().x) << p_what;
	EXPECT_EQ(double(size[1]), p_control->get_size().y) << p_what;
}

} // namespace

TEST_F(SceneControls, EveryLayoutRowMatchesTheEngine) {
	int checked = 0;
	for (const Dictionary &r : golden_rows("control.jsonl")) {
		std::string c = str(r["case"]);
		// The label joins the case with the row's optional fields, missing ones as empty strings,
		// to tell failing rows apart.
		std::string what = c + " " + str(r.get("preset_name", String())) + " " + str(r.get("side", String())) + " " + str(r.get("value", String())) + " " + str(r.get("keep_offset", String())) + " " + str(r.get("push_opposite_anchor", String()));
		// The setup row describes the parent, not a child.
		if (c == "setup") {
			expect_state(r["parent"], parent, what);
			continue;
		}
		// Rows without a state, such as the minimum size rows, belong to other tests.
		if (!r.has("state")) {
			continue;
		}
		Control *child = fresh_child();
		// Rows without a preset use 0.
		Control::LayoutPreset preset = Control::LayoutPreset(int64_t(r.get("preset", 0)));
		// The initial case applies nothing, so it checks the child's default state.
		if (c == "child initial (position (10,10) size (100,40))") {
		} else if (c == "set_anchors_preset(p, keep_offsets=false)") {
			child->set_anchors_preset(preset, false);
		} else if (c == "set_anchors_preset(p, keep_offsets=true)") {
			child->set_anchors_preset(preset, true);
		} else if (c == "set_anchors_preset(p, false) then set_offsets_preset(p, PRESET_MODE_MINSIZE, 0)") {
			child->set_anchors_preset(preset, false);
			child->set_offsets_preset(preset, Control::PRESET_MODE_MINSIZE, 0);
		} else if (c == "set_anchors_and_offsets_preset(p, PRESET_MODE_KEEP_SIZE, 5)") {
			child->set_anchors_and_offsets_preset(preset, Control::PRESET_MODE_KEEP_SIZE, 5);
		} else if (c == "set_anchor(side, value, keep_offset, push_opposite_anchor)") {
			child->set_anchor(side_named(str(r["side"])), double(r["value"]), bool(r["keep_offset"]), bool(r["push_opposite_anchor"]));
		} else if (c == "set_anchor(SIDE_RIGHT,0.3,false,false) then set_anchor(SIDE_LEFT,0.6,false,true)") {
			child->set_anchor(SIDE_RIGHT, 0.3, false, false);
			child->set_anchor(SIDE_LEFT, 0.6, false, true);
		} else if (c == "set_anchor(SIDE_RIGHT,0.3,false,false) then set_anchor(SIDE_LEFT,0.6,false,false)") {
			child->set_anchor(SIDE_RIGHT, 0.3, false, false);
			child->set_anchor(SIDE_LEFT, 0.6, false, false);
		} else if (c == "property anchor_top = 0.2") {
			child->set("anchor_top", 0.2);
		} else if (c == "set_anchor_and_offset(SIDE_BOTTOM, 1.0, -10)") {
			child->set_anchor_and_offset(SIDE_BOTTOM, 1.0, -10);
		} else {
			// An unknown case fails but is still compared and counted.
			ADD_FAILURE() << "unknown case " << c;
		}
		expect_state(r["state"], child, what);
		memdelete(child);
		checked++;
	}
	// 117 is the number of layout rows in the golden file.
	EXPECT_EQ(checked, 117);
}

TEST_F(SceneControls, MinimumSizesMatchTheEngine) {
	for (const Dictionary &r : golden_rows("control.jsonl")) {
		std::string c = str(r["case"]);
		Array out = r.get("out", Array());
		// A row whose out is missing or does not have two items gives a zero vector.
		Vector2 expected = out.size() == 2 ? Vector2(double(out[0]), double(out[1])) : Vector2();
		if (c == "Control.get_minimum_size() plain (not in tree)") {
			Control *control = memnew(Control);
			EXPECT_EQ(expected, control->get_minimum_size());
			memdelete(control);
		} else if (c == "Control.get_minimum_size() plain (in tree)") {
			// Unlike the case before it, this control is inside the tree.
			EXPECT_EQ(expected, fresh_child()->get_minimum_size());
		} else if (c == "custom_minimum_size (30,5): get_minimum_size / get_combined_minimum_size") {
			Control *control = fresh_child();
			control->set_custom_minimum_size(Vector2(30, 5));
			Array combined = r["combined"];
			EXPECT_EQ(expected, control->get_minimum_size());
			EXPECT_EQ(Vector2(double(combined[0]), double(combined[1])), control->get_combined_minimum_size());
		} else if (c == "Label 'Hi' get_minimum_size (headless, default theme font)") {
			Label *label = memnew(Label);
			parent->add_child(label);
			label->set_text("Hi");
			EXPECT_EQ(expected, label->get_minimum_size());
		}
	}
}

TEST_F(SceneControls, AnchorsPresetAndLayoutModeProperties) {
	Control *child = fresh_child();
	EXPECT_EQ(int64_t(child->get("layout_mode")), 0);
	EXPECT_EQ(int64_t(child->get("anchors_preset")), 0);
	// Presets do not apply to a control placed by position.
	child->set("anchors_preset", Control::PRESET_FULL_RECT);
	EXPECT_EQ(child->get_size(), Vector2(100, 40));
	child->set("layout_mode", 1);
	// With layout_mode 1 the full-rect preset fills the parent, 1152x648, and grows both ways.
	child->set("anchors_preset", Control::PRESET_FULL_RECT);
	EXPECT_EQ(int64_t(child->get("anchors_preset")), int64_t(Control::PRESET_FULL_RECT));
	EXPECT_EQ(child->get_size(), Vector2(1152, 648));
	EXPECT_EQ(child->get_h_grow_direction(), Control::GROW_DIRECTION_BOTH);
	EXPECT_EQ(int64_t(child->get("layout_mode")), 1);

	Control *orphan = memnew(Control);
	// A control that is not in the tree reports layout_mode 3.
	EXPECT_EQ(int64_t(orphan->get("layout_mode")), 3);
	EXPECT_EQ(int64_t(orphan->get("anchors_preset")), 0);
	memdelete(orphan);
}

TEST_F(SceneControls, ThemeOverridesByMethodAndProperty) {
	Control *child = fresh_child();
	child->add_theme_color_override("font_color", Color(1, 0, 0, 1));
	child->add_theme_constant_override("separation", 12);
	// The property path theme_override_font_sizes/font_size adds the same kind of override as the
	// add_theme_*_override methods.
	child->set("theme_override_font_sizes/font_size", 20);
	EXPECT_TRUE(child->has_theme_color_override("font_color"));
	EXPECT_EQ(Color(child->get("theme_override_colors/font_color")), Color(1, 0, 0, 1));
	EXPECT_EQ(child->get_theme_constant("separation"), 12);
	EXPECT_TRUE(child->has_theme_font_size_override("font_size"));
	EXPECT_EQ(child->get_theme_font_size("font_size"), 20);
	// Setting the override property to a nil Variant removes the override.
	child->set("theme_override_colors/font_color", Variant());
	EXPECT_FALSE(child->has_theme_color_override("font_color"));
}

TEST_F(SceneControls, EditedSceneControlsAnchorToTheProjectWindow) {
	// The edited scene root takes the project viewport size, 800x600, while a control outside it
	// fills the root at 1152x648.
	internal::SceneLoop::set_project_viewport_size(Vector2(800, 600));
	Control *scene = memnew(Control);
	root->add_child(scene);
	tree->set_edited_scene_root(scene);
	scene->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
	EXPECT_EQ(scene->get_size(), Vector2(800, 600));
	Control *outside = memnew(Control);
	root->add_child(outside);
	outside->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
	EXPECT_EQ(outside->get_size(), Vector2(1152, 648));
	// The default size is put back, so later tests see 1152x648.
	internal::SceneLoop::set_project_viewport_size(Vector2(1152, 648));
}
