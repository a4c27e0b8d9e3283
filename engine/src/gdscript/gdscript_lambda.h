#ifndef GODOT_STANDIN_GDSCRIPT_LAMBDA_H
#define GODOT_STANDIN_GDSCRIPT_LAMBDA_H

#include "gdscript/gdscript_ast.h"

#include <godot_cpp/core/object_id.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace godot::internal {

// A lambda as a callable: its function, the script it belongs to, the object it runs on and the
// values of the local variables it captured when it was made.
class GDScriptLambda : public CallableCustom {
public:
	using Captures = std::vector<std::pair<StringName, Variant>>;

	GDScriptLambda(std::shared_ptr<const GDScriptClass> p_script, std::shared_ptr<const GDScriptFunction> p_function, Object *p_self, Captures p_captures);

	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_compare_equal_func() const override;
	CompareLessFunc get_compare_less_func() const override;
	bool is_valid() const override;
	ObjectID get_object() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const override;

private:
	std::shared_ptr<const GDScriptClass> script;
	std::shared_ptr<const GDScriptFunction> function;
	ObjectID self_id;
	bool has_self = false;
	Captures captures;
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_LAMBDA_H
