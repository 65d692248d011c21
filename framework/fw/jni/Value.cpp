/*
 * Gives names to the value types for messages, and read access to a held string without a copy.
 */
#include "fw/jni/Value.h"

namespace fw::jni {

const char* getTypeName(ValueType type) {
    switch (type) {
    case ValueType::Void:
        return "void";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::Int:
        return "int";
    case ValueType::Long:
        return "long";
    case ValueType::Float:
        return "float";
    case ValueType::Double:
        return "double";
    case ValueType::String:
        return "String";
    }
    return "?";
}

// The fallback is a static object because the getter returns a reference, which must outlive the
// call when another type is held.
const std::string& Value::getString() const {
    static const std::string empty;
    const std::string* held = std::get_if<std::string>(&m_data);
    return held ? *held : empty;
}

} // namespace fw::jni
