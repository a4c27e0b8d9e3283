/*
 * Implements the engine's math value types and Color outside their headers: conversions between
 * integer and real forms, approximate comparison, 2D and 3D affine algebra, and the text used when
 * values are printed. Real components print through r(), which calls String::num_real without a
 * trailing ".0", and integer components through i(). Composite types build their text from the
 * String conversions of their parts. Approximate equality goes through approx(), a relative
 * tolerance with an absolute floor of CMP_EPSILON. Colors parse from HTML hex codes through
 * parse_html, which html, html_is_valid and from_string share; the three differ only in how they
 * report a failure.
 */
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/aabb.hpp>
#include <godot_cpp/variant/basis.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/plane.hpp>
#include <godot_cpp/variant/projection.hpp>
#include <godot_cpp/variant/quaternion.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rect2i.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/transform3d.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>
#include <godot_cpp/variant/vector3.hpp>
#include <godot_cpp/variant/vector3i.hpp>
#include <godot_cpp/variant/vector4.hpp>
#include <godot_cpp/variant/vector4i.hpp>

#include <cmath>

namespace godot {

namespace {

// The tolerance grows with the magnitude of a but never drops below CMP_EPSILON, so values near
// zero are compared absolutely. With a = 1000 the allowed difference is 1000 * CMP_EPSILON. Only
// a's magnitude sets the tolerance, so approx(a, b) and approx(b, a) can give different answers.
bool approx(real_t a, real_t b) {
	// Exact matches, including equal infinities, return here before the subtraction, which would
	// give NaN for them.
	if (a == b) {
		return true;
	}
	real_t tolerance = real_t(CMP_EPSILON) * std::fabs(a);
	if (tolerance < real_t(CMP_EPSILON)) {
		tolerance = real_t(CMP_EPSILON);
	}
	return std::fabs(a - b) < tolerance;
}

// Components print with the engine's real-number form: integral values without a point.
String r(real_t p_value) {
	return String::num_real(double(p_value), false);
}

String i(int32_t p_value) {
	return String::num_int64(p_value);
}

} // namespace

// Each int32 component is widened to real_t. When real_t is float, very large integers round to
// the nearest representable value.
Vector2::Vector2(const Vector2i &p_vec) :
		x(real_t(p_vec.x)), y(real_t(p_vec.y)) {}

bool Vector2::is_equal_approx(const Vector2 &p_v) const {
	return approx(x, p_v.x) && approx(y, p_v.y);
}

// Each component is checked against CMP_EPSILON in absolute terms, unlike is_equal_approx, which
// scales the tolerance with magnitude.
bool Vector2::is_zero_approx() const {
	return std::fabs(x) < real_t(CMP_EPSILON) && std::fabs(y) < real_t(CMP_EPSILON);
}

Vector2::operator String() const {
	return String("(") + r(x) + String(", ") + r(y) + String(")");
}

// The int32_t cast truncates toward zero, so (1.9, -1.9) becomes (1, -1).
Vector2i::Vector2i(const Vector2 &p_vec) :
		x(int32_t(p_vec.x)), y(int32_t(p_vec.y)) {}

Vector2i::operator String() const {
	return String("(") + i(x) + String(", ") + i(y) + String(")");
}

Vector3::Vector3(const Vector3i &p_vec) :
		x(real_t(p_vec.x)), y(real_t(p_vec.y)), z(real_t(p_vec.z)) {}

bool Vector3::is_equal_approx(const Vector3 &p_v) const {
	return approx(x, p_v.x) && approx(y, p_v.y) && approx(z, p_v.z);
}

Vector3::operator String() const {
	return String("(") + r(x) + String(", ") + r(y) + String(", ") + r(z) + String(")");
}

Vector3i::Vector3i(const Vector3 &p_vec) :
		x(int32_t(p_vec.x)), y(int32_t(p_vec.y)), z(int32_t(p_vec.z)) {}

Vector3i::operator String() const {
	return String("(") + i(x) + String(", ") + i(y) + String(", ") + i(z) + String(")");
}

Vector4::operator String() const {
	return String("(") + r(x) + String(", ") + r(y) + String(", ") + r(z) + String(", ") + r(w) + String(")");
}

Vector4i::operator String() const {
	return String("(") + i(x) + String(", ") + i(y) + String(", ") + i(z) + String(", ") + i(w) + String(")");
}

// Each member converts through the Vector2/Vector2i constructors above, so Rect2i from Rect2
// truncates position and size toward zero.
Rect2::Rect2(const Rect2i &p_rect) :
		position(p_rect.position), size(p_rect.size) {}

// Prints as [P: (x, y), S: (w, h)], with each part in its own String form.
Rect2::operator String() const {
	return String("[P: ") + String(position) + String(", S: ") + String(size) + String("]");
}

Rect2i::Rect2i(const Rect2 &p_rect) :
		position(p_rect.position), size(p_rect.size) {}

Rect2i::operator String() const {
	return String("[P: ") + String(position) + String(", S: ") + String(size) + String("]");
}

// Builds a pure rotation. Column 0 is the rotated x axis (cos, sin), column 1 is the rotated y
// axis (-sin, cos), and column 2 is the origin. With p_rot = 0 the basis is the identity.
Transform2D::Transform2D(real_t p_rot, const Vector2 &p_pos) {
	real_t cr = std::cos(p_rot);
	real_t sr = std::sin(p_rot);
	columns[0] = Vector2(cr, sr);
	columns[1] = Vector2(-sr, cr);
	columns[2] = p_pos;
}

// Column 1 is rotated by p_rot + p_skew instead of p_rot, so a nonzero skew tilts the y axis away
// from perpendicular. Each axis is then scaled by its own scale component.
Transform2D::Transform2D(real_t p_rot, const Size2 &p_scale, real_t p_skew, const Vector2 &p_pos) {
	columns[0] = Vector2(std::cos(p_rot) * p_scale.x, std::sin(p_rot) * p_scale.x);
	columns[1] = Vector2(-std::sin(p_rot + p_skew) * p_scale.y, std::cos(p_rot + p_skew) * p_scale.y);
	columns[2] = p_pos;
}

// This is the 2D cross product of the two basis columns. A negative sign means the basis mirrors,
// and zero means the columns are parallel.
real_t Transform2D::determinant() const {
	return columns[0].x * columns[1].y - columns[0].y * columns[1].x;
}

// Returns the angle of the x axis column; atan2 gives a result in [-pi, pi].
real_t Transform2D::get_rotation() const {
	return std::atan2(columns[0].y, columns[0].x);
}

// Returns the angle between the unit axes minus a right angle, so perpendicular axes give acos(0)
// - pi/2 = 0. When the basis mirrors, column 1 is flipped before the dot product, so a negative y
// scale does not change the measured skew.
real_t Transform2D::get_skew() const {
	real_t det = determinant();
	return std::acos(columns[0].normalized().dot((det < 0 ? -1 : 1) * columns[1].normalized())) - real_t(M_PI) * 0.5f;
}

// Returns the lengths of the two axis columns. The sign of the determinant goes to the y
// component, so a mirrored transform reports a negative y scale. A determinant of exactly zero
// also gives -1 here.
Size2 Transform2D::get_scale() const {
	real_t det_sign = determinant() > 0 ? 1 : -1;
	return Size2(columns[0].length(), det_sign * columns[1].length());
}

// Inverts the 2x2 basis by swapping the diagonal, negating the off-diagonal and dividing by the
// determinant, then maps the negated origin through the new basis. A basis with a determinant of
// exactly 0 comes back as an unchanged copy.
Transform2D Transform2D::affine_inverse() const {
	Transform2D inv = *this;
	real_t det = determinant();
	if (det == 0) {
		return inv;
	}
	real_t idet = 1.0f / det;
	std::swap(inv.columns[0].x, inv.columns[1].y);
	inv.columns[0] = Vector2(inv.columns[0].x * idet, inv.columns[0].y * -idet);
	inv.columns[1] = Vector2(inv.columns[1].x * -idet, inv.columns[1].y * idet);
	// This step must follow the basis inversion. The new origin is -inverse(B) * old origin, so
	// xform of the result undoes xform of the original.
	inv.columns[2] = inv.basis_xform(-inv.columns[2]);
	return inv;
}

// The columns are the axes, so the result is x times column 0 plus y times column 1, with no
// origin added.
Vector2 Transform2D::basis_xform(const Vector2 &p_vec) const {
	return Vector2(columns[0].x * p_vec.x + columns[1].x * p_vec.y, columns[0].y * p_vec.x + columns[1].y * p_vec.y);
}

Vector2 Transform2D::xform(const Vector2 &p_vec) const {
	return basis_xform(p_vec) + columns[2];
}

bool Transform2D::is_equal_approx(const Transform2D &p_transform) const {
	return columns[0].is_equal_approx(p_transform.columns[0]) && columns[1].is_equal_approx(p_transform.columns[1]) && columns[2].is_equal_approx(p_transform.columns[2]);
}

// Composes two transforms: the result applies p_transform first and this one second, so (A *
// B).xform(v) equals A.xform(B.xform(v)). The basis columns skip the origin; only the origin
// column gets the full transform.
Transform2D Transform2D::operator*(const Transform2D &p_transform) const {
	Transform2D t;
	t.columns[0] = basis_xform(p_transform.columns[0]);
	t.columns[1] = basis_xform(p_transform.columns[1]);
	t.columns[2] = xform(p_transform.columns[2]);
	return t;
}

bool Transform2D::operator==(const Transform2D &p_t) const {
	return columns[0] == p_t.columns[0] && columns[1] == p_t.columns[1] && columns[2] == p_t.columns[2];
}

Transform2D::operator String() const {
	return String("[X: ") + String(columns[0]) + String(", Y: ") + String(columns[1]) + String(", O: ") + String(columns[2]) + String("]");
}

Plane::operator String() const {
	return String("[N: ") + String(normal) + String(", D: ") + r(d) + String("]");
}

Quaternion::operator String() const {
	return String("(") + r(x) + String(", ") + r(y) + String(", ") + r(z) + String(", ") + r(w) + String(")");
}

AABB::operator String() const {
	return String("[P: ") + String(position) + String(", S: ") + String(size) + String("]");
}

// Computes the determinant by cofactor expansion down the first column of the row-major matrix.
real_t Basis::determinant() const {
	return rows[0][0] * (rows[1][1] * rows[2][2] - rows[2][1] * rows[1][2]) - rows[1][0] * (rows[0][1] * rows[2][2] - rows[2][1] * rows[0][2]) + rows[2][0] * (rows[0][1] * rows[1][2] - rows[1][1] * rows[0][2]);
}

// Element [r][c] of the result is element [c][r] of this basis.
Basis Basis::transposed() const {
	Basis b;
	for (int r0 = 0; r0 < 3; r0++) {
		for (int c = 0; c < 3; c++) {
			b.rows[r0][c] = rows[c][r0];
		}
	}
	return b;
}

// Returns the adjugate divided by the determinant. co holds the cofactors of row 0, which also
// give the determinant by expansion along that row; the other entries are the remaining cofactors,
// placed transposed. A determinant of exactly 0 returns the basis unchanged.
Basis Basis::inverse() const {
	real_t co[3] = { rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1], rows[1][2] * rows[2][0] - rows[1][0] * rows[2][2], rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0] };
	real_t det = rows[0][0] * co[0] + rows[0][1] * co[1] + rows[0][2] * co[2];
	if (det == 0) {
		return *this;
	}
	real_t s = 1.0f / det;
	return Basis(co[0] * s, (rows[0][2] * rows[2][1] - rows[0][1] * rows[2][2]) * s, (rows[0][1] * rows[1][2] - rows[0][2] * rows[1][1]) * s,
			co[1] * s, (rows[0][0] * rows[2][2] - rows[0][2] * rows[2][0]) * s, (rows[0][2] * rows[1][0] - rows[0][0] * rows[1][2]) * s,
			co[2] * s, (rows[0][1] * rows[2][0] - rows[0][0] * rows[2][1]) * s, (rows[0][0] * rows[1][1] - rows[0][1] * rows[1][0]) * s);
}

// Dots each row with the vector, which is the matrix-vector product for a row-major matrix. No
// translation is applied.
Vector3 Basis::xform(const Vector3 &p_vector) const {
	return Vector3(rows[0].dot(p_vector), rows[1].dot(p_vector), rows[2].dot(p_vector));
}

// Column lengths are the axis scales. When the determinant is negative, all three are negated
// together; a zero determinant counts as positive here.
Vector3 Basis::get_scale() const {
	real_t det_sign = determinant() < 0 ? -1 : 1;
	return det_sign * Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length());
}

// Multiplies rows by columns, so (A * B).xform(v) equals A.xform(B.xform(v)).
Basis Basis::operator*(const Basis &p_matrix) const {
	Basis b;
	for (int r0 = 0; r0 < 3; r0++) {
		for (int c = 0; c < 3; c++) {
			b.rows[r0][c] = rows[r0][0] * p_matrix.rows[0][c] + rows[r0][1] * p_matrix.rows[1][c] + rows[r0][2] * p_matrix.rows[2][c];
		}
	}
	return b;
}

Basis::operator String() const {
	return String("[X: ") + String(get_column(0)) + String(", Y: ") + String(get_column(1)) + String(", Z: ") + String(get_column(2)) + String("]");
}

// Inverts the full basis, not only a rotation, then moves the origin through the inverse basis, so
// the result maps xform(p) back to p. A singular basis stays as it is, because Basis::inverse
// returns it unchanged.
Transform3D Transform3D::affine_inverse() const {
	Basis inv = basis.inverse();
	return Transform3D(inv, inv.xform(-origin));
}

Vector3 Transform3D::xform(const Vector3 &p_vector) const {
	return basis.xform(p_vector) + origin;
}

// Applies p_transform first: the bases multiply, and this transform maps the other's origin.
Transform3D Transform3D::operator*(const Transform3D &p_transform) const {
	return Transform3D(basis * p_transform.basis, xform(p_transform.origin));
}

Transform3D::operator String() const {
	return String("[X: ") + String(basis.get_column(0)) + String(", Y: ") + String(basis.get_column(1)) + String(", Z: ") + String(basis.get_column(2)) + String(", O: ") + String(origin) + String("]");
}

Projection::operator String() const {
	// One line per column, full-precision numbers.
	String s;
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			// For j = 0 a newline starts the line for column i, so the text begins with a line
			// break and has four lines.
			s += String(j > 0 ? ", " : "\n") + String::num(columns[i][j]);
		}
	}
	return s;
}

// ---------------------------------------------------------------- Color

static int hex_digit(char32_t c) {
	// Maps one hex character of either case to 0-15. Anything else gives -1, which parse_html
	// treats as an invalid code.
	if (c >= U'0' && c <= U'9') {
		return int(c - U'0');
	}
	if (c >= U'a' && c <= U'f') {
		return int(c - U'a') + 10;
	}
	if (c >= U'A' && c <= U'F') {
		return int(c - U'A') + 10;
	}
	return -1;
}

static bool parse_html(const String &p_rgba, Color &r_color) {
	// Accepts an optional leading '#' followed by 3, 4, 6 or 8 hex digits, read as RGB, RGBA,
	// RRGGBB or RRGGBBAA. Alpha defaults to 1 when the code has none. r_color is written only on
	// success.
	String color = p_rgba;
	if (color.is_empty()) {
		return false;
	}
	if (color[0] == U'#') {
		color = color.substr(1);
	}
	int64_t len = color.length();
	bool alpha = len == 8 || len == 4;
	bool short_form = len == 3 || len == 4;
	if (!(len == 3 || len == 4 || len == 6 || len == 8)) {
		return false;
	}
	float c[4] = { 0, 0, 0, 1 };
	int count = alpha ? 4 : 3;
	for (int k = 0; k < count; k++) {
		if (short_form) {
			int v = hex_digit(color[k]);
			if (v < 0) {
				return false;
			}
			// A single digit stands for a doubled pair, hence the factor 17: 'f' gives 15 * 17 =
			// 255, or 1.0, and '8' gives 136/255.
			c[k] = float(v * 17) / 255.0f;
		} else {
			int hi = hex_digit(color[k * 2]);
			int lo = hex_digit(color[k * 2 + 1]);
			if (hi < 0 || lo < 0) {
				return false;
			}
			// Two digits form one byte: "80" gives 128/255, about 0.502.
			c[k] = float(hi * 16 + lo) / 255.0f;
		}
	}
	r_color = Color(c[0], c[1], c[2], c[3]);
	return true;
}

Color::Color(const String &p_code) {
	*this = html(p_code);
}

// html() runs first, so p_a replaces whatever alpha the code carried, including one from an
// 8-digit code.
Color::Color(const String &p_code, float p_a) {
	*this = html(p_code);
	a = p_a;
}

Color Color::html(const String &p_rgba) {
	Color c;
	// An invalid code logs an error and returns the default Color().
	ERR_FAIL_COND_V_MSG(!parse_html(p_rgba, c), Color(), String("Invalid color code: ") + p_rgba + String("."));
	return c;
}

bool Color::html_is_valid(const String &p_color) {
	Color c;
	return parse_html(p_color, c);
}

// Uses the same parse without logging an error; an invalid string yields p_default.
Color Color::from_string(const String &p_string, const Color &p_default) {
	Color c;
	if (parse_html(p_string, c)) {
		return c;
	}
	return p_default;
}

// Each channel is clamped to [0, 1], scaled to 255, rounded, and written as two lowercase hex
// digits with no '#'. Color(1, 0.5, 0) gives "ff8000", since 0.5 * 255 = 127.5 rounds to 128.
String Color::to_html(bool p_alpha) const {
	auto to_hex = [](float p_v) {
		int v = int(std::round(std::fmin(std::fmax(p_v, 0.0f), 1.0f) * 255.0f));
		static const char digits[] = "0123456789abcdef";
		char out[3] = { digits[v >> 4], digits[v & 15], 0 };
		return String(out);
	};
	String s = to_hex(r) + to_hex(g) + to_hex(b);
	if (p_alpha) {
		s += to_hex(a);
	}
	return s;
}

// Orders lexicographically on r, then g, then b, then a.
bool Color::operator<(const Color &p_c) const {
	if (r != p_c.r) {
		return r < p_c.r;
	}
	if (g != p_c.g) {
		return g < p_c.g;
	}
	if (b != p_c.b) {
		return b < p_c.b;
	}
	return a < p_c.a;
}

Color::operator String() const {
	// Each channel prints with 4 decimals through String::num.
	return String("(") + String::num(r, 4) + String(", ") + String::num(g, 4) + String(", ") + String::num(b, 4) + String(", ") + String::num(a, 4) + String(")");
}

} // namespace godot
