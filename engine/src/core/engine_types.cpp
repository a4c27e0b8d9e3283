#include "core/engine_types.h"

#include <godot_cpp/classes/ref_counted.hpp>

#include "core/class_registry.h"

#include <algorithm>
#include <vector>

namespace godot::internal {

namespace {

struct Registrar {
	int order;
	std::function<void()> registrar;
};

std::vector<Registrar> &registrars() {
	static std::vector<Registrar> list;
	return list;
}

} // namespace

void EngineTypes::add_registrar(int p_order, std::function<void()> p_registrar) {
	registrars().push_back({ p_order, std::move(p_registrar) });
}

void EngineTypes::register_all() {
	static bool done = false;
	if (done) {
		return;
	}
	done = true;
	std::vector<Registrar> list = registrars();
	std::stable_sort(list.begin(), list.end(), [](const Registrar &a, const Registrar &b) { return a.order < b.order; });
	for (const Registrar &r : list) {
		r.registrar();
	}
}

GODOT_STANDIN_REGISTER_TYPES(register_core_types, 0) {
	ClassRegistry::register_engine_class<Object>();
	ClassRegistry::register_engine_class<RefCounted>();
}

} // namespace godot::internal
