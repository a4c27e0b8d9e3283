#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource.hpp>

#include "core/engine_types.h"

#include <gtest/gtest.h>

#include <string>

using namespace godot;

namespace {

class ResourcesObjectClasses : public ::testing::Test {
protected:
	void SetUp() override { internal::EngineTypes::register_all(); }
};

Variant make(const char *p_class) {
	return ClassDBSingleton::get_singleton()->instantiate(p_class);
}

// Object properties that the node classes handle themselves take objects of their class only, as the
// engine's setter calls refuse an argument of another class; null still clears them.
TEST_F(ResourcesObjectClasses, PropertiesHandledByTheirClassRefuseOtherClasses) {
	struct Case {
		const char *node_class;
		const char *property;
		const char *accepted_class;
	};
	const Case cases[] = {
		{ "Label", "theme", "Theme" },
		{ "Label", "theme_override_styles/normal", "StyleBoxFlat" },
		{ "Panel", "theme_override_styles/panel", "StyleBoxFlat" },
		{ "Button", "theme_override_icons/icon", "ImageTexture" },
		{ "Button", "icon", "ImageTexture" },
		{ "TextureRect", "texture", "ImageTexture" },
		{ "Sprite2D", "material", "CanvasItemMaterial" },
		{ "Node", "script", "GDScript" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.node_class) + "." + c.property);
		Variant node_value = make(c.node_class);
		Node *node = Object::cast_to<Node>(node_value.operator Object *());
		ASSERT_NE(node, nullptr);

		node->set(c.property, make("BoxMesh"));
		EXPECT_EQ(node->get(c.property).get_type(), Variant::NIL);

		Variant accepted = make(c.accepted_class);
		ASSERT_EQ(accepted.get_type(), Variant::OBJECT);
		node->set(c.property, accepted);
		EXPECT_EQ(node->get(c.property), accepted);
		// Another class leaves the value as it was.
		node->set(c.property, make("BoxMesh"));
		EXPECT_EQ(node->get(c.property), accepted);

		node->set(c.property, Variant());
		EXPECT_EQ(node->get(c.property).get_type(), Variant::NIL);
		memdelete(node);
	}
}

} // namespace

// The type an [ext_resource] tag gives a resource, as Godot 4.2 wrote it for a resource of each class
// saved to a .tres file and referred to from a scene: some families go by their base class.
TEST_F(ResourcesObjectClasses, ExternalResourcesAreNamedAsGodotNamesThem) {
	const std::pair<const char *, const char *> cases[] = {
		{ "RectangleShape2D", "Shape2D" },
		{ "CircleShape2D", "Shape2D" },
		{ "BoxShape3D", "Shape3D" },
		{ "StandardMaterial3D", "Material" },
		{ "CanvasItemMaterial", "Material" },
		{ "StyleBoxFlat", "StyleBox" },
		{ "ImageTexture", "Texture2D" },
		{ "GDScript", "Script" },
		{ "BoxMesh", "BoxMesh" },
		{ "SphereMesh", "SphereMesh" },
		{ "Gradient", "Gradient" },
		{ "Theme", "Theme" },
		{ "Resource", "Resource" },
	};
	for (const auto &[resource_class, written] : cases) {
		Ref<Resource> resource = make(resource_class);
		ASSERT_TRUE(resource.is_valid()) << resource_class;
		EXPECT_EQ(resource->_get_save_class(), String(written)) << resource_class;
	}
}
