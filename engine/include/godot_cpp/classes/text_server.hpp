#ifndef GODOT_TEXT_SERVER_HPP
#define GODOT_TEXT_SERVER_HPP

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

// The text server's enums that controls take (nothing is shaped in the stand-in).
class TextServer : public RefCounted {
	GDEXTENSION_CLASS(TextServer, RefCounted)

public:
	enum AutowrapMode {
		AUTOWRAP_OFF = 0,
		AUTOWRAP_ARBITRARY = 1,
		AUTOWRAP_WORD = 2,
		AUTOWRAP_WORD_SMART = 3,
	};

protected:
	static void _bind_methods() {}
};

} // namespace godot

VARIANT_ENUM_CAST(TextServer::AutowrapMode);

#endif // GODOT_TEXT_SERVER_HPP
