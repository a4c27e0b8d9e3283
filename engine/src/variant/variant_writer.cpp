/*
 * Turns a Variant into text by walking it recursively into one growing UTF-32 buffer. var_to_str
 * creates a Writer, calls write at depth 0 and returns the buffer. write dispatches on the Variant
 * type: math types go through reals or ints, and packed arrays go through packed. Objects, arrays
 * and dictionaries go to their own methods, which call write again for each child. A
 * caller-supplied hook can replace the text of any Resource, and dictionary keys are written in
 * sorted order rather than insertion order.
 */
#include "variant/text_formats.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "variant/string_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace godot::internal {

namespace {

// Depth limit checked only by array and dictionary, whose children are written at depth + 1; past
// it they print an error and write an empty container instead of their contents.
const int MAX_RECURSION = 1024;

// Floats inside value texts: 6 significant digits, no negative zero.
String real_text(double p_value) {
	// Comparing with 0.0 also matches -0.0, so both signs of zero come out as "0". NaN and the
	// infinities get fixed words here because the FLOAT case in write tests for exactly these
	// strings.
	if (p_value == 0.0) {
		return "0";
	}
	if (std::isnan(p_value)) {
		return "nan";
	}
	if (std::isinf(p_value)) {
		return p_value > 0 ? "inf" : "inf_neg";
	}
	// Any other value, e.g. 1.5, goes through num_scientific; whether the result holds a '.' or an
	// 'e' decides what the FLOAT case in write appends.
	return String::num_scientific(p_value);
}

// Adds the surrounding quotes only; each caller escapes the text first, with the escape its type
// uses.
String quoted(const String &p_text) {
	return String("\"") + p_text + String("\"");
}

// Holds the output of one conversion; the encode hook is held by reference, so it must outlive the
// Writer, and result is read once write has returned.
class Writer {
	const ResourceEncodeHook &_encode;
	// Text accumulates as UTF-32 so each put is a plain append; result turns it back into a
	// String.
	std::u32string _out;

	void put(const String &p_text) { _out += p_text._get_std(); }
	void put(const char *p_text) { _out += String(p_text)._get_std(); }

	// Writes name(v1, v2, ...) with real_text for each value, so Vector2(1.5, 0) becomes
	// "Vector2(1.5, 0)"; unlike a lone FLOAT, no ".0" is added to whole values.
	void reals(const char *p_name, std::initializer_list<double> p_values) {
		put(p_name);
		put("(");
		bool first = true;
		for (double v : p_values) {
			if (!first) {
				put(", ");
			}
			first = false;
			put(real_text(v));
		}
		put(")");
	}

	// Same shape as reals for integer components, e.g. Vector2i(3, -4) gives "Vector2i(3, -4)".
	void ints(const char *p_name, std::initializer_list<int64_t> p_values) {
		put(p_name);
		put("(");
		bool first = true;
		for (int64_t v : p_values) {
			if (!first) {
				put(", ");
			}
			first = false;
			put(String::num_int64(v));
		}
		put(")");
	}

	// Writes every element through p_item with ", " between them; vector and color items write
	// their components flat, so two Vector2 become "PackedVector2Array(1, 2, 3, 4)" with no inner
	// parentheses.
	template <class P, class F>
	void packed(const char *p_name, const P &p_array, F p_item) {
		put(p_name);
		put("(");
		for (int64_t i = 0; i < p_array.size(); i++) {
			if (i > 0) {
				put(", ");
			}
			p_item(p_array[int(i)]);
		}
		put(")");
	}

	void object(const Variant &p_value, int p_depth) {
		Object *obj = p_value;
		if (obj == nullptr) {
			put("null");
			return;
		}
		Resource *res = Object::cast_to<Resource>(obj);
		if (res != nullptr) {
			String text;
			if (_encode) {
				text = _encode(obj);
			}
			String path = res->get_path();
			if (text.is_empty() && path.begins_with("res://") && path.find("::") == -1) {
				text = String("Resource(\"") + path + String("\")");
			}
			if (!text.is_empty()) {
				put(text);
				return;
			}
		}
		// Full form: Object(Class,"name":value,...) followed by a newline, listing only properties
		// flagged for storage or as script variables; their values are written at the same depth,
		// not depth + 1.
		put(String("Object(") + obj->get_class() + String(","));
		TypedArray<Dictionary> props = obj->get_property_list();
		bool first = true;
		for (int64_t i = 0; i < props.size(); i++) {
			Dictionary prop = props[int(i)];
			int64_t usage = prop.get("usage", 0);
			if (!(usage & PROPERTY_USAGE_STORAGE) && !(usage & PROPERTY_USAGE_SCRIPT_VARIABLE)) {
				continue;
			}
			if (!first) {
				put(",");
			}
			first = false;
			StringName name = prop.get("name", StringName());
			put(quoted(String(name)) + String(":"));
			write(obj->get(name), p_depth);
		}
		put(")\n");
	}

	void array(const Array &p_array, int p_depth) {
		// A typed array is wrapped as Array[Type]([...]). Type is the script's path when the
		// script is a Resource with a path, else the class name, else the builtin type name.
		bool typed = p_array.get_typed_builtin() != Variant::NIL;
		if (typed) {
			put("Array[");
			Variant script = p_array.get_typed_script();
			Resource *script_res = Object::cast_to<Resource>(script.operator Object *());
			if (script_res != nullptr && !script_res->get_path().is_empty()) {
				put(String("Resource(\"") + script_res->get_path() + String("\")"));
			} else if (!p_array.get_typed_class_name().is_empty()) {
				put(String(p_array.get_typed_class_name()));
			} else {
				put(Variant::get_type_name(Variant::Type(p_array.get_typed_builtin())));
			}
			put("](");
		}
		// The depth check comes after the typed header, so a typed array past the limit still
		// writes Array[Type]([]).
		if (p_depth > MAX_RECURSION) {
			ERR_PRINT("Max recursion reached");
			put("[]");
		} else {
			put("[");
			for (int64_t i = 0; i < p_array.size(); i++) {
				if (i > 0) {
					put(", ");
				}
				write(p_array[int(i)], p_depth + 1);
			}
			put("]");
		}
		if (typed) {
			put(")");
		}
	}

	void dictionary(const Dictionary &p_dict, int p_depth) {
		if (p_depth > MAX_RECURSION) {
			ERR_PRINT("Max recursion reached");
			put("{}");
			return;
		}
		// Keys are copied out so they can be sorted; stable_sort keeps the dictionary's order for
		// keys that compare as equal under Variant's <.
		std::vector<Variant> keys;
		for (int64_t i = 0; i < p_dict.size(); i++) {
			keys.push_back(p_dict._key_at(i));
		}
		// An empty dictionary is "{}" on one line; otherwise each pair gets its own line, with a
		// comma after every pair but the last.
		if (keys.empty()) {
			put("{}");
			return;
		}
		std::stable_sort(keys.begin(), keys.end(), [](const Variant &a, const Variant &b) { return a < b; });
		put("{\n");
		for (size_t i = 0; i < keys.size(); i++) {
			write(keys[i], p_depth + 1);
			put(": ");
			write(p_dict[keys[i]], p_depth + 1);
			put(i + 1 < keys.size() ? ",\n" : "\n");
		}
		put("}");
	}

public:
	explicit Writer(const ResourceEncodeHook &p_encode) :
			_encode(p_encode) {}

	String result() const { return String(_out); }

	// Dispatches on the type; a type that reaches default writes nothing at all.
	void write(const Variant &p_value, int p_depth) {
		switch (p_value.get_type()) {
			case Variant::NIL:
				put("null");
				break;
			case Variant::BOOL:
				put(bool(p_value) ? "true" : "false");
				break;
			case Variant::INT:
				put(String::num_int64(int64_t(p_value)));
				break;
			case Variant::FLOAT: {
				String s = real_text(double(p_value));
				// Keeps a float recognisable as a float: 1.0 comes back from real_text as "1" and
				// is written as "1.0", while text that already has a '.' or an exponent, and
				// "inf", "inf_neg" and "nan", stay as they are.
				if (s != "inf" && s != "inf_neg" && s != "nan" && !s.contains(".") && !s.contains("e")) {
					s += ".0";
				}
				put(s);
			} break;
			case Variant::STRING:
				// Strings use c_escape_multiline, StringNames the same with a leading &, while
				// NodePaths and packed string elements use c_escape.
				put(quoted(c_escape_multiline(p_value.operator String())));
				break;
			case Variant::VECTOR2: {
				Vector2 v = p_value;
				reals("Vector2", { v.x, v.y });
			} break;
			case Variant::VECTOR2I: {
				Vector2i v = p_value;
				ints("Vector2i", { v.x, v.y });
			} break;
			case Variant::RECT2: {
				Rect2 r = p_value;
				reals("Rect2", { r.position.x, r.position.y, r.size.x, r.size.y });
			} break;
			case Variant::RECT2I: {
				Rect2i r = p_value;
				ints("Rect2i", { r.position.x, r.position.y, r.size.x, r.size.y });
			} break;
			case Variant::VECTOR3: {
				Vector3 v = p_value;
				reals("Vector3", { v.x, v.y, v.z });
			} break;
			case Variant::VECTOR3I: {
				Vector3i v = p_value;
				ints("Vector3i", { v.x, v.y, v.z });
			} break;
			case Variant::VECTOR4: {
				Vector4 v = p_value;
				reals("Vector4", { v.x, v.y, v.z, v.w });
			} break;
			case Variant::VECTOR4I: {
				Vector4i v = p_value;
				ints("Vector4i", { v.x, v.y, v.z, v.w });
			} break;
			case Variant::TRANSFORM2D: {
				Transform2D t = p_value;
				reals("Transform2D", { t.columns[0].x, t.columns[0].y, t.columns[1].x, t.columns[1].y, t.columns[2].x, t.columns[2].y });
			} break;
			case Variant::PLANE: {
				Plane p = p_value;
				reals("Plane", { p.normal.x, p.normal.y, p.normal.z, p.d });
			} break;
			case Variant::QUATERNION: {
				Quaternion q = p_value;
				reals("Quaternion", { q.x, q.y, q.z, q.w });
			} break;
			case Variant::AABB: {
				::godot::AABB b = p_value;
				reals("AABB", { b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z });
			} break;
			case Variant::BASIS: {
				Basis b = p_value;
				reals("Basis", { b.rows[0].x, b.rows[0].y, b.rows[0].z, b.rows[1].x, b.rows[1].y, b.rows[1].z, b.rows[2].x, b.rows[2].y, b.rows[2].z });
			} break;
			case Variant::TRANSFORM3D: {
				Transform3D t = p_value;
				const Basis &b = t.basis;
				reals("Transform3D", { b.rows[0].x, b.rows[0].y, b.rows[0].z, b.rows[1].x, b.rows[1].y, b.rows[1].z, b.rows[2].x, b.rows[2].y, b.rows[2].z, t.origin.x, t.origin.y, t.origin.z });
			} break;
			case Variant::PROJECTION: {
				Projection p = p_value;
				const Vector4 *c = p.columns;
				reals("Projection", { c[0].x, c[0].y, c[0].z, c[0].w, c[1].x, c[1].y, c[1].z, c[1].w, c[2].x, c[2].y, c[2].z, c[2].w, c[3].x, c[3].y, c[3].z, c[3].w });
			} break;
			case Variant::COLOR: {
				Color c = p_value;
				reals("Color", { c.r, c.g, c.b, c.a });
			} break;
			case Variant::STRING_NAME:
				put(String("&") + quoted(c_escape_multiline(String(p_value.operator StringName()))));
				break;
			case Variant::NODE_PATH:
				put(String("NodePath(") + quoted(String(p_value.operator NodePath()).c_escape()) + String(")"));
				break;
			case Variant::RID: {
				::godot::RID rid = p_value;
				// An invalid RID is written as RID() with no id.
				put(rid.is_valid() ? String("RID(") + String::num_int64(rid.get_id()) + String(")") : String("RID()"));
			} break;
			case Variant::OBJECT:
				object(p_value, p_depth);
				break;
			case Variant::CALLABLE:
				// Callables and signals keep no content: only an empty constructor is written.
				put("Callable()");
				break;
			case Variant::SIGNAL:
				put("Signal()");
				break;
			case Variant::DICTIONARY:
				dictionary(p_value, p_depth);
				break;
			case Variant::ARRAY:
				array(p_value, p_depth);
				break;
			case Variant::PACKED_BYTE_ARRAY:
				packed("PackedByteArray", p_value.operator PackedByteArray(), [this](uint8_t v) { put(String::num_int64(v)); });
				break;
			case Variant::PACKED_INT32_ARRAY:
				packed("PackedInt32Array", p_value.operator PackedInt32Array(), [this](int32_t v) { put(String::num_int64(v)); });
				break;
			case Variant::PACKED_INT64_ARRAY:
				packed("PackedInt64Array", p_value.operator PackedInt64Array(), [this](int64_t v) { put(String::num_int64(v)); });
				break;
			case Variant::PACKED_FLOAT32_ARRAY:
				packed("PackedFloat32Array", p_value.operator PackedFloat32Array(), [this](float v) { put(real_text(v)); });
				break;
			case Variant::PACKED_FLOAT64_ARRAY:
				packed("PackedFloat64Array", p_value.operator PackedFloat64Array(), [this](double v) { put(real_text(v)); });
				break;
			case Variant::PACKED_STRING_ARRAY:
				packed("PackedStringArray", p_value.operator PackedStringArray(), [this](const String &v) { put(quoted(v.c_escape())); });
				break;
			case Variant::PACKED_VECTOR2_ARRAY:
				packed("PackedVector2Array", p_value.operator PackedVector2Array(), [this](const Vector2 &v) {
					put(real_text(v.x) + String(", ") + real_text(v.y));
				});
				break;
			case Variant::PACKED_VECTOR3_ARRAY:
				packed("PackedVector3Array", p_value.operator PackedVector3Array(), [this](const Vector3 &v) {
					put(real_text(v.x) + String(", ") + real_text(v.y) + String(", ") + real_text(v.z));
				});
				break;
			case Variant::PACKED_COLOR_ARRAY:
				packed("PackedColorArray", p_value.operator PackedColorArray(), [this](const Color &v) {
					put(real_text(v.r) + String(", ") + real_text(v.g) + String(", ") + real_text(v.b) + String(", ") + real_text(v.a));
				});
				break;
			default:
				break;
		}
	}
};

} // namespace

// Each call uses a fresh Writer starting at depth 0, so no state carries over between conversions.
String var_to_str(const Variant &p_value, const ResourceEncodeHook &p_encode) {
	Writer writer(p_encode);
	writer.write(p_value, 0);
	return writer.result();
}

} // namespace godot::internal
