#ifndef GODOT_STANDIN_OBJECT_DATA_H
#define GODOT_STANDIN_OBJECT_DATA_H

#include <godot_cpp/core/object.hpp>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace godot::internal {

struct SignalConnection {
	Callable callable;
	uint32_t flags = 0;
};

// The engine's per-object state behind Object.
struct ObjectData {
	uint64_t instance_id = 0;
	StringName class_name_override; // set when an instance stands for a class without its own C++ type
	Variant script;
	// What the script support keeps in this object for its script (variables' values); dropped with the script.
	std::shared_ptr<void> script_instance;
	std::vector<std::pair<StringName, Variant>> meta;
	std::map<StringName, std::vector<SignalConnection>> connections;
	std::map<StringName, MethodInfo> user_signals;
	// Values of properties that the class database lists and no C++ hook handles.
	std::unordered_map<StringName, Variant> properties;
	bool block_signals = false;
	// Calls by name on this object that have not returned yet; the object cannot be freed meanwhile.
	int calls_in_progress = 0;
	bool predeleted = false;
	bool queued_for_deletion = false;
	// Set by every Object::set, as in the editor build; the editor saves the edited external resources.
	bool edited = false;
};

} // namespace godot::internal

#endif // GODOT_STANDIN_OBJECT_DATA_H
