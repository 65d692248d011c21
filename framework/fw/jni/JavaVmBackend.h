#pragma once

#include "fw/jni/Backend.h"

#include <jni.h>

#include <memory>
#include <string>

namespace fw::jni {

// The real backend: static methods of the host's Java classes, called through the VM that loaded us.
// Usable from any thread: a thread the VM does not know is attached on first use and detached when it exits.
class JavaVmBackend : public Backend, public std::enable_shared_from_this<JavaVmBackend> {
public:
    // Must run on a thread the VM knows, best in JNI_OnLoad: the class loader of `anchorClassPath` (a class
    // of the app) is kept for later look-ups, since FindClass on other threads sees only the system classes.
    // Null, with a log line, when `vm` is null or gives no environment.
    [[nodiscard]] static std::shared_ptr<JavaVmBackend> create(JavaVM* vm, const char* anchorClassPath);

    JavaVmBackend(const JavaVmBackend&) = delete;
    JavaVmBackend& operator=(const JavaVmBackend&) = delete;
    ~JavaVmBackend() override;

    [[nodiscard]] const char* getName() const override { return "jvm"; }
    [[nodiscard]] JavaVM* getVm() const { return m_vm; }
    [[nodiscard]] bool hasClassLoader() const { return m_classLoader != nullptr; }

    // The calling thread's environment, attaching the thread if needed; null, logged, when that fails.
    [[nodiscard]] JNIEnv* getEnv() const;

    // A local reference to the class at `classPath`, or null when it is missing (logged, exception cleared).
    [[nodiscard]] jclass findClass(JNIEnv* env, const std::string& classPath) const;

    // Clears the pending exception and returns its toString(), e.g. "java.lang.IllegalStateException: boom".
    std::string takeException(JNIEnv* env) const;

    [[nodiscard]] std::unique_ptr<MethodBinding> findStaticMethod(const std::string& classPath,
                                                                  const std::string& name,
                                                                  const MethodSignature& signature) override;

private:
    explicit JavaVmBackend(JavaVM* vm) : m_vm(vm) {}
    bool cacheClassLoader(JNIEnv* env, const char* anchorClassPath);

    JavaVM* m_vm;
    jobject m_classLoader = nullptr;
    jmethodID m_loadClass = nullptr;
    jmethodID m_toString = nullptr;
};

// For the library's JNI_OnLoad: makes the VM the active backend (see JavaVmBackend::create) and returns the
// JNI version to report, or JNI_ERR when the VM is unusable.
jint onLoad(JavaVM* vm, const char* anchorClassPath);

} // namespace fw::jni
