#ifndef GODOT_TYPE_INFO_HPP
#define GODOT_TYPE_INFO_HPP

#include <godot_cpp/variant/variant.hpp>

#include <cstdint>

namespace godot {

// A set of flags of the enum T, as engine methods take and return them.
template <class T>
class BitField {
	int64_t value = 0;

public:
	_FORCE_INLINE_ void set_flag(T p_flag) { value |= p_flag; }
	_FORCE_INLINE_ bool has_flag(T p_flag) const { return value & p_flag; }
	_FORCE_INLINE_ void clear_flag(T p_flag) { value &= ~p_flag; }
	_FORCE_INLINE_ BitField() = default;
	_FORCE_INLINE_ BitField(int64_t p_value) { value = p_value; }
	_FORCE_INLINE_ BitField(T p_value) { value = p_value; }
	_FORCE_INLINE_ operator int64_t() const { return value; }
	_FORCE_INLINE_ operator Variant() const { return value; }
};

} // namespace godot

// Enum arguments convert through their integer value here; the macros only mark the enums.
#define VARIANT_ENUM_CAST(m_enum)
#define VARIANT_BITFIELD_CAST(m_enum)

#endif // GODOT_TYPE_INFO_HPP
