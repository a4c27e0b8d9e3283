/*
 * Checks the engine's String layer against golden rows and hand-written cases. GoldenTable loads
 * strings.jsonl and converts each row's arguments with argument(). It runs the row's method
 * through the methods() table, or uses the method text itself as a % format when it starts with
 * '%'. It then compares the result with same_output and the captured prints with printed_heads.
 * The static_asserts pin which operator overloads compile for String and StringName operands, and
 * the last two tests cover substr, join, pad_zeros and copy-on-write sharing of String buffers.
 */
#include "values_golden.h"

#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "core/print.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

using namespace godot;

namespace {

// Collects what the engine prints, one entry per message, as the console shows its first line.
class PrintCapture {
	// Handle returned by add_print_handler and handed back in the destructor; the registered
	// lambda captures this, so lines is only written while this object is alive.
	int _id;

public:
	// One UTF-8 string per message, in arrival order; errors and warnings carry the same "ERROR: "
	// / "WARNING: " heads as the golden text, and every other kind is stored as the bare message.
	std::vector<std::string> lines;

	PrintCapture() {
		_id = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			String head = p_message.text;
			if (p_message.kind == internal::PrintKind::ERROR) {
				head = String("ERROR: ") + p_message.text;
			} else if (p_message.kind == internal::PrintKind::WARNING) {
				head = String("WARNING: ") + p_message.text;
			}
			// utf8() makes a temporary CharString, so its data is copied into a std::string within
			// this statement, before the temporary is destroyed.
			lines.push_back(head.utf8().get_data());
		});
	}
	~PrintCapture() { internal::remove_print_handler(_id); }
};

// The message lines of a golden "printed" field (the "   at: ..." lines name engine sources and are skipped).
std::vector<std::string> printed_heads(const Dictionary &p_row) {
	// An empty result means the row expects silence: GoldenTable compares it with capture.lines,
	// so any print during the call fails the row.
	std::vector<std::string> heads;
	if (!p_row.has("printed")) {
		return heads;
	}
	String printed = p_row["printed"];
	PackedStringArray lines = printed.split("\n");
	for (int64_t i = 0; i < lines.size(); i++) {
		// Only the exact three-space "   at: " prefix is dropped; the handler sees message text
		// only, so those source lines are never captured and must not be expected.
		if (!lines[i].begins_with("   at: ")) {
			heads.push_back(lines[i].utf8().get_data());
		}
	}
	return heads;
}

// A golden argument: plain JSON values, {"float": x} or {"<Type>": "<value text>"}.
Variant argument(const Variant &p_arg) {
	// Plain JSON values such as numbers, strings, bools and arrays are used as the JSON reader
	// produced them.
	if (p_arg.get_type() != Variant::DICTIONARY) {
		return p_arg;
	}
	Dictionary d = p_arg;
	// The {"float": x} form goes through values_golden::golden_float instead of being used as the
	// JSON number.
	if (d.has("float")) {
		return values_golden::golden_float(d["float"]);
	}
	// Any other dictionary is read through its first value only, as engine text for str_to_var
	// (for example {"Vector2": "Vector2(1, 2)"}); the key is not consulted.
	return UtilityFunctions::str_to_var(d.values()[0]);
}

using Method = std::function<Variant(const String &p_self, const Array &p_args)>;

// Converts to a plain Array because same_output requires matching Variant types, and the golden
// output of split is read as a JSON array.
Variant packed_to_array(const PackedStringArray &p_parts) {
	return Array(p_parts);
}

// Built once on first call and keyed by the row's "method" text; arguments are read by position.
// "String." entries ignore self and call statics. "count" takes the three-argument overload
// whenever more than one argument is given. "to_utf8_buffer" yields hex text so bytes compare as a
// string.
const std::map<std::string, Method> &methods() {
	static const std::map<std::string, Method> table = {
		{ "split", [](const String &s, const Array &a) { return packed_to_array(s.split(a[0], a[1], a[2])); } },
		{ "rsplit", [](const String &s, const Array &a) { return packed_to_array(s.rsplit(a[0], a[1], a[2])); } },
		{ "strip_edges", [](const String &s, const Array &a) { return Variant(s.strip_edges(a[0], a[1])); } },
		{ "uri_decode", [](const String &s, const Array &) { return Variant(s.uri_decode()); } },
		{ "uri_encode", [](const String &s, const Array &) { return Variant(s.uri_encode()); } },
		{ "path_join", [](const String &s, const Array &a) { return Variant(s.path_join(a[0])); } },
		{ "get_base_dir", [](const String &s, const Array &) { return Variant(s.get_base_dir()); } },
		{ "get_basename", [](const String &s, const Array &) { return Variant(s.get_basename()); } },
		{ "get_extension", [](const String &s, const Array &) { return Variant(s.get_extension()); } },
		{ "get_file", [](const String &s, const Array &) { return Variant(s.get_file()); } },
		{ "simplify_path", [](const String &s, const Array &) { return Variant(s.simplify_path()); } },
		{ "is_absolute_path", [](const String &s, const Array &) { return Variant(s.is_absolute_path()); } },
		{ "trim_prefix", [](const String &s, const Array &a) { return Variant(s.trim_prefix(a[0])); } },
		{ "trim_suffix", [](const String &s, const Array &a) { return Variant(s.trim_suffix(a[0])); } },
		{ "rstrip", [](const String &s, const Array &a) { return Variant(s.rstrip(a[0])); } },
		{ "lstrip", [](const String &s, const Array &a) { return Variant(s.lstrip(a[0])); } },
		{ "count", [](const String &s, const Array &a) { return Variant(a.size() > 1 ? s.count(a[0], a[1], a[2]) : s.count(a[0])); } },
		{ "countn", [](const String &s, const Array &a) { return Variant(s.countn(a[0])); } },
		{ "replace", [](const String &s, const Array &a) { return Variant(s.replace(a[0], a[1])); } },
		{ "to_lower", [](const String &s, const Array &) { return Variant(s.to_lower()); } },
		{ "to_upper", [](const String &s, const Array &) { return Variant(s.to_upper()); } },
		{ "to_int", [](const String &s, const Array &) { return Variant(s.to_int()); } },
		{ "to_float", [](const String &s, const Array &) { return Variant(s.to_float()); } },
		{ "is_valid_int", [](const String &s, const Array &) { return Variant(s.is_valid_int()); } },
		{ "is_valid_float", [](const String &s, const Array &) { return Variant(s.is_valid_float()); } },
		{ "String.num", [](const String &, const Array &a) { return Variant(String::num(a[0], a[1])); } },
		{ "String.num(default)", [](const String &, const Array &a) { return Variant(String::num(a[0])); } },
		{ "String.num_int64", [](const String &, const Array &a) { return Variant(String::num_int64(a[0], a[1])); } },
		{ "String.num_scientific", [](const String &, const Array &a) { return Variant(String::num_scientific(a[0])); } },
		{ "str", [](const String &, const Array &a) { return Variant(UtilityFunctions::str(a[0])); } },
		{ "to_utf8_buffer().size", [](const String &s, const Array &) { return Variant(s.to_utf8_buffer().size()); } },
		{ "to_utf8_buffer", [](const String &s, const Array &) { return Variant(s.to_utf8_buffer().hex_encode()); } },
		{ "length", [](const String &s, const Array &) { return Variant(s.length()); } },
		{ "c_escape", [](const String &s, const Array &) { return Variant(s.c_escape()); } },
		{ "json_escape", [](const String &s, const Array &) { return Variant(s.json_escape()); } },
		{ "xml_escape", [](const String &s, const Array &) { return Variant(s.xml_escape()); } },
		{ "validate_node_name", [](const String &s, const Array &) { return Variant(s.validate_node_name()); } },
		{ "capitalize", [](const String &s, const Array &) { return Variant(s.capitalize()); } },
		{ "to_snake_case", [](const String &s, const Array &) { return Variant(s.to_snake_case()); } },
		{ "casecmp_to", [](const String &s, const Array &a) { return Variant(s.casecmp_to(a[0])); } },
		{ "nocasecmp_to", [](const String &s, const Array &a) { return Variant(s.nocasecmp_to(a[0])); } },
		{ "naturalnocasecmp_to", [](const String &s, const Array &a) { return Variant(s.naturalnocasecmp_to(a[0])); } },
	};
	return table;
}

// The same value with the same JSON type; floats compare exactly.
bool same_output(const Variant &p_expected, const Variant &p_actual) {
	// A float expectation needs a FLOAT result with the exact same double, so an INT 2 against an
	// expected 2.0 fails instead of comparing equal.
	if (p_expected.get_type() == Variant::FLOAT) {
		return p_actual.get_type() == Variant::FLOAT && double(p_expected) == double(p_actual);
	}
	// Every other type must match both in Variant type and in var_to_str text.
	return p_expected.get_type() == p_actual.get_type() && UtilityFunctions::var_to_str(p_expected) == UtilityFunctions::var_to_str(p_actual);
}

} // namespace

TEST(ValuesStrings, GoldenTable) {
	std::vector<Dictionary> rows = values_golden::load("strings.jsonl");
	// Stops the test when the golden file is missing or truncated, so an empty table cannot pass
	// with no rows checked.
	ASSERT_GT(rows.size(), 400u);
	for (const Dictionary &row : rows) {
		std::string method = values_golden::text(row["method"]);
		auto it = methods().find(method);
		// Names starting with '%' are format strings and need no table entry; any other unknown
		// name aborts, naming the method.
		ASSERT_TRUE(method[0] == '%' || it != methods().end()) << "no case for method " << method;
		Array args;
		Array raw = row["args"];
		for (int64_t i = 0; i < raw.size(); i++) {
			args.push_back(argument(raw[i]));
		}
		// Rows without "self" run on an empty String; only the static and str entries are written
		// that way.
		String self = row.get("self", String());
		Variant actual;
		// Created after the arguments are converted, so only prints from the call under test are
		// recorded; it is destroyed at the end of each iteration.
		PrintCapture capture;
		if (method[0] == '%') {
			// The whole method text is the format and only args[0] is applied, e.g. a row with
			// method "%d" formats its first argument.
			String format = row["method"];
			actual = format % args[0];
		} else {
			actual = it->second(self, args);
		}
		std::string where = method + " on \"" + values_golden::text(self) + "\" with " + values_golden::text(UtilityFunctions::var_to_str(args));
		EXPECT_TRUE(same_output(row["out"], actual)) << where << ": expected " << values_golden::text(UtilityFunctions::var_to_str(row["out"])) << ", got " << values_golden::text(UtilityFunctions::var_to_str(actual));
		// Compares the message lines in order, so a missing, extra or reordered print fails the
		// row.
		EXPECT_EQ(capture.lines, printed_heads(row)) << where;
	}
}

// godot-cpp 4.2's overload set: literals join with a String on the left only when it is not const.
template <class T, class U, class = void>
struct can_add : std::false_type {};
// Chosen only when T + U is well-formed; an ambiguous overload also makes it ill-formed, so value
// is false for both "no overload" and "ambiguous".
template <class T, class U>
struct can_add<T, U, std::void_t<decltype(std::declval<T>() + std::declval<U>())>> : std::true_type {};

// These asserts fail the build if the overload set changes; a const String must wrap a literal in
// String(...) before adding it.
static_assert(can_add<String &, const char *>::value, "String + literal compiles");
static_assert(!can_add<const String &, const char *>::value, "const String + literal is ambiguous in godot-cpp 4.2");
static_assert(can_add<const String &, String>::value, "const String + String compiles");
static_assert(can_add<const char *, const String &>::value, "literal + String compiles");
static_assert(!can_add<const StringName &, const char *>::value, "const StringName + literal is ambiguous in godot-cpp 4.2");

// Same detection pattern as can_add, applied to ==.
template <class T, class U, class = void>
struct can_compare : std::false_type {};
template <class T, class U>
struct can_compare<T, U, std::void_t<decltype(std::declval<T>() == std::declval<U>())>> : std::true_type {};

static_assert(can_compare<const String &, const char *>::value, "String == literal compiles");
// A StringName compared with a literal must be converted first, while StringName == String
// resolves.
static_assert(!can_compare<const StringName &, const char *>::value, "StringName == literal is ambiguous in godot-cpp 4.2");
static_assert(can_compare<const StringName &, const String &>::value, "StringName == String compiles");

// Same detection pattern, applied to the % format operator.
template <class T, class U, class = void>
struct can_format : std::false_type {};
template <class T, class U>
struct can_format<T, U, std::void_t<decltype(std::declval<T>() % std::declval<U>())>> : std::true_type {};

static_assert(can_format<const String &, int64_t>::value && can_format<const String &, const Array &>::value, "typed % compiles");
// A plain int matches several % overloads equally well, so callers pass int64_t or an Array.
static_assert(!can_format<const String &, int>::value, "String % int is ambiguous in godot-cpp 4.2 (bool, int64_t, double)");

// Methods the golden rows do not cover, with the engine's documented results.
TEST(ValuesStrings, SubstrJoinAndPadZeros) {
	// chars == -1 means "to the end"; a start at or past the end gives "", and ("Hello", 3, 100)
	// clamps to "lo". The last case shows indexes count code points: "añb€c" from 1 for 3 is
	// "ñb€".
	struct SubstrCase {
		const char *self;
		int from;
		int chars;
		const char *out;
	} substr_cases[] = {
		{ "Hello", 1, 3, "ell" },
		{ "Hello", 1, -1, "ello" },
		{ "Hello", 0, -1, "Hello" },
		{ "Hello", 3, 100, "lo" },
		{ "Hello", 5, -1, "" },
		{ "Hello", 10, 2, "" },
		{ "Hello", 2, 0, "" },
		{ "", 0, -1, "" },
		{ "añb€c", 1, 3, "ñb€" },
	};
	for (const SubstrCase &c : substr_cases) {
		// Both sides are built with String::utf8 so the non-ASCII literals are decoded as UTF-8
		// and not byte by byte.
		EXPECT_EQ(String::utf8(c.self).substr(c.from, c.chars), String::utf8(c.out)) << c.self << " " << c.from << " " << c.chars;
	}

	// Separators go only between parts: no parts gives "", one part gives that part, two empty
	// parts give just the separator.
	struct JoinCase {
		const char *separator;
		std::vector<const char *> parts;
		const char *out;
	} join_cases[] = {
		{ ", ", { "a", "b", "c" }, "a, b, c" },
		{ "-", { "a" }, "a" },
		{ "-", {}, "" },
		{ "-", { "", "" }, "-" },
		{ "", { "x", "y" }, "xy" },
	};
	for (const JoinCase &c : join_cases) {
		PackedStringArray parts;
		for (const char *part : c.parts) {
			parts.push_back(part);
		}
		EXPECT_EQ(String(c.separator).join(parts), String(c.out)) << c.out;
	}

	// pad_zeros pads the integer part to digits while keeping sign and fraction ("-5" → "-005",
	// "1.5" → "001.5"). It never truncates ("12345" stays) and leaves text without leading digits
	// unchanged (".5", "abc").
	struct PadCase {
		const char *self;
		int digits;
		const char *out;
	} pad_cases[] = {
		{ "7", 3, "007" },
		{ "0", 3, "000" },
		{ "999", 3, "999" },
		{ "12345", 4, "12345" },
		{ "987", 4, "0987" },
		{ "-5", 3, "-005" },
		{ "1.5", 3, "001.5" },
		{ ".5", 3, ".5" },
		{ "abc", 3, "abc" },
	};
	for (const PadCase &c : pad_cases) {
		EXPECT_EQ(String(c.self).pad_zeros(c.digits), String(c.out)) << c.self << " " << c.digits;
	}
}

// Copies share the code points until one of them writes; the other keeps its text, as in the engine.
TEST(ValuesStrings, CopiesShareTheTextUntilOneWrites) {
	// Each case changes the copy through a different write path; "+= itself" must append the full
	// original even though source and destination start as one shared buffer.
	struct WriteCase {
		const char *name;
		std::function<void(String &)> write;
		const char *out;
	} cases[] = {
		{ "+= String", [](String &s) { s += String("!"); }, "añb€c!" },
		{ "+= char", [](String &s) { s += U'!'; }, "añb€c!" },
		{ "+= literal", [](String &s) { s += "!"; }, "añb€c!" },
		{ "+= itself", [](String &s) { s += s; }, "añb€cañb€c" },
		{ "ptrw", [](String &s) { s.ptrw()[0] = U'A'; }, "Añb€c" },
		{ "operator[]", [](String &s) { s[0] = U'A'; }, "Añb€c" },
		{ "resize", [](String &s) { s.resize(3); }, "añ" },
		{ "parse_utf8", [](String &s) { s.parse_utf8("new"); }, "new" },
		{ "assign", [](String &s) { s = "new"; }, "new" },
	};
	for (const WriteCase &c : cases) {
		// Rebuilt for every case, so each write starts from a copy that still shares the buffer.
		const String original = String::utf8("añb€c");
		String copy = original;
		// Equal pointers prove the copy shares the code points and did not duplicate them.
		EXPECT_EQ(copy.ptr(), original.ptr()) << c.name;
		c.write(copy);
		// The original keeps its text after the write, so every listed write path must detach the
		// copy first.
		EXPECT_EQ(original, String::utf8("añb€c")) << c.name;
		EXPECT_EQ(copy, String::utf8(c.out)) << c.name;
		// The stored length must agree with the NUL-terminated buffer; resize(3) counts the
		// terminator, so it leaves "añ" with length 2.
		EXPECT_EQ(copy.length(), int64_t(std::u32string(copy.ptr()).size())) << c.name;
	}

	String moved = String("text");
	const String taken = std::move(moved);
	EXPECT_EQ(taken, String("text"));
	EXPECT_TRUE(moved.is_empty()); // a moved-from String is empty and usable
	moved += "again";
	EXPECT_EQ(moved, String("again"));
	EXPECT_EQ(taken, String("text"));

	String alone = String("abc");
	const char32_t *before = alone.ptr();
	alone[0] = U'x';
	EXPECT_EQ(alone.ptr(), before); // a String that shares with no other writes in place
	// Even a default String's ptr() points at a terminating NUL, so callers can read it without a
	// null check.
	EXPECT_EQ(String().ptr()[0], U'\0');
}
