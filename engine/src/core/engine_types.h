#ifndef GODOT_STANDIN_ENGINE_TYPES_H
#define GODOT_STANDIN_ENGINE_TYPES_H

#include <functional>

namespace godot::internal {

// Ordered registration of the engine's own classes. Each unit registers its classes through a
// registrar; lower orders run first, so parents (ordered earlier) exist before their children.
class EngineTypes {
public:
	static void add_registrar(int p_order, std::function<void()> p_registrar);
	// Registers every engine class once; later calls do nothing.
	static void register_all();
};

struct EngineTypesRegistrar {
	EngineTypesRegistrar(int p_order, std::function<void()> p_registrar) {
		EngineTypes::add_registrar(p_order, std::move(p_registrar));
	}
};

// Suggested orders: core 0-99, resources and I/O 100-199, scene 200-299, controls 300-399, editor 400-499.
#define GODOT_STANDIN_REGISTER_TYPES(m_name, m_order)                                    \
	static void m_name();                                                                \
	static ::godot::internal::EngineTypesRegistrar m_name##_registrar(m_order, &m_name); \
	static void m_name()

} // namespace godot::internal

#endif // GODOT_STANDIN_ENGINE_TYPES_H
