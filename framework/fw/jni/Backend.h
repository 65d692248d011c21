#pragma once

#include "fw/jni/MethodSignature.h"
#include "fw/jni/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace fw::jni {

enum class CallStatus {
    Done,
    // The class or method does not exist (or its descriptor is malformed); nothing was called.
    NotFound,
    // The method was found but the call did not complete: bad arguments, or the host threw.
    Failed,
};

struct CallResult {
    CallStatus status = CallStatus::NotFound;
    // The result; void for a void method or a call that did not complete.
    Value value;

    [[nodiscard]] bool isDone() const { return status == CallStatus::Done; }
};

// What a backend found for one static method; calls go through it until it is destroyed.
class MethodBinding {
public:
    virtual ~MethodBinding() = default;
    // `arguments` already fit the signature. A string result is UTF-8; a null Java string comes back as "".
    virtual CallResult invoke(const std::vector<Value>& arguments) = 0;
};

// Where host calls go: the real Java VM, or an in-process registry of host methods.
class Backend {
public:
    virtual ~Backend() = default;
    [[nodiscard]] virtual const char* getName() const = 0;
    // Null when the class or method is missing; the backend has then logged one line saying which.
    [[nodiscard]] virtual std::unique_ptr<MethodBinding>
    findStaticMethod(const std::string& classPath, const std::string& name,
                     const MethodSignature& signature) = 0;
};

// The backend that look-ups use: the one last set, at first the process's HostRegistry. Never null.
[[nodiscard]] std::shared_ptr<Backend> getBackend();

// Replaces the active backend (null restores the HostRegistry) and returns the previous one. Methods found
// before keep calling the backend they were found in.
std::shared_ptr<Backend> setBackend(std::shared_ptr<Backend> backend);

} // namespace fw::jni
