/*
 * Tests the engine's text form of Variants. GoldenTable registers engine types and installs a
 * resource load hook for one saved Resource, then runs three kinds of rows from
 * variant_text.jsonl. var_to_str rows rebuild their value with original_value and store it by
 * label; roundtrip rows later look that value up by label; str_to_var rows parse text and check
 * type, text and prints. The remaining tests drive VariantTextParser directly for file pieces,
 * list syntax errors and tag errors. Rows needing classes or properties not yet registered are
 * skipped.
 */
#include "values_golden.h"

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/print.h"
#include "variant/text_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace godot;

namespace {

// The load hook in GoldenTable returns the saved Resource for this exact path only.
const char *SAVED_PATH = "res://vt_saved.tres";

class PrintCapture {
	int _id;

public:
	std::vector<std::string> lines;

	PrintCapture() {
		_id = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			// Only errors get the "ERROR: " head; warnings and other kinds are stored as the bare
			// message.
			String prefix = p_message.kind == internal::PrintKind::ERROR ? String("ERROR: ") : String();
			lines.push_back((prefix + p_message.text).utf8().get_data());
		});
	}
	~PrintCapture() { internal::remove_print_handler(_id); }
};

// Rows whose prints come from the resource loader are left to the loader's own tests.
std::vector<std::string> value_layer_prints(const Dictionary &p_row) {
	// When the printed text names the resource loader or format, an empty list is returned, so the
	// row then expects no prints at all from the value layer.
	std::vector<std::string> heads;
	if (!p_row.has("printed")) {
		return heads;
	}
	String printed = p_row["printed"];
	if (printed.contains("resource_loader") || printed.contains("resource_format")) {
		return heads;
	}
	PackedStringArray lines = printed.split("\n");
	for (int64_t i = 0; i < lines.size(); i++) {
		if (!lines[i].begins_with("   at: ")) {
			heads.push_back(lines[i].utf8().get_data());
		}
	}
	return heads;
}

// Whether Resource lists its stored properties yet (the resource classes register them).
bool resource_lists_properties() {
	// Checks for one stored property ("resource_name") registered on Resource.
	return internal::ClassRegistry::find_property("Resource", "resource_name") != nullptr;
}

// The value a var_to_str row was made from: floats from their exact value, objects built here,
// everything else from its own text.
bool original_value(const Dictionary &p_row, const Ref<Resource> &p_saved, Variant &r_value) {
	// Returns false to skip a row whose class or properties are not registered. The label picks
	// how the value is built, and most rows parse their own expected "out" text.
	String label = p_row["label"];
	if (p_row.has("value_exact")) {
		r_value = values_golden::golden_float(p_row["value_exact"]);
	} else if (label.begins_with("Resource with path")) {
		// The shared saved Resource has a path, so var_to_str has a path to write for it.
		r_value = p_saved;
	} else if (label == "Resource without path") {
		if (!resource_lists_properties()) {
			return false;
		}
		Ref<Resource> fresh;
		fresh.instantiate();
		r_value = fresh;
	} else if (label == "Gradient (no path)") {
		if (!internal::ClassRegistry::can_instantiate("Gradient")) {
			return false;
		}
		r_value = internal::ClassRegistry::instantiate("Gradient");
	} else if (label == "Array typed Node empty") {
		if (!internal::ClassRegistry::exists("Node")) {
			return false;
		}
		// Parsing a Node-typed array needs Node registered, so the row is skipped before parsing
		// otherwise.
		r_value = UtilityFunctions::str_to_var(p_row["out"]);
	} else if (label == "Transform2D rot") {
		// Built from a rotation, so var_to_str prints the basis values computed from 0.5.
		r_value = Transform2D(0.5, Vector2(10, 20));
	} else if (label == "PackedFloat64Array") {
		PackedFloat64Array values;
		values.push_back(0.1);
		// 1/3 is built in code, so its full double precision reaches var_to_str.
		values.push_back(1.0 / 3.0);
		r_value = values;
	} else {
		r_value = UtilityFunctions::str_to_var(p_row["out"]);
	}
	return true;
}

// Uses the engine's == rules; a pair with no == operator counts as not equal.
bool evaluate_equal(const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_EQUAL, p_a, p_b, result, valid);
	return valid && bool(result);
}

} // namespace

TEST(ValuesVariantText, GoldenTable) {
	// Registered before the resource below is made and before any row parses class names.
	internal::EngineTypes::register_all();
	Ref<Resource> saved;
	saved.instantiate();
	saved->set_path(SAVED_PATH);
	// The lambda holds its own Ref, keeping the resource alive while hooked; any other path loads
	// as Nil.
	internal::set_resource_load_hook([saved](const String &p_path) { return p_path == SAVED_PATH ? Variant(saved) : Variant(); });

	// Keyed by label. A roundtrip row finds its value only if the file lists its var_to_str row
	// earlier; otherwise the row is skipped.
	std::map<std::string, Variant> originals;
	std::vector<Dictionary> rows = values_golden::load("variant_text.jsonl");
	ASSERT_GT(rows.size(), 200u);
	for (const Dictionary &row : rows) {
		std::string op = values_golden::text(row["op"]);
		// Rows without a label fall back to their input text, and then to "".
		std::string label = values_golden::text(row.get("label", row.get("text", "")));
		std::string where = op + " " + label;
		if (op == "var_to_str") {
			Variant value;
			if (!original_value(row, saved, value)) {
				continue;
			}
			originals[label] = value;
			EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(value)), values_golden::text(row["out"])) << where;
			EXPECT_EQ(values_golden::text(UtilityFunctions::type_string(value.get_type())), values_golden::text(row["type"])) << where;
		} else if (op == "roundtrip str_to_var(var_to_str(x))") {
			auto original = originals.find(label);
			if (original == originals.end()) {
				continue;
			}
			Variant back = UtilityFunctions::str_to_var(UtilityFunctions::var_to_str(original->second));
			EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(back)), values_golden::text(row["out"])) << where;
			EXPECT_EQ(values_golden::text(UtilityFunctions::type_string(back.get_type())), values_golden::text(row["type"])) << where;
			// The row stores the expected equality as text, so it is compared against "true".
			EXPECT_EQ(evaluate_equal(original->second, back), values_golden::text(row["equal"]) == "true") << where;
			if (row.has("out_exact")) {
				double exact = values_golden::golden_float(row["out_exact"]);
				// NaN never equals itself, so an exact NaN is checked with isnan.
				EXPECT_TRUE(std::isnan(exact) ? std::isnan(double(back)) : double(back) == exact) << where;
			}
		} else if (op == "str_to_var") {
			// Object(Resource rows need Resource's stored properties, or the printed text would
			// list none.
			if (String(row["text"].operator String()).begins_with("Object(Resource") && !resource_lists_properties()) {
				continue;
			}
			PrintCapture capture;
			Variant value = UtilityFunctions::str_to_var(row["text"]);
			// Types are compared as integers because the row holds the type number, not its name.
			EXPECT_EQ(int64_t(value.get_type()), int64_t(row["typeof"])) << where;
			EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(value)), values_golden::text(row["out"])) << where;
			if (row.has("out_exact")) {
				double exact = values_golden::golden_float(row["out_exact"]);
				EXPECT_TRUE(std::isnan(exact) ? std::isnan(double(value)) : double(value) == exact) << where;
			}
			EXPECT_EQ(capture.lines, value_layer_prints(row)) << where;
		} else {
			// An unknown op fails the test but the loop goes on to the other rows.
			ADD_FAILURE() << "no case for " << op;
		}
	}
	// Cleared so later tests do not load the saved resource through the hook.
	internal::set_resource_load_hook(nullptr);
}

// What a file reader needs beyond str_to_var: tags, assignments, positions, lines and resource references.
TEST(ValuesVariantText, FileReaderPieces) {
	// A header tag, an ext_resource tag, a comment line, a node tag and three assignments, the
	// last with a quoted key.
	String text = String::utf8("[gd_scene load_steps=2 format=3]\n\n[ext_resource type=\"Texture2D\" path=\"res://a.png\" id=\"1_x\"]\n; comment\n[node name=\"Root\" type=\"Node2D\"]\nposition = Vector2(1, 2)\ntexture = ExtResource(\"1_x\")\n\"quoted/key\" = [1, SubResource(\"s\")]\n");
	internal::VariantTextParser parser(text);
	std::vector<std::string> refs;
	// Records each reference as "kind:id" and returns the id as the value, so references read back
	// as plain strings.
	parser.set_resource_ref_hook([&refs](const String &p_kind, const String &p_id, Variant &r_value, String &) {
		refs.push_back((p_kind + String(":") + p_id).utf8().get_data());
		r_value = p_id;
		return OK;
	});
	internal::VariantTextParser::Tag tag;
	String assign;
	Variant value;
	String error;
	ASSERT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(tag.name, String("gd_scene"));
	// var_to_str lists the fields with format before load_steps, while keys() keeps file order
	// with load_steps first.
	EXPECT_EQ(UtilityFunctions::var_to_str(tag.fields), String("{\n\"format\": 3,\n\"load_steps\": 2\n}"));
	EXPECT_EQ(String(tag.fields.keys()[0].operator String()), String("load_steps"));
	ASSERT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(tag.name, String("ext_resource"));
	ASSERT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(tag.name, String("node"));
	EXPECT_EQ(parser.get_line(), 5);
	ASSERT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(assign, String("position"));
	EXPECT_EQ(value, Variant(Vector2(1, 2)));
	ASSERT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(assign, String("texture"));
	ASSERT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(assign, String("quoted/key"));
	// SubResource("s") was replaced by the hook's result "s".
	EXPECT_EQ(UtilityFunctions::var_to_str(value), String("[1, \"s\"]"));
	// The end of the text returns ERR_FILE_EOF, not OK, so a reader loop stops on it.
	EXPECT_EQ(parser.parse_tag_assign_eof(tag, assign, value, error), ERR_FILE_EOF);
	EXPECT_EQ(refs, (std::vector<std::string>{ "ExtResource:1_x", "SubResource:s" }));

	internal::VariantTextParser bad(String("a = 1\nb = Vector2(1,\nc = 3"));
	ASSERT_EQ(bad.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_NE(bad.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(error, String("Expected float in constructor"));
	EXPECT_EQ(bad.get_line(), 3);

	internal::VariantTextParser values(String("Vector2(1, 2) rest"));
	ASSERT_EQ(values.parse_value(value, error), OK);
	// "Vector2(1, 2)" is 13 characters, so parse_value stops right after it and leaves " rest"
	// unread.
	EXPECT_EQ(values.get_position(), 13);

	// The encode hook replaces every Object with its returned text instead of the inline
	// Object(...) form.
	internal::ResourceEncodeHook encode = [](Object *) { return String("SubResource(\"r1\")"); };
	Ref<Resource> res;
	res.instantiate();
	Array list;
	list.push_back(res);
	EXPECT_EQ(internal::var_to_str(list, encode), String("[SubResource(\"r1\")]"));
}

// Comma-separated lists as a real Godot 4.2 reads them: str_to_var's value (nil when refused) and
// the error of a file assignment "x = <text>". Containers allow a trailing comma and report the end
// of the text and the tokenizer's errors; constructor lists report their own errors instead, and only
// PackedStringArray allows a trailing comma.
TEST(ValuesVariantText, Lists) {
	// Needed so the Object(Resource rows can build a Resource and list its properties.
	internal::EngineTypes::register_all();
	struct Row {
		const char *text;
		// var_to_str of the value read, or nullptr when the text is refused.
		const char *value;
		const char *error;
	};
	// The text var_to_str gives the parsed Resource: every stored property with its default, plus
	// a trailing newline.
	const char *OBJECT_N = "Object(Resource,\"resource_local_to_scene\":false,\"resource_name\":\"n\",\"script\":null)\n";
	const char *LEAD = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
	const Row rows[] = {
		{ "[]", "[]", nullptr },
		{ "[1,]", "[1]", nullptr },
		{ "[[1,[2,]],]", "[[1, [2]]]", nullptr },
		{ "[,1]", nullptr, "Expected value, got ','." },
		{ "[1,,2]", nullptr, "Expected value, got ','." },
		{ "[1 2]", nullptr, "Expected ','" },
		{ "[1\n", nullptr, "Expected ','" },
		{ "[1", nullptr, "Unexpected End of File while parsing array" },
		{ "[true", nullptr, "Unexpected End of File while parsing array" },
		{ "[1,", nullptr, "Expected value, got EOF." },
		{ "[\n", nullptr, "Expected value, got EOF." },
		{ "[1, ?]", nullptr, "Unexpected character." },
		{ "[\"a\", \"b\n", nullptr, "Unterminated String" },
		{ "Array[int]([1", nullptr, "Unexpected End of File while parsing array" },
		{ "Array[int]([1, \"\\ud83d\"])", nullptr, LEAD },
		{ "{}", "{}", nullptr },
		{ "{\"a\":1,}", "{\n\"a\": 1\n}", nullptr },
		{ "{,}", nullptr, "Expected value, got ','." },
		{ "{\"a\" 1}", nullptr, "Expected ':'" },
		{ "{1", nullptr, "Expected ':'" },
		{ "{\"a\":1 \"b\":2}", nullptr, "Expected '}' or ','" },
		{ "{\"a\":1\n", nullptr, "Expected '}' or ','" },
		{ "{\"a\":1,\"b\":2", nullptr, "Unexpected End of File while parsing dictionary" },
		{ "{\"a\":", nullptr, "Expected value, got EOF." },
		{ "{\"a\": ?}", nullptr, "Unexpected character." },
		{ "{?: 1}", nullptr, "Unexpected character." },
		{ "{\"a\": \"\\ud83d\"}", nullptr, LEAD },
		{ "{\"\\ud83d\": 1}", nullptr, LEAD },
		{ "Object(Resource,\"resource_name\":\"n\",)", OBJECT_N, nullptr },
		{ "Object(Resource,\"resource_name\":\"n\")", OBJECT_N, nullptr },
		{ "Object(Resource,\"resource_name\" \"n\")", nullptr, "Expected ':'" },
		{ "Object(Resource,\"resource_name\":\"n\" \"x\":1)", nullptr, "Expected '}' or ','" },
		{ "Object(Resource,\"resource_name\":\"n\"\n", nullptr, "Expected '}' or ','" },
		{ "Object(Resource,1:2)", nullptr, "Expected property name as string" },
		{ "Object(Resource,,)", nullptr, "Expected property name as string" },
		{ "Object(Resource,\"resource_name\":\"n\",,)", nullptr, "Expected property name as string" },
		{ "Object(Resource,\"resource_name\":\"n\",", nullptr, "Expected property name as string" },
		{ "Object(Resource\n", nullptr, "Expected ',' after object type" },
		{ "Object(Resource,\"resource_name\":", nullptr, "Expected value, got EOF." },
		{ "Object(Resource,\"resource_name\":1", nullptr, "Unexpected End of File while parsing Object()" },
		{ "Object(Resource,\"resource_name\":?)", nullptr, "Unexpected character." },
		{ "Object(Resource,\"resource_name\":\"n\", \"x\n", nullptr, "Unterminated String" },
		{ "Object(Resource,\"resource_name\":\"\\ud83d\")", nullptr, LEAD },
		{ "Object(Resource,\"\\ud83d\":1)", nullptr, LEAD },
		{ "PackedInt32Array()", "PackedInt32Array()", nullptr },
		{ "PackedFloat32Array(inf, nan, inf_neg)", "PackedFloat32Array(inf, nan, inf_neg)", nullptr },
		{ "PackedInt32Array(1,)", nullptr, "Expected float in constructor" },
		{ "PackedInt32Array(,1)", nullptr, "Expected float in constructor" },
		{ "PackedInt32Array(1, \"x\")", nullptr, "Expected float in constructor" },
		{ "PackedInt32Array(1 2)", nullptr, "Expected ',' or ')' in constructor" },
		{ "PackedInt32Array(1\n", nullptr, "Expected ',' or ')' in constructor" },
		{ "Vector2(1,)", nullptr, "Expected float in constructor" },
		{ "Vector2(1,", nullptr, "Expected float in constructor" },
		{ "Vector2(1, \"\\ud83d\")", nullptr, "Expected float in constructor" },
		{ "Vector2(1, 2 3)", nullptr, "Expected ',' or ')' in constructor" },
		{ "Vector2()", nullptr, "Expected 2 arguments for constructor" },
		{ "Vector2(1)", nullptr, "Expected 2 arguments for constructor" },
		{ "PackedStringArray()", "PackedStringArray()", nullptr },
		{ "PackedStringArray(\"a\",)", "PackedStringArray(\"a\")", nullptr },
		{ "PackedStringArray(\"a\" \"b\")", nullptr, "Expected ',' or ')'" },
		{ "PackedStringArray(\"a\"\n", nullptr, "Expected ',' or ')'" },
		{ "PackedStringArray(1)", nullptr, "Expected string" },
		{ "PackedStringArray(,)", nullptr, "Expected string" },
		{ "PackedStringArray(\"a\",,)", nullptr, "Expected string" },
		{ "PackedStringArray(\"a\",", nullptr, "Expected string" },
		{ "PackedStringArray(\"a\", \"b\n", nullptr, "Expected string" },
		{ "PackedStringArray(\"\\ud83d\")", nullptr, "Expected string" },
		// A value whose first token is bad reads as an ERROR token in an assignment.
		{ "\"\\ud83d\"", nullptr, "Expected value, got ERROR." },
		{ "\"abc", nullptr, "Expected value, got ERROR." },
	};
	for (const Row &row : rows) {
		// Each text is read twice, once with str_to_var and once as the right side of a file
		// assignment, so both readers must agree.
		Variant value = internal::str_to_var(String(row.text));
		internal::VariantTextParser parser(String("x = ") + String(row.text));
		internal::VariantTextParser::Tag tag;
		String assign;
		Variant assigned;
		String error;
		Error err = parser.parse_tag_assign_eof(tag, assign, assigned, error);
		// Accepted text must also assign without error; refused text must give Nil from str_to_var
		// and exactly the listed error from the assignment.
		if (row.value != nullptr) {
			EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(value)), row.value) << row.text;
			EXPECT_EQ(err, OK) << row.text << ": " << values_golden::text(error);
		} else {
			EXPECT_EQ(value.get_type(), Variant::NIL) << row.text;
			EXPECT_NE(err, OK) << row.text;
			EXPECT_EQ(values_golden::text(error), row.error) << row.text;
		}
	}
}

// A tag's field reads its value as an assignment does; a tag cut short names itself.
TEST(ValuesVariantText, TagErrors) {
	// A bad string in a tag field reports the same error as in an assignment, and a tag cut off by
	// the end of text names the tag in its error.
	internal::VariantTextParser::Tag tag;
	String assign;
	Variant value;
	String error;
	internal::VariantTextParser bad_field(String("[sub x=\"\\ud83d\"]\n"));
	EXPECT_NE(bad_field.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(values_golden::text(error), "Expected value, got ERROR.");
	internal::VariantTextParser cut(String("[gd_resource type=\"Resource\" format=3 x=1"));
	EXPECT_NE(cut.parse_tag_assign_eof(tag, assign, value, error), OK);
	EXPECT_EQ(values_golden::text(error), "Unexpected End of File while parsing tag: gd_resource");
}
