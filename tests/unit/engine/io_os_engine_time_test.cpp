/*
 * Tests the OS, Engine and Time singletons. Many expected values come from golden rows in
 * misc.jsonl, which are loaded once and looked up by an op string; other checks use fixed values.
 * ScopedEnv sets or unsets an environment variable and restores it when it is destroyed, calling
 * tzset each time. This lets tests steer the locale, the home and XDG folders, and the time zone.
 * TempProject provides the project that checks such as project settings and user folders read.
 */
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/time.hpp>

#include "io_test_support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>

using namespace godot;
using io_test::golden_row;
using io_test::golden_rows;
using io_test::TempProject;

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
	std::string name;
	std::string old_value;
	// Tells a variable that was unset apart from one that was set to an empty value, so the
	// destructor can restore either case.
	bool had = false;

public:
	ScopedEnv(const char *p_name, const char *p_value) :
			name(p_name) {
		// The old value is copied into old_value before setenv runs, because setenv may invalidate
		// the pointer getenv returned.
		const char *old = std::getenv(p_name);
		had = old != nullptr;
		old_value = old ? old : "";
		// A null value means the variable is removed while the object lives.
		if (p_value) {
			setenv(p_name, p_value, 1);
		} else {
			unsetenv(p_name);
		}
		// tzset makes a TZ change take effect for the C time functions that the Time singleton may
		// use.
		tzset();
	}
	// Objects in one scope are destroyed in reverse order, so stacked overrides of the same
	// variable unwind back to the first value.
	~ScopedEnv() {
		if (had) {
			setenv(name.c_str(), old_value.c_str(), 1);
		} else {
			unsetenv(name.c_str());
		}
		tzset();
	}
};

std::vector<Dictionary> &misc_rows() {
	// A function-local static, so the file is read on first use and shared by every test.
	static std::vector<Dictionary> rows = golden_rows("misc.jsonl");
	return rows;
}

String golden_text(const char *p_op) {
	Dictionary row = golden_row(misc_rows(), p_op);
	// A missing row fails the test and names the op, and the test goes on with whatever the empty
	// row yields.
	EXPECT_FALSE(row.is_empty()) << p_op;
	return row.get("out", Variant()).operator String();
}

bool golden_bool(const char *p_op) {
	Dictionary row = golden_row(misc_rows(), p_op);
	EXPECT_FALSE(row.is_empty()) << p_op;
	return row.get("out", Variant()).booleanize();
}

} // namespace

TEST(IoOs, MachineIndependentAnswersMatchGodot) {
	TempProject project;
	// LANG=C fixes the locale so the locale answers match the golden rows.
	ScopedEnv lang("LANG", "C");
	OS *os = OS::get_singleton();
	EXPECT_EQ(os->get_name(), golden_text("OS.get_name()"));
	EXPECT_EQ(os->get_model_name(), golden_text("OS.get_model_name()"));
	EXPECT_EQ(os->get_locale(), golden_text("OS.get_locale()"));
	EXPECT_EQ(os->get_locale_language(), golden_text("OS.get_locale_language()"));
	EXPECT_EQ(os->is_debug_build(), golden_bool("OS.is_debug_build"));
	EXPECT_EQ(os->is_stdout_verbose(), golden_bool("OS.is_stdout_verbose"));
	const char *features[] = { "editor", "template", "pc", "linuxbsd" };
	for (const char *feature : features) {
		std::string op = std::string("OS.has_feature:") + feature;
		EXPECT_EQ(os->has_feature(feature), golden_bool(op.c_str())) << feature;
	}
	EXPECT_GT(os->get_processor_count(), 0);
#if !defined(__SANITIZE_ADDRESS__) // AddressSanitizer's allocator is not counted by mallinfo2
	EXPECT_GT(os->get_static_memory_usage(), 0u);
#endif
	EXPECT_GT(os->get_thread_caller_id(), 0u);
	EXPECT_GT(os->get_main_thread_id(), 0u);
	EXPECT_TRUE(os->get_executable_path().is_absolute_path());
}

TEST(IoOs, LocaleFromLang) {
	OS *os = OS::get_singleton();
	{
		ScopedEnv lang("LANG", "de_DE.UTF-8");
		// The encoding suffix is dropped from the locale, and the language is the part before the
		// underscore.
		EXPECT_EQ(os->get_locale(), String("de_DE"));
		EXPECT_EQ(os->get_locale_language(), String("de"));
	}
	{
		ScopedEnv lang("LANG", nullptr);
		// With LANG unset, the locale falls back to en.
		EXPECT_EQ(os->get_locale(), String("en"));
	}
}

TEST(IoOs, UniqueIdIsMachineIdWhenPresent) {
	// systemd's machine id, else D-Bus's; a minimal system (a bare chroot) may have neither.
	std::string machine_id;
	// The first file with a non-empty first line wins; if neither has one, machine_id stays empty
	// and the unique id must be empty too.
	for (const char *path : { "/etc/machine-id", "/var/lib/dbus/machine-id" }) {
		std::ifstream file(path);
		if (std::getline(file, machine_id) && !machine_id.empty()) {
			break;
		}
	}
	String id = OS::get_singleton()->get_unique_id();
	EXPECT_EQ(std::string(id.utf8().get_data()), machine_id);
	if (!machine_id.empty()) {
		EXPECT_EQ(id.length(), 32);
		EXPECT_TRUE(id.is_valid_hex_number());
	}
}

TEST(IoOs, FoldersFollowHomeAndXdg) {
	TempProject project;
	OS *os = OS::get_singleton();
	{
		ScopedEnv home("HOME", "/home/user");
		ScopedEnv data("XDG_DATA_HOME", nullptr);
		ScopedEnv config("XDG_CONFIG_HOME", nullptr);
		ScopedEnv cache("XDG_CACHE_HOME", nullptr);
		EXPECT_EQ(os->get_cache_dir(), golden_text("OS.get_cache_dir()"));
		EXPECT_EQ(os->get_config_dir(), golden_text("OS.get_config_dir()"));
		EXPECT_EQ(os->get_data_dir(), golden_text("OS.get_data_dir()"));
		EXPECT_EQ(os->get_user_data_dir(), golden_text("OS.get_user_data_dir()"));
		// The golden path holds a $HOME placeholder, which is replaced with the home used in this
		// scope.
		EXPECT_EQ(ProjectSettings::get_singleton()->globalize_path("user://"), golden_text("ProjectSettings.globalize_path('user://') ends with").replace("$HOME", "/home/user"));
	}
	{
		ScopedEnv data("XDG_DATA_HOME", "/srv/data");
		ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
		ScopedEnv cache("XDG_CACHE_HOME", "/srv/cache");
		EXPECT_EQ(os->get_data_dir(), String("/srv/data"));
		EXPECT_EQ(os->get_config_dir(), String("/srv/config"));
		EXPECT_EQ(os->get_cache_dir(), String("/srv/cache"));
		// The user data folder is the data folder plus godot/app_userdata and the TempProject's
		// default name.
		EXPECT_EQ(os->get_user_data_dir(), String("/srv/data/godot/app_userdata/golden"));
	}
	{
		// A relative XDG folder is ignored, as the XDG rules say.
		ScopedEnv home("HOME", "/home/user");
		ScopedEnv data("XDG_DATA_HOME", "relative/data");
		// With a relative XDG_DATA_HOME, the folder falls back to HOME plus .local/share.
		EXPECT_EQ(os->get_data_dir(), String("/home/user/.local/share"));
	}
}

TEST(IoOs, UserDataDirUsesASafeProjectName) {
	struct Case {
		const char *settings;
		const char *expected;
	} cases[] = {
		{ "", "/d/godot/app_userdata/My- Game-" },
		{ "config/use_custom_user_dir=true\n", "/d/My- Game-" },
		{ "config/use_custom_user_dir=true\nconfig/custom_user_dir_name=\"studio/game\"\n", "/d/studio/game" },
	};
	for (const Case &c : cases) {
		TempProject project("My: Game?", c.settings);
		ScopedEnv data("XDG_DATA_HOME", "/d");
		EXPECT_EQ(OS::get_singleton()->get_user_data_dir(), String(c.expected)) << c.settings;
	}
}

TEST(IoOs, CommandLineAndFeatureTagsComeFromTheHost) {
	PackedStringArray args;
	args.push_back("--script");
	args.push_back("res://misc.gd");
	internal::set_cmdline_args(args);
	Array golden = golden_row(misc_rows(), "OS.get_cmdline_args").get("out", Variant());
	PackedStringArray got = OS::get_singleton()->get_cmdline_args();
	ASSERT_EQ(got.size(), golden.size());
	for (int64_t i = 0; i < got.size(); i++) {
		EXPECT_EQ(got[int(i)], golden[i].operator String());
	}
	EXPECT_EQ(OS::get_singleton()->get_cmdline_user_args().size(), 0);

	// Arguments after "--" are user arguments: two stay command-line arguments, two become user
	// arguments, and "--" belongs to neither.
	args.push_back("--");
	args.push_back("--level");
	args.push_back("2");
	internal::set_cmdline_args(args);
	EXPECT_EQ(OS::get_singleton()->get_cmdline_args().size(), 2);
	ASSERT_EQ(OS::get_singleton()->get_cmdline_user_args().size(), 2);
	EXPECT_EQ(OS::get_singleton()->get_cmdline_user_args()[0], String("--level"));

	EXPECT_FALSE(OS::get_singleton()->has_feature("quorl_runtime"));
	PackedStringArray tags;
	tags.push_back("quorl_runtime");
	internal::set_custom_features(tags);
	EXPECT_TRUE(OS::get_singleton()->has_feature("quorl_runtime"));
	// Feature tags match only with the same case.
	EXPECT_FALSE(OS::get_singleton()->has_feature("QUORL_RUNTIME"));
	// Both resets keep these host settings from leaking into later tests.
	internal::set_custom_features(PackedStringArray());
	internal::set_cmdline_args(PackedStringArray());
}

TEST(IoOs, EnvironmentAndProcesses) {
	OS *os = OS::get_singleton();
	os->set_environment("IO_TEST_VARIABLE", "value");
	EXPECT_TRUE(os->has_environment("IO_TEST_VARIABLE"));
	EXPECT_EQ(os->get_environment("IO_TEST_VARIABLE"), String("value"));
	os->unset_environment("IO_TEST_VARIABLE");
	EXPECT_FALSE(os->has_environment("IO_TEST_VARIABLE"));

	// Arguments reach the program as they are, without a shell in between.
	PackedStringArray args;
	args.push_back("a b");
	args.push_back("$HOME;`x`");
	Array output;
	// echo gets exactly two arguments and prints them joined by a space, with $HOME and the
	// backticks left as they were.
	EXPECT_EQ(os->execute("echo", args, output), 0);
	ASSERT_EQ(output.size(), 1);
	EXPECT_EQ(output[0].operator String(), String("a b $HOME;`x`\n"));

	PackedStringArray sh_args;
	sh_args.push_back("-c");
	sh_args.push_back("echo out; echo err >&2; exit 3");
	Array both;
	// With read_stderr true, stderr is merged into the single output entry, and the shell's exit
	// code 3 is returned.
	EXPECT_EQ(os->execute("sh", sh_args, both, true), 3);
	EXPECT_EQ(both[0].operator String(), String("out\nerr\n"));
	// A program that cannot be started gives -1.
	EXPECT_EQ(os->execute("/nonexistent/program", PackedStringArray()), -1);

	PackedStringArray sleep_args;
	sleep_args.push_back("30");
	// create_process does not wait for the program and returns its pid.
	int32_t pid = os->create_process("sleep", sleep_args);
	ASSERT_GT(pid, 0);
	EXPECT_TRUE(os->is_process_running(pid));
	EXPECT_EQ(os->kill(pid), OK);
	EXPECT_FALSE(os->is_process_running(pid));
}

TEST(IoOs, ShellOpenRunsTheOverrideProgram) {
	TempProject project;
	std::filesystem::path script = project.root / "open.sh";
	std::filesystem::path record = project.root / "opened.txt";
	// The script writes its first argument to the record file, with no newline.
	io_test::write_all(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + "'\n");
	// owner_all gives the script the execute bit it needs to run.
	std::filesystem::permissions(script, std::filesystem::perms::owner_all);
	ScopedEnv override_program(internal::SHELL_OPEN_OVERRIDE_VARIABLE, script.c_str());
	// The URL with a space reaches the script as one argument.
	EXPECT_EQ(OS::get_singleton()->shell_open("https://example.com/a b"), OK);
	EXPECT_EQ(io_test::read_all(record), "https://example.com/a b");
}

TEST(IoEngine, VersionInfoMatchesGodot) {
	Dictionary golden = golden_row(misc_rows(), "Engine.get_version_info").get("out", Variant());
	Dictionary info = Engine::get_singleton()->get_version_info();
	Array golden_keys = golden.keys();
	Array keys = info.keys();
	ASSERT_EQ(keys.size(), golden_keys.size());
	for (int64_t i = 0; i < keys.size(); i++) {
		EXPECT_EQ(keys[i].operator String(), golden_keys[i].operator String());
		const Variant &expected = golden[golden_keys[i]];
		const Variant &got = info[keys[i]];
		// Numbers stored as floats in the golden data must come back as ints from the engine, and
		// they are compared by value.
		if (expected.get_type() == Variant::FLOAT) {
			EXPECT_EQ(got.get_type(), Variant::INT) << keys[i].operator String().utf8().get_data();
			EXPECT_EQ(double(got), double(expected));
		} else {
			EXPECT_EQ(got.operator String(), expected.operator String());
		}
	}
}

TEST(IoEngine, EditorHintFramesAndSingletons) {
	internal::EngineTypes::register_all();
	Engine *engine = Engine::get_singleton();
	EXPECT_FALSE(engine->is_editor_hint());
	// The hint is set back to false so later tests see the default.
	internal::set_editor_hint(true);
	EXPECT_TRUE(engine->is_editor_hint());
	internal::set_editor_hint(false);

	uint64_t frames = engine->get_process_frames();
	// Each call adds exactly one to the process frame count.
	internal::count_process_frame();
	EXPECT_EQ(engine->get_process_frames(), frames + 1);
	EXPECT_EQ(engine->get_physics_ticks_per_second(), 60);

	const char *names[] = { "OS", "Engine", "Time", "ProjectSettings", "Marshalls", "WorkerThreadPool" };
	for (const char *name : names) {
		EXPECT_TRUE(engine->has_singleton(name)) << name;
		ASSERT_NE(engine->get_singleton(StringName(name)), nullptr) << name;
		EXPECT_EQ(engine->get_singleton(StringName(name))->get_class(), String(name));
	}
	EXPECT_FALSE(engine->has_singleton("Nothing"));
	EXPECT_TRUE(engine->get_license_text().begins_with("Copyright (c) 2014-present Godot Engine contributors"));
	EXPECT_EQ(engine->get_architecture_name(), String("x86_64"));
}

TEST(IoEngine, MethodsAnswerByName) {
	TempProject project;
	ScopedEnv lang("LANG", "C");
	// call dispatches by name through the bound methods, not through the C++ functions.
	Variant name = OS::get_singleton()->call("get_name");
	EXPECT_EQ(name.operator String(), String("Linux"));
	EXPECT_EQ(OS::get_singleton()->call("get_locale").operator String(), String("C"));
	EXPECT_TRUE(OS::get_singleton()->call("has_feature", "pc").booleanize());
	Dictionary info = Engine::get_singleton()->call("get_version_info");
	EXPECT_EQ(info["string"].operator String(), String("4.2.3-rc (custom_build)"));
	EXPECT_EQ(Engine::get_singleton()->call("get_architecture_name").operator String(), String("x86_64"));
	EXPECT_EQ(Time::get_singleton()->call("get_datetime_string_from_unix_time", 0).operator String(), String("1970-01-01T00:00:00"));
}

TEST(IoTime, UnixTimeConversionsMatchGodot) {
	Time *time = Time::get_singleton();
	Dictionary row = golden_row(misc_rows(), "Time.get_datetime_dict_from_unix_time(0)");
	Dictionary golden = row.get("out", Variant());
	// The row stores the key order apart from the values, because the test compares keys by
	// position.
	Array golden_keys = row.get("keys", Variant());
	Dictionary got = time->get_datetime_dict_from_unix_time(0);
	Array keys = got.keys();
	ASSERT_EQ(keys.size(), golden_keys.size());
	for (int64_t i = 0; i < keys.size(); i++) {
		EXPECT_EQ(keys[i].operator String(), golden_keys[i].operator String());
		EXPECT_EQ(int64_t(got[keys[i]]), int64_t(golden[golden_keys[i]]));
	}
	EXPECT_EQ(time->get_datetime_string_from_unix_time(0), golden_text("Time.get_datetime_string_from_unix_time(0)"));
	EXPECT_EQ(time->get_datetime_string_from_unix_time(1700000000, true), golden_text("Time.get_datetime_string_from_unix_time(1700000000, true)"));
	int64_t expected = int64_t(golden_row(misc_rows(), "Time.get_unix_time_from_datetime_string('2024-01-02T03:04:05')").get("out", Variant()));
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-01-02T03:04:05"), expected);

	struct Case {
		int64_t unix_time;
		const char *text;
		int64_t weekday;
	} cases[] = {
		{ 951782400, "2000-02-29T00:00:00", 2 }, // leap day
		{ 1704067199, "2023-12-31T23:59:59", 0 },
		{ 1704067200, "2024-01-01T00:00:00", 1 },
		{ -1, "1969-12-31T23:59:59", 3 },
		{ -30610224000, "1000-01-01T00:00:00", 3 },
	};
	// Each case is checked both ways: to text and back, to a dict and back, and through the
	// weekday in the dict; negative times reach before the epoch.
	for (const Case &c : cases) {
		EXPECT_EQ(time->get_datetime_string_from_unix_time(c.unix_time), String(c.text)) << c.text;
		EXPECT_EQ(time->get_unix_time_from_datetime_string(c.text), c.unix_time) << c.text;
		EXPECT_EQ(int64_t(time->get_datetime_dict_from_unix_time(c.unix_time)["weekday"]), c.weekday) << c.text;
		Dictionary dict = time->get_datetime_dict_from_unix_time(c.unix_time);
		EXPECT_EQ(time->get_unix_time_from_datetime_dict(dict), c.unix_time) << c.text;
	}
	EXPECT_EQ(time->get_date_string_from_unix_time(1700000000), String("2023-11-14"));
	EXPECT_EQ(time->get_time_string_from_unix_time(1700000000), String("22:13:20"));
	// An offset is printed as a sign and two-digit hours and minutes; for example, -90 minutes
	// gives -01:30.
	EXPECT_EQ(time->get_offset_string_from_offset_minutes(-90), String("-01:30"));
	EXPECT_EQ(time->get_offset_string_from_offset_minutes(330), String("+05:30"));
}

TEST(IoTime, SystemDictsHaveGodotsKeys) {
	Time *time = Time::get_singleton();
	struct Case {
		const char *op;
		Dictionary dict;
	} cases[] = {
		{ "Time.get_date_dict_from_system() keys", time->get_date_dict_from_system() },
		{ "Time.get_datetime_dict_from_system() keys", time->get_datetime_dict_from_system() },
		{ "Time.get_time_zone_from_system() keys", time->get_time_zone_from_system() },
	};
	for (const Case &c : cases) {
		Array golden = golden_row(misc_rows(), c.op).get("out", Variant());
		Array keys = c.dict.keys();
		// Key order is compared position by position against the golden list, not just the key
		// count.
		ASSERT_EQ(keys.size(), golden.size()) << c.op;
		for (int64_t i = 0; i < keys.size(); i++) {
			EXPECT_EQ(keys[i].operator String(), golden[i].operator String()) << c.op;
		}
	}
	String text = time->get_datetime_string_from_system();
	// A datetime string of the fixed-width form YYYY-MM-DDTHH:MM:SS is 19 characters, with the
	// separator at index 10; the second flag swaps that separator for a space.
	EXPECT_EQ(text.length(), 19);
	EXPECT_EQ(text[10], char32_t('T'));
	EXPECT_EQ(time->get_datetime_string_from_system(false, true)[10], char32_t(' '));
}

TEST(IoTime, LocalAndUtcFollowTheTimeZone) {
	Time *time = Time::get_singleton();
	ScopedEnv tz("TZ", "Asia/Kolkata");
	Dictionary zone = time->get_time_zone_from_system();
	// The bias is given in minutes: 330 is five and a half hours.
	EXPECT_EQ(int64_t(zone["bias"]), 330);
	EXPECT_EQ(zone["name"].operator String(), String("IST"));
	Dictionary utc = time->get_datetime_dict_from_system(true);
	Dictionary local = time->get_datetime_dict_from_system(false);
	int64_t utc_minutes = int64_t(utc["hour"]) * 60 + int64_t(utc["minute"]);
	int64_t local_minutes = int64_t(local["hour"]) * 60 + int64_t(local["minute"]);
	// Brings the difference into 0..1439 when UTC and local time fall on different days; for
	// example, local 00:10 (10) and UTC 18:40 (1120) give -1110, which becomes 330.
	int64_t difference = ((local_minutes - utc_minutes) % 1440 + 1440) % 1440;
	// 331 allows for the minute changing between the UTC read and the local read.
	EXPECT_TRUE(difference == 330 || difference == 331) << difference;
}

TEST(IoTime, TicksAreMonotonic) {
	Time *time = Time::get_singleton();
	uint64_t before = time->get_ticks_usec();
	OS::get_singleton()->delay_msec(5);
	uint64_t after = time->get_ticks_usec();
	// Ticks count microseconds, so a 5 ms delay must advance them by at least 5000.
	EXPECT_GE(after - before, 5000u);
	// The system Unix time must lie within two seconds of the C library's time.
	EXPECT_NEAR(time->get_unix_time_from_system(), double(std::time(nullptr)), 2.0);
}
