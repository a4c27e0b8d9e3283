#include "usage/quorl_usage_identity.h"

#include "filesystem/quorl_file_presence.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include <chrono>
#include <optional>
#include <random>

namespace godot {

const char *const USAGE_USER_ID_PATH = "user://quorl_mcp/usage_user_id.dat";
const char *const USAGE_INSTALL_ID_PATH = "user://quorl_mcp/usage_install_id.dat";
const char *const USAGE_ID_PASS_SETTING = "quorl_mcp/usage/identity_pass_phrase";
const char *const USAGE_ID_DEFAULT_PASS = "quorl-mcp-usage-identity";

// The default is returned both when no ProjectSettings singleton exists yet and when the setting
// is absent.
String get_usage_id_pass_phrase() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting(USAGE_ID_PASS_SETTING)) {
		return String(USAGE_ID_DEFAULT_PASS);
	}
	return String(settings->get_setting(USAGE_ID_PASS_SETTING, String(USAGE_ID_DEFAULT_PASS)));
}

// The random bytes are copied first, and then bytes 0 to 5 are overwritten. Only bytes 6 to 15
// keep their randomness, apart from the version and variant bits.
String format_uuid_v7(uint64_t p_unix_msec, const uint8_t p_random[16]) {
	uint8_t bytes[16];
	for (int i = 0; i < 16; i++) {
		bytes[i] = p_random[i];
	}
	// Big-endian 48 bits: for p_unix_msec 0x0123456789AB, bytes 0 to 5 become 01 23 45 67 89 AB.
	// Higher bits are dropped.
	for (int i = 0; i < 6; i++) {
		bytes[i] = uint8_t(p_unix_msec >> (8 * (5 - i)));
	}
	// The high nibble of byte 6 becomes 7, which makes the text's 13th hex digit '7'. The top two
	// bits of byte 8 become binary 10, so that digit is 8, 9, a or b.
	bytes[6] = uint8_t(0x70 | (bytes[6] & 0x0F));
	bytes[8] = uint8_t(0x80 | (bytes[8] & 0x3F));

	static const char DIGITS[] = "0123456789abcdef";
	// 32 hex digits plus 4 dashes plus the terminator make 37 chars. Dashes follow bytes 3, 5, 7
	// and 9, which gives groups of 8, 4, 4, 4 and 12 digits.
	char text[37];
	int at = 0;
	for (int i = 0; i < 16; i++) {
		text[at++] = DIGITS[bytes[i] >> 4];
		text[at++] = DIGITS[bytes[i] & 0x0F];
		if (i == 3 || i == 5 || i == 7 || i == 9) {
			text[at++] = '-';
		}
	}
	text[at] = '\0';
	return String(text);
}

String generate_uuid_v7() {
	std::random_device device;
	uint8_t random[16];
	for (uint8_t &byte : random) {
		// Only the low byte of each 32-bit draw is used, so there is one draw per byte.
		byte = uint8_t(device() & 0xFF);
	}
	const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
	const uint64_t unix_msec = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
	return format_uuid_v7(unix_msec, random);
}

namespace {

// The stripped text of the encrypted file at p_path, or nothing when it cannot be opened.
std::optional<String> read_id(const String &p_path, const String &p_pass_phrase) {
	Ref<FileAccess> file = FileAccess::open_encrypted_with_pass(p_path, FileAccess::READ, p_pass_phrase);
	if (file.is_null()) {
		return std::nullopt;
	}
	const String id = file->get_as_text(false).strip_edges(true, true);
	file->close();
	return id;
}

} // namespace

String load_or_create_id(const String &p_path, const String &p_pass_phrase) {
	if (is_file_present(p_path)) {
		// Wrong pass phrase, damaged or not readable: the file is kept as it is.
		const std::optional<String> id = read_id(p_path, p_pass_phrase);
		// Nothing is written here, so every later run also gets a fresh identifier until the file
		// reads again.
		return id.has_value() ? *id : generate_uuid_v7();
	}
	String id = generate_uuid_v7();
	const String absolute_path = ProjectSettings::get_singleton()->globalize_path(p_path);
	DirAccess::make_dir_recursive_absolute(absolute_path.get_base_dir());
	Ref<FileAccess> file = FileAccess::open_encrypted_with_pass(p_path, FileAccess::WRITE, p_pass_phrase);
	if (file.is_null()) {
		// When the file cannot be created, the identifier is still returned and used for this run.
		return id;
	}
	file->store_string(id);
	file->close();
	// A file cut short (a full disk) would never be readable nor replaced: the next start retries.
	if (read_id(p_path, p_pass_phrase) != id) {
		DirAccess::remove_absolute(absolute_path);
	}
	return id;
}

} // namespace godot
