#ifndef QUORL_TOOL_LIST_H
#define QUORL_TOOL_LIST_H

// Every tool, in the order that clients see them: first the inspection tools, then the editing tools. A new tool
// is one line here; its own .cpp file defines its entry points with QUORL_TOOL_ENTRY_POINTS.
// clang-format off
#define QUORL_TOOL_LIST(m_tool)                 \
	m_tool(QUORLToolGetSceneTree)               \
	m_tool(QUORLToolGetGodotErrors)             \
	m_tool(QUORLToolGetFilesystemTree)          \
	m_tool(QUORLToolGetProjectInfo)             \
	m_tool(QUORLToolGetSceneFileContent)        \
	m_tool(QUORLToolSearchFiles)                \
	m_tool(QUORLToolGetOpenScripts)             \
	m_tool(QUORLToolViewScript)                 \
	m_tool(QUORLToolGetEditorScreenshot)        \
	m_tool(QUORLToolGetRunningSceneScreenshot)  \
	m_tool(QUORLToolUIDToProjectPath)           \
	m_tool(QUORLToolProjectPathToUID)           \
	m_tool(QUORLToolAddNode)                    \
	m_tool(QUORLToolAddResource)                \
	m_tool(QUORLToolAddScene)                   \
	m_tool(QUORLToolCreateScript)               \
	m_tool(QUORLToolAttachScript)               \
	m_tool(QUORLToolCreateScene)                \
	m_tool(QUORLToolEditFile)                   \
	m_tool(QUORLToolOpenScene)                  \
	m_tool(QUORLToolUpdateProperty)             \
	m_tool(QUORLToolDeleteNode)                 \
	m_tool(QUORLToolDeleteScene)                \
	m_tool(QUORLToolPlayScene)                  \
	m_tool(QUORLToolExecuteEditorScript)        \
	m_tool(QUORLToolClearOutputLogs)            \
	m_tool(QUORLToolStopRunningScene)           \
	m_tool(QUORLToolSetAnchorPreset)            \
	m_tool(QUORLToolSetAnchorValues)            \
	m_tool(QUORLToolDuplicateNode)              \
	m_tool(QUORLToolMoveNode)
// clang-format on

#endif // QUORL_TOOL_LIST_H
