/*
 * Tests Variant behaviour across containers, comparison and utilities.
 * GoldenErrorStringsAndSortOrders checks error_string and sort orders from misc.jsonl, with
 * natural_less and nocase_less bound through callable_mp_static for sort_custom. Other tests cover
 * quicksort on larger arrays, equality and key identity, the Dictionary index through growth and
 * erase, boxed value types, typed arrays and text formatting, the print functions, and
 * PackedByteArray fields. ErrorCount counts ERROR messages while in scope, so a test can assert
 * that one call reported exactly one error.
 */
#include "values_golden.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/print.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace godot;

namespace {

// Turns the three-way natural compare into a strict less-than: a negative result means p_a sorts
// first.
bool natural_less(const String &p_a, const String &p_b) {
	return p_a.naturalnocasecmp_to(p_b) < 0;
}

bool nocase_less(const String &p_a, const String &p_b) {
	return p_a.nocasecmp_to(p_b) < 0;
}

// Returns a duplicate so sorting does not reorder the array still held by the golden row, since
// engine Arrays are shared by reference.
Array strings(const Variant &p_list) {
	Array list = p_list;
	return list.duplicate();
}

// Counts engine error reports while alive.
class ErrorCount {
	int _id;

public:
	int count = 0;
	ErrorCount() {
		_id = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			// Only ERROR messages are counted; warnings and plain prints leave count unchanged.
			count += p_message.kind == internal::PrintKind::ERROR ? 1 : 0;
		});
	}
	~ErrorCount() { internal::remove_print_handler(_id); }
};

} // namespace

// error_string() and the orders Array.sort / sort_custom leave, from misc.jsonl.
TEST(ValuesVariant, GoldenErrorStringsAndSortOrders) {
	std::vector<Dictionary> rows = values_golden::load("misc.jsonl");
	int checked = 0;
	for (const Dictionary &row : rows) {
		std::string op = values_golden::text(row["op"]);
		// Rows without "out" read as Nil here instead of failing the lookup.
		Variant out = row.get("out", Variant());
		Array sorted;
		if (op == "error_string") {
			// error_string rows need no sort, so they are checked, counted and skipped here, with
			// the code printed on failure.
			EXPECT_EQ(values_golden::text(UtilityFunctions::error_string(row["in"])), values_golden::text(out)) << int64_t(row["in"]);
			checked++;
			continue;
		} else if (op == "Array.sort" || op == "Array.sort (more)") {
			sorted = strings(row["in"]);
			sorted.sort();
		} else if (op == "Array.sort_custom naturalnocasecmp_to") {
			sorted = strings(row["in"]);
			sorted.sort_custom(callable_mp_static(&natural_less));
		} else if (op == "Array.sort_custom nocasecmp_to") {
			sorted = strings(row["in"]);
			sorted.sort_custom(callable_mp_static(&nocase_less));
		} else if (op == "Array.sort mixed types") {
			// Mixed-type rows store both input and expected order as engine text, so both are
			// parsed before the var_to_str comparison.
			sorted = UtilityFunctions::str_to_var(row["in"]);
			sorted.sort();
			out = UtilityFunctions::str_to_var(out);
		} else if (op == "PackedStringArray.sort") {
			PackedStringArray packed;
			// The input list is fixed in code and only the expected order comes from the row; the
			// escaped bytes are decoded as UTF-8.
			for (const char *s : { "b", "B", "a", "_", "\xC3\xA9", "10", "9" }) {
				packed.push_back(String::utf8(s));
			}
			packed.sort();
			sorted = Array(packed);
		} else if (op == "Array.sort numbers") {
			sorted = UtilityFunctions::str_to_var("[10, 2, -1, 9, 1.5]");
			sorted.sort();
			out = UtilityFunctions::str_to_var(out);
		} else {
			// Unknown ops are skipped without failing; the total at the end catches rows that
			// stopped matching.
			continue;
		}
		EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(sorted)), values_golden::text(UtilityFunctions::var_to_str(out))) << op;
		checked++;
	}
	// The exact number of rows handled above, so adding or removing such rows in misc.jsonl must
	// update it.
	EXPECT_EQ(checked, 57);
}

// Sorting more than 16 elements goes through the engine's quicksort: its result for ties is not the
// stable order, and a comparison that is not a strict order is reported, not run past the array.
TEST(ValuesVariant, SortBeyondInsertionRange) {
	// 37 and 40 share no factor, so (i * 37) % 40 visits each of 0..39 once (i = 1 → 37, i = 2 →
	// 34), and 40 elements exceed the 16 the comment above names.
	Array numbers;
	for (int i = 0; i < 40; i++) {
		numbers.push_back((i * 37) % 40);
	}
	numbers.sort();
	for (int i = 0; i < 40; i++) {
		EXPECT_EQ(int64_t(numbers[i]), i);
	}
	Array mixed;
	for (int i = 0; i < 40; i++) {
		// Every third element is a String, so ints and strings tie with the type order. Only the
		// size is checked: the sort must finish and keep all 40 elements.
		mixed.push_back(i % 3 == 0 ? Variant(String("x")) : Variant(i));
	}
	mixed.sort();
	EXPECT_EQ(mixed.size(), 40);
}

// Equality, ordering and key identity, as the bindings and the engine define them.
TEST(ValuesVariant, EqualityOrderAndKeys) {
	// Variant's == needs the same type; the engine's == compares numbers and strings across types.
	EXPECT_FALSE(Variant(1) == Variant(1.0));
	// != is the negation of the same type-strict ==, so int 1 and float 1.0 differ both ways.
	EXPECT_TRUE(Variant(1) != Variant(1.0));
	EXPECT_FALSE(Variant(String("a")) == Variant(StringName("a")));
	Variant result;
	bool valid = false;
	// evaluate applies the engine's operator rules, where 1 and 1.0 are equal and valid is set.
	Variant::evaluate(Variant::OP_EQUAL, 1, 1.0, result, valid);
	EXPECT_TRUE(valid && bool(result));
	Variant::evaluate(Variant::OP_EQUAL, String("a"), StringName("a"), result, valid);
	EXPECT_TRUE(valid && bool(result));
	// Comparing an int with a String sets valid to false, so the result must not be read as a
	// boolean.
	Variant::evaluate(Variant::OP_EQUAL, 1, String("1"), result, valid);
	EXPECT_FALSE(valid);
	Variant::evaluate(Variant::OP_EQUAL, Variant(), (Object *)nullptr, result, valid);
	EXPECT_TRUE(valid && bool(result));
	// NaN is not equal to itself under ==, but hash_compare treats two NaNs as the same, which is
	// what key lookup needs.
	EXPECT_FALSE(Variant(NAN) == Variant(NAN));
	EXPECT_TRUE(Variant(NAN).hash_compare(Variant(NAN)));

	// Order by type first, then by value.
	EXPECT_TRUE(Variant(true) < Variant(0));
	// int orders before float whatever the values, so 5 < 0.5; likewise bool before int makes true
	// < 0.
	EXPECT_TRUE(Variant(5) < Variant(0.5));
	// Strings compare by code point, and "B" (66) comes before "a" (97).
	EXPECT_TRUE(Variant(String("B")) < Variant(String("a")));

	// Keys: 1 and 1.0 differ, String and StringName with one text are one key; insertion order stays.
	Dictionary d;
	// StringName("z") below overwrites this entry, and Vector2(0, -0.0) matches Vector2(), so five
	// assignments leave four keys.
	d["z"] = 1;
	d[1] = "int";
	d[1.0] = "float";
	d[StringName("z")] = 2;
	d[Vector2(0, -0.0)] = "vector";
	EXPECT_EQ(d.size(), 4);
	EXPECT_EQ(int64_t(d["z"]), 2);
	EXPECT_EQ(String(d[Vector2()].operator String()), String("vector"));
	// keys() keeps insertion order, and str prints 1.0 as 1, so the int and float keys look alike
	// in text.
	EXPECT_EQ(UtilityFunctions::str(d.keys()), String("[\"z\", 1, 1, (0, 0)]"));
	EXPECT_EQ(UtilityFunctions::str(d), String("{ \"z\": 2, 1: \"int\", 1: \"float\", (0, 0): \"vector\" }"));
	// An empty Dictionary prints with two spaces between its braces.
	EXPECT_EQ(UtilityFunctions::str(Dictionary()), String("{  }"));

	// Arrays find elements by the same identity; Array == compares element types too.
	Array a;
	// find uses key identity: float 1.0 does not match int 1, while StringName("s") matches
	// String("s").
	a.push_back(1);
	a.push_back(String("s"));
	EXPECT_EQ(a.find(1.0), -1);
	EXPECT_EQ(a.find(StringName("s")), 1);
	Array b;
	b.push_back(1.0);
	b.push_back(String("s"));
	// Array == compares element types too, so [1, "s"] and [1.0, "s"] differ.
	EXPECT_FALSE(a == b);
	// The hash depends on content only, so a duplicate hashes like the original.
	EXPECT_EQ(Variant(a).hash(), Variant(a.duplicate()).hash());
}

// Keys stay found while the index grows, after entries are erased (the rest move up) and after clear.
TEST(ValuesVariant, DictionaryKeysThroughGrowthAndErase) {
	// Interleaves 1000 int keys with 1000 String keys, giving 2000 entries so the index grows many
	// times.
	const int64_t count = 1000;
	Dictionary d;
	for (int64_t i = 0; i < count; i++) {
		d[i] = i * 10;
		d[vformat("key %d", i)] = i;
	}
	ASSERT_EQ(d.size(), 2 * count);
	for (int64_t i = 0; i < count; i += 2) {
		// Erases each even int key and its text key through a StringName, which must find the
		// String key; 500 + 500 removals leave 1000.
		EXPECT_TRUE(d.erase(i));
		EXPECT_TRUE(d.erase(StringName(vformat("key %d", i))));
	}
	// 0 was already erased, so erase reports false.
	EXPECT_FALSE(d.erase(0));
	ASSERT_EQ(d.size(), count);
	for (int64_t i = 0; i < count; i++) {
		const bool kept = i % 2 == 1;
		EXPECT_EQ(d.has(i), kept) << i;
		EXPECT_EQ(d.has(vformat("key %d", i)), kept) << i;
		if (kept) {
			EXPECT_EQ(int64_t(d[i]), i * 10);
		}
	}
	// Survivors keep insertion order: 0 and "key 0" were erased, so int 1 is first and "key 1"
	// second.
	EXPECT_EQ(int64_t(d.keys()[0]), 1);
	EXPECT_EQ(String(d.keys()[1]), String("key 1"));
	d[0] = "again";
	// A re-added key goes to the end, at index 1000 (count), since 1000 entries remained.
	EXPECT_EQ(String(d.keys()[count]), String("0"));
	EXPECT_EQ(String(d[0]), String("again"));
	// After clear the index must accept new keys; an old key is not found and a new one reads
	// back.
	d.clear();
	EXPECT_FALSE(d.has(1));
	d[1] = 2;
	EXPECT_EQ(int64_t(d[1]), 2);
	EXPECT_EQ(d.size(), 1);
}

// The large value types that a Variant keeps boxed: copies are independent, a moved-from Variant
// reads as the type's default, and the values survive containers.
TEST(ValuesVariant, BoxedValueTypes) {
	// Transform3D, Projection, NodePath and Basis, each paired with its default at the same index
	// in defaults.
	const Transform3D transform(Basis(0, 1, 2, 3, 4, 5, 6, 7, 8), Vector3(1, 2, 3));
	const Projection projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
	const NodePath path("Root/Child:position:x");
	const Basis basis(Vector3(1, 0, 0), Vector3(0, 0.5, 0), Vector3(0, 0, 2));
	const Array values = Array::make(transform, projection, path, basis);
	const Array defaults = Array::make(Transform3D(), Projection(), NodePath(), Basis());
	for (int64_t i = 0; i < values.size(); i++) {
		const Variant original = values[i];
		Variant copy = original;
		EXPECT_EQ(copy, original) << i;
		EXPECT_EQ(copy.get_type(), original.get_type()) << i;
		// Reassigning the copy must leave the value stored in values unchanged.
		copy = Variant(String("changed"));
		EXPECT_EQ(values[i], original) << i;
		Variant source = original;
		Variant moved = std::move(source);
		EXPECT_EQ(moved, original) << i;
		// A moved-from Variant keeps its type and reads as the type's default (e.g. an empty
		// NodePath); == needs the same type, so Nil would fail.
		EXPECT_EQ(source, defaults[i]) << i;
	}
	EXPECT_EQ(Transform3D(values[0]), transform);
	EXPECT_EQ(Projection(values[1]), projection);
	EXPECT_EQ(NodePath(values[2]), path);
	EXPECT_EQ(Basis(values[3]), basis);
	Dictionary d;
	// A NodePath works as a key and is found again by an equal NodePath built separately.
	d[path] = transform;
	EXPECT_EQ(Transform3D(d[NodePath("Root/Child:position:x")]), transform);
}

// Typed arrays convert what they can and refuse the rest; str()/var_to_str of containers.
TEST(ValuesVariant, TypedArraysAndTexts) {
	// A float-typed array converts int 1 to FLOAT on insertion.
	TypedArray<float> floats;
	floats.push_back(1);
	EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);
	{
		ErrorCount errors;
		// A String cannot convert to float: one error is reported and nothing is added, so the
		// size stays 1.
		floats.push_back(String("x"));
		EXPECT_EQ(errors.count, 1);
	}
	EXPECT_EQ(floats.size(), 1);
	// var_to_str includes the element type and prints the stored float as 1.0.
	EXPECT_EQ(UtilityFunctions::var_to_str(floats), String("Array[float]([1.0])"));

	PackedStringArray names;
	names.push_back("a");
	names.push_back("b\"c");
	EXPECT_EQ(UtilityFunctions::str(names), String("[\"a\", \"b\\\"c\"]"));
	EXPECT_EQ(UtilityFunctions::str(Callable()), String("null::null"));
	// %05.1f pads -2.345 to "-02.3" with zeros after the sign, %-4d left-justifies 7 to "7   ", %x
	// turns 255 into "ff", and %s uses the str form of Vector2.
	EXPECT_EQ(String("%05.1f|%-4d|%x|%s") % Array::make(-2.345, 7, 255, Vector2(1, 2)), String("-02.3|7   |ff|(1, 2)"));
	// A missing argument yields the error text as the result and does not raise.
	EXPECT_EQ(String("%d") % Array(), String("not enough arguments for format string"));
	// Array format fills positional {0}; a named placeholder with no matching key stays as
	// written.
	EXPECT_EQ(String("{0} {name}").format(Array::make(1)).format(Dictionary()), String("1 {name}"));
	// 1024 is still shown in bytes; 1536 / 1024 = 1.5 prints as "1.50 KiB".
	EXPECT_EQ(String::humanize_size(1024), String("1024 B"));
	EXPECT_EQ(String::humanize_size(1536), String("1.50 KiB"));
}

// The printing functions: how arguments join and where each kind of print goes.
TEST(ValuesVariant, PrintingAndUtilities) {
	std::vector<std::pair<internal::PrintKind, std::string>> seen;
	// Records every message kind with its text, unlike ErrorCount.
	int id = internal::add_print_handler([&seen](const internal::PrintMessage &p_message) {
		seen.emplace_back(p_message.kind, p_message.text.utf8().get_data());
	});
	// print joins its arguments with no separator, prints makes one with spaces and printt one
	// with tabs.
	UtilityFunctions::print("a", 1, 2.5, Vector2(1, 2));
	UtilityFunctions::prints("a", 1, "b");
	UtilityFunctions::printt("a", 1);
	UtilityFunctions::printerr("bad ", Array());
	UtilityFunctions::print_rich("[b]bold[/b]");
	UtilityFunctions::push_warning("careful");
	// Removed before the checks so later output is not recorded into seen.
	internal::remove_print_handler(id);
	ASSERT_EQ(seen.size(), 6u);
	EXPECT_EQ(seen[0].second, "a12.5(1, 2)");
	EXPECT_EQ(seen[1].second, "a 1 b");
	EXPECT_EQ(seen[2].second, "a\t1");
	// printerr arrives as ERROR_TEXT, not ERROR, so ErrorCount would not count it.
	EXPECT_EQ(seen[3], std::make_pair(internal::PrintKind::ERROR_TEXT, std::string("bad []")));
	EXPECT_EQ(seen[4], std::make_pair(internal::PrintKind::RICH, std::string("[b]bold[/b]")));
	EXPECT_EQ(seen[5], std::make_pair(internal::PrintKind::WARNING, std::string("careful")));

	EXPECT_EQ(UtilityFunctions::str("x", 1, Variant()), String("x1<null>"));
	EXPECT_EQ(UtilityFunctions::type_string(Variant::PACKED_COLOR_ARRAY), String("PackedColorArray"));
	EXPECT_EQ(UtilityFunctions::type_convert("12", Variant::INT), Variant(12));
	// max over mixed ints and a float returns the float 2.5, not an int.
	EXPECT_EQ(UtilityFunctions::max(1, 2.5, -3), Variant(2.5));
	EXPECT_EQ(UtilityFunctions::floor(2.5), Variant(2.0));
	// snapped keeps int operands as int: 7 snapped to steps of 5 is 5.
	EXPECT_EQ(UtilityFunctions::snapped(7, 5), Variant(5));
	// wrapi wraps -1 into [0, 3) as 2.
	EXPECT_EQ(UtilityFunctions::wrapi(-1, 0, 3), 2);
	EXPECT_EQ(UtilityFunctions::step_decimals(1.0005), 4);
	// is_same treats two NaNs as the same, unlike ==.
	EXPECT_TRUE(UtilityFunctions::is_same(Variant(NAN), Variant(NAN)));
	EXPECT_EQ(UtilityFunctions::bytes_to_var(UtilityFunctions::var_to_bytes(Vector2(1, 2))), Variant(Vector2(1, 2)));
}

// Byte buffers: little-endian fields, half floats, reinterpreting and bounds.
TEST(ValuesVariant, PackedByteArrayFields) {
	// Eight bytes: a u16 at 0, a half at 2 and an s32 at 4.
	PackedByteArray bytes;
	bytes.resize(8);
	bytes.encode_u16(0, 0xBEEF);
	bytes.encode_half(2, 1.5);
	bytes.encode_s32(4, -2);
	// Fields are little-endian: 0xBEEF is stored as "efbe", half 1.5 (0x3E00) as "003e", and -2 as
	// s32 as "feffffff".
	EXPECT_EQ(bytes.hex_encode(), String("efbe003efeffffff"));
	EXPECT_EQ(bytes.decode_u16(0), 0xBEEF);
	// The same two bytes read signed: 48879 - 65536 = -16657.
	EXPECT_EQ(bytes.decode_s16(0), -16657);
	EXPECT_EQ(bytes.decode_half(2), 1.5);
	// Reinterprets the eight bytes as two int32 values; index 1 is bytes 4..7, which hold -2.
	EXPECT_EQ(bytes.to_int32_array()[1], -2);
	ErrorCount errors;
	// A u32 at offset 6 would need bytes 6..9 of 8, so it returns 0 and reports one error.
	EXPECT_EQ(bytes.decode_u32(6), 0);
	EXPECT_EQ(errors.count, 1);
	PackedStringArray names;
	names.push_back("b");
	names.push_back("a");
	// With a negative start, find returns -1 even though "a" is at index 1, while rfind from -5
	// still finds "b" at 0.
	EXPECT_EQ(names.find("a", -1), -1);
	EXPECT_EQ(names.rfind("b", -5), 0);
}
