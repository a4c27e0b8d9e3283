"""End to end: the file tree and file search tools, and the errors and clear tools, over HTTP."""

import os
import unittest

from quorl_e2e import QuorlTestCase, post_json, wine_limit


FILES = {
    "scenes/level.tscn": "[gd_scene format=3]\n",
    "scenes/menu/main_menu.tscn": "[gd_scene format=3]\n",
    "scripts/player.gd": "extends Node\n",
    "scripts/enemy.gd": "extends Node\n",
    "art/HERO.PNG": "not really a picture",
    "art/tiles/grass.png.import": "[remap]\n",
    "docs/notes.txt": "notes\n",
    "sounds/jump.wav": "RIFF",
    "node_modules/left_out.gd": "extends Node\n",
}

ALL_TREE = """├── main.tscn
├── project.godot
├── art/
│   ├── HERO.PNG
├── docs/
│   └── notes.txt
├── scenes/
│   ├── level.tscn
│   └── menu/
│       └── main_menu.tscn
├── scripts/
│   ├── enemy.gd
│   └── player.gd
└── sounds/
    └── jump.wav
"""

NO_ADDONS = ["res://addons"]
INVALID_DIRECTORY = "Error: Excluded folders must be project paths beginning with res://, got 'scripts'."
INVALID_CATEGORY = ("Error: Unknown category. Use one of: scenes, scripts, images, audio, models, resources, shaders, "
                    "fonts, other, all.")


class ToolsFilesTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        for path, text in FILES.items():
            self.project.write(path, text)
        (self.project.path / "empty").mkdir()
        self.start_server()

    def test_tree_by_category_and_exclusion(self):
        cases = [
            ({"excluded_directories": NO_ADDONS}, ALL_TREE),
            ({"excluded_directories": NO_ADDONS, "category": "other"}, ALL_TREE),
            # Upper-case extensions count by their lower-case key; pruned folders (art/tiles holds only
            # import files) and a left-out last entry leave no last-entry connector behind.
            ({"excluded_directories": NO_ADDONS, "category": "images"}, "├── art/\n│   ├── HERO.PNG\n"),
            ({"excluded_directories": NO_ADDONS, "category": "scripts"},
             "├── scripts/\n│   ├── enemy.gd\n│   └── player.gd\n"),
            ({"excluded_directories": ["res://addons/", "res://sounds//", "res://scenes/menu"], "category": "scenes"},
             "├── main.tscn\n├── scenes/\n│   ├── level.tscn\n"),
            # A file can be left out too.
            ({"excluded_directories": NO_ADDONS + ["res://scripts/player.gd"], "category": "scripts"},
             "├── scripts/\n│   ├── enemy.gd\n"),
            ({"excluded_directories": NO_ADDONS, "category": "fonts"}, ""),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.ok("get_filesystem_tree", **arguments), expected)

        # Without arguments every category and the extension's own folder are listed.
        everything = self.ok("get_filesystem_tree")
        self.assertIn("├── addons/\n│   └── quorl_mcp/\n", everything)
        self.assertTrue(everything.endswith("└── sounds/\n    └── jump.wav\n"), everything)

    def test_tree_and_search_refuse_bad_filters(self):
        for tool, extra in (("get_filesystem_tree", {}), ("search_files", {"query": "x"})):
            with self.subTest(tool=tool):
                self.assertIn("got 'scripts'", self.error(tool, excluded_directories=["scripts/"], **extra))
                self.assertIn("Unknown category", self.error(tool, category="Scripts", **extra))
                # The folder check comes first.
                self.assertIn("got 'scripts'", self.error(tool, excluded_directories=["scripts"], category="x", **extra))
                self.assertIn("got 'res:'", self.error(tool, excluded_directories=["res://"], **extra))
        self.assertEqual(self.error("get_filesystem_tree", excluded_directories=["scripts"]), INVALID_DIRECTORY)
        self.assertEqual(self.error("get_filesystem_tree", category="bogus"), INVALID_CATEGORY)

    def test_search_ranks_by_distance(self):
        for name in ["abcdefg", "q" * 12 + "z" * 7, "q" * 12 + "z" * 8, "plyaer_x"] + ["item%d" % i for i in range(12)]:
            self.project.write("search/%s.gd" % name, "extends Node\n")
        self.ok("get_filesystem_tree")  # the new files are on disk; the search reads the disk

        def paths(query, **arguments):
            text = self.ok("search_files", query=query, **arguments)
            heading = "Files matching '%s', closest first:\n" % query
            self.assertTrue(text.startswith(heading), text)
            body = text[len(heading):]
            return [] if body == "No file name is close to the query." else [line[2:] for line in body.splitlines()]

        self.assertEqual(paths("player", category="scripts")[0], "res://scripts/player.gd")
        # One swap of two neighbours costs 1; letter case counts.
        self.assertEqual(paths("plyaer", category="scripts")[:2], ["res://scripts/player.gd", "res://search/plyaer_x.gd"])
        self.assertEqual(paths("Player", category="scripts")[0], "res://scripts/player.gd")
        # Distance 7 is kept, 8 dropped.
        self.assertEqual(paths("q" * 12, category="scripts"), ["res://search/%s.gd" % ("q" * 12 + "z" * 7)])
        # More than ten matches: the ten nearest.
        found = paths("item")
        self.assertEqual(len(found), 10)
        self.assertEqual(sorted(found), sorted("res://search/item%d.gd" % i for i in range(10)))
        # An upper-case extension is not of a lower-case category; only excluded folders leave the search.
        self.assertEqual(paths("HERO", category="images"), [])
        self.assertEqual(paths("HERO", category="all")[0], "res://art/HERO.PNG")
        self.assertIn("res://scripts/player.gd", paths("player", excluded_directories=["res://scripts/player.gd"]))
        self.assertNotIn("res://scripts/player.gd", paths("player", excluded_directories=["res://scripts/"]))
        self.assertEqual(paths("no such name at all", category="audio"), [])
        # The query is required: the argument check refuses the call before the tool runs.
        refused = self.call("search_files")
        self.assertTrue(refused["isError"], refused)
        self.assertIn("query", refused["content"])

    @wine_limit("Wine 8.0 shows a Linux link to a folder as an ordinary folder, where Windows marks a folder link "
                "as a reparse point, which the engine reports as a link")
    def test_walks_leave_folder_links_alone(self):
        # Made once the editor runs, so that only the tools walk them: two links that lead back up the
        # project (an endless walk when followed) and one to a folder outside it.
        outside = self.tmp / "outside"
        outside.mkdir()
        (outside / "outside_secret.gd").write_text("extends Node\n")
        self.project.write("a/b/inner_walk_probe.gd", "extends Node\n")
        os.symlink("..", self.project.file("a/b/up"))
        os.symlink("../..", self.project.file("a/up2"))
        os.symlink(str(outside), self.project.file("a/out"))

        self.assertEqual(self.ok("get_filesystem_tree", category="scripts"),
                         "├── a/\n│   └── b/\n│       └── inner_walk_probe.gd\n"
                         "├── scripts/\n│   ├── enemy.gd\n│   └── player.gd\n")
        self.assertNotIn("outside_secret", self.ok("get_filesystem_tree"))
        self.assertEqual(self.ok("search_files", query="inner_walk_probe"),
                         "Files matching 'inner_walk_probe', closest first:\n- res://a/b/inner_walk_probe.gd\n")
        self.assertEqual(self.ok("search_files", query="outside_secret"),
                         "Files matching 'outside_secret', closest first:\nNo file name is close to the query.")

    def test_walks_leave_hidden_entries_out_and_sort_by_code_point(self):
        for path in (".env.gd", ".hidden/secret_probe.gd", "names/h\u00e9ros.gd", "names/\U0001F600.gd", "names/Zeta.gd",
                     "names/alpha.gd"):
            self.project.write(path, "extends Node\n")
        self.assertEqual(self.ok("get_filesystem_tree", category="scripts", excluded_directories=NO_ADDONS),
                         "├── names/\n│   ├── Zeta.gd\n│   ├── alpha.gd\n│   ├── h\u00e9ros.gd\n│   └── \U0001F600.gd\n"
                         "├── scripts/\n│   ├── enemy.gd\n│   └── player.gd\n")
        self.assertEqual(self.ok("search_files", query="secret_probe"),
                         "Files matching 'secret_probe', closest first:\nNo file name is close to the query.")
        self.assertEqual(self.ok("search_files", query="h\u00e9ros").splitlines()[1], "- res://names/h\u00e9ros.gd")

    def test_names_with_format_characters_appear_as_written(self):
        self.project.write("odd/50%s_%d.gd", "extends Node\n")
        self.assertIn("├── odd/\n│   └── 50%s_%d.gd\n", self.ok("get_filesystem_tree", category="scripts"))
        text = self.ok("search_files", query="50%s_%d", category="scripts")
        self.assertEqual(text.splitlines()[:2], ["Files matching '50%s_%d', closest first:", "- res://odd/50%s_%d.gd"])

    def test_errors_read_the_output_and_clear_empties_it(self):
        # A client that introduces itself is shown in the Output panel.
        post_json("/initialize", {"name": "files-test-client"})
        answer = self.ok("get_godot_errors", line_count=5)
        self.assertIn("=== Debugger: Session 1 ===\n(nothing to show)", answer)
        self.assertIn("MCP client connected: files-test-client\n=== End of the Output panel ===", answer)
        self.assertTrue(answer.endswith("clear_output_logs empties the Output panel, so that the next call shows only new lines."))

        # The edges of line_count: one line, and the maximum.
        self.assertRegex(self.ok("get_godot_errors", line_count=1),
                         "=== Last lines of the Output panel ===\n[^\n]*MCP client connected: files-test-client\n=== End")
        self.assertIn("MCP client connected: files-test-client\n=== End", self.ok("get_godot_errors", line_count=10000))

        # line_count is a whole number from 1 to 10000; anything else is refused before the panels are read.
        for line_count, shown in ((1e300, "1e+300"), (-5, "-5"), (3.7, "3.7"), (0, "0"), (10001, "10001"),
                                  (-1e300, "-1e+300")):
            with self.subTest(line_count=line_count):
                self.assertEqual(self.error("get_godot_errors", line_count=line_count),
                                 "Error: 'line_count' must be a whole number from 1 to 10000; received %s." % shown)

        self.assertEqual(self.ok("clear_output_logs"), "The Output panel is cleared.")
        answer = self.ok("get_godot_errors")
        self.assertIn("=== Last lines of the Output panel ===\n\n=== End of the Output panel ===", answer)


if __name__ == "__main__":
    unittest.main()
