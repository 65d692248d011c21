#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace fw::jni {

// The Java types a host method may take or return; String is java.lang.String.
enum class ValueType { Void, Boolean, Int, Long, Float, Double, String };

[[nodiscard]] const char* getTypeName(ValueType type);

// One argument or result of a host call. A default Value is void; strings are UTF-8 byte strings.
class Value {
public:
    Value() = default;
    Value(bool value) : m_data(value) {}
    Value(int32_t value) : m_data(value) {}
    Value(int64_t value) : m_data(value) {}
    Value(float value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(const char* value) : m_data(std::string(value ? value : "")) {}

    [[nodiscard]] ValueType getType() const { return static_cast<ValueType>(m_data.index()); }
    [[nodiscard]] bool isVoid() const { return getType() == ValueType::Void; }

    // Each getter yields the held value, or a zero / empty value when the type differs.
    [[nodiscard]] bool getBool() const { return get<bool>(); }
    [[nodiscard]] int32_t getInt() const { return get<int32_t>(); }
    [[nodiscard]] int64_t getLong() const { return get<int64_t>(); }
    [[nodiscard]] float getFloat() const { return get<float>(); }
    [[nodiscard]] double getDouble() const { return get<double>(); }
    [[nodiscard]] const std::string& getString() const;

    bool operator==(const Value& other) const { return m_data == other.m_data; }
    bool operator!=(const Value& other) const { return m_data != other.m_data; }

private:
    template <class T> T get() const {
        const T* held = std::get_if<T>(&m_data);
        return held ? *held : T{};
    }

    // The alternatives are in ValueType order.
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string> m_data;
};

} // namespace fw::jni
