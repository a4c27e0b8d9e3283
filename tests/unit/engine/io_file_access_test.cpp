/*
 * Checks FileAccess against golden rows and fixed expectations. It covers missing files, the four
 * open modes, a folder where a file is expected, the editor's backup save, line and text reading,
 * positions, numbers in both byte orders, and encrypted files. Every test runs in a TempProject.
 * ErrorCapture records error messages printed through the print handler hooks while it lives, so a
 * test can assert that a call printed nothing or exactly one expected message. get_open_error
 * reports the latest open, so each check reads it right after the call it concerns.
 */
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include "core/print.h"
#include "io/file_backend.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

using namespace godot;
using io_test::golden_row;
using io_test::golden_rows;
using io_test::read_all;
using io_test::TempProject;
using io_test::to_godot;
using io_test::write_all;

namespace {

std::vector<Dictionary> &misc_rows() {
	static std::vector<Dictionary> rows = golden_rows("misc.jsonl");
	return rows;
}

// Golden rows for the encrypted samples, loaded once and kept for the process.
std::vector<Dictionary> &encrypted_rows() {
	static std::vector<Dictionary> rows = golden_rows("encrypted/samples.jsonl");
	return rows;
}

// Error reports printed while the object lives.
class ErrorCapture {
	// Handle returned by add_print_handler, needed to remove that same handler on destruction.
	int id;

public:
	std::vector<internal::PrintMessage> errors;

	ErrorCapture() {
		// The handler captures this, so it must be removed before the object goes, which the
		// destructor does. Messages of other kinds are ignored.
		id = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			if (p_message.kind == internal::PrintKind::ERROR) {
				errors.push_back(p_message);
			}
		});
	}
	~ErrorCapture() { internal::remove_print_handler(id); }
};

} // namespace

TEST(IoFileAccess, MissingFilesAnswerAsGodot) {
	TempProject project;
	String missing = "user://missing.txt";
	ErrorCapture capture;

	// Each answer for the missing file is compared with a golden row rather than a fixed value.
	EXPECT_EQ(FileAccess::get_modified_time(missing), uint64_t(int64_t(golden_row(misc_rows(), "FileAccess.get_modified_time(missing)")["out"])));
	EXPECT_EQ(FileAccess::file_exists(missing), golden_row(misc_rows(), "FileAccess.file_exists(missing)")["out"].booleanize());

	Dictionary open_row = golden_row(misc_rows(), "FileAccess.open(missing, READ) is null / get_open_error");
	EXPECT_TRUE(FileAccess::open(missing, FileAccess::READ).is_null());
	EXPECT_EQ(int64_t(FileAccess::get_open_error()), int64_t(open_row["open_error"]));

	Dictionary text_row = golden_row(misc_rows(), "FileAccess.get_file_as_string(missing)");
	EXPECT_EQ(FileAccess::get_file_as_string(missing), text_row["out"].operator String());
	EXPECT_EQ(int64_t(FileAccess::get_open_error()), int64_t(text_row["open_error"]));
	EXPECT_EQ(FileAccess::get_md5(missing), golden_row(misc_rows(), "FileAccess.get_md5(missing)")["out"].operator String());
	// None of the missing-file calls above may print an error.
	EXPECT_TRUE(capture.errors.empty());

	write_all(project.user_dir() / "present.txt", "x");
	// A present file reports a real modification time, well above zero.
	EXPECT_GT(FileAccess::get_modified_time("user://present.txt"), uint64_t(1000000000));
}

TEST(IoFileAccess, OpenModes) {
	TempProject project;
	std::filesystem::path file = project.user_dir() / "modes.txt";
	struct Case {
		const char *name;
		bool exists_before;
		FileAccess::ModeFlags mode;
		Error open_error;
		const char *written;
		const char *after; // file content after writing and closing
	} cases[] = {
		{ "read missing", false, FileAccess::READ, ERR_FILE_NOT_FOUND, "", nullptr },
		{ "read-write missing", false, FileAccess::READ_WRITE, ERR_FILE_NOT_FOUND, "", nullptr },
		{ "write creates", false, FileAccess::WRITE, OK, "new", "new" },
		{ "write truncates", true, FileAccess::WRITE, OK, "ab", "ab" },
		{ "read-write keeps and overwrites in place", true, FileAccess::READ_WRITE, OK, "AB", "ABd old" },
		{ "write-read truncates", true, FileAccess::WRITE_READ, OK, "xy", "xy" },
		{ "write-read creates", false, FileAccess::WRITE_READ, OK, "z", "z" },
	};
	// The file is removed before each case, so cases never see each other's output. In the
	// read-write case the seven bytes "old old" are kept, and "AB" overwrites the first two in
	// place, giving "ABd old". WRITE and WRITE_READ truncate instead.
	for (const Case &c : cases) {
		std::filesystem::remove(file);
		if (c.exists_before) {
			write_all(file, "old old");
		}
		Ref<FileAccess> f = FileAccess::open("user://modes.txt", c.mode);
		EXPECT_EQ(FileAccess::get_open_error(), c.open_error) << c.name;
		if (c.open_error != OK) {
			EXPECT_TRUE(f.is_null()) << c.name;
			// A failed open must not create the file as a side effect.
			EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
			continue;
		}
		ASSERT_TRUE(f.is_valid()) << c.name;
		f->store_string(c.written);
		f->close();
		EXPECT_EQ(read_all(file), c.after) << c.name;
	}
}

TEST(IoFileAccess, FolderWhereAFileShouldBe) {
	TempProject project;
	std::filesystem::create_directories(project.user_dir() / "folder.log");
	const FileAccess::ModeFlags modes[] = { FileAccess::READ, FileAccess::WRITE, FileAccess::READ_WRITE, FileAccess::WRITE_READ };
	for (FileAccess::ModeFlags mode : modes) {
		// A folder with a file's name is refused in every mode with ERR_FILE_CANT_OPEN, not
		// ERR_FILE_NOT_FOUND.
		EXPECT_TRUE(FileAccess::open("user://folder.log", mode).is_null());
		EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_CANT_OPEN);
	}
	// file_exists answers true for files only.
	EXPECT_FALSE(FileAccess::file_exists("user://folder.log"));
}

TEST(IoFileAccess, EditorWritesThroughATemporaryFileRenamedIntoPlace) {
	TempProject project;
	const std::filesystem::path path = project.project / "main.tscn";
	std::ofstream(path) << "old";
	// Backup save is a global switch, turned off again at the end of the test.
	internal::set_backup_save(true);
	{
		Ref<FileAccess> f = FileAccess::open("res://main.tscn", FileAccess::WRITE);
		ASSERT_TRUE(f.is_valid());
		f->store_string("new text");
		// flush writes to the temporary file, not to main.tscn, as the next check shows.
		f->flush();
		// Until it is closed, the file keeps what it held: a write cut short never truncates it.
		EXPECT_EQ(read_all(path), "old");
		int temporary = 0;
		for (const auto &entry : std::filesystem::directory_iterator(project.project)) {
			const std::string name = entry.path().filename().string();
			// A temporary name is "main.tscn-" followed by six characters, sixteen in all; exactly
			// one may exist while the write is open.
			temporary += name.rfind("main.tscn-", 0) == 0 && name.size() == std::string("main.tscn-XXXXXX").size();
		}
		EXPECT_EQ(temporary, 1);
		// Closing renames the temporary file over main.tscn.
		f->close();
	}
	EXPECT_EQ(read_all(path), "new text");
	int files = 0;
	for (const auto &entry : std::filesystem::directory_iterator(project.project)) {
		files += entry.path().filename().string().rfind("main.tscn", 0) == 0;
	}
	// After the rename, only main.tscn itself starts with that name, so no temporary is left
	// behind.
	EXPECT_EQ(files, 1);
	// Other modes write in place, as without the backup save.
	Ref<FileAccess> rw = FileAccess::open("res://main.tscn", FileAccess::READ_WRITE);
	ASSERT_TRUE(rw.is_valid());
	rw->store_string("N");
	rw->close();
	// READ_WRITE starts at position 0 and replaces one byte, turning "new text" into "New text".
	EXPECT_EQ(read_all(path), "New text");
	internal::set_backup_save(false);
}

TEST(IoFileAccess, LinesTextAndPositions) {
	TempProject project;
	Ref<FileAccess> f = FileAccess::open("res://notes.txt", FileAccess::WRITE);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(f->get_path(), String("res://notes.txt"));
	EXPECT_EQ(f->get_path_absolute(), to_godot(project.project / "notes.txt"));
	// store_line appends "\n", while store_string writes its text unchanged, "\r\n" included.
	f->store_line("first");
	f->store_string(String::utf8("sec\r\nthird \xc3\xa9"));
	f->close();
	EXPECT_EQ(read_all(project.project / "notes.txt"), "first\nsec\r\nthird \xc3\xa9");

	f = FileAccess::open("res://notes.txt", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	// The length is in bytes: "first\n" is 6, "sec\r\n" is 5, "third " is 6, and é takes two, for
	// 19 in all.
	EXPECT_EQ(f->get_length(), 19u);
	EXPECT_EQ(f->get_line(), String("first"));
	// Position 6 is just past "first" and its newline.
	EXPECT_EQ(f->get_position(), 6u);
	// get_line drops the "\r" before the newline too.
	EXPECT_EQ(f->get_line(), String("sec"));
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_line(), String::utf8("third \xc3\xa9"));
	// The last line has no newline, so reading it reaches the end and sets ERR_FILE_EOF.
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	// Reading the whole text leaves the position where it was.
	f->seek(2);
	// Seeking clears the end-of-file state.
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_as_text(), String::utf8("first\nsec\r\nthird \xc3\xa9"));
	// Passing true drops each "\r", and neither call moves the position.
	EXPECT_EQ(f->get_as_text(true), String::utf8("first\nsec\nthird \xc3\xa9"));
	EXPECT_EQ(f->get_position(), 2u);
	PackedByteArray rest = f->get_buffer(100);
	// Only 17 bytes remain from position 2 of 19, so get_buffer returns fewer than asked and
	// reaches the end.
	EXPECT_EQ(rest.size(), 17);
	EXPECT_TRUE(f->eof_reached());
	// Drops the reference before the file is read again through the static helpers.
	f.unref();

	EXPECT_EQ(FileAccess::get_file_as_string("res://notes.txt"), String::utf8("first\nsec\r\nthird \xc3\xa9"));
	EXPECT_EQ(FileAccess::get_file_as_bytes("res://notes.txt").size(), 19);
	// The MD5 covers the raw bytes, so it equals the string's own digest.
	EXPECT_EQ(FileAccess::get_md5("res://notes.txt"), String::utf8("first\nsec\r\nthird \xc3\xa9").md5_text());
}

TEST(IoFileAccess, AppendAfterSeekEnd) {
	TempProject project;
	write_all(project.user_dir() / "log.txt", "line 1\n");
	Ref<FileAccess> f = FileAccess::open("user://log.txt", FileAccess::READ_WRITE);
	ASSERT_TRUE(f.is_valid());
	f->seek_end();
	EXPECT_EQ(f->get_position(), 7u);
	f->store_line("line 2");
	f->close();
	EXPECT_FALSE(f->is_open());
	EXPECT_EQ(read_all(project.user_dir() / "log.txt"), "line 1\nline 2\n");
}

TEST(IoFileAccess, NumbersInBothByteOrders) {
	TempProject project;
	// WRITE_READ allows the written bytes to be read back after seek(0).
	Ref<FileAccess> f = FileAccess::open("user://numbers.bin", FileAccess::WRITE_READ);
	ASSERT_TRUE(f.is_valid());
	f->store_8(0x01);
	f->store_16(0x0203);
	f->store_32(0x04050607);
	f->store_64(0x08090A0B0C0D0E0Full);
	f->set_big_endian(true);
	f->store_16(0x0203);
	f->store_32(0x04050607);
	f->set_big_endian(false);
	f->store_float(1.5);
	f->store_double(-2.25);
	f->store_var(String("var"));
	f->store_pascal_string("p");
	PackedStringArray csv;
	csv.push_back("a");
	csv.push_back("b,\"c\"");
	f->store_csv_line(csv);
	// flush makes the bytes visible to read_all while the file stays open.
	f->flush();

	std::string bytes = read_all(project.user_dir() / "numbers.bin");
	std::string expected("\x01\x03\x02\x07\x06\x05\x04\x0F\x0E\x0D\x0C\x0B\x0A\x09\x08\x02\x03\x04\x05\x06\x07", 21);
	// The 21-byte prefix is 1+2+4+8 little-endian bytes followed by 2+4 big-endian bytes. Later
	// stores have variable layouts and are checked only by reading them back.
	EXPECT_EQ(bytes.substr(0, 21), expected);

	f->seek(0);
	EXPECT_EQ(f->get_8(), 0x01);
	EXPECT_EQ(f->get_16(), 0x0203);
	EXPECT_EQ(f->get_32(), 0x04050607u);
	EXPECT_EQ(f->get_64(), 0x08090A0B0C0D0E0Full);
	// The byte order must switch at the same points as during writing, or these values come back
	// reversed.
	f->set_big_endian(true);
	EXPECT_EQ(f->get_16(), 0x0203);
	EXPECT_EQ(f->get_32(), 0x04050607u);
	f->set_big_endian(false);
	EXPECT_EQ(f->get_float(), 1.5);
	EXPECT_EQ(f->get_double(), -2.25);
	EXPECT_EQ(f->get_var().operator String(), String("var"));
	EXPECT_EQ(f->get_pascal_string(), String("p"));
	PackedStringArray back = f->get_csv_line();
	ASSERT_EQ(back.size(), 2);
	// The quotes and the comma inside a field survive the CSV write and read.
	EXPECT_EQ(back[1], String("b,\"c\""));
	// Reading past the end returns 0 and sets end of file.
	EXPECT_EQ(f->get_8(), 0);
	EXPECT_TRUE(f->eof_reached());
}

TEST(IoFileAccess, GoldenEncryptedFilesOpenWithThePass) {
	TempProject project;
	std::filesystem::copy_file(std::filesystem::path(GOLDEN_DIR) / "encrypted" / "sample.bin", project.user_dir() / "sample.bin");
	std::filesystem::copy_file(std::filesystem::path(GOLDEN_DIR) / "encrypted" / "empty.bin", project.user_dir() / "empty.bin");

	for (const Dictionary &row : encrypted_rows()) {
		String op = row["op"];
		String path = String("user://") + row["file"].operator String();
		if (!FileAccess::file_exists(path)) {
			continue; // the third sample exists only as hex
		}
		if (op == "read back with correct pass") {
			Ref<FileAccess> f = FileAccess::open_encrypted_with_pass(path, FileAccess::READ, "test-pass");
			ASSERT_TRUE(f.is_valid()) << path.utf8().get_data();
			EXPECT_EQ(f->get_as_text(), row["text"].operator String());
			EXPECT_EQ(int64_t(FileAccess::get_open_error()), int64_t(row["open_error"]));
		} else if (op == "read back with wrong pass") {
			ErrorCapture capture;
			Ref<FileAccess> f = FileAccess::open_encrypted_with_pass(path, FileAccess::READ, "wrong");
			// With a wrong pass, both whether the open yields null and the open error come from
			// the golden row.
			EXPECT_EQ(f.is_null(), row["is_null"].booleanize()) << path.utf8().get_data();
			EXPECT_EQ(int64_t(FileAccess::get_open_error()), int64_t(row["open_error"]));
			// When the golden row recorded a printed error, exactly one must be captured. Its text
			// must appear in the recorded print, reported from open_and_parse.
			if (row.has("printed")) {
				ASSERT_EQ(capture.errors.size(), 1u);
				EXPECT_TRUE(row["printed"].operator String().contains(capture.errors[0].text));
				EXPECT_EQ(capture.errors[0].function, String("open_and_parse"));
				EXPECT_EQ(capture.errors[0].line, 94);
			} else {
				EXPECT_TRUE(capture.errors.empty());
			}
		}
	}
}

TEST(IoFileAccess, EncryptedWriteHasGodotsLayout) {
	TempProject project;
	Dictionary row = golden_row(encrypted_rows(), "open_encrypted_with_pass WRITE + store_string + close");
	String text = row["text"];
	String golden_hex = row["hex"];

	// Two rounds, so each write is compared with the golden file on its own, and both must differ
	// after the fixed prefix.
	for (int round = 0; round < 2; round++) {
		Ref<FileAccess> f = FileAccess::open_encrypted_with_pass("user://written.bin", FileAccess::WRITE, "test-pass");
		ASSERT_TRUE(f.is_valid());
		f->store_string(text);
		f->close();
		PackedByteArray bytes = FileAccess::get_file_as_bytes("user://written.bin");
		// The total file size matches the golden output for the same text.
		EXPECT_EQ(int64_t(bytes.size()), int64_t(row["size"]));
		String hex = bytes.hex_encode();
		// Magic, MD5 and length are fixed; the IV and so the cipher text differ on every write.
		EXPECT_EQ(hex.substr(0, 56), golden_hex.substr(0, 56));
		EXPECT_NE(hex.substr(56), golden_hex.substr(56));

		Ref<FileAccess> back = FileAccess::open_encrypted_with_pass("user://written.bin", FileAccess::READ, "test-pass");
		ASSERT_TRUE(back.is_valid());
		EXPECT_EQ(back->get_as_text(), text);
		// The length read back is that of the decrypted content, not of the file.
		EXPECT_EQ(back->get_length(), 36u);
	}

	// A key that is not 32 bytes is refused.
	ErrorCapture capture;
	PackedByteArray short_key;
	short_key.resize(16);
	// A 16-byte key is refused with ERR_INVALID_PARAMETER.
	EXPECT_TRUE(FileAccess::open_encrypted("user://written.bin", FileAccess::READ, short_key).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_INVALID_PARAMETER);
	// A plain file is not an encrypted one.
	write_all(project.user_dir() / "plain.bin", "plain text that is long enough to have a header");
	EXPECT_TRUE(FileAccess::open_encrypted_with_pass("user://plain.bin", FileAccess::READ, "test-pass").is_null());
	// Plain text is rejected as ERR_FILE_UNRECOGNIZED rather than decrypted.
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_UNRECOGNIZED);
}
