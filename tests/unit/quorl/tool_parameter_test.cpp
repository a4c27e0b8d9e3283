/*
 * Tests QUORLToolParameter: which Variant types each declared type name accepts, how an unknown
 * type name rejects values and prints an error, and the schema Dictionary that to_dictionary
 * builds. Parameters are built with the name "p"; a null type keeps the default, which the first
 * cases show is the string type.
 */
#include "tool_support/quorl_tool_parameter.h"
#include "tool_test_support.h"

#include <godot_cpp/variant/packed_string_array.hpp>

#include <gtest/gtest.h>

using namespace godot;

namespace {

// A null p_type leaves the default type in place, so the cases can test the default without naming
// it.
Ref<QUORLToolParameter> parameter_of_type(const char *p_type) {
	Ref<QUORLToolParameter> parameter = memnew(QUORLToolParameter("p"));
	if (p_type != nullptr) {
		parameter->set_type(p_type);
	}
	return parameter;
}

} // namespace

// Only the listed Variant type matches: the default takes String but not StringName or NodePath,
// number takes int and float but not bool or "5", boolean rejects 0 and 1, and array rejects
// packed arrays and Dictionaries.
TEST(ToolParameter, TypeChecksAcceptOnlyTheirVariantTypes) {
	struct Case {
		const char *type;
		Variant value;
		bool accepted;
	};
	const Case cases[] = {
		{ nullptr, Variant("text"), true },
		{ nullptr, Variant(""), true },
		{ nullptr, Variant(5), false },
		{ nullptr, Variant(true), false },
		{ nullptr, Variant(Array()), false },
		{ nullptr, Variant(StringName("name")), false },
		{ nullptr, Variant(NodePath("a/b")), false },
		{ QUORLToolParameter::TYPE_NUMBER, Variant(5), true },
		{ QUORLToolParameter::TYPE_NUMBER, Variant(5.0), true },
		{ QUORLToolParameter::TYPE_NUMBER, Variant("5"), false },
		{ QUORLToolParameter::TYPE_NUMBER, Variant(true), false },
		{ QUORLToolParameter::TYPE_BOOLEAN, Variant(true), true },
		{ QUORLToolParameter::TYPE_BOOLEAN, Variant(0), false },
		{ QUORLToolParameter::TYPE_BOOLEAN, Variant(1), false },
		{ QUORLToolParameter::TYPE_ARRAY, Variant(Array()), true },
		{ QUORLToolParameter::TYPE_ARRAY, Variant(PackedStringArray()), false },
		{ QUORLToolParameter::TYPE_ARRAY, Variant(Dictionary()), false },
	};
	for (const Case &c : cases) {
		// The trace shows "default" for a null type and the value's text.
		SCOPED_TRACE((String(c.type ? c.type : "default") + String(" / ") + c.value.stringify()).utf8().get_data());
		EXPECT_EQ(parameter_of_type(c.type)->matches_type(c.value), c.accepted);
	}
}

// Each matches_type call with an unknown type name returns false and prints one error line naming
// the type and the value; names are case-sensitive, so "String" is unknown too.
TEST(ToolParameter, UnknownTypeNameRejectsEveryValueWithOneErrorLine) {
	Ref<QUORLToolParameter> parameter = parameter_of_type("integer");
	ErrorLineCapture errors;
	EXPECT_FALSE(parameter->matches_type(Variant(5)));
	EXPECT_FALSE(parameter->matches_type(Variant("x")));
	ASSERT_EQ(errors.lines.size(), 2u);
	EXPECT_TRUE(errors.lines[0].contains("integer"));
	EXPECT_TRUE(errors.lines[0].contains("5"));
	EXPECT_TRUE(errors.lines[1].contains("x"));

	ErrorLineCapture case_errors;
	EXPECT_FALSE(parameter_of_type("String")->matches_type(Variant("x")));
	EXPECT_EQ(case_errors.lines.size(), 1u);
}

// to_dictionary always has name, type and description; allowed values or an element schema come as
// a fourth key after those three. The setters return the parameter itself, so calls chain.
TEST(ToolParameter, SchemaEntryHasThreeEntriesPlusTheOptionalOnes) {
	Ref<QUORLToolParameter> plain = memnew(QUORLToolParameter("path"));
	plain->set_description("Where");
	Dictionary entry = plain->to_dictionary();
	ASSERT_EQ(entry.size(), 3);
	EXPECT_EQ(entry[QUORLToolParameter::KEY_NAME], Variant("path"));
	EXPECT_EQ(entry[QUORLToolParameter::KEY_TYPE], Variant(QUORLToolParameter::TYPE_STRING));
	EXPECT_EQ(entry[QUORLToolParameter::KEY_DESCRIPTION], Variant("Where"));

	TypedArray<String> values;
	values.push_back("a");
	Ref<QUORLToolParameter> choice = memnew(QUORLToolParameter("mode"));
	Ref<QUORLToolParameter> chained = choice->set_allowed_values(values)->set_type(QUORLToolParameter::TYPE_STRING);
	EXPECT_EQ(chained.ptr(), choice.ptr());
	Dictionary choice_entry = choice->to_dictionary();
	ASSERT_EQ(choice_entry.size(), 4);
	EXPECT_EQ(choice_entry.keys()[3], Variant(QUORLToolParameter::KEY_ALLOWED_VALUES));

	Dictionary items;
	items["type"] = "string";
	Ref<QUORLToolParameter> list = memnew(QUORLToolParameter("names"));
	list->set_type(QUORLToolParameter::TYPE_ARRAY)->set_element_schema(items);
	Dictionary list_entry = list->to_dictionary();
	ASSERT_EQ(list_entry.size(), 4);
	EXPECT_EQ(list_entry.keys()[3], Variant(QUORLToolParameter::KEY_ELEMENT_SCHEMA));
	EXPECT_EQ(list_entry[QUORLToolParameter::KEY_ELEMENT_SCHEMA], Variant(items));
}
