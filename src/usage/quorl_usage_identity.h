#ifndef QUORL_USAGE_IDENTITY_H
#define QUORL_USAGE_IDENTITY_H

#include <godot_cpp/variant/string.hpp>

#include <cstdint>

namespace godot {

// Where the two persistent usage identifiers are kept, each in an encrypted file of its own.
extern const char *const USAGE_USER_ID_PATH;
extern const char *const USAGE_INSTALL_ID_PATH;
// The project setting that holds the pass phrase of the identity files, and its default.
extern const char *const USAGE_ID_PASS_SETTING;
extern const char *const USAGE_ID_DEFAULT_PASS;

// The identity files' pass phrase: the project setting when it is set, else the default.
String get_usage_id_pass_phrase();

// The identifier text of a time-ordered random identifier (UUID version 7): the low 48 bits of
// p_unix_msec, then the random bytes with the version and variant bits set.
String format_uuid_v7(uint64_t p_unix_msec, const uint8_t p_random[16]);

// A new identifier for the current wall-clock time.
String generate_uuid_v7();

// The identifier kept at p_path, or a new one, stored there when no file exists yet. A file that
// exists but cannot be opened or decrypted is left untouched, and a new identifier is returned
// for this run only.
String load_or_create_id(const String &p_path, const String &p_pass_phrase);

} // namespace godot

#endif // QUORL_USAGE_IDENTITY_H
