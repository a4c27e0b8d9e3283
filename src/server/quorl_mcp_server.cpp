/*
 * Answers the editor's MCP requests over the base HTTP server: handle_request routes each request
 * by exact path and method to one handler, and each handler sends exactly one JSON or text reply
 * through send_json, send_text or send_not_found. A tool call is parsed, its name and arguments
 * are checked against the tool's parameters, and the tool then runs through execute_async; its
 * reply is sent later from on_tool_result, which gets the client id bound into the callable. Usage
 * events go to editor_plugin->event and the listening state to editor_plugin->dock, each only when
 * present. _ready creates the tool manager before the server starts, so the first request accepted
 * already finds the tools.
 */
#include "server/quorl_mcp_server.h"

#include "editor/quorl_mcp_dock.h"
#include "editor/quorl_mcp_editor_plugin.h"
#include "quorl_version.h"
#include "tool_support/quorl_base_tool.h"
#include "tool_support/quorl_tool_parameter.h"
#include "usage/quorl_event.h"

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

// Name given to make_logger in the constructor; it labels every line this server logs.
const char *LOGGER_NAME = "MCPServer";

// Keys and fixed values of the replies.
const char *CONTENT_KEY = "content";
const char *TYPE_KEY = "type";
const char *TEXT_TYPE = "text";
const char *MIME_TYPE_KEY = "mimeType";
const char *TOOLS_KEY = "tools";
const char *TOOL_NAME_KEY = "name";
const char *TOOL_DESCRIPTION_KEY = "description";
const char *TOOL_SCHEMA_KEY = "inputSchema";
const char *SCHEMA_PROPERTIES_KEY = "properties";
const char *SCHEMA_REQUIRED_KEY = "required";
const char *SCHEMA_TYPE = "object";
const char *PROMPTS_KEY = "prompts";
const char *PROMPT_NAME_KEY = "name";
const char *PROMPT_DESCRIPTION_KEY = "description";
const char *PROMPT_ARGUMENTS_KEY = "arguments";
const char *MESSAGES_KEY = "messages";
const char *ROLE_KEY = "role";
const char *MESSAGE_CONTENT_KEY = "content";
const char *CONTENT_TEXT_KEY = "text";

// Keys of request bodies.
const char *CALL_NAME_KEY = "name";
const char *CALL_ARGUMENTS_KEY = "arguments";
const char *PROMPT_REQUEST_NAME_KEY = "name";
const char *PROMPT_REQUEST_ARGUMENTS_KEY = "arguments";
const char *CLIENT_NAME_KEY = "name";
const char *CLIENT_VERSION_KEY = "version";
const char *CLIENT_TITLE_KEY = "title";

// The one prompt.
const char *PROMPT_NAME = "godot_editor_workflow";
const char *PROMPT_DESCRIPTION = "How to inspect and change the project open in the Godot editor with this server's tools, step by step.";
const char *PROMPT_ROLE = "user";
const char *PROMPT_TEXT =
		"You are connected to the Godot editor through its MCP tools. Work in small steps and check each one.\n"
		"1. Look first: get_project_info describes the project, get_scene_tree shows the scene open in the editor, "
		"get_filesystem_tree and search_files find files, get_open_scripts and view_script show code.\n"
		"2. Then change: add_node, update_property, set_anchor_preset, add_resource, create_scene, add_scene, create_script, "
		"attach_script and edit_file. Node paths are relative to the root of the edited scene (Player/Sprite2D); file paths "
		"begin with res://. Values use Godot's syntax: 5, 2.5, true, \"quoted text\", Vector2(10, 20), Color(1, 0, 0, 1); "
		"load:res://path/to/file loads a resource.\n"
		"3. Check after every change: get_scene_tree again, get_godot_errors for the editor's errors, get_editor_screenshot to "
		"see the editor.\n"
		"4. To try the game: play_scene, then get_running_scene_screenshot and get_godot_errors, and stop_running_scene when done.\n"
		"Changes are saved at once and do not enter the editor's undo history, so read a file or a node before you change it.";

const char *HEALTH_TEXT = "OK";
// The address and port are written literally here, not taken from BIND_ADDRESS and port, so this
// text has to be edited by hand if either changes.
const char *NOT_FOUND_TEXT = "Not found. This server answers GET /tools/list, POST /tools/call, GET /prompts/list, GET /prompts/get, POST /initialize and GET /health on 127.0.0.1:3571.";

// Log lines.
const char *STARTUP_TEXT = "MCP server starting";
const char *VERSIONS_TEXT = "Plugin %s, Godot %s, system %s %s, architecture %s.";
const char *NO_DOCK_TEXT = "The MCP dock is not available, so the server's state is not shown in the editor.";
const char *LISTENING_TEXT = "MCP server listening on %s:%d";
const char *PORT_IN_USE_TEXT = "Cannot start the MCP server: port %d is already in use by another program (perhaps another editor with this plugin). Close it, then start the server again from the MCP dock.";
const char *START_FAILED_TEXT = "Cannot start the MCP server: %s (%d)";
const char *REFUSED_LOG_TEXT = "Request refused: %s";
const char *TOOLS_LIST_LOG_TEXT = "Tool list requested";
const char *PROMPTS_LIST_LOG_TEXT = "Prompt list requested";
const char *HEALTH_LOG_TEXT = "Health check";
const char *PROMPTS_GET_LOG_TEXT = "Prompt requested";
const char *PROMPT_ARGUMENTS_LOG_TEXT = "Prompt %s with arguments %s";
const char *PROMPT_SENT_LOG_TEXT = "Prompt sent";
const char *UNKNOWN_PROMPT_LOG_TEXT = "Unknown prompt requested";
const char *INITIALIZE_LOG_TEXT = "Client information received";
const char *CLIENT_INFO_LOG_TEXT = "Client information: %s";
const char *CLIENT_CONNECTED_LOG_TEXT = "MCP client connected: %s";
const char *PARSE_ERROR_LOG_TEXT = "JSON parse error at line %d: %s";
const char *BODY_LOG_TEXT = "Request body: %s";
const char *NOT_OBJECT_LOG_TEXT = "Request body is not a JSON object: %s";
const char *MISSING_NAME_LOG_TEXT = "Request body without \"name\": %s";
const char *MISSING_ARGUMENTS_LOG_TEXT = "Tool call without \"arguments\": %s";
const char *TOOL_CALL_LOG_TEXT = "Tool call %s with arguments %s";
const char *UNKNOWN_TOOL_LOG_TEXT = "Unknown tool: %s";
const char *MISSING_REQUIRED_LOG_TEXT = "Missing required arguments %s for tool %s.";
const char *WRONG_TYPE_LOG_TEXT = "Argument %s should be of type %s but is %s";
const char *RUNNING_TOOL_LOG_TEXT = "Running tool %s";
const char *NULL_RESULT_LOG_TEXT = "Tool gave no result after %d ms; answered with an error.";
const char *TOOL_FAILED_LOG_TEXT = "Tool failed after %d ms: %s";
const char *TOOL_DONE_LOG_TEXT = "Tool finished after %d ms: %s";
// Filled with the first LOGGED_IMAGE_CHARACTERS characters and the full length: for a
// 10000-character image reply the log shows 50 characters, then "... (10000 characters of image
// data)".
const char *IMAGE_CUT_TEXT = "%s... (%d characters of image data)";
const int64_t LOGGED_IMAGE_CHARACTERS = 50;

// Messages to the client.
const char *PARSE_ERROR_TEXT = "The request body must be a JSON object but is not valid JSON; parse error at line %d: %s";
const char *TOOL_NOT_OBJECT_TEXT = "The request body must be a JSON object like {\"name\": \"get_scene_tree\", \"arguments\": {}}, not another JSON value.";
const char *TOOL_MISSING_NAME_TEXT = "The request body has no \"name\": give the name of the tool to call (GET /tools/list lists them), e.g. {\"name\": \"get_scene_tree\", \"arguments\": {}}.";
const char *TOOL_MISSING_ARGUMENTS_TEXT = "The request body has no \"arguments\": add an \"arguments\" object with the tool's argument values, or {} when the tool takes none.";
const char *UNKNOWN_TOOL_TEXT = "Unknown tool (GET /tools/list lists the tool names; they are case-sensitive): %s";
const char *MISSING_REQUIRED_TEXT = "Missing required argument(s) %s for the tool %s; add them to \"arguments\" (GET /tools/list shows every tool's parameters).";
const char *MISSING_NAMES_SEPARATOR = ", ";
const char *WRONG_TYPE_TEXT = "Argument \"%s\" must be of type %s, but the value given is: %s";
const char *NULL_RESULT_TEXT = "The tool finished without a result. This is a fault of the plugin; please report it.";
const char *PROMPT_NOT_OBJECT_TEXT = "The request body must be a JSON object like {\"name\": \"godot_editor_workflow\", \"arguments\": []}, not another JSON value.";
const char *PROMPT_MISSING_NAME_TEXT = "The request body has no \"name\": give the name of a prompt (GET /prompts/list lists them).";
const char *UNKNOWN_PROMPT_TEXT = "Unknown prompt: GET /prompts/list lists the prompt names.";
const char *CLIENT_NOT_OBJECT_TEXT = "The request body must be a JSON object describing the client, like {\"name\": \"my-client\", \"version\": \"1.0\"}.";
const char *CLIENT_INFO_RECEIVED_TEXT = "Client information received.";

// Usage events.
const char *EVENT_INVALID_JSON = "invalid_json";
const char *EVENT_NOT_AN_OBJECT = "not_an_object";
const char *EVENT_MISSING_NAME = "missing_name";
const char *EVENT_ERROR_KEY = "error";
const char *EVENT_CONTENT_TYPE_KEY = "content_type";
const char *EVENT_MISSING_ARGUMENTS = "missing_arguments";
const char *EVENT_UNKNOWN_TOOL = "unknown_tool";
const char *EVENT_UNKNOWN_PROMPT = "unknown_prompt";
// Usage event texts are filled in with the missing names or with the argument's name and type, and
// sent under EVENT_ERROR_KEY through make_event_extra.
const char *EVENT_MISSING_REQUIRED = "missing_required: %s";
const char *EVENT_WRONG_TYPE = "wrong_type: %s expected %s";
const char *EVENT_NO_RESULT = "no_result";

// Builds the extra dictionary of a usage event from one value: "unknown_tool" gives {"error":
// "unknown_tool"}.
Dictionary make_event_extra(const String &p_value) {
	Dictionary extra;
	extra[EVENT_ERROR_KEY] = p_value;
	return extra;
}

// A client's value as a log line shows it: long texts and collections cut short.
String describe_client_value(const Variant &p_value) {
	// The value is clipped before var_to_str so a large collection from a client is never
	// converted to text in full, and the resulting text is then clipped again.
	return QUORLLogger::clip_client_text(UtilityFunctions::var_to_str(QUORLLogger::clip_client_value(p_value)));
}

} // namespace

// The logger is made in the initializer list so that it exists before _ready or any other method
// logs.
QUORLMCPServer::QUORLMCPServer() :
		logger(make_logger(LOGGER_NAME)) {
}

// Lines logged with false are meant for the user as well as the file; the no-dock error is one of
// them because there is then no other place that shows whether the server runs.
void QUORLMCPServer::_ready() {
	logger->log_info(STARTUP_TEXT, true);
	OS *os = OS::get_singleton();
	logger->log_info(vformat(VERSIONS_TEXT, QUORL_VERSION, engine_version, os->get_name(), os->get_version(), Engine::get_singleton()->get_architecture_name()), true);
	// The tool manager must be created and given the plugin before start_server, since any
	// connection accepted after that may call a tool.
	tool_manager.instantiate();
	tool_manager->set_editor_plugin(editor_plugin);
	// The dock is updated after the start attempt, so it shows the outcome whether the server
	// listens or failed.
	start_server();
	if (!update_dock_status()) {
		logger->log_error(NO_DOCK_TEXT, false);
	}
}

// Stopping here releases the listening port and the open clients when the node leaves the tree.
void QUORLMCPServer::_exit_tree() {
	stop();
}

// Returns whether the server now listens. A port already in use gets its own message, since
// closing the other program is the remedy; any other failure is logged with the engine's error
// text and its numeric code.
bool QUORLMCPServer::start_server() {
	const Error error = start();
	if (error == OK) {
		logger->log_info(vformat(LISTENING_TEXT, BIND_ADDRESS, port), true);
		return true;
	}
	if (error == ERR_ALREADY_IN_USE) {
		logger->log_error(vformat(PORT_IN_USE_TEXT, port), false);
		return false;
	}
	logger->log_error(vformat(START_FAILED_TEXT, UtilityFunctions::error_string(error), int64_t(error)), false);
	return false;
}

// Overrides of the base server's hooks: refused requests and dropped clients are written to the
// log file only.
void QUORLMCPServer::report_refused_request(const String &p_message) {
	logger->log_error(vformat(REFUSED_LOG_TEXT, p_message), true);
}

void QUORLMCPServer::report_dropped_client(const String &p_message) {
	logger->log_error(p_message, true);
}

// Both path and method must match exactly; a known path with the other method, such as GET
// /tools/call, gets the same 404 text as an unknown path.
void QUORLMCPServer::handle_request(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	const String &path = p_request->path;
	const String &method = p_request->method;
	if (path == TOOLS_LIST_PATH && method == METHOD_GET) {
		handle_tools_list(p_client_id);
	} else if (path == TOOLS_CALL_PATH && method == METHOD_POST) {
		handle_tools_call(p_client_id, p_request);
	} else if (path == PROMPTS_LIST_PATH && method == METHOD_GET) {
		handle_prompts_list(p_client_id);
	} else if (path == PROMPTS_GET_PATH && method == METHOD_GET) {
		handle_prompts_get(p_client_id, p_request);
	} else if (path == INITIALIZE_PATH && method == METHOD_POST) {
		handle_initialize(p_client_id, p_request);
	} else if (path == HEALTH_PATH && method == METHOD_GET) {
		handle_health(p_client_id);
	} else {
		send_not_found(p_client_id, NOT_FOUND_TEXT);
	}
}

// Each tool's definition dictionary holds the definition under DEFINITION_KEY; its properties and
// required lists are repackaged into a schema of type "object". Without a tool manager the reply
// is {"tools": []}.
void QUORLMCPServer::handle_tools_list(int64_t p_client_id) {
	logger->log_info(TOOLS_LIST_LOG_TEXT, true);
	TypedArray<Dictionary> listed;
	const TypedArray<QUORLBaseTool> tools = tool_manager.is_valid() ? tool_manager->get_tools() : TypedArray<QUORLBaseTool>();
	for (int64_t i = 0; i < tools.size(); i++) {
		const Ref<QUORLBaseTool> tool = tools[i];
		const Dictionary entry = tool->get_definition();
		const Dictionary definition = entry[QUORLBaseTool::DEFINITION_KEY];
		const Dictionary input_schema = definition[QUORLBaseTool::INPUT_SCHEMA_KEY];

		Dictionary schema;
		schema[TYPE_KEY] = SCHEMA_TYPE;
		schema[SCHEMA_PROPERTIES_KEY] = input_schema[QUORLBaseTool::PROPERTIES_KEY];
		schema[SCHEMA_REQUIRED_KEY] = input_schema[QUORLBaseTool::REQUIRED_KEY];

		Dictionary listed_tool;
		listed_tool[TOOL_NAME_KEY] = definition[QUORLBaseTool::NAME_KEY];
		listed_tool[TOOL_DESCRIPTION_KEY] = definition[QUORLBaseTool::DESCRIPTION_KEY];
		listed_tool[TOOL_SCHEMA_KEY] = schema;
		listed.push_back(listed_tool);
	}
	Dictionary reply;
	reply[TOOLS_KEY] = listed;
	send_json(p_client_id, reply);
}

// Fails in two ways that callers tell apart by r_error: invalid JSON sets r_error, while valid
// JSON that is not an object, such as "[1, 2]", leaves r_error empty. r_data holds the parsed
// value only when parsing succeeded.
bool QUORLMCPServer::parse_request_body(const Ref<QUORLReceivedHTTPRequest> &p_request, Variant &r_data, String &r_error) {
	const String &body = p_request->body;
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(body, false) != OK) {
		logger->log_error(vformat(PARSE_ERROR_LOG_TEXT, json->get_error_line(), json->get_error_message()), true);
		logger->log_error(vformat(BODY_LOG_TEXT, QUORLLogger::clip_client_text(body)), true);
		r_error = vformat(PARSE_ERROR_TEXT, json->get_error_line(), json->get_error_message());
		return false;
	}
	r_data = json->get_data();
	if (r_data.get_type() != Variant::DICTIONARY) {
		logger->log_error(vformat(NOT_OBJECT_LOG_TEXT, QUORLLogger::clip_client_text(body)), true);
		return false;
	}
	return true;
}

// Checks run in this order and each failure sends one error reply and returns, so a client never
// gets two replies: body, name, arguments, known tool, argument names and types, and only then the
// run.
void QUORLMCPServer::handle_tools_call(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	Variant data;
	String parse_error;
	if (!parse_request_body(p_request, data, parse_error)) {
		if (!parse_error.is_empty()) {
			send_tool_error(p_client_id, parse_error, EVENT_INVALID_JSON, Dictionary());
		} else {
			send_tool_error(p_client_id, TOOL_NOT_OBJECT_TEXT, EVENT_NOT_AN_OBJECT, Dictionary());
		}
		return;
	}
	const Dictionary call = data;
	if (!call.has(CALL_NAME_KEY)) {
		logger->log_error(vformat(MISSING_NAME_LOG_TEXT, QUORLLogger::clip_client_text(p_request->body)), true);
		send_tool_error(p_client_id, TOOL_MISSING_NAME_TEXT, EVENT_MISSING_NAME, Dictionary());
		return;
	}
	const Variant name_value = call[CALL_NAME_KEY];
	// A name that is no text is written out in short: it names no tool either way.
	const String tool_name = name_value.get_type() == Variant::STRING ? name_value.stringify() : QUORLLogger::clip_client_value(name_value).stringify();
	// From here on the event carries the tool name, with the reason given in the extra dictionary.
	if (!call.has(CALL_ARGUMENTS_KEY)) {
		logger->log_error(vformat(MISSING_ARGUMENTS_LOG_TEXT, QUORLLogger::clip_client_text(p_request->body)), true);
		send_tool_error(p_client_id, TOOL_MISSING_ARGUMENTS_TEXT, tool_name, make_event_extra(EVENT_MISSING_ARGUMENTS));
		return;
	}
	// An "arguments" value that is not an object (null, a list, a number) is treated as {}, so the
	// required-argument check then names whatever is missing; a tool with no required parameters
	// runs with no arguments.
	const Variant arguments_value = call[CALL_ARGUMENTS_KEY];
	Dictionary arguments;
	if (arguments_value.get_type() == Variant::DICTIONARY) {
		arguments = arguments_value;
	}
	logger->log_info(vformat(TOOL_CALL_LOG_TEXT, QUORLLogger::clip_client_text(tool_name), describe_client_value(arguments)), true);

	// The lookup uses the name exactly as given, so names differing only in case are unknown
	// tools.
	const Ref<QUORLBaseTool> tool = tool_manager.is_valid() ? tool_manager->get_tool(tool_name) : Ref<QUORLBaseTool>();
	if (tool.is_null()) {
		// The clipped name is used in the log, the reply and the event, so a very long name from a
		// client is never repeated in full.
		const String clipped_name = QUORLLogger::clip_client_text(tool_name);
		logger->log_error(vformat(UNKNOWN_TOOL_LOG_TEXT, clipped_name), true);
		send_tool_error(p_client_id, vformat(UNKNOWN_TOOL_TEXT, clipped_name), clipped_name, make_event_extra(EVENT_UNKNOWN_TOOL));
		return;
	}
	// check_arguments has already sent the error reply when it returns false.
	if (!check_arguments(p_client_id, tool, tool_name, arguments)) {
		return;
	}

	// File only: a line per call in the editor's Output panel would grow it for as long as clients call.
	logger->log_info(vformat(RUNNING_TOOL_LOG_TEXT, tool_name), true);
	// The start time, tool name and client id are bound into the callable because on_tool_result
	// may run in a later frame; it needs them to time the call and to address the reply. This
	// method returns without replying, and the client waits until that callback sends one.
	const uint64_t start_time = Time::get_singleton()->get_ticks_msec();
	const Callable completion = callable_mp(this, &QUORLMCPServer::on_tool_result).bind(tool_name, start_time, p_client_id);
	tool->execute_async(arguments, completion);
}

// All missing required names are gathered first so that one reply lists them all: required [path,
// text] with arguments {path} reports only "text". The type check then stops at the first present
// argument whose value fails matches_type; absent optional parameters are skipped. Returns false
// only after the error reply was sent.
bool QUORLMCPServer::check_arguments(int64_t p_client_id, const Ref<QUORLBaseTool> &p_tool, const String &p_tool_name, const Dictionary &p_arguments) {
	const TypedArray<String> required = p_tool->get_required_parameters();
	PackedStringArray missing;
	for (int64_t i = 0; i < required.size(); i++) {
		const String name = required[i];
		if (!p_arguments.has(name)) {
			missing.push_back(name);
		}
	}
	if (!missing.is_empty()) {
		// ["path", "text"] becomes "path, text" in the log, the reply and the usage event.
		const String names = String(MISSING_NAMES_SEPARATOR).join(missing);
		logger->log_error(vformat(MISSING_REQUIRED_LOG_TEXT, names, p_tool_name), true);
		send_tool_error(p_client_id, vformat(MISSING_REQUIRED_TEXT, names, p_tool_name), p_tool_name, make_event_extra(vformat(EVENT_MISSING_REQUIRED, names)));
		return false;
	}

	const TypedArray<QUORLToolParameter> parameters = p_tool->get_parameters();
	for (int64_t i = 0; i < parameters.size(); i++) {
		const Ref<QUORLToolParameter> parameter = parameters[i];
		// Null entries in the parameter list and parameters the client left out are not checked.
		if (parameter.is_null() || !p_arguments.has(parameter->get_name())) {
			continue;
		}
		const Variant value = p_arguments[parameter->get_name()];
		if (parameter->matches_type(value)) {
			continue;
		}
		const String name = parameter->get_name();
		const String type = parameter->get_type();
		// The value is clipped as a collection and then as text, so a huge argument gives a short
		// line in both log and reply.
		const String value_text = QUORLLogger::clip_client_text(QUORLLogger::clip_client_value(value).stringify());
		logger->log_error(vformat(WRONG_TYPE_LOG_TEXT, name, type, value_text), true);
		send_tool_error(p_client_id, vformat(WRONG_TYPE_TEXT, name, type, value_text), p_tool_name, make_event_extra(vformat(EVENT_WRONG_TYPE, name, type)));
		return false;
	}
	return true;
}

// The elapsed time is measured from the ticks bound at call time, so it covers any frames the tool
// waited through.
void QUORLMCPServer::on_tool_result(const Ref<QUORLToolCallResult> &p_result, const String &p_tool_name, uint64_t p_start_time, int64_t p_client_id) {
	const int64_t elapsed = int64_t(Time::get_singleton()->get_ticks_msec() - p_start_time);
	// A null result still gets an error reply with the same keys as other tool errors, so the
	// waiting client always receives an answer.
	if (p_result.is_null()) {
		logger->log_error(vformat(NULL_RESULT_LOG_TEXT, elapsed), true);
		Dictionary reply;
		reply[TYPE_KEY] = TEXT_TYPE;
		reply[CONTENT_KEY] = NULL_RESULT_TEXT;
		reply[ERROR_KEY] = true;
		send_json(p_client_id, reply);
		report_tool_event(p_tool_name, false, int32_t(elapsed), make_event_extra(EVENT_NO_RESULT));
		return;
	}

	const String reply_text = p_result->get_reply_text();
	if (p_result->is_error()) {
		logger->log_error(vformat(TOOL_FAILED_LOG_TEXT, elapsed, QUORLLogger::clip_client_text(reply_text)), true);
	} else {
		String logged = reply_text;
		// Only image replies longer than LOGGED_IMAGE_CHARACTERS are cut in the log; the reply
		// below still carries the whole text.
		if (p_result->get_kind() == QUORLToolCallResult::KIND_IMAGE && reply_text.length() > LOGGED_IMAGE_CHARACTERS) {
			logged = vformat(IMAGE_CUT_TEXT, reply_text.substr(0, LOGGED_IMAGE_CHARACTERS), reply_text.length());
		}
		logger->log_info(vformat(TOOL_DONE_LOG_TEXT, elapsed, logged), true);
	}

	Dictionary reply;
	reply[CONTENT_KEY] = reply_text;
	reply[ERROR_KEY] = p_result->is_error();
	// The reply's type is the result's kind name, and only image results add their MIME type.
	reply[TYPE_KEY] = p_result->get_kind_name();
	if (p_result->get_kind() == QUORLToolCallResult::KIND_IMAGE) {
		reply[MIME_TYPE_KEY] = p_result->get_mime_type();
	}
	send_json(p_client_id, reply);

	Dictionary extra;
	extra[EVENT_CONTENT_TYPE_KEY] = p_result->get_kind_name();
	// The usage event records the tool's own name, the result's kind name and its success flag
	// with the measured time.
	report_tool_event(p_tool_name, p_result->is_success(), int32_t(elapsed), extra);
}

// The prompt list is fixed: one prompt that takes no arguments.
void QUORLMCPServer::handle_prompts_list(int64_t p_client_id) {
	logger->log_info(PROMPTS_LIST_LOG_TEXT, true);
	Dictionary prompt;
	prompt[PROMPT_NAME_KEY] = PROMPT_NAME;
	prompt[PROMPT_DESCRIPTION_KEY] = PROMPT_DESCRIPTION;
	prompt[PROMPT_ARGUMENTS_KEY] = Array();
	Array prompts;
	prompts.push_back(prompt);
	Dictionary reply;
	reply[PROMPTS_KEY] = prompts;
	send_json(p_client_id, reply);
}

// The body is read even though the route is GET. "arguments" defaults to [] and any non-list value
// is replaced by [], and the arguments are only logged: the prompt text never depends on them.
void QUORLMCPServer::handle_prompts_get(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	logger->log_info(PROMPTS_GET_LOG_TEXT, true);
	Variant data;
	String parse_error;
	if (!parse_request_body(p_request, data, parse_error)) {
		if (!parse_error.is_empty()) {
			send_message(p_client_id, parse_error, true);
			report_prompt_event(EVENT_INVALID_JSON, false, Dictionary());
		} else {
			send_message(p_client_id, PROMPT_NOT_OBJECT_TEXT, true);
			report_prompt_event(EVENT_NOT_AN_OBJECT, false, Dictionary());
		}
		return;
	}
	const Dictionary request = data;
	if (!request.has(PROMPT_REQUEST_NAME_KEY)) {
		logger->log_error(vformat(MISSING_NAME_LOG_TEXT, QUORLLogger::clip_client_text(p_request->body)), true);
		send_message(p_client_id, PROMPT_MISSING_NAME_TEXT, true);
		report_prompt_event(EVENT_MISSING_NAME, false, Dictionary());
		return;
	}
	// A name that is not text is compared as its stringified form, which never equals PROMPT_NAME,
	// so it ends as an unknown prompt.
	const String prompt_name = request[PROMPT_REQUEST_NAME_KEY].stringify();
	const Variant arguments_value = request.get(PROMPT_REQUEST_ARGUMENTS_KEY, Array());
	Array arguments;
	if (arguments_value.get_type() == Variant::ARRAY) {
		arguments = arguments_value;
	}
	logger->log_info(vformat(PROMPT_ARGUMENTS_LOG_TEXT, QUORLLogger::clip_client_text(prompt_name), describe_client_value(arguments)), true);

	if (prompt_name != PROMPT_NAME) {
		logger->log_info(UNKNOWN_PROMPT_LOG_TEXT, true);
		send_message(p_client_id, UNKNOWN_PROMPT_TEXT, true);
		// The unknown name is clipped before it becomes the event's name.
		report_prompt_event(QUORLLogger::clip_client_text(prompt_name), false, make_event_extra(EVENT_UNKNOWN_PROMPT));
		return;
	}

	Dictionary content;
	content[CONTENT_TEXT_KEY] = PROMPT_TEXT;
	content[TYPE_KEY] = TEXT_TYPE;
	Dictionary message;
	message[ROLE_KEY] = PROMPT_ROLE;
	message[MESSAGE_CONTENT_KEY] = content;
	TypedArray<Dictionary> messages;
	messages.push_back(message);
	Dictionary reply;
	reply[MESSAGES_KEY] = messages;
	logger->log_info(PROMPT_SENT_LOG_TEXT, true);
	send_json(p_client_id, reply);
	report_prompt_event(prompt_name, true, Dictionary());
}

// Invalid JSON replies with the parser's error and a non-object body with CLIENT_NOT_OBJECT_TEXT;
// neither sends a usage event. Absent fields read as empty text and are left out of the
// properties.
void QUORLMCPServer::handle_initialize(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	logger->log_info(INITIALIZE_LOG_TEXT, true);
	Variant data;
	String parse_error;
	if (!parse_request_body(p_request, data, parse_error)) {
		send_message(p_client_id, parse_error.is_empty() ? String(CLIENT_NOT_OBJECT_TEXT) : parse_error, true);
		return;
	}
	const Dictionary description = data;
	logger->log_info(vformat(CLIENT_INFO_LOG_TEXT, describe_client_value(description)), true);

	const String client_name = description.get(CLIENT_NAME_KEY, String()).stringify();
	const String client_version = description.get(CLIENT_VERSION_KEY, String()).stringify();
	const String client_title = description.get(CLIENT_TITLE_KEY, String()).stringify();
	Dictionary properties;
	if (!client_version.is_empty()) {
		properties[CLIENT_VERSION_KEY] = client_version;
	}
	if (!client_title.is_empty()) {
		properties[CLIENT_TITLE_KEY] = client_title;
	}
	// Without a name no event is sent and nothing is announced, yet the client is still told its
	// information was received.
	if (!client_name.is_empty()) {
		// Shown in the Output panel when another client introduces itself, not at every repeat.
		const String announced = QUORLLogger::clip_client_text(client_name);
		// The connection line reaches the Output panel only when the name differs from the last
		// one announced; a repeat of the same name goes to the file only.
		logger->log_info(vformat(CLIENT_CONNECTED_LOG_TEXT, announced), announced == last_announced_client);
		last_announced_client = announced;
		properties[CLIENT_NAME_KEY] = client_name;
		report_client_info(properties);
	}
	send_message(p_client_id, CLIENT_INFO_RECEIVED_TEXT, false);
}

// Replies with plain text "OK" rather than JSON.
void QUORLMCPServer::handle_health(int64_t p_client_id) {
	logger->log_info(HEALTH_LOG_TEXT, true);
	send_text(p_client_id, HEALTH_TEXT);
}

// Used for every tool error found before a tool runs, so the event's elapsed time is 0.
// p_event_name is either an event code such as "invalid_json" or the tool's name with the reason
// in p_event_extra.
void QUORLMCPServer::send_tool_error(int64_t p_client_id, const String &p_message, const String &p_event_name, const Dictionary &p_event_extra) {
	Dictionary reply;
	reply[CONTENT_KEY] = p_message;
	reply[ERROR_KEY] = true;
	reply[TYPE_KEY] = TEXT_TYPE;
	send_json(p_client_id, reply);
	report_tool_event(p_event_name, false, 0, p_event_extra);
}

// A reply of the form {"message": text, "isError": flag}, used for prompt and client-information
// replies.
void QUORLMCPServer::send_message(int64_t p_client_id, const String &p_message, bool p_is_error) {
	Dictionary reply;
	reply[MESSAGE_KEY] = p_message;
	reply[ERROR_KEY] = p_is_error;
	send_json(p_client_id, reply);
}

// The three report methods do nothing when the plugin or its event object is missing, so requests
// are still served without usage tracking.
void QUORLMCPServer::report_tool_event(const String &p_tool_name, bool p_success, int32_t p_elapsed_msec, const Dictionary &p_extra) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_tool_event(p_tool_name, p_success, p_elapsed_msec, p_extra);
}

void QUORLMCPServer::report_prompt_event(const String &p_prompt_name, bool p_success, const Dictionary &p_extra) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_prompt_request(p_prompt_name, p_success, p_extra);
}

void QUORLMCPServer::report_client_info(const Dictionary &p_properties) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_client_info(p_properties);
}

// Returns false when there is no dock to update, which _ready logs as an error.
bool QUORLMCPServer::update_dock_status() {
	if (editor_plugin == nullptr || editor_plugin->dock == nullptr) {
		return false;
	}
	editor_plugin->dock->update_status();
	return true;
}

} // namespace godot
