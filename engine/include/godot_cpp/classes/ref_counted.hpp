#ifndef GODOT_REF_COUNTED_HPP
#define GODOT_REF_COUNTED_HPP

#include <godot_cpp/classes/object.hpp>

#include <atomic>

namespace godot {

class RefCounted : public Object {
	GDCLASS(RefCounted, Object)

	std::atomic<int32_t> _refcount{ 0 };

protected:
	static void _bind_methods() {}

public:
	RefCounted();
	~RefCounted();

	bool init_ref();
	bool reference();
	// Drops one reference; true when none are left and the caller must free the object.
	bool unreference();
	int32_t get_reference_count() const;
};

} // namespace godot

#endif // GODOT_REF_COUNTED_HPP
