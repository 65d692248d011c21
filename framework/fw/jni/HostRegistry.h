#pragma once

#include "fw/jni/Backend.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace fw::jni {

// A host method of the in-process backend. It gets arguments that fit its signature and returns a value of
// the signature's result type (void for "V"; void for a String result stands for null, which callers see as
// ""). Throwing is the host's exception: the call fails and is logged.
using HostFunction = std::function<Value(const std::vector<Value>& arguments)>;

// The in-process backend: host methods registered by class path, name and descriptor, as the desktop host and
// the tests provide them. Look-ups and calls behave as with the real VM: an exact match or not found, strings
// passed as Java would see them (ill-formed UTF-8 replaced), a thrown exception is a failed call.
class HostRegistry : public Backend {
public:
    // The registry that is the active backend until another is set; never freed.
    static HostRegistry& getInstance();

    HostRegistry() = default;

    [[nodiscard]] const char* getName() const override { return "registry"; }

    // Adds or replaces a method. False, with a log line, for a malformed or unsupported descriptor or an
    // empty function.
    bool add(const std::string& classPath, const std::string& name, const std::string& descriptor,
             HostFunction function);
    // True when the method was there.
    bool remove(const std::string& classPath, const std::string& name, const std::string& descriptor);
    void clear();
    [[nodiscard]] bool contains(const std::string& classPath, const std::string& name,
                                const std::string& descriptor) const;

    [[nodiscard]] std::unique_ptr<MethodBinding> findStaticMethod(const std::string& classPath,
                                                                  const std::string& name,
                                                                  const MethodSignature& signature) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    mutable std::mutex m_mutex;
    std::map<Key, HostFunction> m_methods;
};

} // namespace fw::jni
