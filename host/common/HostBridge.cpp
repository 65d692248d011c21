/*
 * Answers the game's calls to the host and logs them. install() registers answer() for the known
 * host methods and puts a LoggingBackend in front of the current backend. A look-up then passes
 * through it, and a binding it finds comes back wrapped in a LoggingBinding; invoking that gets
 * the result from the inner binding, writes the line and tells the listener. The closures, the
 * backend and the bindings refer back to the bridge, so it must outlive their use; uninstall()
 * takes the first two out again.
 */
#include "HostBridge.h"

#include "fw/jni/Backend.h"
#include "fw/jni/HostRegistry.h"
#include "sdk/HostMethods.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

void writeValue(rapidjson::Writer<rapidjson::StringBuffer>& writer, const fw::jni::Value& value) {
    using fw::jni::ValueType;
    switch (value.getType()) {
    case ValueType::Void:
        writer.Null();
        break;
    case ValueType::Boolean:
        writer.Bool(value.getBool());
        break;
    case ValueType::Int:
        writer.Int(value.getInt());
        break;
    case ValueType::Long:
        writer.Int64(value.getLong());
        break;
    case ValueType::Float:
        // Widened to double, so 0.1f is logged as 0.10000000149011612.
        writer.Double(value.getFloat());
        break;
    case ValueType::Double:
        writer.Double(value.getDouble());
        break;
    case ValueType::String: {
        const std::string& text = value.getString();
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
        break;
    }
    }
}

} // namespace

// Logs each call through a found method with its arguments and result.
class HostBridge::LoggingBinding : public fw::jni::MethodBinding {
public:
    LoggingBinding(HostBridge& bridge, std::unique_ptr<fw::jni::MethodBinding> inner, std::string classPath,
                   std::string name, std::string signature)
        : m_bridge(bridge), m_inner(std::move(inner)), m_classPath(std::move(classPath)),
          m_name(std::move(name)), m_signature(std::move(signature)) {}

    fw::jni::CallResult invoke(const std::vector<fw::jni::Value>& arguments) override {
        // The call runs first, since its result belongs in the line. The listener comes last and
        // hears only of calls that were done, while the log gets the others too.
        fw::jni::CallResult result = m_inner->invoke(arguments);
        m_bridge.writeLine(m_classPath, m_name, m_signature, &arguments, true, &result.value);
        if (m_bridge.m_listener && result.isDone()) m_bridge.m_listener->onHostCall(m_name, arguments);
        return result;
    }

private:
    HostBridge& m_bridge;
    std::unique_ptr<fw::jni::MethodBinding> m_inner;
    std::string m_classPath;
    std::string m_name;
    std::string m_signature;
};

// Sits in front of the registry: a look-up that finds nothing is logged at once, since no call follows it.
class HostBridge::LoggingBackend : public fw::jni::Backend {
public:
    LoggingBackend(HostBridge& bridge, std::shared_ptr<fw::jni::Backend> inner)
        : m_bridge(bridge), m_inner(std::move(inner)) {}

    [[nodiscard]] const char* getName() const override { return "desktop-host"; }

    [[nodiscard]] std::unique_ptr<fw::jni::MethodBinding>
    findStaticMethod(const std::string& classPath, const std::string& name,
                     const fw::jni::MethodSignature& signature) override {
        std::unique_ptr<fw::jni::MethodBinding> binding =
            m_inner->findStaticMethod(classPath, name, signature);
        const std::string descriptor = signature.getDescriptor();
        // Null arguments and a null result mark a failed look-up. The caller still gets the null,
        // so logging does not change what it sees.
        if (!binding) {
            m_bridge.writeLine(classPath, name, descriptor, nullptr, false, nullptr);
            return nullptr;
        }
        return std::make_unique<LoggingBinding>(m_bridge, std::move(binding), classPath, name, descriptor);
    }

private:
    HostBridge& m_bridge;
    std::shared_ptr<fw::jni::Backend> m_inner;
};

bool HostBridge::isMethod(const std::string& name) {
    for (const HostMethod& method : kHostMethods)
        if (name == method.name) return true;
    return false;
}

// Looks for the return type in the descriptor: the closing bracket makes ()Ljava/lang/String;
// match but not (Ljava/lang/String;)V, where the string is an argument. An unknown name gives
// false.
bool HostBridge::answersText(const std::string& name) {
    for (const HostMethod& method : kHostMethods)
        if (name == method.name)
            return std::string(method.signature).rfind(")Ljava/lang/String;") != std::string::npos;
    return false;
}

HostBridge::HostBridge(const HostClock& clock) : m_log(clock) {
    m_answers["getBannerHeight"] = "50";
}

HostBridge::~HostBridge() {
    uninstall();
}

bool HostBridge::openLog(const std::string& path) {
    return m_log.open(path);
}

void HostBridge::install() {
    // A second install would put one logging backend in front of another and log each call twice.
    if (m_installed) return;
    fw::jni::HostRegistry& registry = fw::jni::HostRegistry::getInstance();
    for (const HostMethod& method : kHostMethods) {
        // Removed rather than just not added, so that an entry already in the registry cannot
        // answer.
        if (m_missing.count(method.name)) {
            registry.remove(method.classPath, method.name, method.signature);
            continue;
        }
        const std::string name = method.name;
        registry.add(
            method.classPath, name, method.signature,
            [this, name](const std::vector<fw::jni::Value>& arguments) { return answer(name, arguments); });
    }
    m_previousBackend = fw::jni::setBackend(std::make_shared<LoggingBackend>(*this, fw::jni::getBackend()));
    m_installed = true;
}

void HostBridge::uninstall() {
    if (!m_installed) return;
    // The logging backend goes first, as it refers to this bridge; the registered closures hold
    // this as well and are removed next. The guard above lets the destructor call here after an
    // explicit uninstall.
    fw::jni::setBackend(m_previousBackend);
    m_previousBackend.reset();
    fw::jni::HostRegistry& registry = fw::jni::HostRegistry::getInstance();
    for (const HostMethod& method : kHostMethods)
        registry.remove(method.classPath, method.name, method.signature);
    m_installed = false;
}

// A method that returns no text gets a default value, so a fixed answer set for it has no effect.
// For the others a fixed answer wins over the picture path source, and an empty string is the last
// resort.
fw::jni::Value HostBridge::answer(const std::string& method, const std::vector<fw::jni::Value>&) {
    if (!answersText(method)) return {};
    auto fixed = m_answers.find(method);
    if (fixed != m_answers.end()) return fixed->second;
    if (method == "getSDPictures" && m_picturePath) return m_picturePath();
    return std::string();
}

void HostBridge::writeLine(const std::string& classPath, const std::string& method,
                           const std::string& signature, const std::vector<fw::jni::Value>* arguments,
                           bool found, const fw::jni::Value* result) {
    m_log.write([&](JsonLinesLog::Writer& writer) {
        writer.Key("class");
        writer.String(classPath.c_str());
        writer.Key("method");
        writer.String(method.c_str());
        writer.Key("signature");
        writer.String(signature.c_str());
        writer.Key("args");
        writer.StartArray();
        if (arguments)
            for (const fw::jni::Value& argument : *arguments)
                writeValue(writer, argument);
        writer.EndArray();
        writer.Key("found");
        writer.Bool(found);
        // Only a text result is written out. Other results and a failed look-up both give null
        // here, and the found key tells them apart.
        writer.Key("result");
        if (result && result->getType() == fw::jni::ValueType::String)
            writeValue(writer, *result);
        else
            writer.Null();
    });
}
