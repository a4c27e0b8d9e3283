#ifndef QUORL_TOOL_ADD_RESOURCE_H
#define QUORL_TOOL_ADD_RESOURCE_H

#include "logging/quorl_logger.h"
#include "tool_support/quorl_base_tool.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>

namespace godot {

// Gives a node property of the edited scene a new resource of an engine class, or one loaded from the project.
class QUORLToolAddResource : public QUORLBaseTool {
	GDCLASS(QUORLToolAddResource, QUORLBaseTool)

	Ref<QUORLLogger> logger;

	// Sets a property of a new resource of the class from a value text (load: for a resource of the project); null
	// when it is set, otherwise the error.
	Ref<QUORLToolCallResult> set_new_resource_property(const Ref<Resource> &p_resource, const String &p_class_name, const String &p_key,
			const String &p_value_text) const;
	// A new resource of the class into r_resource, with its properties set; null when all went well, otherwise the error.
	Ref<QUORLToolCallResult> create_resource(const String &p_class_name, const Dictionary &p_properties, Ref<Resource> &r_resource) const;

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "add_resource";
	static constexpr const char *RESOURCE = "resource";
	static constexpr const char *RESOURCE_PROPERTIES = "resource_properties";
	static constexpr const char *LOGGER_NAME = "AddResource";

	QUORLToolAddResource();
	~QUORLToolAddResource();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	// The resource at a project path; null when the path is refused or nothing loads.
	static Ref<Resource> load_resource_reference(const String &p_path);
};

} // namespace godot

#endif // QUORL_TOOL_ADD_RESOURCE_H
