/*
 * Checks how reparent keeps or drops placement for 2D nodes, Controls and 3D nodes, how it clears
 * owners, and what duplicate copies. Each test builds a small hierarchy under the root window,
 * records global values before moving a node, and compares them afterwards within a tolerance of
 * 1e-3.
 */
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/node3d.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "scene_test_support.h"

#include <cmath>

using namespace godot;

namespace {

class SceneTransforms : public scene_test::SceneTest {};

// Compared component by component within 1e-3, because the values pass through rotations and
// scales.
void expect_near(const Vector2 &p_expected, const Vector2 &p_actual, const char *p_what) {
	EXPECT_NEAR(p_expected.x, p_actual.x, 1e-3) << p_what;
	EXPECT_NEAR(p_expected.y, p_actual.y, 1e-3) << p_what;
}

void expect_near(const Vector3 &p_expected, const Vector3 &p_actual, const char *p_what) {
	EXPECT_NEAR(p_expected.x, p_actual.x, 1e-3) << p_what;
	EXPECT_NEAR(p_expected.y, p_actual.y, 1e-3) << p_what;
	EXPECT_NEAR(p_expected.z, p_actual.z, 1e-3) << p_what;
}

// Rotation is in radians; position, rotation and scale are set before add_child, so the node
// enters the tree with its final local transform.
Node2D *node_2d(Node *p_parent, const char *p_name, const Vector2 &p_position, double p_rotation = 0, const Vector2 &p_scale = Vector2(1, 1)) {
	Node2D *n = memnew(Node2D);
	n->set_name(p_name);
	n->set_position(p_position);
	n->set_rotation(p_rotation);
	n->set_scale(p_scale);
	p_parent->add_child(n);
	return n;
}

} // namespace

TEST_F(SceneTransforms, ReparentKeepsTheGlobalTransformOf2DNodes) {
	// A is rotated 0.5 rad and scaled by 2, and B is rotated -1 rad, so keeping Child's global
	// transform needs a different local one under B.
	Node2D *a = node_2d(root, "A", Vector2(100, 50), 0.5, Vector2(2, 2));
	Node2D *b = node_2d(root, "B", Vector2(-30, 10), -1.0);
	Node2D *child = node_2d(a, "Child", Vector2(10, 0), 0.25);
	Transform2D global = child->get_global_transform();
	child->reparent(b);
	EXPECT_EQ(child->get_parent(), b);
	expect_near(global.get_origin(), child->get_global_position(), "global position kept");
	EXPECT_NEAR(global.get_rotation(), child->get_global_rotation(), 1e-4);
	expect_near(global.get_scale(), child->get_global_scale(), "global scale kept");

	// This is Child's local position under B; moving it back with keep_global_transform false
	// keeps these numbers, so its global placement changes.
	Vector2 local = child->get_position();
	child->reparent(a, false);
	expect_near(local, child->get_position(), "local position kept without keep_global_transform");
	// Child is A's only child again, so it sits at index 0.
	EXPECT_EQ(child->get_index(), 0);
}

TEST_F(SceneTransforms, ReparentKeepsTheGlobalPositionOfControlsAnd3DNodes) {
	Control *left = memnew(Control);
	root->add_child(left);
	left->set_position(Vector2(40, 40));
	Control *right = memnew(Control);
	root->add_child(right);
	right->set_position(Vector2(300, 100));
	Control *button = memnew(Control);
	left->add_child(button);
	button->set_position(Vector2(5, 6));
	button->set_size(Vector2(20, 10));
	button->reparent(right);
	// Global (45, 46) is left's (40, 40) plus the local (5, 6); under right at (300, 100) the
	// local becomes 45 - 300 = -255 and 46 - 100 = -54.
	expect_near(Vector2(45, 46), button->get_global_position(), "control global position");
	expect_near(Vector2(-255, -54), button->get_position(), "control local position");
	// Reparenting keeps the size.
	EXPECT_EQ(button->get_size(), Vector2(20, 10));

	Node3D *p = memnew(Node3D);
	root->add_child(p);
	p->set_position(Vector3(1, 2, 3));
	p->set_rotation(Vector3(0, 1.2, 0));
	Node3D *q = memnew(Node3D);
	root->add_child(q);
	// q's uniform scale of 2 and p's rotation of 1.2 rad about Y differ, so the local transform
	// under q must offset both to keep the global position.
	q->set_scale(Vector3(2, 2, 2));
	Node3D *item = memnew(Node3D);
	p->add_child(item);
	item->set_position(Vector3(0, 0, 4));
	Vector3 global = item->get_global_position();
	item->reparent(q);
	expect_near(global, item->get_global_position(), "3D global position");
	// item has no rotation of its own, so its global rotation stays p's 1.2 rad about Y.
	expect_near(Vector3(0, 1.2f, 0), item->get_global_rotation(), "3D global rotation");
}

TEST_F(SceneTransforms, ReparentInsideTheTreeClearsOwnersOutsideTheMovedBranch) {
	// Godot 4.2's reparent is remove_child then add_child: leaving the tree clears every owner that is not an
	// ancestor any more, even when the new parent lies inside the owner's scene. Owners inside the branch stay.
	Node *scene = memnew(Node);
	root->add_child(scene);
	Node *from = memnew(Node);
	Node *to = memnew(Node);
	Node *moved = memnew(Node);
	Node *inner = memnew(Node);
	Node *innermost = memnew(Node);
	scene->add_child(from);
	scene->add_child(to);
	from->add_child(moved);
	moved->add_child(inner);
	inner->add_child(innermost);
	// from, to, moved and inner belong to scene; innermost belongs to moved, inside the branch
	// that moves.
	for (Node *n : { from, to, moved, inner }) {
		n->set_owner(scene);
	}
	innermost->set_owner(moved);
	moved->reparent(to);
	EXPECT_EQ(moved->get_parent(), to);
	EXPECT_EQ(moved->get_owner(), nullptr);
	EXPECT_EQ(inner->get_owner(), nullptr);
	EXPECT_EQ(innermost->get_owner(), moved);

	// Outside the tree nothing exits, so owners stay.
	Node *loose = memnew(Node);
	Node *loose_a = memnew(Node);
	Node *loose_b = memnew(Node);
	loose->add_child(loose_a);
	loose->add_child(loose_b);
	loose_a->set_owner(loose);
	loose_a->reparent(loose_b);
	EXPECT_EQ(loose_a->get_owner(), loose);
	// Deleting loose also frees its children, since none of them is in the tree.
	memdelete(loose);
}

namespace {

class Receiver : public Node {
	GDCLASS(Receiver, Node)

protected:
	static void _bind_methods() {}

public:
	// Does nothing; it only serves as a connection target.
	void on_renamed() {}
};

} // namespace

TEST_F(SceneTransforms, DuplicateCopiesPropertiesChildrenGroupsAndPersistentConnections) {
	if (!internal::ClassRegistry::exists("Receiver")) {
		ClassDB::register_class<Receiver>();
	}
	Node2D *hero = node_2d(root, "Hero", Vector2(12, 34), 0.5);
	hero->set_z_index(3);
	// An empty scene file path means Hero is not treated as an instance of a scene file.
	hero->set_scene_file_path("");
	hero->set_meta("tag", 7);
	// players is added as persistent and runtime is not; the full duplicate keeps both groups,
	// while duplicate(0) keeps neither.
	hero->add_to_group("players", true);
	hero->add_to_group("runtime");
	Node2D *gun = node_2d(hero, "Gun", Vector2(1, 2));
	gun->set_owner(hero);
	Receiver *receiver = memnew(Receiver);
	receiver->set_name("Receiver");
	hero->add_child(receiver);
	// Two persistent connections to the same method, differing only in how the callable is built.
	gun->connect("renamed", Callable(receiver, "on_renamed"), Object::CONNECT_PERSIST);
	gun->connect("renamed", callable_mp(receiver, &Receiver::on_renamed), Object::CONNECT_PERSIST);

	scene_test::ErrorCapture errors;
	Node *copy = hero->duplicate();
	// duplicate reports no error for either connection.
	EXPECT_EQ(errors.text(), "");
	Node2D *hero_copy = Object::cast_to<Node2D>(copy);
	ASSERT_NE(hero_copy, nullptr);
	EXPECT_EQ(String(hero_copy->get_name()), String("Hero"));
	EXPECT_EQ(hero_copy->get_position(), Vector2(12, 34));
	EXPECT_EQ(hero_copy->get_z_index(), 3);
	EXPECT_EQ(int64_t(hero_copy->get_meta("tag")), 7);
	EXPECT_TRUE(hero_copy->is_in_group("players"));
	EXPECT_TRUE(hero_copy->is_in_group("runtime"));
	ASSERT_EQ(hero_copy->get_child_count(), 2);
	Node2D *gun_copy = Object::cast_to<Node2D>(hero_copy->get_child(0));
	ASSERT_NE(gun_copy, nullptr);
	EXPECT_EQ(gun_copy->get_position(), Vector2(1, 2));
	EXPECT_EQ(gun_copy->get_owner(), nullptr) << "duplicate() sets no owners";
	EXPECT_FALSE(copy->is_inside_tree());
	// Persistent connections by method name follow the copy; connections to C++ methods stay behind.
	TypedArray<Dictionary> connections = gun_copy->get_signal_connection_list("renamed");
	ASSERT_EQ(connections.size(), 1);
	// The copied connection targets the copied Receiver, the copy's second child, not the
	// original.
	EXPECT_TRUE(gun_copy->is_connected("renamed", Callable(hero_copy->get_child(1), "on_renamed")));

	// Flags 0 copy no groups and no signals, yet children are still duplicated, as get_child(0)
	// shows.
	Node *bare = hero->duplicate(0);
	EXPECT_FALSE(bare->is_in_group("players"));
	EXPECT_EQ(bare->get_child(0)->get_signal_connection_list("renamed").size(), 0);
	memdelete(bare);
	memdelete(copy);
}
