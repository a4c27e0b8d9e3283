/*
 * Checks the engine's class catalogue against golden tables. The tests cover class parents and
 * instantiability, property defaults per exact class, fresh instance defaults, value conversion on
 * assignment, refusal of abstract classes, ClassDB queries, and what packing or saving a fresh
 * instance writes. Most tests iterate rows of classes.jsonl or editor_node_classes.jsonl and
 * compare them with ClassDBSingleton and ClassCatalogue answers, using var_to_str text for values.
 * AsTheEditor turns the editor hint on for its lifetime. ErrorCapture or a print handler collects
 * the engine's error output.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include "core/print.h"
#include "io/services.h"
#include "resources/class_catalogue.h"
#include "resources_test_support.h"
#include "variant/text_formats.h"

#include <gtest/gtest.h>

#include <map>

using namespace godot;
using resources_test::utf8;

namespace {

// Passes the byte length explicitly, so the whole std::string is decoded as UTF-8.
String text_of(const std::string &p_text) {
	return String::utf8(p_text.c_str(), int(p_text.size()));
}

// The class table was recorded inside the editor, where the editor's classes can be created.
struct AsTheEditor {
	// The hint is set in the constructor and cleared in the destructor. This keeps it off for
	// later tests even when an assertion returns early.
	AsTheEditor() { internal::set_editor_hint(true); }
	~AsTheEditor() { internal::set_editor_hint(false); }
};

class ResourcesCatalogue : public ::testing::Test {
protected:
	void SetUp() override { internal::EngineTypes::register_all(); }
};

TEST_F(ResourcesCatalogue, EveryClassHasItsParentAndInstantiability) {
	const AsTheEditor editor;
	ClassDBSingleton *db = ClassDBSingleton::get_singleton();
	int checked = 0;
	for (const internal::JsonNode &row : resources_test::golden_rows("classes.jsonl")) {
		// Singleton rows are skipped. The count at the end covers the 102 remaining rows, so
		// adding or dropping a golden row changes it.
		if (row.get_bool("singleton")) {
			continue;
		}
		StringName name(text_of(row.get_text("class")));
		SCOPED_TRACE(utf8(String(name)));
		ASSERT_TRUE(db->class_exists(name));
		EXPECT_EQ(utf8(String(db->get_parent_class(name))), row.get_text("parent"));
		EXPECT_EQ(db->can_instantiate(name), row.get_bool("can_instantiate"));
		checked++;
	}
	EXPECT_EQ(checked, 102);
	EXPECT_FALSE(db->class_exists("Nonexistent"));
	EXPECT_TRUE(db->is_parent_class("Label", "CanvasItem"));
	EXPECT_FALSE(db->is_parent_class("Label", "Node2D"));
}

TEST_F(ResourcesCatalogue, DefaultsFollowTheExactClass) {
	struct Row {
		const char *cls;
		const char *property;
		const char *value;
	};
	// The same property can have a different default per class. layout_mode is 0 on Control but 3
	// on Label, and mouse_filter is 0 on Control but 2 on Label. Expected values are var_to_str
	// text.
	const Row rows[] = {
		{ "Control", "layout_mode", "0" },
		{ "Control", "anchors_preset", "-1" },
		{ "Label", "layout_mode", "3" },
		{ "Label", "mouse_filter", "2" },
		{ "Label", "size_flags_vertical", "4" },
		{ "Control", "mouse_filter", "0" },
		{ "Node2D", "visible", "true" },
		{ "Sprite2D", "centered", "true" },
		{ "CollisionShape2D", "debug_color", "Color(0, 0, 0, 1)" },
		{ "RectangleShape2D", "size", "Vector2(20, 20)" },
		{ "RectangleShape2D", "custom_solver_bias", "0.0" },
		{ "StandardMaterial3D", "albedo_color", "Color(1, 1, 1, 1)" },
		{ "StyleBoxFlat", "content_margin_left", "-1.0" },
		{ "Node", "process_mode", "0" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string(row.cls) + "." + row.property);
		Variant value;
		ASSERT_TRUE(internal::ClassCatalogue::get_property_default(row.cls, row.property, value));
		EXPECT_EQ(utf8(internal::var_to_str(value)), row.value);
	}
	// Exact float32 defaults.
	Variant margin;
	ASSERT_TRUE(internal::ClassCatalogue::get_property_default("BoxShape3D", "margin", margin));
	// 0.04 stored as a 32-bit float and widened to double is 0.03999999910593033. An exact
	// comparison therefore shows the float32 value is kept.
	EXPECT_EQ(double(margin), 0.03999999910593033);
	// Virtual and abstract classes have no defaults.
	Variant none;
	EXPECT_FALSE(internal::ClassCatalogue::get_property_default("Texture2D", "resource_name", none));
	EXPECT_FALSE(internal::ClassCatalogue::get_property_default("CanvasItem", "visible", none));
}

TEST_F(ResourcesCatalogue, FreshInstancesHoldTheirClassDefaults) {
	const char *classes[] = { "Sprite2D", "CollisionShape2D", "Area2D", "Camera2D", "Timer", "StandardMaterial3D", "StyleBoxFlat", "BoxShape3D", "Gradient" };
	for (const char *cls : classes) {
		SCOPED_TRACE(cls);
		Variant instance = ClassDBSingleton::get_singleton()->instantiate(cls);
		Object *object = instance;
		ASSERT_NE(object, nullptr);
		EXPECT_EQ(utf8(object->get_class()), cls);
		EXPECT_TRUE(object->is_class(cls));
		const internal::CatalogueClass *entry = internal::ClassCatalogue::get(cls);
		ASSERT_NE(entry, nullptr);
		// Each inherited default of the class is read back through get_property_default. It is
		// compared, as text, with what the new object reports.
		for (const auto &inherited : entry->inherited_defaults) {
			Variant expected;
			ASSERT_TRUE(internal::ClassCatalogue::get_property_default(cls, inherited.first, expected));
			EXPECT_EQ(utf8(internal::var_to_str(object->get(inherited.first))), utf8(internal::var_to_str(expected))) << utf8(String(inherited.first));
		}
		// Only Node instances are freed explicitly.
		if (Node *node = Object::cast_to<Node>(object)) {
			memdelete(node);
		}
	}
}

TEST_F(ResourcesCatalogue, AssignmentConvertsAsTheEngineDoes) {
	Variant instance = ClassDBSingleton::get_singleton()->instantiate("CircleShape2D");
	Object *shape = instance;
	// An int assigned to the float radius is stored as FLOAT 3.0. A string that cannot convert is
	// rejected and leaves 3.0 in place.
	shape->set("radius", 3);
	EXPECT_EQ(shape->get("radius").get_type(), Variant::FLOAT);
	EXPECT_EQ(double(shape->get("radius")), 3.0);
	shape->set("radius", "text");
	EXPECT_EQ(double(shape->get("radius")), 3.0);

	Variant sprite_value = ClassDBSingleton::get_singleton()->instantiate("Sprite2D");
	Node *sprite = Object::cast_to<Node>(sprite_value.operator Object *());
	// The reverse also holds: 2.0 assigned to the integer hframes becomes INT.
	sprite->set("hframes", 2.0);
	EXPECT_EQ(sprite->get("hframes").get_type(), Variant::INT);
	// An object property takes objects of its class only.
	sprite->set("texture", instance);
	// A CircleShape2D is not a texture, so the property stays NIL.
	EXPECT_EQ(sprite->get("texture").get_type(), Variant::NIL);
	Variant texture = ClassDBSingleton::get_singleton()->instantiate("ImageTexture");
	sprite->set("texture", texture);
	EXPECT_EQ(sprite->get("texture"), texture);
	// Assigning nil clears the property again.
	sprite->set("texture", Variant());
	EXPECT_EQ(sprite->get("texture").get_type(), Variant::NIL);
	memdelete(sprite);
}

TEST_F(ResourcesCatalogue, AbstractClassesRefuseInstantiation) {
	// ErrorCapture gathers error lines for this scope. The last one must come from querying the
	// unknown class.
	resources_test::ErrorCapture errors;
	ClassDBSingleton *db = ClassDBSingleton::get_singleton();
	for (const char *cls : { "CanvasItem", "Shape2D", "Script", "Viewport", "CollisionObject2D" }) {
		EXPECT_FALSE(db->can_instantiate(cls)) << cls;
		// instantiate on an abstract class returns nil rather than an object.
		EXPECT_EQ(db->instantiate(cls).get_type(), Variant::NIL) << cls;
	}
	EXPECT_FALSE(db->can_instantiate("Nonexistent"));
	EXPECT_EQ(errors.lines.back(), "Cannot get class 'Nonexistent'.");
}

TEST_F(ResourcesCatalogue, ClassQueriesAnswerFromTheCatalogue) {
	ClassDBSingleton *db = ClassDBSingleton::get_singleton();
	EXPECT_TRUE(db->class_has_signal("Node", "ready"));
	EXPECT_TRUE(db->class_has_signal("Label", "ready"));
	EXPECT_FALSE(db->class_has_signal("Label", "ready_now"));
	EXPECT_TRUE(db->class_has_method("Node", "add_child"));
	// With no_inheritance set, Label has no add_child of its own, because the method comes from
	// Node.
	EXPECT_FALSE(db->class_has_method("Label", "add_child", true));
	EXPECT_EQ(db->class_get_integer_constant("Control", "PRESET_FULL_RECT"), 15);
	EXPECT_EQ(String(db->class_get_integer_constant_enum("Control", "PRESET_FULL_RECT")), String("LayoutPreset"));
	EXPECT_TRUE(db->class_has_enum("Label", "LayoutPreset"));
	// LayoutPreset is found on Label through Control, but not on Label alone.
	EXPECT_FALSE(db->class_has_enum("Label", "LayoutPreset", true));
	PackedStringArray constants = db->class_get_enum_constants("Node", "InternalMode");
	ASSERT_EQ(constants.size(), 3);
	EXPECT_EQ(constants[2], String("INTERNAL_MODE_BACK"));

	// With the own-only flag, RectangleShape2D lists just size. The full list adds its parents'
	// entries.
	TypedArray<Dictionary> own = db->class_get_property_list("RectangleShape2D", true);
	ASSERT_EQ(own.size(), 1);
	Dictionary size = own[0];
	EXPECT_EQ(String(size["name"]), String("size"));
	EXPECT_EQ(int64_t(size["type"]), int64_t(Variant::VECTOR2));
	TypedArray<Dictionary> all = db->class_get_property_list("RectangleShape2D");
	EXPECT_EQ(all.size(), 1 + 1 + 4); // own, Shape2D, Resource (group and three)

	PackedStringArray inheriters = db->get_inheriters_from_class("BoxContainer");
	EXPECT_TRUE(inheriters.has("VBoxContainer"));
	EXPECT_TRUE(inheriters.has("HBoxContainer"));
	// The list holds subclasses only, not the class asked about.
	EXPECT_FALSE(inheriters.has("BoxContainer"));
	PackedStringArray list = db->get_class_list();
	EXPECT_TRUE(list.has("Sprite2D"));
}

// What packing a fresh instance alone writes for each node class (the editor's golden table).
TEST_F(ResourcesCatalogue, FreshInstancesPackAsTheEngineDoes) {
	const AsTheEditor editor;
	resources_test::ErrorCapture errors;
	int checked = 0;
	for (const internal::JsonNode &row : resources_test::golden_rows("classes.jsonl")) {
		// Rows without a fresh_instance_packed entry, or whose class cannot be instantiated, are
		// skipped.
		const internal::JsonNode *packed = row.find("fresh_instance_packed");
		if (packed == nullptr || !row.get_bool("can_instantiate")) {
			continue;
		}
		String name = text_of(row.get_text("class"));
		SCOPED_TRACE(utf8(name));
		Variant instance = ClassDBSingleton::get_singleton()->instantiate(name);
		Node *node = Object::cast_to<Node>(instance.operator Object *());
		ASSERT_NE(node, nullptr);
		Ref<PackedScene> scene;
		scene.instantiate();
		ASSERT_EQ(scene->pack(node), OK);
		Ref<SceneState> state = scene->get_state();
		// A lone node packs as one node whose type is the class name.
		ASSERT_EQ(state->get_node_count(), 1);
		EXPECT_EQ(String(state->get_node_type(0)), name);
		std::map<std::string, std::string> written;
		// written maps each packed property name to its var_to_str text, for comparison with the
		// golden entry.
		for (int i = 0; i < state->get_node_property_count(0); i++) {
			written[utf8(String(state->get_node_property_name(0, i)))] = utf8(internal::var_to_str(state->get_node_property_value(0, i)));
		}
		std::map<std::string, std::string> expected;
		// For an object entry, each member's text is the expected value.
		for (const auto &member : packed->members) {
			expected[member.first] = member.second.text;
		}
		if (packed->kind == internal::JsonNode::ARRAY) {
			// Virtual classes write every stored property; compare the names.
			std::map<std::string, std::string> names;
			// names pairs each golden name with its written value, or with an empty string. Only
			// the names are checked: the counts must match, and every golden name must have been
			// written.
			for (const internal::JsonNode &item : packed->items) {
				names[item.text] = written.count(item.text) ? written[item.text] : "";
			}
			std::map<std::string, std::string> written_names;
			for (const auto &entry : written) {
				written_names[entry.first] = entry.second;
			}
			EXPECT_EQ(written_names.size(), names.size());
			for (const auto &entry : names) {
				EXPECT_TRUE(written.count(entry.first)) << entry.first;
			}
		} else {
			EXPECT_EQ(written, expected);
		}
		memdelete(node);
		checked++;
	}
	// At least 51 classes must have been checked, so the table cannot quietly go empty.
	EXPECT_GT(checked, 50);
}

// What saving a fresh instance of each resource class to a .tres writes (the engine's golden table).
TEST_F(ResourcesCatalogue, FreshResourcesSaveAsTheEngineDoes) {
	resources_test::TempProject project;
	int checked = 0;
	for (const internal::JsonNode &row : resources_test::golden_rows("classes.jsonl")) {
		const internal::JsonNode *saved = row.find("fresh_instance_saved_tres");
		// The JSON class is excluded from this comparison.
		if (saved == nullptr || !row.get_bool("can_instantiate") || row.get_text("class") == "JSON") {
			continue;
		}
		String name = text_of(row.get_text("class"));
		SCOPED_TRACE(utf8(name));
		Ref<Resource> resource = ClassDBSingleton::get_singleton()->instantiate(name);
		ASSERT_TRUE(resource.is_valid());
		ASSERT_EQ(ResourceSaver::get_singleton()->save(resource, "res://fresh.tres"), OK);
		std::string text = project.read("fresh.tres");
		std::vector<std::string> written;
		size_t at = text.find("[resource]\n");
		ASSERT_NE(at, std::string::npos);
		// 11 is the length of "[resource]\n". Each following line, up to its newline, contributes
		// the text before " = ", which is its property name.
		for (size_t line = at + 11; line < text.size();) {
			size_t end = text.find('\n', line);
			std::string entry = text.substr(line, end - line);
			written.push_back(entry.substr(0, entry.find(" = ")));
			line = end + 1;
		}
		std::vector<std::string> expected;
		for (const internal::JsonNode &item : saved->items) {
			expected.push_back(item.text);
		}
		EXPECT_EQ(written, expected);
		// rfind with position 0 can only match at the start. This checks that the file begins with
		// the header naming the class.
		EXPECT_EQ(text.rfind("[gd_resource type=\"" + utf8(name) + "\" format=3]\n\n", 0), 0u);
		checked++;
	}
	// More than 20 resource classes must have been checked.
	EXPECT_GT(checked, 20);
}

// The editor's node classes that the editor creates and a game refuses, as a real editor and a game of the same
// build answered.
TEST_F(ResourcesCatalogue, EditorNodeClassesAreCreatedOnlyInTheEditor) {
	ClassDBSingleton *db = ClassDBSingleton::get_singleton();
	std::vector<std::string> errors;
	// Only ERROR messages are kept, as UTF-8, so the refusal message of a game build can be found.
	const int handler = internal::add_print_handler([&errors](const internal::PrintMessage &p_message) {
		if (p_message.kind == internal::PrintKind::ERROR) {
			errors.push_back(utf8(p_message.text));
		}
	});
	int checked = 0;
	for (const internal::JsonNode &row : resources_test::golden_rows("editor_node_classes.jsonl")) {
		const StringName name(text_of(row.get_text("class")));
		SCOPED_TRACE(utf8(String(name)));
		std::vector<std::string> ancestors;
		// Walks parents until get_parent_class returns an empty name. This gives the chain from
		// the direct parent up to the root class.
		for (StringName parent = db->get_parent_class(name); !parent.is_empty(); parent = db->get_parent_class(parent)) {
			ancestors.push_back(utf8(String(parent)));
		}
		std::vector<std::string> expected_ancestors;
		for (const internal::JsonNode &item : row.find("ancestors")->items) {
			expected_ancestors.push_back(item.text);
		}
		EXPECT_EQ(ancestors, expected_ancestors);

		// With the editor hint on, the class must be created, and it is freed at once.
		internal::set_editor_hint(true);
		EXPECT_EQ(db->can_instantiate(name), row.get_bool("editor_can_instantiate"));
		Variant made = db->instantiate(name);
		ASSERT_NE(made.operator Object *(), nullptr);
		memdelete(made.operator Object *());

		// With the hint off, as in a game, instantiate must return null and the first error must
		// name the class.
		internal::set_editor_hint(false);
		EXPECT_EQ(db->class_exists(name), row.get_bool("game_class_exists"));
		EXPECT_EQ(db->can_instantiate(name), row.get_bool("game_can_instantiate"));
		// Cleared so that errors[0] is the message from this instantiate call.
		errors.clear();
		EXPECT_EQ(db->instantiate(name).operator Object *(), nullptr);
		ASSERT_FALSE(errors.empty());
		EXPECT_NE(errors[0].find("Class '" + utf8(String(name)) + "' can only be instantiated by editor."), std::string::npos);
		checked++;
	}
	// The handler captures errors by reference, so it is removed before that vector goes out of
	// scope.
	internal::remove_print_handler(handler);
	// editor_node_classes.jsonl holds 9 rows.
	EXPECT_EQ(checked, 9);
}

} // namespace
