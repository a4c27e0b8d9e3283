/*
 * Drives built-in scene widgets inside the scene test fixture and checks their state and the
 * signals they emit. Each test connects signals to a Recorder through callable_mp and binds a
 * label string, so each emission appends one text entry to Recorder::calls. The test then compares
 * the whole sequence at the end. Some steps call frame() so that layout passes and queued signals
 * have run before the assertions. Widgets are added under root, which the fixture supplies.
 */
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/popup_panel.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/text_edit.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "scene_test_support.h"

using namespace godot;

namespace {

// Signal sink that needs no bound methods, because callable_mp targets its members directly;
// _bind_methods therefore stays empty.
class Recorder : public Object {
	GDCLASS(Recorder, Object)

protected:
	static void _bind_methods() {}

public:
	// One entry per received call, in arrival order, kept as std::string so gtest can compare and
	// print whole vectors.
	std::vector<std::string> calls;
	void note(const String &p_what) { calls.push_back(p_what.utf8().get_data()); }
	// Bound arguments come after the signal's own arguments, so p_value is the emitted value and
	// p_what the bound label; toggled(true) bound to "toggled" records "toggled true".
	void note_value(const Variant &p_value, const String &p_what) { calls.push_back(std::string(p_what.utf8().get_data()) + " " + p_value.stringify().utf8().get_data()); }
};

class SceneWidgets : public scene_test::SceneTest {
protected:
	Recorder *recorder = nullptr;
	// The recorder is created after the base set-up and deleted before the base tear-down, so it
	// exists for the whole test body.
	void SetUp() override {
		SceneTest::SetUp();
		recorder = memnew(Recorder);
	}
	void TearDown() override {
		memdelete(recorder);
		SceneTest::TearDown();
	}
};

} // namespace

TEST_F(SceneWidgets, NodesPrintAndSetPropertiesByName) {
	Node *node = memnew(Node);
	root->add_child(node);
	node->set("name", "Named");
	node->set("process_mode", Node::PROCESS_MODE_ALWAYS);
	node->set("editor_description", "note");
	EXPECT_EQ(String(node->get_name()), String("Named"));
	EXPECT_EQ(int64_t(node->get("process_mode")), int64_t(Node::PROCESS_MODE_ALWAYS));
	EXPECT_EQ(String(node->get("editor_description")), String("note"));
	String text = Variant(node).stringify();
	EXPECT_TRUE(text.begins_with("Named:<Node#")) << text.utf8().get_data();
	// A node without a name prints only its class and id.
	EXPECT_EQ(Variant(memnew(Node)).stringify().begins_with("<Node#"), true);
}

TEST_F(SceneWidgets, RichTextLabelParsesBbcode) {
	RichTextLabel *rtl = memnew(RichTextLabel);
	root->add_child(rtl);
	rtl->set_use_bbcode(true);
	rtl->set_text("[b]Bold[/b] and [color=red]red[/color] [lb]x[rb] [unknown]tag [url=https://a.b]link[/url]");
	// Known tags are dropped, [lb] and [rb] become brackets, and the unrecognised [unknown] tag
	// stays as literal text.
	EXPECT_EQ(rtl->get_parsed_text(), String("Bold and red [x] [unknown]tag link"));
	rtl->append_text("\n[i]more[/i]");
	// The appended text starts with a line break, which opens a second paragraph.
	EXPECT_EQ(rtl->get_paragraph_count(), 2);
	EXPECT_TRUE(rtl->get_text().begins_with("[b]Bold")) << "append_text leaves the text property";
	rtl->clear();
	// add_text inserts plain text without BBCode parsing, so the tags remain in the parsed text.
	rtl->add_text("[b]raw[/b]");
	EXPECT_EQ(rtl->get_parsed_text(), String("[b]raw[/b]"));

	rtl->connect("meta_clicked", callable_mp(recorder, &Recorder::note_value).bind(String("meta")));
	// Emits meta_clicked with the given meta value, as a click on the link would.
	rtl->_click_meta("https://a.b");
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{ "meta https://a.b" }));
}

TEST_F(SceneWidgets, ButtonsEmitPressedAndToggled) {
	Button *button = memnew(Button);
	root->add_child(button);
	button->set_text("Go");
	button->connect("pressed", callable_mp(recorder, &Recorder::note).bind(String("pressed")));
	button->connect("toggled", callable_mp(recorder, &Recorder::note_value).bind(String("toggled")));
	button->_press();
	button->set_disabled(true);
	// A press while disabled emits nothing, so only two "pressed" entries appear in the end.
	button->_press();
	button->set_disabled(false);
	button->set_toggle_mode(true);
	// In toggle mode a single press emits both pressed and toggled(true).
	button->_press();
	EXPECT_TRUE(button->is_pressed());
	// Clears the pressed state without emitting toggled, as the recorded list confirms.
	button->set_pressed_no_signal(false);
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{ "pressed", "pressed", "toggled true" }));
	EXPECT_EQ(String(button->get("text")), String("Go"));
}

TEST_F(SceneWidgets, TreeItemsFormAnOrderedTree) {
	Tree *tree_control = memnew(Tree);
	root->add_child(tree_control);
	TreeItem *top = tree_control->create_item();
	TreeItem *a = tree_control->create_item(top);
	// No parent is given, so c goes under the existing root item top, after a.
	TreeItem *c = tree_control->create_item();
	// Index 1 inserts b between a and c instead of appending it.
	TreeItem *b = tree_control->create_item(top, 1);
	a->set_text(0, "a");
	b->set_text(0, "b");
	c->set_text(0, "c");
	EXPECT_EQ(tree_control->get_root(), top);
	EXPECT_EQ(top->get_first_child(), a);
	EXPECT_EQ(a->get_next(), b);
	EXPECT_EQ(b->get_next(), c) << "create_item() without a parent adds to the root";
	EXPECT_EQ(top->get_child_count(), 3);
	EXPECT_EQ(a->get_next_in_tree(), b);

	tree_control->connect("item_selected", callable_mp(recorder, &Recorder::note).bind(String("item_selected")));
	b->select(0);
	EXPECT_EQ(tree_control->get_selected(), b);
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{ "item_selected" }));
	// Deleting the selected item clears the selection and unlinks the item from its siblings.
	memdelete(b);
	EXPECT_EQ(tree_control->get_selected(), nullptr);
	EXPECT_EQ(a->get_next(), c);
	tree_control->clear();
	EXPECT_EQ(tree_control->get_root(), nullptr);
}

TEST_F(SceneWidgets, TextEditEditsLinesCaretsAndSelections) {
	TextEdit *edit = memnew(TextEdit);
	root->add_child(edit);
	edit->set_text("first\nsecond");
	EXPECT_EQ(edit->get_line_count(), 2);
	EXPECT_EQ(edit->get_line(1), String("second"));
	edit->set_caret_line(1);
	edit->set_caret_column(3);
	edit->insert_text_at_caret("A\nB");
	EXPECT_EQ(edit->get_text(), String("first\nsecA\nBond"));
	EXPECT_EQ(edit->get_caret_line(), 2);
	EXPECT_EQ(edit->get_caret_column(), 1);
	edit->select(0, 1, 1, 3);
	EXPECT_EQ(edit->get_selected_text(), String("irst\nsec"));
	edit->insert_text_at_caret("-");
	EXPECT_EQ(edit->get_text(), String("f-A\nBond"));
	// One undo reverts both the removal and the insertion of the replacement.
	edit->undo();
	EXPECT_EQ(edit->get_text(), String("first\nsecA\nBond"));
	EXPECT_EQ(edit->search("bond", 0, 0, 0), Vector2i(0, 2));
	EXPECT_EQ(edit->search("bond", TextEdit::SEARCH_MATCH_CASE, 0, 0), Vector2i(-1, -1));

	edit->connect("text_changed", callable_mp(recorder, &Recorder::note).bind(String("text_changed")));
	edit->set_line(0, "x");
	edit->set_line(1, "y");
	// The frame lets the queued text_changed fire once for both edits.
	frame(0.001);
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{ "text_changed" })) << "one signal per flush";
}

TEST_F(SceneWidgets, BoxContainersStackChildrenByMinimumSize) {
	VBoxContainer *box = memnew(VBoxContainer);
	root->add_child(box);
	box->set_size(Vector2(200, 300));
	Label *first = memnew(Label);
	first->set_text("Hi");
	Label *second = memnew(Label);
	second->set_text("There");
	second->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	box->add_child(first);
	box->add_child(second);
	// Containers lay out their children on a later pass, so a frame runs before positions and
	// sizes are read.
	frame(0.001);
	EXPECT_EQ(first->get_position(), Vector2(0, 0));
	EXPECT_EQ(first->get_size(), Vector2(200, 23));
	EXPECT_EQ(second->get_position(), Vector2(0, 27)) << "separation 4";
	// The expanding label takes the rest of the 300 px height: 300 - 27 = 273.
	EXPECT_EQ(second->get_size(), Vector2(200, 273));
	// Minimum height is 23 + 4 + 23 = 50: two label heights plus one separation.
	EXPECT_EQ(box->get_combined_minimum_size(), Vector2(45, 50)) << "\"There\" is 45 px wide in Godot's default font";

	HBoxContainer *row = memnew(HBoxContainer);
	root->add_child(row);
	row->set_size(Vector2(300, 40));
	Button *ok = memnew(Button);
	ok->set_text("OK");
	row->add_child(ok);
	// The spacer expands to take all the width the button leaves free.
	row->add_spacer(true);
	frame(0.001);
	EXPECT_EQ(ok->get_position().x, 300 - ok->get_size().x) << "a leading spacer pushes the button to the end";
}

TEST_F(SceneWidgets, TabsAndPopups) {
	TabContainer *tabs = memnew(TabContainer);
	root->add_child(tabs);
	Control *one = memnew(Control);
	one->set_name("One");
	Control *two = memnew(Control);
	two->set_name("Two");
	tabs->add_child(one);
	tabs->add_child(two);
	EXPECT_EQ(tabs->get_tab_count(), 2);
	// Only the current tab's control is shown, and adding the children keeps tab 0 current.
	EXPECT_TRUE(one->is_visible());
	EXPECT_FALSE(two->is_visible());
	tabs->connect("tab_changed", callable_mp(recorder, &Recorder::note_value).bind(String("tab_changed")));
	tabs->set_current_tab(1);
	EXPECT_FALSE(one->is_visible());
	EXPECT_EQ(tabs->get_current_tab_control(), two);
	// Tab titles come from the child node names.
	EXPECT_EQ(tabs->get_tab_title(1), String("Two"));

	PopupPanel *popup = memnew(PopupPanel);
	root->add_child(popup);
	EXPECT_FALSE(popup->is_visible());
	Label *content = memnew(Label);
	content->set_text("Popup");
	popup->add_child(content);
	popup->connect("popup_hide", callable_mp(recorder, &Recorder::note).bind(String("popup_hide")));
	content->connect("visibility_changed", callable_mp(recorder, &Recorder::note).bind(String("content visibility")));
	// Content of a hidden popup is not visible in the tree until popup_centered shows the window.
	EXPECT_FALSE(content->is_visible_in_tree());
	popup->popup_centered(Vector2i(200, 100));
	EXPECT_TRUE(content->is_visible_in_tree());
	EXPECT_TRUE(popup->is_visible());
	// The window takes the requested size, and the child label is stretched to fill it.
	EXPECT_EQ(popup->get_size(), Vector2i(200, 100));
	EXPECT_EQ(popup->get_position(), Vector2i(476, 274));
	EXPECT_EQ(content->get_size(), Vector2(200, 100));
	popup->hide();
	// Visibility_changed reaches the content once when the popup shows and again after popup_hide
	// when it hides.
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{ "tab_changed 1", "content visibility", "popup_hide", "content visibility" }));
}
