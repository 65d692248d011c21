/*
 * Resolves a static host method into a handle and calls through it, with every check made before
 * the backend is involved. find() tests the class path, the name and the descriptor in turn, and
 * the first failure is logged and returns the handle without a binding. m_binding is set last, so
 * its presence implies a parsed signature, which is what getReturnType() and call() rely on. The
 * two free functions do a fresh look-up on each call.
 */
#include "fw/jni/StaticMethod.h"

#include "fw/base/Log.h"

namespace fw::jni {

namespace {

using namespace std::string_literals;

// Both backends get the same class paths, so that a dotted name fails alike everywhere.
bool isValidClassPath(const std::string& classPath) {
    if (classPath.empty() || classPath.front() == '/' || classPath.back() == '/') return false;
    if (classPath.find("//") != std::string::npos) return false;
    // The s suffix keeps the zero character in the searched set; a plain C string would end at it.
    return classPath.find_first_of(". ;[\0"s) == std::string::npos;
}

// The angle brackets also rule out "<init>" and "<clinit>", which are not callable as ordinary
// static methods.
bool isValidMethodName(const std::string& name) {
    return !name.empty() && name.find_first_of(".;[/()<>\0"s) == std::string::npos;
}

} // namespace

StaticMethod StaticMethod::find(const std::string& classPath, const std::string& name,
                                const std::string& descriptor) {
    StaticMethod method;
    // Set before the checks, so that an empty handle can still be named in a log line.
    method.m_description = classPath + "." + name + descriptor;
    if (!isValidClassPath(classPath)) {
        log("jni", "bad class path \"%s\" (want slashes, as com/example/Bridge)", classPath.c_str());
        return method;
    }
    if (!isValidMethodName(name)) {
        log("jni", "bad method name \"%s\" in %s", name.c_str(), classPath.c_str());
        return method;
    }
    std::string error;
    method.m_signature = MethodSignature::parse(descriptor, &error);
    if (!method.m_signature) {
        log("jni", "bad descriptor for %s: %s", method.m_description.c_str(), error.c_str());
        return method;
    }
    // The handle shares ownership of the backend. m_backend is declared before m_binding, so on
    // destruction the binding goes first.
    method.m_backend = getBackend();
    method.m_binding = method.m_backend->findStaticMethod(classPath, name, *method.m_signature);
    return method;
}

ValueType StaticMethod::getReturnType() const {
    return m_binding ? m_signature->getReturnType() : ValueType::Void;
}

CallResult StaticMethod::call(const std::vector<Value>& arguments) const {
    if (!m_binding) return {CallStatus::NotFound, {}};
    // The binding sees only arguments whose count and types fit the descriptor.
    std::string mismatch = m_signature->checkArguments(arguments);
    if (!mismatch.empty()) {
        log("jni", "not calling %s: %s", m_description.c_str(), mismatch.c_str());
        return {CallStatus::Failed, {}};
    }
    return m_binding->invoke(arguments);
}

CallStatus callStaticVoid(const std::string& classPath, const std::string& name,
                          const std::string& descriptor, const std::vector<Value>& arguments) {
    return StaticMethod::find(classPath, name, descriptor).call(arguments).status;
}

std::optional<std::string> callStaticString(const std::string& classPath, const std::string& name,
                                            const std::string& descriptor,
                                            const std::vector<Value>& arguments) {
    StaticMethod method = StaticMethod::find(classPath, name, descriptor);
    if (!method.isFound()) return std::nullopt;
    // Checked before the call, so a method with another return type is not run just to have its
    // result dropped.
    if (method.getReturnType() != ValueType::String) {
        log("jni", "not calling %s: it does not return a string", method.getDescription().c_str());
        return std::nullopt;
    }
    CallResult result = method.call(arguments);
    if (!result.isDone()) return std::nullopt;
    return result.value.getString();
}

} // namespace fw::jni
