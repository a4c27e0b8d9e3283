/*
 * Turns argv into a HostOptions, following the engine's command line: flags set booleans, options
 * with a value consume the next argument, and bare arguments name a project file or a scene.
 * Everything after "--" or "++" goes to user_args untouched. The first unusable argument sets
 * error and returns at once, leaving later arguments unparsed; main then prints that error with
 * host_usage and exits with 255.
 */
#include "host_options.h"

#include <cstdlib>
#include <cstring>

namespace godot::host {

namespace {

// The length is checked first so compare never starts before the beginning of p_text.
bool ends_with(const std::string &p_text, const char *p_suffix) {
	size_t length = strlen(p_suffix);
	return p_text.size() >= length && p_text.compare(p_text.size() - length, length, p_suffix) == 0;
}

// Judged by suffix alone and case-sensitively: "level.TSCN" is not a scene.
bool is_scene_path(const std::string &p_arg) {
	static const char *extensions[] = { ".tscn", ".scn", ".escn", ".res", ".tres" };
	for (const char *extension : extensions) {
		if (ends_with(p_arg, extension)) {
			return true;
		}
	}
	return false;
}

// The whole text must be a non-negative decimal number: "" and "12x" fail on end, "-3" on the
// sign; r_value is left untouched on failure.
bool parse_count(const char *p_text, long &r_value) {
	char *end = nullptr;
	long value = strtol(p_text, &end, 10);
	if (end == p_text || *end != '\0' || value < 0) {
		return false;
	}
	r_value = value;
	return true;
}

// NAME=ADDRESS:PORT, the address an IPv4 address, a host name or an IPv6 address in brackets.
bool parse_host_mapping(const std::string &p_text, HostOptions::HostMapping &r_mapping) {
	// '=' is found from the left and ':' from the right, so colons inside an IPv6 address stay in
	// the address: "api=[::1]:8080" gives equals 3, colon 9, address "[::1]" then "::1", port
	// 8080. colon < equals + 2 rejects an empty address, equals == 0 an empty name.
	size_t equals = p_text.find('=');
	size_t colon = p_text.rfind(':');
	if (equals == std::string::npos || equals == 0 || colon == std::string::npos || colon < equals + 2) {
		return false;
	}
	std::string address = p_text.substr(equals + 1, colon - equals - 1);
	// "[]" is kept as is, since only brackets around at least one character are stripped.
	if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
		address = address.substr(1, address.size() - 2);
	}
	long port = 0;
	// The port must lie in 1..65535; r_mapping is written only after every check passes.
	if (!parse_count(p_text.c_str() + colon + 1, port) || port < 1 || port > 65535) {
		return false;
	}
	r_mapping.host = p_text.substr(0, equals);
	r_mapping.address = address;
	r_mapping.port = int(port);
	return true;
}

} // namespace

HostOptions parse_host_options(int p_argc, char **p_argv) {
	HostOptions options;
	bool user_args = false;
	// Starts at 1 to skip the program name.
	for (int i = 1; i < p_argc; i++) {
		std::string arg = p_argv[i];
		if (user_args) {
			options.user_args.push_back(arg);
			continue;
		}
		// The separator itself is stored in neither list.
		if (arg == "--" || arg == "++") {
			user_args = true;
			continue;
		}
		// Every argument, known or not, is recorded before it is classified; option values are
		// appended separately below, so args keeps the command line's order.
		options.args.push_back(arg);
		bool has_next = i + 1 < p_argc;
		if (arg == "-h" || arg == "--help" || arg == "/?") {
			options.help = true;
		} else if (arg == "--version") {
			options.version = true;
		} else if (arg == "-v" || arg == "--verbose") {
			options.verbose = true;
		} else if (arg == "-q" || arg == "--quiet") {
			options.quiet = true;
		} else if (arg == "--headless") {
			options.headless = true;
		} else if (arg == "-e" || arg == "--editor") {
			options.editor = true;
		} else if (arg == "--resolution") {
			if (!has_next) {
				options.error = "Missing argument for " + arg + ".";
				return options;
			}
			// ++i consumes the value, so it is never examined as an option itself.
			std::string value = p_argv[++i];
			options.args.push_back(value);
			size_t x = value.find('x');
			long width = 0;
			long height = 0;
			// "1280x720" splits at the first 'x' into 1280 and 720; "x720", "1280x" and "0x720"
			// are rejected.
			if (x == std::string::npos || !parse_count(value.substr(0, x).c_str(), width) || !parse_count(value.substr(x + 1).c_str(), height) || width <= 0 || height <= 0) {
				options.error = "Invalid resolution '" + value + "', it should be e.g. '1280x720'.";
				return options;
			}
			options.resolution_width = int(width);
			options.resolution_height = int(height);
		} else if (arg == "--quit") {
			// A later --quit-after overrides this, and a later --quit sets it back to 1: the last
			// one wins.
			options.quit_after = 1;
		} else if (arg == "--path" || arg == "--quit-after" || arg == "--standin-dump-state" || arg == "--standin-dump-frame" || arg == "--standin-ready-file" || arg == "--standin-map-host" || arg == "--standin-tls-ca" || arg == "--standin-screenshot" || arg == "--remote-debug") {
			if (!has_next) {
				options.error = "Missing argument for " + arg + ".";
				return options;
			}
			std::string value = p_argv[++i];
			options.args.push_back(value);
			if (arg == "--path") {
				options.project_path = value;
			} else if (arg == "--standin-dump-state") {
				options.dump_state_path = value;
			} else if (arg == "--standin-ready-file") {
				options.ready_path = value;
			} else if (arg == "--remote-debug") {
				options.remote_debug = value;
			} else if (arg == "--standin-tls-ca") {
				options.tls_ca_file = value;
			} else if (arg == "--standin-map-host") {
				HostOptions::HostMapping mapping;
				if (!parse_host_mapping(value, mapping)) {
					options.error = "Invalid host mapping for " + arg + " (NAME=ADDRESS:PORT): " + value;
					return options;
				}
				options.host_mappings.push_back(mapping);
			} else if (arg == "--standin-screenshot") {
				options.screenshot_path = value;
			} else {
				long count = 0;
				if (!parse_count(value.c_str(), count)) {
					options.error = "Invalid number of frames for " + arg + ": " + value;
					return options;
				}
				(arg == "--quit-after" ? options.quit_after : options.dump_state_frame) = count;
			}
		} else if (!arg.empty() && arg[0] != '-') {
			// A bare argument ending in project.godot names its folder: "/p/project.godot" gives
			// "/p/", and "project.godot" alone gives ".".
			if (ends_with(arg, "project.godot")) {
				std::string folder = arg.substr(0, arg.size() - strlen("project.godot"));
				options.project_path = folder.empty() ? "." : folder;
			} else if (is_scene_path(arg) && options.scene.empty()) {
				options.scene = arg;
			}
		}
		// Other options of the engine are accepted and ignored, as the engine leaves them to the project.
	}
	return options;
}

// Printed by main for --help and after a parse error.
const char *host_usage() {
	return "Usage: godot-standin [options] [path to scene or 'project.godot' file]\n"
		   "\n"
		   "General options:\n"
		   "  -h, --help                        Display this help message.\n"
		   "  --version                         Display the version string.\n"
		   "  -v, --verbose                     Use verbose stdout mode.\n"
		   "  -q, --quiet                       Quiet mode, silences stdout messages. Errors are still displayed.\n"
		   "\n"
		   "Run options:\n"
		   "  --, ++                            Separator for user-provided arguments. Following arguments are not used by the engine, but can be read from `OS.get_cmdline_user_args()`.\n"
		   "  -e, --editor                      Start the editor instead of running the scene.\n"
		   "  --path <directory>                Path to a project (<directory> must contain a \"project.godot\" file).\n"
		   "  --quit                            Quit after the first iteration.\n"
		   "  --quit-after <int>                Quit after the given number of iterations. Set to 0 to disable.\n"
		   "  --headless                        Enable headless mode (the stand-in is always headless).\n"
		   "  --resolution <W>x<H>              Request window resolution.\n"
		   "\n"
		   "Stand-in test options:\n"
		   "  --standin-dump-state <file>       Write the loaded libraries, their classes, the editor plugins and the bottom panel as JSON at exit.\n"
		   "  --standin-dump-frame <int>        Take the editor part of that dump at the given frame instead of the last one.\n"
		   "  --standin-screenshot <file>       Save the window's picture as PNG with the editor part of the dump.\n"
		   "  --standin-ready-file <file>       Create <file> once the first frame has run.\n"
		   "  --standin-map-host <name>=<address>:<port>  Send HTTP requests for host <name> to <address>:<port>.\n"
		   "  --standin-tls-ca <file>           Trust the certificate authorities in <file> (PEM) for HTTPS too.\n"
		   "\n"
		   "Environment: GODOT_STANDIN_VERSION=<major.minor.patch> sets the engine version reported to libraries;\n"
		   "GODOT_STANDIN_FEATURES=<tag,tag> adds custom feature tags;\n"
		   "GODOT_STANDIN_EXPORT_TEMPLATE=1 answers feature tags as an exported game.\n";
}

} // namespace godot::host
