#ifndef GODOT_STANDIN_REMOTE_DEBUGGER_H
#define GODOT_STANDIN_REMOTE_DEBUGGER_H

#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot::internal {

// A game started from the editor reports to the editor's debugger over TCP, as the engine's does
// with --remote-debug: what it prints and the errors and warnings it reports, one message per line
// (a JSON object: "type" print, print_rich, printerr, error or warning; "text"; for reports "function", "file", "line",
// "source" and "msec", the game's time in milliseconds).

// The editor's debugger address that the editor passes to its games.
constexpr int REMOTE_DEBUG_PORT = 6007;

// Game side: connects to "tcp://HOST:PORT" and forwards every print from then on. False when the
// address is not of that form or nobody listens.
bool start_remote_debugger(const String &p_address);
void stop_remote_debugger();

} // namespace godot::internal

#endif // GODOT_STANDIN_REMOTE_DEBUGGER_H
