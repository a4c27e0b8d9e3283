/*
 * Wraps a 64-bit id in which 0 means invalid. A default RID is invalid, only _from_id builds one
 * with another id, and equality and ordering compare the raw id.
 */
#ifndef GODOT_RID_HPP
#define GODOT_RID_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class RID {
	uint64_t _id = 0;

public:
	RID() {}
	bool is_valid() const { return _id != 0; }
	// Ids above the int64_t maximum come out negative.
	int64_t get_id() const { return int64_t(_id); }
	bool operator==(const RID &p_rid) const { return _id == p_rid._id; }
	bool operator!=(const RID &p_rid) const { return _id != p_rid._id; }
	// Orders by raw id, so an RID can key ordered containers.
	bool operator<(const RID &p_rid) const { return _id < p_rid._id; }

	static RID _from_id(uint64_t p_id) {
		RID r;
		r._id = p_id;
		return r;
	}
};

} // namespace godot

#endif // GODOT_RID_HPP
