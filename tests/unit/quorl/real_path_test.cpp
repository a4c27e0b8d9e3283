/*
 * Tests path resolution against a real temporary directory tree. resolve_real_path follows
 * directory links, applies "..", and appends parts that do not exist without resolving them.
 * is_path_inside checks containment in the project folder, and is_link tells links from plain or
 * missing paths. The single test builds the tree, checks every case and removes the tree at the
 * end.
 */
#include "filesystem/quorl_real_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace godot;

TEST(RealPath, LinksAreResolvedAndMissingPartsAppended) {
	namespace fs = std::filesystem;
	char base_template[] = "/tmp/quorl-real-path-XXXXXX";
	// mkdtemp fills in the XXXXXX in place and returns null on failure, so the template must be a
	// writable array rather than a string literal.
	ASSERT_NE(mkdtemp(base_template), nullptr);
	// Canonicalising the base first resolves any link in the temporary directory's own path, so
	// every expected result can be formed by appending to root.
	const fs::path base = fs::canonical(base_template);
	fs::create_directories(base / "project" / "levels");
	fs::create_directories(base / "outside");
	// ext leads out of the project, while alias leads to a folder inside it.
	fs::create_directory_symlink(base / "outside", base / "project" / "ext");
	fs::create_directory_symlink(base / "project" / "levels", base / "project" / "alias");
	const String root = String::utf8(base.string().c_str());
	const String project = root + String("/project");

	struct Case {
		const char *relative;
		const char *expected;
	};
	// A ".." after a link applies to the link's target, so /project/ext/.. ends at the base and
	// not at /project. A ".." among missing parts is applied to the text, and a trailing slash is
	// dropped.
	const Case cases[] = {
		{ "/project/levels", "/project/levels" },
		{ "/project/levels/new/a.tscn", "/project/levels/new/a.tscn" },
		{ "/project/alias/a.tscn", "/project/levels/a.tscn" },
		{ "/project/ext/a.tscn", "/outside/a.tscn" },
		{ "/project/ext/../x.tscn", "/x.tscn" },
		{ "/project/new/../../outside/a", "/outside/a" },
		{ "/project/levels/", "/project/levels" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.relative);
		EXPECT_EQ(resolve_real_path(root + String(c.relative)), root + String(c.expected));
	}
	EXPECT_TRUE(is_path_inside(resolve_real_path(project + String("/alias/a")), project));
	EXPECT_FALSE(is_path_inside(resolve_real_path(project + String("/ext/a")), project));
	// project-other starts with the same characters as project but is a sibling, so containment
	// must compare whole path components.
	EXPECT_FALSE(is_path_inside(root + String("/project-other/a"), project));
	EXPECT_TRUE(is_path_inside(project, project));
	EXPECT_FALSE(is_path_inside(String(), project));

	EXPECT_TRUE(is_link(project + String("/ext")));
	EXPECT_TRUE(is_link(project + String("/alias")));
	EXPECT_FALSE(is_link(project + String("/levels")));
	EXPECT_FALSE(is_link(project + String("/missing")));
	fs::remove_all(base);
}
