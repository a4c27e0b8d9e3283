#include "host_options.h"
#include "host_runner.h"

#include "core/extension_interface.h"

#include <cstdio>
#include <cstdlib>

using namespace godot;

int main(int argc, char **argv) {
	host::HostOptions options = host::parse_host_options(argc, argv);
	if (!options.error.empty()) {
		fprintf(stderr, "Error: %s\n\n%s", options.error.c_str(), host::host_usage());
		return 255;
	}
	if (!host::apply_version_override(getenv("GODOT_STANDIN_VERSION"))) {
		return 255;
	}
	if (options.help) {
		printf("%s", host::host_usage());
		return 0;
	}
	if (options.version) {
		printf("%s\n", internal::engine_version().version_line().utf8().get_data());
		return 0;
	}
	// As with Godot 4.2, SIGINT and SIGTERM keep their default action: they end the process at once.
	host::HostRunner runner(options);
	return runner.run();
}
