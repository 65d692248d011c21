#pragma once

#include "fw/jni/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace fw::jni {

// A JNI method descriptor such as "(Ljava/lang/String;I)V", limited to the types of ValueType: Z I J F D and
// Ljava/lang/String; for parameters, the same or V for the result.
class MethodSignature {
public:
    // Empty when the descriptor is malformed or uses another type; `error` then says why.
    [[nodiscard]] static std::optional<MethodSignature> parse(const std::string& descriptor,
                                                              std::string* error = nullptr);

    [[nodiscard]] const std::string& getDescriptor() const { return m_descriptor; }
    [[nodiscard]] const std::vector<ValueType>& getParameterTypes() const { return m_parameters; }
    [[nodiscard]] ValueType getReturnType() const { return m_returnType; }

    // Empty when `arguments` fit the parameters; otherwise what is wrong, for a log line.
    [[nodiscard]] std::string checkArguments(const std::vector<Value>& arguments) const;

private:
    std::string m_descriptor;
    std::vector<ValueType> m_parameters;
    ValueType m_returnType = ValueType::Void;
};

} // namespace fw::jni
