#pragma once

#include "fw/jni/Backend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw::jni {

// A static host method looked up by class path (with slashes, "com/example/Bridge"), name and JNI
// descriptor through the active backend. A failed look-up gives an empty handle whose calls do nothing.
class StaticMethod {
public:
    [[nodiscard]] static StaticMethod find(const std::string& classPath, const std::string& name,
                                           const std::string& descriptor);

    StaticMethod() = default;
    StaticMethod(StaticMethod&&) noexcept = default;
    StaticMethod& operator=(StaticMethod&&) noexcept = default;
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    [[nodiscard]] bool isFound() const { return m_binding != nullptr; }
    // Void on an empty handle.
    [[nodiscard]] ValueType getReturnType() const;
    // "class.name(descriptor)", for log lines.
    [[nodiscard]] const std::string& getDescription() const { return m_description; }

    // NotFound on an empty handle; Failed, with a log line, when the arguments do not fit the descriptor
    // (nothing is called then) or the host threw.
    CallResult call(const std::vector<Value>& arguments = {}) const;

private:
    std::shared_ptr<Backend> m_backend;
    std::unique_ptr<MethodBinding> m_binding;
    std::optional<MethodSignature> m_signature;
    std::string m_description;
};

// Looks up and calls a method in one go, as the game's bridge calls do; the status says whether it ran.
CallStatus callStaticVoid(const std::string& classPath, const std::string& name,
                          const std::string& descriptor, const std::vector<Value>& arguments = {});

// The string result, or nothing when the method is missing, does not return a string, or the call failed.
[[nodiscard]] std::optional<std::string> callStaticString(const std::string& classPath,
                                                          const std::string& name,
                                                          const std::string& descriptor,
                                                          const std::vector<Value>& arguments = {});

} // namespace fw::jni
