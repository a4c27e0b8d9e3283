/*
 * Compares node naming, lookup and notification order against the rows of the golden file
 * nodes.jsonl, one row per case, read in file order. The SceneNodes fixture loads every row in
 * SetUp. row() takes the next row and checks its case prefix, and skip_to() jumps ahead to a
 * section, so each test must run its steps in the same order as the rows. The helpers compare
 * names by shape when the golden name carries a generated counter, rebuild the lookup tree from a
 * layout row, and record callbacks through TraceNode into a shared log.
 */
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node2d.hpp>

#include "core/class_registry.h"
#include "scene_test_support.h"

#include <functional>
#include <map>
#include <regex>

using namespace godot;
using scene_test::golden_errors;
using scene_test::golden_rows;
using scene_test::str;

namespace {

class SceneNodes : public scene_test::SceneTest {
protected:
	std::vector<Dictionary> rows;
	// Index of the next unread row, shared by row() and skip_to(); the lookup test also advances
	// it itself.
	size_t next = 0;

	void SetUp() override {
		SceneTest::SetUp();
		rows = golden_rows("nodes.jsonl");
	}

	// The next row, which must be of the given case.
	Dictionary row(const std::string &p_case_prefix) {
		EXPECT_LT(next, rows.size());
		Dictionary r = rows[next++];
		// rfind starting at 0 is a prefix test: it returns 0 only when the case begins with
		// p_case_prefix, and any other result, npos included, fails.
		EXPECT_EQ(str(r["case"]).rfind(p_case_prefix, 0), 0u) << str(r["case"]);
		return r;
	}

	void skip_to(const std::string &p_case_prefix) {
		// Stops at the first row whose case starts with the prefix, or at the end; the matching
		// row is not consumed, so row() reads it next.
		while (next < rows.size() && str(rows[next]["case"]).rfind(p_case_prefix, 0) != 0) {
			next++;
		}
	}
};

// Generated names "@Class@n" carry a process-wide counter: only their shape is compared.
void expect_name(const Variant &p_expected, const String &p_actual) {
	std::string expected = str(p_expected);
	std::string actual = p_actual.utf8().get_data();
	std::smatch m;
	// Captures the class part of a generated name; the counter may be any run of digits.
	static const std::regex generated("^@([A-Za-z0-9_]+)@\\d+$");
	if (std::regex_match(expected, m, generated)) {
		// The actual name must carry the same class with any counter: "@Node@3" matches "@Node@41"
		// but not "@Node2D@3".
		EXPECT_TRUE(std::regex_match(actual, std::regex("^@" + m[1].str() + "@\\d+$"))) << "expected shape " << expected << ", got " << actual;
	} else {
		EXPECT_EQ(expected, actual);
	}
}

void expect_siblings(const Dictionary &p_row, Node *p_parent) {
	// Rows without a siblings_after list skip this check.
	if (!p_row.has("siblings_after")) {
		return;
	}
	Array expected = p_row["siblings_after"];
	// On failure, ASSERT returns from this helper only, not from the calling test.
	ASSERT_EQ(expected.size(), p_parent->get_child_count());
	for (int i = 0; i < expected.size(); i++) {
		expect_name(expected[i], p_parent->get_child(i)->get_name());
	}
}

// Names p_node when one is given, otherwise a new Node; the node is left without a parent.
Node *named(const char *p_name, Node *p_node = nullptr) {
	Node *node = p_node ? p_node : memnew(Node);
	node->set_name(p_name);
	return node;
}

Node *instantiate(const char *p_class) {
	// Creates the node by class name through the registry; cast_to yields null for an unknown or
	// non-Node class.
	return Object::cast_to<Node>(internal::ClassRegistry::instantiate(p_class));
}

} // namespace

TEST_F(SceneNodes, SiblingNamesFollowTheGoldenRows) {
	Node *p = memnew(Node);
	root->add_child(p);
	// The first Hero keeps its name; each of the next four collides with it, and each row gives
	// the force_readable_name flag, the resulting name and the sibling list.
	p->add_child(named("Hero"));
	for (int i = 0; i < 4; i++) {
		Dictionary r = row("add_child colliding name 'Hero'");
		Node *n = named("Hero");
		p->add_child(n, bool(r["force_readable_name"]));
		expect_name(r["result_name"], n->get_name());
		expect_siblings(r, p);
	}
	Dictionary r = row("add_child non-colliding 'Hero2x'");
	Node *n = named("Hero2x");
	p->add_child(n, true);
	expect_name(r["result_name"], n->get_name());

	// Item1 and Item 7 already end in a number, one without and one with a space, so these rows
	// cover collisions with a trailing number.
	p->add_child(named("Item1"));
	for (int i = 0; i < 2; i++) {
		r = row("add_child colliding 'Item1'");
		n = named("Item1");
		p->add_child(n, true);
		expect_name(r["result_name"], n->get_name());
	}
	p->add_child(named("Item 7"));
	r = row("add_child colliding 'Item 7'");
	n = named("Item 7");
	p->add_child(n, true);
	expect_name(r["result_name"], n->get_name());

	// Renaming among siblings.
	Node *q = memnew(Node);
	root->add_child(q);
	Node *a = named("A");
	Node *b = named("B");
	Node *c = named("C");
	q->add_child(a);
	q->add_child(b);
	r = row("set_name('A') on sibling B of A");
	// Renaming onto a sibling's existing name; the row gives the name the engine settles on.
	b->set_name("A");
	expect_name(r["result_name"], b->get_name());
	q->add_child(c);
	r = row("set_name('A') again on another sibling");
	c->set_name("A");
	expect_name(r["result_name"], c->get_name());
	expect_siblings(r, q);
	r = row("set_name('A') on A itself");
	a->set_name("A");
	expect_name(r["result_name"], a->get_name());
	r = row("set_name('bad/name:x@y')");
	// The name contains characters that node names do not allow; the row gives the name that is
	// left.
	a->set_name("bad/name:x@y");
	expect_name(r["result_name"], a->get_name());
	{
		// Scoped so that the capture holds only what set_name("") prints, which is compared with
		// the row's printed text.
		scene_test::ErrorCapture errors;
		r = row("set_name('')");
		a->set_name("");
		expect_name(r["result_name"], a->get_name());
		EXPECT_EQ(golden_errors(r), errors.text());
	}

	// Unnamed nodes.
	const char *unnamed_classes[] = { "Node", "Node", "Sprite2D", "Control" };
	// Each node is added with its default name under p, which already has several children;
	// name_before checks the name an instance has before it gets a parent.
	for (const char *cls : unnamed_classes) {
		r = row("add_child unnamed");
		Node *u = instantiate(cls);
		ASSERT_NE(u, nullptr) << cls;
		EXPECT_EQ(str(r["name_before"]), std::string(String(u->get_name()).utf8().get_data()));
		p->add_child(u);
		expect_name(r["result_name"], u->get_name());
	}
	// A fresh parent keeps these names from colliding with p's children.
	Node *readable_parent = memnew(Node);
	root->add_child(readable_parent);
	// The last row's node is a script class extending Node: the engine names it after its native class.
	const char *readable_classes[] = { "Node", "Node", "Sprite2D", "Node2D", "Node" };
	for (const char *cls : readable_classes) {
		r = row("add_child unnamed");
		Node *u = instantiate(cls);
		// Added with force_readable_name, unlike the loop above.
		readable_parent->add_child(u, true);
		expect_name(r["result_name"], u->get_name());
	}

	// Copies of a node with a child.
	Node *d = memnew(Node);
	root->add_child(d);
	Node2D *hero = memnew(Node2D);
	hero->set_name("Hero");
	d->add_child(hero);
	hero->add_child(named("Gun"));
	r = row("duplicate() of 'Hero' then add_child to same parent (force_readable false)");
	// The copy of Hero carries its Gun child; its name is checked against the row both before and
	// after add_child to the same parent.
	Node *dup = hero->duplicate();
	expect_name(r["name_of_duplicate_before_add"], dup->get_name());
	d->add_child(dup);
	expect_name(r["result_name"], dup->get_name());
	Array dup_children = r["dup_children"];
	ASSERT_EQ(dup->get_child_count(), dup_children.size());
	expect_name(dup_children[0], dup->get_child(0)->get_name());
	// The copy keeps the source's class, Node2D, rather than becoming a plain Node.
	EXPECT_EQ(dup->get_class(), String("Node2D"));
	for (int i = 0; i < 2; i++) {
		r = row(i == 0 ? "duplicate() of 'Hero' then add_child(dup, true)" : "another duplicate() add_child(dup, true)");
		Node *copy = hero->duplicate();
		d->add_child(copy, true);
		expect_name(r["result_name"], copy->get_name());
		expect_siblings(r, d);
	}
}

namespace {

// The find/lookup layout: T under the root, X beside it.
struct FindTree {
	// T is the owner of every entry marked owned; nodes maps each layout path, relative to T, to
	// its node.
	Node *t = nullptr;
	std::map<std::string, Node *> nodes;
};

// Each layout entry reads "path (Class, owned)" or "path (NOT owned)", and the class defaults to
// Node. The parent is the node at the path's prefix, or T when the path has no slash, so entries
// must list parents before their children.
FindTree build_find_tree(Window *p_root, const Array &p_layout) {
	FindTree ft;
	ft.t = named("T");
	p_root->add_child(ft.t);
	p_root->add_child(named("X"));
	std::vector<std::pair<Node *, bool>> owned;
	for (int i = 0; i < p_layout.size(); i++) {
		std::string entry = str(p_layout[i]);
		std::smatch m;
		std::regex_match(entry, m, std::regex("^(\\S+) \\((?:(\\w+), )?(NOT owned|owned)\\)$"));
		std::string path = m[1].str();
		std::string cls = m[2].matched ? m[2].str() : "Node";
		size_t slash = path.rfind('/');
		Node *parent = slash == std::string::npos ? ft.t : ft.nodes[path.substr(0, slash)];
		Node *node = instantiate(cls.c_str());
		node->set_name(String::utf8(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
		parent->add_child(node);
		ft.nodes[path] = node;
		owned.emplace_back(node, m[3].str() == "owned");
	}
	// Owners are set in a second pass, once every node has its parent; T is an ancestor of every
	// entry.
	for (const auto &entry : owned) {
		if (entry.second) {
			entry.first->set_owner(ft.t);
		}
	}
	return ft;
}

std::string relative(Node *p_from, Node *p_node) {
	// Gives "<null>" for a missing node so it compares equal to a golden null.
	return p_node ? str(p_from->get_path_to(p_node)) : std::string("<null>");
}

} // namespace

TEST_F(SceneNodes, FindAndLookupFollowTheGoldenRows) {
	// The rows before the layout belong to the naming test and are skipped.
	skip_to("find tree layout");
	Dictionary layout = row("find tree layout");
	FindTree ft = build_find_tree(root, layout["layout"]);
	Node *t = ft.t;

	// Rows are read directly and dispatched on their case name; the first unknown case ends the
	// loop with next still pointing at it.
	for (; next < rows.size(); next++) {
		Dictionary r = rows[next];
		std::string c = str(r["case"]);
		// A fresh capture per row, so each golden printed text is compared only with what that
		// row's calls printed.
		scene_test::ErrorCapture errors;
		if (c == "find_child/find_children on T") {
			String pattern = r["pattern"];
			bool recursive = r["recursive"];
			bool owned = r["owned"];
			Variant expected_child = r["find_child"];
			Node *found = t->find_child(pattern, recursive, owned);
			// A NIL expected child stands for no match.
			EXPECT_EQ(expected_child.get_type() == Variant::NIL ? std::string("<null>") : str(expected_child), relative(t, found)) << str(pattern) << recursive << owned;
			TypedArray<Node> all = t->find_children(pattern, String(), recursive, owned);
			Array expected = r["find_children"];
			ASSERT_EQ(expected.size(), all.size()) << str(pattern) << recursive << owned;
			for (int i = 0; i < expected.size(); i++) {
				EXPECT_EQ(str(expected[i]), relative(t, Object::cast_to<Node>(all[i].operator Object *())));
			}
			EXPECT_EQ(golden_errors(r), errors.text());
		} else if (c.rfind("find_children('*', type)", 0) == 0) {
			// Always recursive and never owner-restricted, so only the type filter changes between
			// rows.
			TypedArray<Node> all = t->find_children("*", r["type"], true, false);
			Array expected = r["find_children"];
			ASSERT_EQ(expected.size(), all.size()) << str(r["type"]);
			for (int i = 0; i < expected.size(); i++) {
				EXPECT_EQ(str(expected[i]), relative(t, Object::cast_to<Node>(all[i].operator Object *())));
			}
		} else if (c == "get_path_to") {
			Node *from = root->get_node_or_null(NodePath(String(r["from"])));
			Node *to = root->get_node_or_null(NodePath(String(r["to"])));
			ASSERT_NE(from, nullptr);
			ASSERT_NE(to, nullptr);
			EXPECT_EQ(str(r["result"]), str(from->get_path_to(to)));
		} else if (c == "get_path") {
			EXPECT_EQ(str(r["result"]), str(ft.nodes["Hero/Child/Grand"]->get_path()));
		} else if (c.rfind("get_node_or_null('%Grand')", 0) == 0) {
			// Marks Grand as unique so that the % path can resolve it; the case name decides
			// whether the lookup starts at Hero or at T.
			ft.nodes["Hero/Child/Grand"]->set_unique_name_in_owner(true);
			Node *base = c.find("T/Hero") != std::string::npos ? ft.nodes["Hero"] : t;
			EXPECT_EQ(str(r["result"]), relative(t, base->get_node_or_null(NodePath("%Grand"))));
		} else if (c == "has_node" || c == "get_node_or_null" || c == "get_node") {
			Node *from = root->get_node_or_null(NodePath(String(r["from"])));
			ASSERT_NE(from, nullptr);
			NodePath path = NodePath(String(r["path"]));
			Variant expected = r["result"];
			if (c == "has_node") {
				EXPECT_EQ(bool(expected), from->has_node(path)) << str(r["path"]);
			} else {
				// Unlike get_node_or_null, get_node reports an error on a miss; both the result
				// and the errors are compared with the row.
				Node *found = c == "get_node" ? from->get_node<Node>(path) : from->get_node_or_null(path);
				std::string got = found ? str(found->get_path()) : std::string("<null>");
				EXPECT_EQ(expected.get_type() == Variant::NIL ? std::string("<null>") : str(expected), got) << c << " " << str(r["path"]);
			}
			EXPECT_EQ(golden_errors(r), errors.text()) << c << " " << str(r["path"]);
		} else {
			break;
		}
	}
	// The lookup section must end exactly where the notification rows begin.
	EXPECT_EQ(str(rows[next]["case"]).rfind("notification order", 0), 0u);
}

namespace {

// Points at the notification test's local log only while that test runs; TraceNode records nothing
// while it is null.
std::vector<std::string> *trace_log = nullptr;

// Records its callbacks, notifications and signals in the golden rows' wording.
class TraceNode : public Node {
	GDCLASS(TraceNode, Node)

	std::string _label;

	// Entries read "Label:event", the wording of the golden sequences.
	void _log(const std::string &p_what) {
		if (trace_log) {
			trace_log->push_back(_label + ":" + p_what);
		}
	}

	void _on_signal(const String &p_signal) { _log("signal " + std::string(p_signal.utf8().get_data())); }

protected:
	static void _bind_methods() {}

	// Only the listed notifications are recorded; any other is ignored so that the sequences stay
	// comparable.
	void _notification(int p_what) {
		const char *name = nullptr;
		switch (p_what) {
			case NOTIFICATION_ENTER_TREE:
				name = "NOTIFICATION_ENTER_TREE";
				break;
			case NOTIFICATION_EXIT_TREE:
				name = "NOTIFICATION_EXIT_TREE";
				break;
			case NOTIFICATION_READY:
				name = "NOTIFICATION_READY";
				break;
			case NOTIFICATION_PARENTED:
				name = "NOTIFICATION_PARENTED";
				break;
			case NOTIFICATION_UNPARENTED:
				name = "NOTIFICATION_UNPARENTED";
				break;
			case NOTIFICATION_CHILD_ORDER_CHANGED:
				name = "NOTIFICATION_CHILD_ORDER_CHANGED";
				break;
			case NOTIFICATION_POST_ENTER_TREE:
				name = "NOTIFICATION_POST_ENTER_TREE";
				break;
			case NOTIFICATION_PREDELETE:
				name = "NOTIFICATION_PREDELETE";
				break;
		}
		if (name) {
			_log(name);
		}
	}

public:
	// The label is stored apart from the node name, so log entries keep it even if the node is
	// later renamed.
	void setup(const char *p_label) {
		_label = p_label;
		set_name(p_label);
		// Binds each signal's name, so signals interleave with callbacks and notifications in one
		// log.
		for (const char *signal : { "tree_entered", "ready", "tree_exiting", "tree_exited" }) {
			connect(signal, callable_mp(this, &TraceNode::_on_signal).bind(String(signal)));
		}
	}

	void _enter_tree() override { _log("_enter_tree"); }
	void _exit_tree() override { _log("_exit_tree"); }
	void _ready() override { _log("_ready"); }
};

TraceNode *trace_node(const char *p_label) {
	TraceNode *n = memnew(TraceNode);
	n->setup(p_label);
	return n;
}

} // namespace

TEST_F(SceneNodes, NotificationOrderFollowsTheGoldenRows) {
	// Registered once per process, like the other test node classes.
	if (!internal::ClassRegistry::exists("TraceNode")) {
		ClassDB::register_class<TraceNode>();
	}
	skip_to("notification order");
	std::vector<std::string> log;
	trace_log = &log;
	// Each step clears the log, runs, and compares the whole recorded sequence with the next row's
	// sequence, so step order must match row order.
	auto expect_sequence = [&](const std::function<void()> &p_step, const char *p_case) {
		Dictionary r = row(p_case);
		log.clear();
		p_step();
		Array expected = r["sequence"];
		std::vector<std::string> want;
		for (int i = 0; i < expected.size(); i++) {
			want.push_back(str(expected[i]));
		}
		EXPECT_EQ(want, log) << p_case;
	};

	TraceNode *top = trace_node("Top");
	TraceNode *mid = trace_node("Mid");
	TraceNode *leaf = trace_node("Leaf");
	TraceNode *mid2 = trace_node("Mid2");
	// The branch is built while no node of it is in the tree.
	expect_sequence([&]() {
		top->add_child(mid);
		mid->add_child(leaf);
		top->add_child(mid2);
	},
			"notification order: building Top{Mid{Leaf},Mid2} outside the tree");
	expect_sequence([&]() { root->add_child(top); }, "notification order: root.add_child(Top)");
	TraceNode *late = trace_node("Late");
	expect_sequence([&]() { mid->add_child(late); }, "notification order: Mid.add_child(Late) while in tree");
	expect_sequence([&]() { root->remove_child(top); }, "notification order: root.remove_child(Top)");
	expect_sequence([&]() { root->add_child(top); }, "notification order: root.add_child(Top) again");
	expect_sequence([&]() {
		// request_ready makes the next entry into the tree run _ready again; the row records which
		// nodes do so.
		top->request_ready();
		root->remove_child(top);
		root->add_child(top);
	},
			"notification order: Top.request_ready() then remove/add again");
	// Frees Top and its whole branch while they are in the tree; none of these pointers is used
	// afterwards.
	expect_sequence([&]() { memdelete(top); }, "notification order: Top.free() while in tree");
	trace_log = nullptr;
	// Every golden row has been consumed.
	EXPECT_EQ(next, rows.size());
}
