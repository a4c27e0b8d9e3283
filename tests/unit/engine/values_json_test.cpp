/*
 * Replays the golden JSON table against the engine's JSON class and adds direct tests for parser
 * state and calls by name. GoldenTable dispatches on each row's op, builds the input, and runs
 * stringify, parse or parse_string. It then compares the results with the row's expected cells and
 * tags each failure with the row's label or text. For parse_string, a PrintCapture gathers what
 * the engine prints so it can be matched against the row's printed lines.
 */
#include "values_golden.h"

#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/engine_types.h"
#include "core/print.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace godot;

namespace {

class PrintCapture {
	// Handle returned by add_print_handler, used to unregister in the destructor.
	int _id;

public:
	std::vector<std::string> lines;

	PrintCapture() {
		// Registered for the object's lifetime; error messages get an "ERROR: " prefix so they
		// compare with the golden printed text.
		_id = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			String prefix = p_message.kind == internal::PrintKind::ERROR ? String("ERROR: ") : String();
			lines.push_back((prefix + p_message.text).utf8().get_data());
		});
	}
	~PrintCapture() { internal::remove_print_handler(_id); }
};

std::vector<std::string> printed_heads(const Dictionary &p_row) {
	std::vector<std::string> heads;
	if (p_row.has("printed")) {
		String printed = p_row["printed"];
		PackedStringArray lines = printed.split("\n");
		for (int64_t i = 0; i < lines.size(); i++) {
			// Lines that begin with "   at: " are dropped, so only the message heads are compared.
			if (!lines[i].begins_with("   at: ")) {
				heads.push_back(lines[i].utf8().get_data());
			}
		}
	}
	return heads;
}

// The golden input values are value texts, which lose insertion order and float32 precision.
// Insertion order comes back from the unsorted output, whose keys are str() of the original keys.
Variant reorder_like(const Variant &p_value, const Variant &p_order) {
	if (p_value.get_type() == Variant::ARRAY && p_order.get_type() == Variant::ARRAY) {
		Array in = p_value;
		Array order = p_order;
		Array out;
		for (int64_t i = 0; i < in.size(); i++) {
			// Arrays are walked element by element; entries beyond the end of the order array are
			// copied unchanged.
			out.push_back(i < order.size() ? reorder_like(in[i], order[i]) : in[i]);
		}
		return out;
	}
	if (p_value.get_type() != Variant::DICTIONARY || p_order.get_type() != Variant::DICTIONARY) {
		return p_value;
	}
	Dictionary in = p_value;
	Dictionary order = p_order;
	Array keys = in.keys();
	Array wanted = order.keys();
	Dictionary out;
	// Output follows the wanted key order; an input key whose str() matches no wanted key is
	// dropped.
	for (int64_t w = 0; w < wanted.size(); w++) {
		for (int64_t k = 0; k < keys.size(); k++) {
			// An int key 1 matches the wanted key "1", because wanted keys are the strings read
			// back from the JSON output.
			if (UtilityFunctions::str(keys[k]) == String(wanted[w].operator String())) {
				out[keys[k]] = reorder_like(in[keys[k]], order[wanted[w]]);
			}
		}
	}
	return out;
}

Variant stringify_input(const Dictionary &p_row) {
	if (p_row.has("value_exact")) {
		// value_exact rows carry a float directly, including inf and nan written as strings.
		return values_golden::golden_float(p_row["value_exact"]);
	}
	String label = p_row["label"];
	if (label == "dict with float32 value") {
		Dictionary d;
		// Widening a float32 keeps its rounding error, which a value text would lose.
		d["v"] = double(0.8f);
		return d;
	}
	Variant value = UtilityFunctions::str_to_var(p_row["value"]);
	// With sort_keys off, the output key order depends on insertion order, which the value text
	// does not keep.
	if (!bool(p_row["sort_keys"])) {
		value = reorder_like(value, values_golden::Reader(values_golden::text(p_row["out"])).value());
	}
	return value;
}

bool same_float(double p_a, double p_b) {
	// NaN counts as equal to NaN, and 0.0 and -0.0 differ by their sign bit.
	return (std::isnan(p_a) && std::isnan(p_b)) || (p_a == p_b && std::signbit(p_a) == std::signbit(p_b));
}

void check_data(const std::string &p_where, const Variant &p_data, const Dictionary &p_row, const char *p_text_key, const char *p_native_key, const char *p_type_key) {
	EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(p_data)), values_golden::text(p_row[p_text_key])) << p_where;
	EXPECT_EQ(values_golden::text(UtilityFunctions::type_string(p_data.get_type())), values_golden::text(p_row[p_type_key])) << p_where;
	// The text form may round a float, so floats are also compared exactly against the native
	// cell.
	if (p_data.get_type() == Variant::FLOAT) {
		EXPECT_TRUE(same_float(p_data, values_golden::golden_float(p_row[p_native_key]))) << p_where;
	}
}

} // namespace

TEST(ValuesJson, GoldenTable) {
	internal::EngineTypes::register_all();
	std::vector<Dictionary> rows = values_golden::load("json.jsonl");
	// Guards against a truncated or nearly empty table passing with few checks.
	ASSERT_GT(rows.size(), 200u);
	for (const Dictionary &row : rows) {
		std::string op = values_golden::text(row["op"]);
		// Rows are identified by their label, or by their text when there is no label.
		std::string where = op + " " + values_golden::text(row.get("label", row.get("text", "")));
		if (op == "stringify") {
			String out = JSON::stringify(stringify_input(row), row["indent"], row["sort_keys"], row["full_precision"]);
			EXPECT_EQ(values_golden::text(out), values_golden::text(row["out"])) << where << " indent \"" << values_golden::text(row["indent"]) << "\" sort " << values_golden::text(row["sort_keys"]) << " full " << values_golden::text(row["full_precision"]);
		} else if (op == "parse") {
			Ref<JSON> json;
			json.instantiate();
			Error err = json->parse(row["text"]);
			EXPECT_EQ(int64_t(err), int64_t(row["result"])) << where;
			EXPECT_EQ(json->get_error_line(), int64_t(row["error_line"])) << where;
			EXPECT_EQ(values_golden::text(json->get_error_message()), values_golden::text(row["error_message"])) << where;
			check_data(where, json->get_data(), row, "data", "data_native", "data_type");
		} else if (op == "parse_string") {
			PrintCapture capture;
			Variant data = JSON::parse_string(row["text"]);
			check_data(where, data, row, "out", "out_native", "type");
			EXPECT_EQ(capture.lines, printed_heads(row)) << where;
		} else if (op == "parse keep_text=true") {
			Ref<JSON> json;
			json.instantiate();
			EXPECT_EQ(int64_t(json->parse(row["text"], true)), int64_t(row["result"])) << where;
			EXPECT_EQ(values_golden::text(json->get_parsed_text()), values_golden::text(row["parsed_text"])) << where;
		} else if (op == "parse bad then good on same JSON") {
			Ref<JSON> json;
			json.instantiate();
			// A failed parse comes first, to check that the next parse on the same object resets
			// the error line, message and data.
			EXPECT_EQ(json->parse("[1,2"), ERR_PARSE_ERROR);
			EXPECT_EQ(int64_t(json->parse(row["text"])), int64_t(row["result"])) << where;
			EXPECT_EQ(json->get_error_line(), int64_t(row["error_line"])) << where;
			EXPECT_EQ(values_golden::text(json->get_error_message()), values_golden::text(row["error_message"])) << where;
			EXPECT_EQ(values_golden::text(UtilityFunctions::var_to_str(json->get_data())), values_golden::text(row["data"])) << where;
		} else {
			ADD_FAILURE() << "no case for " << op;
		}
	}
}

// Cases the table leaves out: the error line counts lines inside strings, a later failure keeps the
// data of the last success unless a value was followed by more text, and methods answer by name.
TEST(ValuesJson, ParserStateAndCallsByName) {
	internal::EngineTypes::register_all();
	Ref<JSON> json;
	json.instantiate();
	EXPECT_EQ(json->parse("[\"a\nb\",\n?]"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_error_line(), 2);

	EXPECT_EQ(json->parse("{\"k\": 1}"), OK);
	EXPECT_EQ(json->parse("[1, ?]"), ERR_PARSE_ERROR);
	// JSON numbers are read as floats, so 1 prints as 1.0.
	EXPECT_EQ(UtilityFunctions::var_to_str(json->get_data()), String("{\n\"k\": 1.0\n}"));
	EXPECT_EQ(json->parse("[1] 2"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_data().get_type(), Variant::NIL);

	// call() invokes parse by name and returns the Error as an integer Variant.
	Variant parsed = json->call("parse", "[true]");
	EXPECT_EQ(int64_t(parsed), int64_t(OK));
	EXPECT_EQ(UtilityFunctions::var_to_str(json->call("get_data")), String("[true]"));
	EXPECT_EQ(String(json->call("stringify", Dictionary(), "\t").operator String()), String("{\n\n}"));
	// The data property reads the same value as get_data().
	EXPECT_EQ(UtilityFunctions::var_to_str(json->get("data")), String("[true]"));
}
