#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <mutex>
#include <unordered_set>

namespace godot {

namespace {

// Interned names live for the whole process, so pointers to them stay valid.
const std::u32string *intern(const std::u32string &p_text) {
	if (p_text.empty()) {
		return nullptr;
	}
	static std::mutex mutex;
	static std::unordered_set<std::u32string> *table = new std::unordered_set<std::u32string>();
	std::lock_guard<std::mutex> lock(mutex);
	return &*table->insert(p_text).first;
}

} // namespace

StringName::StringName() {}
StringName::StringName(const StringName &p_from) :
		_name(p_from._name) {}
StringName::StringName(const String &p_from) :
		_name(intern(p_from._get_std())) {}
StringName::StringName(const char *p_from, bool p_static) :
		_name(intern(String(p_from)._get_std())) {}
StringName::StringName(const wchar_t *p_from) :
		_name(intern(String(p_from)._get_std())) {}
StringName::StringName(const char16_t *p_from) :
		_name(intern(String(p_from)._get_std())) {}
StringName::StringName(const char32_t *p_from) :
		_name(intern(String(p_from)._get_std())) {}
StringName::~StringName() {}

StringName &StringName::operator=(const StringName &p_other) {
	_name = p_other._name;
	return *this;
}

String StringName::_to_string() const {
	return _name ? String(*_name) : String();
}

bool StringName::operator==(const String &p_other) const {
	return _to_string() == p_other;
}
bool StringName::operator!=(const String &p_other) const {
	return !(*this == p_other);
}
bool StringName::operator==(const char *p_other) const {
	return _to_string() == String(p_other);
}
bool StringName::operator!=(const char *p_other) const {
	return !(*this == p_other);
}
bool StringName::operator==(const Variant &p_other) const {
	return Variant(*this) == p_other;
}
bool StringName::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}
bool StringName::operator<(const StringName &p_other) const {
	return _to_string() < p_other._to_string();
}
bool StringName::operator<=(const StringName &p_other) const {
	return _to_string() <= p_other._to_string();
}
bool StringName::operator>(const StringName &p_other) const {
	return _to_string() > p_other._to_string();
}
bool StringName::operator>=(const StringName &p_other) const {
	return _to_string() >= p_other._to_string();
}
String StringName::operator+(const String &p_other) const {
	return _to_string() + p_other;
}
String StringName::operator+(const StringName &p_other) const {
	return _to_string() + p_other._to_string();
}
String StringName::operator%(const Variant &p_other) const {
	return _to_string() % p_other;
}

int64_t StringName::length() const {
	return _name ? int64_t(_name->size()) : 0;
}

int64_t StringName::hash() const {
	return _to_string().hash();
}

bool StringName::begins_with(const String &p_text) const {
	return _to_string().begins_with(p_text);
}

bool StringName::ends_with(const String &p_text) const {
	return _to_string().ends_with(p_text);
}

CharString StringName::utf8() const {
	return _to_string().utf8();
}

} // namespace godot
