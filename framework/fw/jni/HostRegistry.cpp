/*
 * Keeps host functions in a mutex-guarded map keyed by class path, name and descriptor text, and
 * turns a look-up into a binding that owns a copy of the function it found. The lock covers only
 * map access, so a host function runs unlocked and may itself register, remove or look up methods.
 * A call passes strings through UTF-16, runs the function, then checks the type of its result; a
 * thrown exception or a wrong type ends as Failed, never as an exception to the caller.
 */
#include "fw/jni/HostRegistry.h"

#include "fw/base/Log.h"
#include "fw/jni/Utf16.h"

#include <exception>

namespace fw::jni {

namespace {

// What the text becomes after a trip through a Java string.
std::string asJavaSees(const std::string& text, const char* what, const std::string& method) {
    Converted<std::u16string> wide = utf8ToUtf16(text);
    if (wide.invalidSequences > 0) {
        log("jni", "%s of %s: %zu ill-formed UTF-8 sequences replaced with U+FFFD (first at byte %zu)", what,
            method.c_str(), wide.invalidSequences, wide.firstInvalidOffset);
    }
    return utf16ToUtf8(wide.text).text;
}

// Holds its own copy of the function, so removing or replacing the method in the registry does not
// affect a binding already handed out. `m_method` is the full class, name and descriptor, used for
// log lines.
class RegistryBinding : public MethodBinding {
public:
    RegistryBinding(HostFunction function, std::string method, ValueType returnType)
        : m_function(std::move(function)), m_method(std::move(method)), m_returnType(returnType) {}

    CallResult invoke(const std::vector<Value>& arguments) override {
        // The arguments are const and strings may be rewritten, so the function gets a copy.
        std::vector<Value> passed = arguments;
        for (Value& argument : passed) {
            if (argument.getType() == ValueType::String) {
                argument = asJavaSees(argument.getString(), "string argument", m_method);
            }
        }
        Value result;
        try {
            result = m_function(passed);
        } catch (const std::exception& error) {
            log("jni", "%s threw %s", m_method.c_str(), error.what());
            return {CallStatus::Failed, {}};
        } catch (...) {
            log("jni", "%s threw an unknown exception", m_method.c_str());
            return {CallStatus::Failed, {}};
        }
        if (m_returnType == ValueType::String && result.isVoid()) return {CallStatus::Done, Value("")};
        // The types must match exactly, with no widening: a function registered as "()J" that
        // returns an Int value fails.
        if (result.getType() != m_returnType) {
            log("jni", "%s returned %s, %s expected", m_method.c_str(), getTypeName(result.getType()),
                getTypeName(m_returnType));
            return {CallStatus::Failed, {}};
        }
        if (m_returnType == ValueType::String) result = asJavaSees(result.getString(), "result", m_method);
        return {CallStatus::Done, std::move(result)};
    }

private:
    HostFunction m_function;
    std::string m_method;
    ValueType m_returnType;
};

} // namespace

HostRegistry& HostRegistry::getInstance() {
    static auto* instance = new HostRegistry();
    return *instance;
}

bool HostRegistry::add(const std::string& classPath, const std::string& name, const std::string& descriptor,
                       HostFunction function) {
    std::string error;
    // Parsing only validates here. The key stores the descriptor as text, which look-ups compare
    // with the signature's own descriptor.
    if (!MethodSignature::parse(descriptor, &error)) {
        log("jni", "cannot register %s.%s%s: %s", classPath.c_str(), name.c_str(), descriptor.c_str(),
            error.c_str());
        return false;
    }
    if (!function) {
        log("jni", "cannot register %s.%s%s: no function", classPath.c_str(), name.c_str(),
            descriptor.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods[Key(classPath, name, descriptor)] = std::move(function);
    return true;
}

bool HostRegistry::remove(const std::string& classPath, const std::string& name,
                          const std::string& descriptor) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods.erase(Key(classPath, name, descriptor)) > 0;
}

void HostRegistry::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods.clear();
}

bool HostRegistry::contains(const std::string& classPath, const std::string& name,
                            const std::string& descriptor) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods.count(Key(classPath, name, descriptor)) > 0;
}

std::unique_ptr<MethodBinding> HostRegistry::findStaticMethod(const std::string& classPath,
                                                              const std::string& name,
                                                              const MethodSignature& signature) {
    HostFunction function;
    bool classKnown = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_methods.find(Key(classPath, name, signature.getDescriptor()));
        if (found != m_methods.end()) {
            function = found->second;
        } else {
            // Empty name and descriptor sort before any others, so this lands on the first method
            // of the class if it has one. With only ("a/C", "f", "()V") registered, looking for
            // "a/B" lands on that entry and the comparison of class paths fails.
            auto sameClass = m_methods.lower_bound(Key(classPath, "", ""));
            classKnown = sameClass != m_methods.end() && std::get<0>(sameClass->first) == classPath;
        }
    }
    // `add` refuses empty functions, so an empty one here means that nothing was found.
    if (!function) {
        if (classKnown) {
            log("jni", "no static method %s%s in %s", name.c_str(), signature.getDescriptor().c_str(),
                classPath.c_str());
        } else {
            log("jni", "class %s not found (looking up %s%s)", classPath.c_str(), name.c_str(),
                signature.getDescriptor().c_str());
        }
        return nullptr;
    }
    return std::make_unique<RegistryBinding>(
        std::move(function), classPath + "." + name + signature.getDescriptor(), signature.getReturnType());
}

} // namespace fw::jni
