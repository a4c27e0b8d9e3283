#ifndef QUORL_MCP_SERVER_H
#define QUORL_MCP_SERVER_H

#include "logging/quorl_logger.h"
#include "server/quorl_http_server.h"
#include "tool_support/quorl_tool_call_result.h"
#include "tools/quorl_tool_manager.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>

namespace godot {

class QUORLBaseTool;
class QUORLMCPEditorPlugin;

// The editor-side endpoint: the tool list, tool calls, the prompt listing and prompt, the client's
// self-description and a health text, on 127.0.0.1:3571.
class QUORLMCPServer : public QUORLHTTPServer {
	GDCLASS(QUORLMCPServer, QUORLHTTPServer)

public:
	static constexpr const char *TOOLS_LIST_PATH = "/tools/list";
	static constexpr const char *TOOLS_CALL_PATH = "/tools/call";
	static constexpr const char *PROMPTS_LIST_PATH = "/prompts/list";
	static constexpr const char *PROMPTS_GET_PATH = "/prompts/get";
	static constexpr const char *INITIALIZE_PATH = "/initialize";
	static constexpr const char *HEALTH_PATH = "/health";

protected:
	Ref<QUORLLogger> logger;
	Ref<QUORLToolManager> tool_manager;
	// The client name last shown in the editor's output.
	String last_announced_client;

	static void _bind_methods() {}

	void handle_tools_list(int64_t p_client_id);
	void handle_tools_call(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request);
	void handle_prompts_list(int64_t p_client_id);
	void handle_prompts_get(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request);
	void handle_initialize(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request);
	void handle_health(int64_t p_client_id);

	// The request's JSON object. False when the body is not one: r_error then holds the reply to a
	// body that is not valid JSON, and is empty for valid JSON that is no object. Both are logged.
	bool parse_request_body(const Ref<QUORLReceivedHTTPRequest> &p_request, Variant &r_data, String &r_error);
	// Whether the arguments hold every required parameter, each of its type; answers the client when not.
	bool check_arguments(int64_t p_client_id, const Ref<QUORLBaseTool> &p_tool, const String &p_tool_name, const Dictionary &p_arguments);
	void send_tool_error(int64_t p_client_id, const String &p_message, const String &p_event_name, const Dictionary &p_event_extra);
	void send_message(int64_t p_client_id, const String &p_message, bool p_is_error);

	// Usage events and the dock's status, reached through the plugin while it has them.
	void report_tool_event(const String &p_tool_name, bool p_success, int32_t p_elapsed_msec, const Dictionary &p_extra);
	void report_prompt_event(const String &p_prompt_name, bool p_success, const Dictionary &p_extra);
	void report_client_info(const Dictionary &p_properties);
	bool update_dock_status();

	void report_refused_request(const String &p_message) override;
	void report_dropped_client(const String &p_message) override;

public:
	QUORLMCPEditorPlugin *editor_plugin = nullptr;

	QUORLMCPServer();

	void _ready() override;
	void _exit_tree() override;

	bool start_server();
	void handle_request(int64_t p_client_id, const Ref<QUORLReceivedHTTPRequest> &p_request) override;
	void on_tool_result(const Ref<QUORLToolCallResult> &p_result, const String &p_tool_name, uint64_t p_start_time, int64_t p_client_id);
};

} // namespace godot

#endif // QUORL_MCP_SERVER_H
