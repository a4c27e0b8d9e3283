#ifndef GODOT_STANDIN_HOST_OPTIONS_H
#define GODOT_STANDIN_HOST_OPTIONS_H

#include <string>
#include <vector>

namespace godot::host {

// The host's command line, which follows the engine's own.
struct HostOptions {
	bool help = false;
	bool version = false;
	bool verbose = false;
	bool quiet = false;
	bool headless = false;
	bool editor = false;
	std::string project_path; // --path, or the folder of a project.godot given as argument
	std::string scene; // a scene to run as the game (res://... or relative to the project)
	long quit_after = 0; // frames; 0 runs until asked to quit
	std::vector<std::string> args; // every argument but the user arguments
	std::vector<std::string> user_args; // after "--" or "++"
	std::string remote_debug; // --remote-debug tcp://HOST:PORT: the editor's debugger, for a game it started

	// Stand-in test hooks.
	std::string dump_state_path; // --standin-dump-state FILE: JSON written at exit
	int resolution_width = 0; // --resolution WxH: the window's size (0: the default)
	int resolution_height = 0;
	std::string screenshot_path; // --standin-screenshot FILE: the window's picture, taken with the editor snapshot
	long dump_state_frame = 0; // --standin-dump-frame N: take the editor snapshot at frame N (default: the last)
	std::string ready_path; // --standin-ready-file FILE: created after the first frame
	struct HostMapping {
		std::string host;
		std::string address;
		int port = 0;
	};
	std::vector<HostMapping> host_mappings; // --standin-map-host NAME=ADDRESS:PORT: HTTP requests to NAME go there
	std::string tls_ca_file; // --standin-tls-ca FILE: certificate authorities trusted for HTTPS besides the system's

	std::string error; // set when the command line cannot be used
};

HostOptions parse_host_options(int p_argc, char **p_argv);

const char *host_usage();

} // namespace godot::host

#endif // GODOT_STANDIN_HOST_OPTIONS_H
