#pragma once

#include "HostClock.h"
#include "JsonLinesLog.h"
#include "fw/jni/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fw::jni {
class Backend;
}

// Reacts to the game's calls into the host, after they are logged; the window plays them out.
class HostCallListener {
public:
    virtual ~HostCallListener() = default;
    virtual void onHostCall(const std::string& method, const std::vector<fw::jni::Value>& arguments) = 0;
};

// The desktop side of the bridge class: registers its static methods in the in-process JNI registry and puts
// a logging backend in front of it, so that every look-up the game makes is written to a JSON-lines log,
// found or not.
class HostBridge {
public:
    // Whether `name` is one of kHostMethods.
    [[nodiscard]] static bool isMethod(const std::string& name);
    // Whether the method answers a string (and so can be given an answer).
    [[nodiscard]] static bool answersText(const std::string& name);

    explicit HostBridge(const HostClock& clock);
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Starts the log at `path` (truncated); false when it cannot be written. Without a log nothing is
    // written.
    bool openLog(const std::string& path);
    // Methods that the game will not find.
    void setMissing(const std::set<std::string>& names) { m_missing = names; }
    // A fixed answer for a method that returns a string.
    void setAnswer(const std::string& method, const std::string& text) { m_answers[method] = text; }
    // What getSDPictures answers when no fixed answer is set.
    void setPicturePathSource(std::function<std::string()> source) { m_picturePath = std::move(source); }
    void setListener(HostCallListener* listener) { m_listener = listener; }

    // Registers the methods and makes the logging backend the active one; uninstall undoes both.
    void install();
    void uninstall();

private:
    class LoggingBackend;
    class LoggingBinding;

    fw::jni::Value answer(const std::string& method, const std::vector<fw::jni::Value>& arguments);
    void writeLine(const std::string& classPath, const std::string& method, const std::string& signature,
                   const std::vector<fw::jni::Value>* arguments, bool found, const fw::jni::Value* result);

    JsonLinesLog m_log;
    std::set<std::string> m_missing;
    std::map<std::string, std::string> m_answers;
    std::function<std::string()> m_picturePath;
    HostCallListener* m_listener = nullptr;
    std::shared_ptr<fw::jni::Backend> m_previousBackend;
    bool m_installed = false;
};
