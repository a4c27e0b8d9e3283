/*
 * Serves the MCP endpoints of the editor plugin on top of the HTTP server it derives from:
 * handle_request matches each request's path and method to a handler, and any other pair goes back
 * to QUORLHTTPServer::handle_request. A tool call is checked step by step (valid JSON, an object,
 * a name, arguments, a known tool, required arguments, argument types) before the tool runs
 * through execute_async, and on_tool_result sends the reply. Tool and prompt refusals send a JSON
 * reply and, when the editor plugin has an event tracker, record a usage event. Client text in log
 * lines passes through QUORLLogger::clip_client_text. _ready creates the tool manager and starts
 * listening.
 */
#include "quorl_mcp_server.h"

#include "quorl_base_tool.h"
#include "quorl_event.h"
#include "quorl_mcp_dock.h"
#include "quorl_mcp_editor_plugin.h"
#include "quorl_tool_parameter.h"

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

const char *LOGGER_NAME = "MCPServer";

// Keys and fixed values of the replies.
const char *CONTENT_KEY = "content";
const char *TYPE_KEY = "type";
const char *TEXT_TYPE = "text";
const char *MIME_TYPE_KEY = "mimeType";
const char *CLIENT_NAME_KEY = "name";
const char *CLIENT_VERSION_KEY = "version";
const char *CLIENT_TITLE_KEY = "title";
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

// Keys of request bodies.
const char *CALL_NAME_KEY = "name";
const char *CALL_ARGUMENTS_KEY = "arguments";
const char *ITEM_NAME_KEY = "name";
const char *ITEM_ARGUMENTS_KEY = "arguments";

// The one prompt.
const char *PROMPT_NAME = "godot_editor_workflow";
const char *PROMPT_DESCRIPTION = "How to inspect and change the project open in the Godot editor with this server's tools, step by step.";
const char *PROMPT_ROLE = "user";
// Returned by handle_named_item as the one user message of the prompt.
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

// The whole body of the health reply.
const char *HEALTH_TEXT = "OK";

// Log lines.
const char *STARTUP_TEXT = "MCP server starting";
const char *VERSIONS_TEXT = "Plugin ";
const char *VERSIONS_ENGINE_TEXT = ", Godot ";
const char *VERSIONS_SYSTEM_TEXT = ", system ";
const char *VERSIONS_SYSTEM_VERSION_TEXT = " ";
const char *VERSIONS_ARCHITECTURE_TEXT = ", architecture ";
const char *VERSIONS_END_TEXT = ".";
const char *OS_NAME_METHOD = "get_name";
const char *OS_VERSION_METHOD = "get_version";
const char *ARCHITECTURE_METHOD = "get_architecture_name";
const char *NO_DOCK_TEXT = "The MCP dock is not available, so the server's state is not shown in the editor.";
const char *LISTENING_TEXT = "MCP server listening on 127.0.0.1:";
const char *PORT_IN_USE_TEXT = "Cannot start the MCP server: port ";
const char *PORT_IN_USE_END_TEXT = " is already in use by another program (perhaps another editor with this plugin). Close it, then start the server again from the MCP dock.";
const char *START_FAILED_TEXT = "Cannot start the MCP server: ";
const char *REFUSED_LOG_TEXT = "Request refused: ";
const char *LIST_TOOLS_LOG_TEXT = "Tool list requested";
const char *FIXED_LISTING_LOG_TEXT = "Prompt list requested";
const char *STATUS_LOG_TEXT = "Health check";
const char *NAMED_ITEM_LOG_TEXT = "Prompt requested";
const char *NAMED_ITEM_ARGUMENTS_LOG_TEXT = "Prompt ";
const char *NAMED_ITEM_ARGUMENTS_LOG_MIDDLE_TEXT = " with arguments ";
const char *NAMED_ITEM_SENT_LOG_TEXT = "Prompt sent";
const char *NAMED_ITEM_UNKNOWN_LOG_TEXT = "Unknown prompt requested";
const char *CLIENT_INFO_LOG_TEXT = "Client information received";
const char *CLIENT_INFO_BODY_LOG_TEXT = "Client information: ";
const char *CLIENT_CONNECTED_LOG_TEXT = "MCP client connected: ";
const char *PARSE_ERROR_LOG_TEXT = "JSON parse error at line ";
const char *BODY_LOG_TEXT = "Request body: ";
const char *NOT_OBJECT_LOG_TEXT = "Request body is not a JSON object: ";
const char *MISSING_NAME_LOG_TEXT = "Request body without \"name\": ";
const char *MISSING_ARGUMENTS_LOG_TEXT = "Tool call without \"arguments\": ";
const char *TOOL_CALL_LOG_TEXT = "Tool call ";
const char *TOOL_CALL_ARGUMENTS_LOG_TEXT = " with arguments ";
const char *UNKNOWN_TOOL_LOG_TEXT = "Unknown tool: ";
const char *MISSING_REQUIRED_LOG_TEXT = "Missing required arguments ";
const char *MISSING_REQUIRED_LOG_TOOL_TEXT = " for tool ";
const char *MISSING_REQUIRED_LOG_END_TEXT = ".";
const char *WRONG_TYPE_LOG_TEXT = "Argument ";
const char *WRONG_TYPE_LOG_TYPE_TEXT = " should be of type ";
const char *WRONG_TYPE_LOG_VALUE_TEXT = " but is ";
const char *RUNNING_TOOL_LOG_TEXT = "Running tool ";
const char *NULL_RESULT_LOG_TEXT = "Tool gave no result after ";
const char *NULL_RESULT_LOG_END_TEXT = " ms; answered with an error.";
const char *TOOL_FAILED_LOG_TEXT = "Tool failed after ";
const char *TOOL_DONE_LOG_TEXT = "Tool finished after ";
const char *ELAPSED_LOG_TEXT = " ms: ";
// Log text placed around the full length of an image reply that is cut short; see on_tool_result.
const char *IMAGE_CUT_TEXT = "... (";
const char *IMAGE_CUT_END_TEXT = " characters of image data)";
const int64_t LOGGED_IMAGE_CHARACTERS = 50;

// Messages to the client.
const char *PARSE_ERROR_TEXT = "The request body must be a JSON object but is not valid JSON; parse error at line ";
const char *TOOL_NOT_OBJECT_TEXT = "The request body must be a JSON object like {\"name\": \"get_scene_tree\", \"arguments\": {}}, not another JSON value.";
const char *TOOL_MISSING_NAME_TEXT = "The request body has no \"name\": give the name of the tool to call (GET /tools/list lists them), e.g. {\"name\": \"get_scene_tree\", \"arguments\": {}}.";
const char *TOOL_MISSING_ARGUMENTS_TEXT = "The request body has no \"arguments\": add an \"arguments\" object with the tool's argument values, or {} when the tool takes none.";
const char *UNKNOWN_TOOL_TEXT = "Unknown tool (GET /tools/list lists the tool names; they are case-sensitive): ";
const char *MISSING_REQUIRED_TEXT = "Missing required argument(s) ";
const char *MISSING_REQUIRED_TOOL_TEXT = " for the tool ";
const char *MISSING_REQUIRED_END_TEXT = "; add them to \"arguments\" (GET /tools/list shows every tool's parameters).";
const char *MISSING_NAMES_SEPARATOR = ", ";
const char *WRONG_TYPE_TEXT = "Argument \"";
const char *WRONG_TYPE_TYPE_TEXT = "\" must be of type ";
const char *WRONG_TYPE_VALUE_TEXT = ", but the value given is: ";
const char *NULL_RESULT_TEXT = "The tool finished without a result. This is a fault of the plugin; please report it.";
const char *ITEM_NOT_OBJECT_TEXT = "The request body must be a JSON object like {\"name\": \"godot_editor_workflow\", \"arguments\": []}, not another JSON value.";
const char *ITEM_MISSING_NAME_TEXT = "The request body has no \"name\": give the name of a prompt (GET /prompts/list lists them).";
const char *UNKNOWN_ITEM_TEXT = "Unknown prompt: GET /prompts/list lists the prompt names.";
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
// Event names ending in ": " are followed by the missing argument names, or by an argument and its
// expected type.
const char *EVENT_MISSING_REQUIRED = "missing_required: ";
const char *EVENT_WRONG_TYPE = "wrong_type: ";
const char *EVENT_WRONG_TYPE_EXPECTED = " expected ";
const char *EVENT_NO_RESULT = "no_result";

// Wraps one text as the "error" entry of a usage event's extra data, e.g. "unknown_tool" gives
// {"error": "unknown_tool"}.
Dictionary make_event_extra(const String &p_value) {
	Dictionary extra;
	extra[EVENT_ERROR_KEY] = p_value;
	return extra;
}

} // namespace

// Keeps the reply keys as String members; error_key and message_key take the "isError" and
// "message" keys of QUORLHTTPServer, so tool replies and message replies share the same error flag
// key.
QUORLMCPServer::QUORLMCPServer() :
		logger(make_logger(LOGGER_NAME)),
		content_key(CONTENT_KEY),
		error_key(ERROR_KEY),
		type_key(TYPE_KEY),
		text_type(TEXT_TYPE),
		message_key(MESSAGE_KEY),
		client_key_1(CLIENT_NAME_KEY),
		client_key_2(CLIENT_VERSION_KEY),
		client_key_3(CLIENT_TITLE_KEY) {
}

QUORLMCPServer::~QUORLMCPServer() {
}

// Logs startup and the plugin, engine, system and architecture versions to the file only, then
// creates the tool manager and hands it the editor plugin before start_server begins listening.
void QUORLMCPServer::_ready() {
	logger->log_info(STARTUP_TEXT, true);
	// The OS and Engine methods are called by name through call, and each Variant result is
	// converted to String.
	const String os_name = OS::get_singleton()->call(OS_NAME_METHOD);
	const String os_version = OS::get_singleton()->call(OS_VERSION_METHOD);
	const String architecture = Engine::get_singleton()->call(ARCHITECTURE_METHOD);
	logger->log_info(String(VERSIONS_TEXT) + String(VERSION) + String(VERSIONS_ENGINE_TEXT) + engine_version + String(VERSIONS_SYSTEM_TEXT) + os_name + String(VERSIONS_SYSTEM_VERSION_TEXT) + os_version + String(VERSIONS_ARCHITECTURE_TEXT) + architecture + String(VERSIONS_END_TEXT), true);
	// The port is reset to DEFAULT_PORT on every _ready, so start always listens on 3571.
	port = DEFAULT_PORT;
	tool_manager.instantiate();
	tool_manager->editor_plugin = editor_plugin;
	start_server();
	// Echoed to the output as well as the file, because without the dock nothing else in the
	// editor shows the server's state.
	if (!update_dock_status()) {
		logger->log_error(NO_DOCK_TEXT, false);
	}
}

void QUORLMCPServer::_exit_tree() {
	stop();
}

// Returns whether listening began. Success is logged to the file only; a busy port and any other
// failure are echoed, the latter as the engine's error text followed by the numeric code in
// parentheses.
bool QUORLMCPServer::start_server() {
	const Error error = start();
	if (error == OK) {
		logger->log_info(String(LISTENING_TEXT) + String::num_int64(port), true);
		return true;
	}
	if (error == ERR_ALREADY_IN_USE) {
		logger->log_error(String(PORT_IN_USE_TEXT) + String::num_int64(DEFAULT_PORT) + String(PORT_IN_USE_END_TEXT), false);
		return false;
	}
	logger->log_error(String(START_FAILED_TEXT) + UtilityFunctions::error_string(error) + String("(") + String::num_int64(error) + String(")"), false);
	return false;
}

// Refusals from the HTTP layer are logged as errors in the file only, after "Request refused: ".
void QUORLMCPServer::report_refused_request(const String &p_message) {
	logger->log_error(String(REFUSED_LOG_TEXT) + p_message, true);
}

// Logs a dropped client's message as an error, in the file only.
void QUORLMCPServer::report_dropped_client(const String &p_message) {
	logger->log_error(p_message, true);
}

// A handler is chosen only by an exact path match together with its method; a known path with the
// other method falls to the base handler exactly like an unknown path.
void QUORLMCPServer::handle_request(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	const String &path = p_request->path;
	const String &method = p_request->method;
	if (path == TOOLS_LIST_PATH && method == method_a) {
		handle_list_tools(p_client_id);
	} else if (path == TOOLS_CALL_PATH && method == method_b) {
		handle_tool_call(p_client_id, p_request);
	} else if (path == PROMPTS_LIST_PATH && method == method_a) {
		handle_fixed_listing(p_client_id);
	} else if (path == PROMPTS_GET_PATH && method == method_a) {
		handle_named_item(p_client_id, p_request);
	} else if (path == INITIALIZE_PATH && method == method_b) {
		handle_client_info(p_client_id, p_request);
	} else if (path == HEALTH_PATH && method == method_a) {
		handle_status(p_client_id);
	} else {
		QUORLHTTPServer::handle_request(p_client_id, p_request);
	}
}

// Builds {"tools": [...]} with one entry per tool, reshaping each definition into a name, a
// description and an inputSchema of type "object" whose properties and required lists are copied
// from the tool's own input schema. Without a tool manager the list is empty.
void QUORLMCPServer::handle_list_tools(int64_t p_client_id) {
	logger->log_info(LIST_TOOLS_LOG_TEXT, true);
	TypedArray<Dictionary> listed;
	const TypedArray<QUORLBaseTool> tools = tool_manager.is_valid() ? tool_manager->get_tools() : TypedArray<QUORLBaseTool>();
	for (int64_t i = 0; i < tools.size(); i++) {
		const Ref<QUORLBaseTool> tool = tools[i];
		// The definition sits one level down, under DEFINITION_KEY of what get_definition returns.
		const Dictionary entry = tool->get_definition();
		const Dictionary definition = entry[QUORLBaseTool::DEFINITION_KEY];
		const Dictionary input_schema = definition[QUORLBaseTool::INPUT_SCHEMA_KEY];

		Dictionary schema;
		schema[type_key] = SCHEMA_TYPE;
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

// Each failed check sends one error reply through send_tool_error and returns; only a request that
// passes every check reaches execute_async, and its reply is then sent by on_tool_result.
void QUORLMCPServer::handle_tool_call(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	const String &body = p_request->body;
	Ref<JSON> json;
	json.instantiate();
	// Parsing with keep_text false; on failure the parser's error line and message go both to the
	// log and into the reply.
	if (json->parse(body, false) != OK) {
		log_parse_error(json->get_error_line(), json->get_error_message(), body);
		// Before a tool name is known, the event name ("invalid_json", "not_an_object",
		// "missing_name") takes the place of the tool name in the usage event.
		send_tool_error(p_client_id, String(PARSE_ERROR_TEXT) + String::num_int64(json->get_error_line()) + String(": ") + json->get_error_message(), EVENT_INVALID_JSON, Dictionary());
		return;
	}
	const Variant data = json->get_data();
	if (data.get_type() != Variant::DICTIONARY) {
		logger->log_error(String(NOT_OBJECT_LOG_TEXT) + QUORLLogger::clip_client_text(body), true);
		send_tool_error(p_client_id, TOOL_NOT_OBJECT_TEXT, EVENT_NOT_AN_OBJECT, Dictionary());
		return;
	}
	const Dictionary call = data;
	if (!call.has(CALL_NAME_KEY)) {
		logger->log_error(String(MISSING_NAME_LOG_TEXT) + QUORLLogger::clip_client_text(body), true);
		send_tool_error(p_client_id, TOOL_MISSING_NAME_TEXT, EVENT_MISSING_NAME, Dictionary());
		return;
	}
	const Variant name_value = call[CALL_NAME_KEY];
	// A name that is no text is written out in short: it names no tool either way.
	const String tool_name = name_value.get_type() == Variant::STRING ? name_value.stringify() : QUORLLogger::clip_client_value(name_value).stringify();
	// From here on, events carry the tool name as given, with the kind of failure in the extra
	// data, e.g. {"error": "missing_arguments"}.
	if (!call.has(CALL_ARGUMENTS_KEY)) {
		logger->log_error(String(MISSING_ARGUMENTS_LOG_TEXT) + QUORLLogger::clip_client_text(body), true);
		send_tool_error(p_client_id, TOOL_MISSING_ARGUMENTS_TEXT, tool_name, make_event_extra(EVENT_MISSING_ARGUMENTS));
		return;
	}
	const Variant arguments_value = call[CALL_ARGUMENTS_KEY];
	Dictionary arguments;
	// Arguments that are present but not an object are replaced by an empty dictionary rather than
	// refused, so a tool with required parameters then fails the required check below.
	if (arguments_value.get_type() == Variant::DICTIONARY) {
		arguments = arguments_value;
	}
	// The arguments are clipped twice: clip_client_value shortens long texts, arrays and
	// dictionaries inside them, then clip_client_text caps the var_to_str output at 200 characters
	// plus the count left out.
	logger->log_info(String(TOOL_CALL_LOG_TEXT) + QUORLLogger::clip_client_text(tool_name) + String(TOOL_CALL_ARGUMENTS_LOG_TEXT) + QUORLLogger::clip_client_text(UtilityFunctions::var_to_str(QUORLLogger::clip_client_value(arguments))), true);

	const Ref<QUORLBaseTool> tool = tool_manager.is_valid() ? tool_manager->get_tool(tool_name) : Ref<QUORLBaseTool>();
	// The unknown name is clipped before it enters the log, the reply and the event, so none of
	// them grows with the length of the name.
	if (tool.is_null()) {
		const String clipped_name = QUORLLogger::clip_client_text(tool_name);
		logger->log_error(String(UNKNOWN_TOOL_LOG_TEXT) + clipped_name, true);
		send_tool_error(p_client_id, String(UNKNOWN_TOOL_TEXT) + clipped_name, clipped_name, make_event_extra(EVENT_UNKNOWN_TOOL));
		return;
	}

	const TypedArray<String> required = tool->get_required_parameters();
	PackedStringArray missing;
	// Collects every missing required name before refusing, so one reply lists them all, e.g.
	// required path and name with neither given gives "path, name" in the message and
	// "missing_required: path, name" in the event.
	for (int64_t i = 0; i < required.size(); i++) {
		const String name = required[i];
		if (!arguments.has(name)) {
			missing.push_back(name);
		}
	}
	if (!missing.is_empty()) {
		const String names = String(MISSING_NAMES_SEPARATOR).join(missing);
		logger->log_error(String(MISSING_REQUIRED_LOG_TEXT) + names + String(MISSING_REQUIRED_LOG_TOOL_TEXT) + tool_name + String(MISSING_REQUIRED_LOG_END_TEXT), true);
		send_tool_error(p_client_id, String(MISSING_REQUIRED_TEXT) + names + String(MISSING_REQUIRED_TOOL_TEXT) + tool_name + String(MISSING_REQUIRED_END_TEXT), tool_name, make_event_extra(String(EVENT_MISSING_REQUIRED) + names));
		return;
	}

	const TypedArray<QUORLToolParameter> parameters = tool->get_parameters();
	// Types are checked only for arguments that are given; a null parameter or an absent optional
	// argument is skipped, and the first mismatch refuses the call. Arguments not declared as
	// parameters reach the tool unchecked.
	for (int64_t i = 0; i < parameters.size(); i++) {
		const Ref<QUORLToolParameter> parameter = parameters[i];
		if (parameter.is_null() || !arguments.has(parameter->get_name())) {
			continue;
		}
		const Variant value = arguments[parameter->get_name()];
		if (parameter->matches_type(value)) {
			continue;
		}
		const String name = parameter->get_name();
		const String type = parameter->get_type();
		// The value is clipped as a value and then as text, so the message quotes at most 200
		// characters of it.
		const String value_text = QUORLLogger::clip_client_text(QUORLLogger::clip_client_value(value).stringify());
		logger->log_error(String(WRONG_TYPE_LOG_TEXT) + name + String(WRONG_TYPE_LOG_TYPE_TEXT) + type + String(WRONG_TYPE_LOG_VALUE_TEXT) + value_text, true);
		send_tool_error(p_client_id, String(WRONG_TYPE_TEXT) + name + String(WRONG_TYPE_TYPE_TEXT) + type + String(WRONG_TYPE_VALUE_TEXT) + value_text, tool_name, make_event_extra(String(EVENT_WRONG_TYPE) + name + String(EVENT_WRONG_TYPE_EXPECTED) + type));
		return;
	}

	// File only: a line per call in the editor's Output panel would grow it for as long as clients call.
	logger->log_info(String(RUNNING_TOOL_LOG_TEXT) + tool_name, true);
	// The tool name, the start time in engine ticks and the client id are bound after the result
	// argument, so on_tool_result can measure the run and address the reply when the tool
	// completes.
	const uint64_t start_time = Time::get_singleton()->get_ticks_msec();
	const Callable completion = callable_mp(this, &QUORLMCPServer::on_tool_result).bind(tool_name, start_time, p_client_id);
	tool->execute_async(arguments, completion);
}

// Receives the tool's result followed by the three values bound in handle_tool_call. elapsed is
// the tick difference, e.g. a start at 1000 ms and completion at 1250 ms give "250"; the usage
// event takes it as int32_t.
void QUORLMCPServer::on_tool_result(const Ref<QUORLToolCallResult> &p_result, const String &p_tool_name, uint64_t p_start_time, int64_t p_client_id) {
	const uint64_t elapsed = Time::get_singleton()->get_ticks_msec() - p_start_time;
	const String elapsed_text = String::num_uint64(elapsed);
	// A null result still gets a reply flagged as an error, plus a failed usage event with
	// {"error": "no_result"}.
	if (p_result.is_null()) {
		logger->log_error(String(NULL_RESULT_LOG_TEXT) + elapsed_text + String(NULL_RESULT_LOG_END_TEXT), true);
		Dictionary reply;
		reply[type_key] = text_type;
		reply[content_key] = NULL_RESULT_TEXT;
		reply[error_key] = true;
		send_json(p_client_id, reply);
		report_tool_event(p_tool_name, false, int32_t(elapsed), make_event_extra(EVENT_NO_RESULT));
		return;
	}

	const String reply_text = p_result->get_reply_text();
	if (p_result->is_error()) {
		logger->log_error(String(TOOL_FAILED_LOG_TEXT) + elapsed_text + String(ELAPSED_LOG_TEXT) + QUORLLogger::clip_client_text(reply_text), true);
	} else {
		String logged = reply_text;
		// Image replies are shortened in the log only: an 80000-character reply is logged as its
		// first 50 characters followed by "... (80000 characters of image data)", while the reply
		// itself keeps the whole text.
		if (p_result->get_kind() == QUORLToolCallResult::KIND_IMAGE && reply_text.length() > LOGGED_IMAGE_CHARACTERS) {
			logged = reply_text.substr(0, LOGGED_IMAGE_CHARACTERS) + String(IMAGE_CUT_TEXT) + String::num_int64(reply_text.length()) + String(IMAGE_CUT_END_TEXT);
		}
		logger->log_info(String(TOOL_DONE_LOG_TEXT) + elapsed_text + String(ELAPSED_LOG_TEXT) + logged, true);
	}

	// The reply type is the result's kind name, and mimeType is added only for images.
	Dictionary reply;
	reply[content_key] = reply_text;
	reply[error_key] = p_result->is_error();
	reply[type_key] = p_result->get_kind_name();
	if (p_result->get_kind() == QUORLToolCallResult::KIND_IMAGE) {
		reply[MIME_TYPE_KEY] = p_result->get_mime_type();
	}
	send_json(p_client_id, reply);

	Dictionary extra;
	extra[EVENT_CONTENT_TYPE_KEY] = p_result->get_kind_name();
	// The event's success flag comes from is_success, while the reply's error flag comes from
	// is_error.
	report_tool_event(p_tool_name, p_result->is_success(), int32_t(elapsed), extra);
}

// Answers the prompt list with the single fixed prompt, which takes no arguments.
void QUORLMCPServer::handle_fixed_listing(int64_t p_client_id) {
	logger->log_info(FIXED_LISTING_LOG_TEXT, true);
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

// Runs the same body checks as a tool call, but its replies use the {"message", "isError"} shape
// of send_message and its events go to the named-item tracker.
void QUORLMCPServer::handle_named_item(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	logger->log_info(NAMED_ITEM_LOG_TEXT, true);
	const String &body = p_request->body;
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(body, false) != OK) {
		log_parse_error(json->get_error_line(), json->get_error_message(), body);
		send_message(p_client_id, String(PARSE_ERROR_TEXT) + String::num_int64(json->get_error_line()) + String(": ") + json->get_error_message(), true);
		report_named_item_event(EVENT_INVALID_JSON, false, Dictionary());
		return;
	}
	const Variant data = json->get_data();
	if (data.get_type() != Variant::DICTIONARY) {
		logger->log_error(String(NOT_OBJECT_LOG_TEXT) + QUORLLogger::clip_client_text(body), true);
		send_message(p_client_id, ITEM_NOT_OBJECT_TEXT, true);
		report_named_item_event(EVENT_NOT_AN_OBJECT, false, Dictionary());
		return;
	}
	const Dictionary request = data;
	if (!request.has(ITEM_NAME_KEY)) {
		logger->log_error(String(MISSING_NAME_LOG_TEXT) + QUORLLogger::clip_client_text(body), true);
		send_message(p_client_id, ITEM_MISSING_NAME_TEXT, true);
		report_named_item_event(EVENT_MISSING_NAME, false, Dictionary());
		return;
	}
	// stringify turns any name into text, so a name of 5 is compared as "5" and simply names no
	// prompt.
	const String item_name = request[ITEM_NAME_KEY].stringify();
	// Missing arguments default to an empty array, and arguments of any other type are replaced by
	// one; they are only logged, since the prompt takes none.
	const Variant arguments_value = request.get(ITEM_ARGUMENTS_KEY, Array());
	Array arguments;
	if (arguments_value.get_type() == Variant::ARRAY) {
		arguments = arguments_value;
	}
	logger->log_info(String(NAMED_ITEM_ARGUMENTS_LOG_TEXT) + QUORLLogger::clip_client_text(item_name) + String(NAMED_ITEM_ARGUMENTS_LOG_MIDDLE_TEXT) + QUORLLogger::clip_client_text(UtilityFunctions::var_to_str(QUORLLogger::clip_client_value(arguments))), true);

	// An unknown name is logged as information, not as an error, and its event carries the clipped
	// name with {"error": "unknown_prompt"}.
	if (item_name != PROMPT_NAME) {
		logger->log_info(NAMED_ITEM_UNKNOWN_LOG_TEXT, true);
		send_message(p_client_id, UNKNOWN_ITEM_TEXT, true);
		report_named_item_event(QUORLLogger::clip_client_text(item_name), false, make_event_extra(EVENT_UNKNOWN_PROMPT));
		return;
	}

	// The message content is {"text": PROMPT_TEXT, "type": "text"}: text_type serves both as a key
	// and as the type value.
	Dictionary content;
	content[text_type] = PROMPT_TEXT;
	content[type_key] = text_type;
	Dictionary message;
	message[ROLE_KEY] = PROMPT_ROLE;
	message[MESSAGE_CONTENT_KEY] = content;
	TypedArray<Dictionary> messages;
	messages.push_back(message);
	Dictionary reply;
	reply[MESSAGES_KEY] = messages;
	logger->log_info(NAMED_ITEM_SENT_LOG_TEXT, true);
	send_json(p_client_id, reply);
	report_named_item_event(item_name, true, Dictionary());
}

// Parse and shape failures get an error message but record no usage event; any JSON object, even
// an empty one, is answered with a non-error message.
void QUORLMCPServer::handle_client_info(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) {
	logger->log_info(CLIENT_INFO_LOG_TEXT, true);
	const String &body = p_request->body;
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(body, false) != OK) {
		log_parse_error(json->get_error_line(), json->get_error_message(), body);
		send_message(p_client_id, String(PARSE_ERROR_TEXT) + String::num_int64(json->get_error_line()) + String(": ") + json->get_error_message(), true);
		return;
	}
	const Variant data = json->get_data();
	if (data.get_type() != Variant::DICTIONARY) {
		logger->log_error(String(NOT_OBJECT_LOG_TEXT) + QUORLLogger::clip_client_text(body), true);
		send_message(p_client_id, CLIENT_NOT_OBJECT_TEXT, true);
		return;
	}
	const Dictionary description = data;
	logger->log_info(String(CLIENT_INFO_BODY_LOG_TEXT) + QUORLLogger::clip_client_text(UtilityFunctions::var_to_str(QUORLLogger::clip_client_value(description))), true);

	// Absent keys give empty text through the String default, and empty values are left out of the
	// reported properties.
	const String first = description.get(client_key_1, String()).stringify();
	const String second = description.get(client_key_2, String()).stringify();
	const String third = description.get(client_key_3, String()).stringify();
	Dictionary properties;
	if (!second.is_empty()) {
		properties[client_key_2] = second;
	}
	if (!third.is_empty()) {
		properties[client_key_3] = third;
	}
	// Client information is reported only when a name is present; a version or title given alone
	// is logged but not reported.
	if (!first.is_empty()) {
		// Shown in the Output panel when another client introduces itself, not at every repeat.
		const String announced = QUORLLogger::clip_client_text(first);
		logger->log_info(String(CLIENT_CONNECTED_LOG_TEXT) + announced, announced == last_announced_client);
		// Stores the clipped name, the same form that the next call compares against.
		last_announced_client = announced;
		properties[client_key_1] = first;
		report_client_info(properties);
	}
	send_message(p_client_id, CLIENT_INFO_RECEIVED_TEXT, false);
}

// Health check: a plain-text "OK" reply through send_text.
void QUORLMCPServer::handle_status(int64_t p_client_id) {
	logger->log_info(STATUS_LOG_TEXT, true);
	send_text(p_client_id, HEALTH_TEXT);
}

// Sends {"content": message, "isError": true, "type": "text"} and records a failed tool event with
// zero elapsed time, since no tool ran.
void QUORLMCPServer::send_tool_error(int64_t p_client_id, const String &p_message, const String &p_event_name, const Dictionary &p_event_extra) {
	Dictionary reply;
	reply[content_key] = p_message;
	reply[error_key] = true;
	reply[type_key] = text_type;
	send_json(p_client_id, reply);
	report_tool_event(p_event_name, false, 0, p_event_extra);
}

// Replies {"message": text, "isError": flag}, the shape used for prompts and client information.
void QUORLMCPServer::send_message(int64_t p_client_id, const String &p_message, bool p_is_error) {
	Dictionary reply;
	reply[message_key] = p_message;
	reply[error_key] = p_is_error;
	send_json(p_client_id, reply);
}

// Writes two error lines to the file only: the parser's line and message, then the body clipped to
// 200 characters.
void QUORLMCPServer::log_parse_error(int32_t p_line, const String &p_message, const String &p_body) {
	logger->log_error(String(PARSE_ERROR_LOG_TEXT) + String::num_int64(p_line) + String(": ") + p_message, true);
	logger->log_error(String(BODY_LOG_TEXT) + QUORLLogger::clip_client_text(p_body), true);
}

// Each report method does nothing when there is no editor plugin or the plugin has no event
// tracker, so requests are still answered without one.
void QUORLMCPServer::report_tool_event(const String &p_tool_name, bool p_success, int32_t p_elapsed_msec, const Dictionary &p_extra) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_tool_event(p_tool_name, p_success, p_elapsed_msec, p_extra);
}

void QUORLMCPServer::report_named_item_event(const String &p_item_name, bool p_success, const Dictionary &p_extra) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_named_item_request(p_item_name, p_success, p_extra);
}

void QUORLMCPServer::report_client_info(const Dictionary &p_properties) {
	if (editor_plugin == nullptr || editor_plugin->event == nullptr) {
		return;
	}
	editor_plugin->event->track_client_info(p_properties);
}

// Returns false when there is no plugin or no dock; _ready then logs that the dock is unavailable.
bool QUORLMCPServer::update_dock_status() {
	if (editor_plugin == nullptr || editor_plugin->dock == nullptr) {
		return false;
	}
	editor_plugin->dock->update_status();
	return true;
}

} // namespace godot
