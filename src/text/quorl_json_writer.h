#ifndef QUORL_JSON_WRITER_H
#define QUORL_JSON_WRITER_H

#include <godot_cpp/variant/variant.hpp>

#include <string>

namespace godot {

// Writes a value's JSON text straight as UTF-8 bytes, the same bytes as the engine's
// JSON::stringify(value, "", true, false) followed by QUORLHTTPServer::escape_json_control_characters and a
// UTF-8 conversion: no spaces, dictionary keys sorted, and in texts \" \\ \b \f \n \r \t, every other control
// character as \u00XX, every other character as it is ("/" included). Numbers are written by the engine.
// Returns false, with the bytes left unusable, for what it leaves to the engine: a value of another type, a
// dictionary key that is no text, or a character that UTF-8 cannot carry (a lone surrogate).
bool write_json_utf8(const Variant &p_value, std::string &r_bytes);

} // namespace godot

#endif // QUORL_JSON_WRITER_H
