/*
 * Resolves static Java methods through JNI and calls them from whatever thread asks. `create`
 * caches what later calls need, `findStaticMethod` turns a class and method into a binding, and
 * the binding's `invoke` converts arguments, makes the call and converts the result. The
 * environment belongs to one thread, so it is fetched through `getEnv` at each entry and not
 * stored. Local references live in a frame per operation, and what outlives it is held by a global
 * reference. A pending exception has to be taken before ordinary JNI calls can go on, which is why
 * checks follow the calls so closely.
 */
#include "fw/jni/JavaVmBackend.h"

#include "fw/base/Log.h"
#include "fw/jni/JavaString.h"

#include <pthread.h>

#include <algorithm>
#include <vector>

namespace fw::jni {

namespace {

// Detaches, at thread exit, a thread that this backend attached; threads the VM made are left alone.
struct AttachedThread {
    // Null unless `getEnv` attached this thread, so the destructor does nothing on a thread that
    // was already attached.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread t_attached;

// Pops a local frame on every path out of a scope.
class LocalFrame {
public:
    // A native thread that stays attached does not return to Java between calls, so without a
    // frame its local references would pile up until it detaches. A failed push leaves an
    // OutOfMemoryError pending, which the user of the frame must clear after checking `isPushed`.
    LocalFrame(JNIEnv* env, jint capacity) : m_env(env), m_pushed(env->PushLocalFrame(capacity) == JNI_OK) {}
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame() {
        if (m_pushed) m_env->PopLocalFrame(nullptr);
    }
    [[nodiscard]] bool isPushed() const { return m_pushed; }

private:
    JNIEnv* m_env;
    bool m_pushed;
};

// The global reference keeps the class loaded, and with it the method ID valid. The shared backend
// keeps `getEnv` usable for calls and for the destructor even after another backend became active.
class JavaMethodBinding : public MethodBinding {
public:
    JavaMethodBinding(std::shared_ptr<const JavaVmBackend> backend, jclass type, jmethodID method,
                      ValueType returnType, std::string description)
        : m_backend(std::move(backend)), m_class(type), m_method(method), m_returnType(returnType),
          m_description(std::move(description)) {}

    // Each binding owns its global reference; a copy would delete it a second time.
    JavaMethodBinding(const JavaMethodBinding&) = delete;
    JavaMethodBinding& operator=(const JavaMethodBinding&) = delete;

    ~JavaMethodBinding() override {
        if (JNIEnv* env = m_backend->getEnv()) env->DeleteGlobalRef(m_class);
    }

    CallResult invoke(const std::vector<Value>& arguments) override {
        JNIEnv* env = m_backend->getEnv();
        if (!env) return {CallStatus::Failed, {}};
        // Each string argument takes one local reference. The four more leave room for a string
        // result, or for an exception and its description: three arguments reserve 7.
        LocalFrame frame(env, static_cast<jint>(arguments.size()) + 4);
        if (!frame.isPushed()) {
            log("jni", "cannot call %s: %s", m_description.c_str(), m_backend->takeException(env).c_str());
            return {CallStatus::Failed, {}};
        }
        std::vector<jvalue> values(arguments.size() + 1);
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const Value& argument = arguments[i];
            // A `jvalue` carries no type tag. The VM reads the member that the method's descriptor
            // implies, so the member written here must match it.
            switch (argument.getType()) {
            case ValueType::Boolean:
                values[i].z = argument.getBool() ? JNI_TRUE : JNI_FALSE;
                break;
            case ValueType::Int:
                values[i].i = argument.getInt();
                break;
            case ValueType::Long:
                values[i].j = argument.getLong();
                break;
            case ValueType::Float:
                values[i].f = argument.getFloat();
                break;
            case ValueType::Double:
                values[i].d = argument.getDouble();
                break;
            case ValueType::String:
                values[i].l = newJavaString(env, argument.getString());
                // The method must not be called with this exception pending. Strings already made
                // for earlier arguments are released by the frame.
                if (!values[i].l || env->ExceptionCheck()) {
                    log("jni", "cannot pass argument %zu to %s: %s", i + 1, m_description.c_str(),
                        m_backend->takeException(env).c_str());
                    return {CallStatus::Failed, {}};
                }
                break;
            case ValueType::Void:
                return {CallStatus::Failed, {}};
            }
        }
        const jvalue* args = values.data();
        Value result;
        jobject object = nullptr;
        switch (m_returnType) {
        case ValueType::Void:
            env->CallStaticVoidMethodA(m_class, m_method, args);
            break;
        case ValueType::Boolean:
            // The comparison yields a bool; `jboolean` itself is an unsigned 8-bit integer.
            result = env->CallStaticBooleanMethodA(m_class, m_method, args) != JNI_FALSE;
            break;
        case ValueType::Int:
            result = static_cast<int32_t>(env->CallStaticIntMethodA(m_class, m_method, args));
            break;
        case ValueType::Long:
            result = static_cast<int64_t>(env->CallStaticLongMethodA(m_class, m_method, args));
            break;
        case ValueType::Float:
            result = static_cast<float>(env->CallStaticFloatMethodA(m_class, m_method, args));
            break;
        case ValueType::Double:
            result = static_cast<double>(env->CallStaticDoubleMethodA(m_class, m_method, args));
            break;
        case ValueType::String:
            object = env->CallStaticObjectMethodA(m_class, m_method, args);
            break;
        }
        // Has to precede any use of the result: after a throw the returned value means nothing,
        // and `toStdString` would make JNI calls with the exception still pending.
        if (env->ExceptionCheck()) {
            log("jni", "%s threw %s", m_description.c_str(), m_backend->takeException(env).c_str());
            return {CallStatus::Failed, {}};
        }
        if (m_returnType == ValueType::String) result = toStdString(env, static_cast<jstring>(object));
        return {CallStatus::Done, std::move(result)};
    }

private:
    std::shared_ptr<const JavaVmBackend> m_backend;
    jclass m_class;
    jmethodID m_method;
    ValueType m_returnType;
    std::string m_description;
};

} // namespace

// `toString` is resolved before the class loader because `cacheClassLoader` describes its failures
// through `takeException`, which needs it. Failing to get the loader is not fatal: `findClass`
// then falls back to `FindClass`.
std::shared_ptr<JavaVmBackend> JavaVmBackend::create(JavaVM* vm, const char* anchorClassPath) {
    if (!vm) {
        log("jni", "no Java VM given; host calls stay on the current backend");
        return nullptr;
    }
    std::shared_ptr<JavaVmBackend> backend(new JavaVmBackend(vm));
    JNIEnv* env = backend->getEnv();
    if (!env) return nullptr;
    LocalFrame frame(env, 8);
    if (!frame.isPushed()) {
        env->ExceptionClear();
        log("jni", "cannot set up the Java VM backend: out of local references");
        return nullptr;
    }
    jclass object = env->FindClass("java/lang/Object");
    // The ID outlives the local class reference because java.lang.Object is never unloaded. Calls
    // through it are virtual, so a throwable's own override runs.
    if (object) backend->m_toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck() || !backend->m_toString) {
        env->ExceptionClear();
        log("jni", "cannot find java.lang.Object.toString; the VM is unusable");
        return nullptr;
    }
    if (!backend->cacheClassLoader(env, anchorClassPath)) {
        log("jni", "class look-ups will use FindClass, which finds app classes only on the loading thread");
    }
    return backend;
}

bool JavaVmBackend::cacheClassLoader(JNIEnv* env, const char* anchorClassPath) {
    if (!anchorClassPath || !*anchorClassPath) {
        log("jni", "no anchor class given for the app's class loader");
        return false;
    }
    jclass anchor = env->FindClass(anchorClassPath);
    if (!anchor || env->ExceptionCheck()) {
        log("jni", "anchor class %s not found: %s", anchorClassPath, takeException(env).c_str());
        return false;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    // Each step runs only if the one before gave a result, so no look-up is made with an exception
    // pending and one check after the chain covers them.
    jmethodID getClassLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jclass loaderClass = getClassLoader ? env->FindClass("java/lang/ClassLoader") : nullptr;
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                    : nullptr;
    if (!loadClass || env->ExceptionCheck()) {
        log("jni", "cannot reach ClassLoader.loadClass: %s", takeException(env).c_str());
        return false;
    }
    jobject loader = env->CallObjectMethod(anchor, getClassLoader);
    if (env->ExceptionCheck()) {
        log("jni", "cannot get the class loader of %s: %s", anchorClassPath, takeException(env).c_str());
        return false;
    }
    // Java may report the bootstrap loader as null, without an exception.
    if (!loader) {
        log("jni", "anchor class %s has no class loader of its own", anchorClassPath);
        return false;
    }
    // The local reference dies with the frame in `create` and is valid on this thread only. If no
    // global one can be made, the member stays null and `findClass` takes its fallback.
    m_classLoader = env->NewGlobalRef(loader);
    m_loadClass = loadClass;
    return m_classLoader != nullptr;
}

JavaVmBackend::~JavaVmBackend() {
    if (!m_classLoader) return;
    if (JNIEnv* env = getEnv()) env->DeleteGlobalRef(m_classLoader);
}

JNIEnv* JavaVmBackend::getEnv() const {
    JNIEnv* env = nullptr;
    const jint status = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("jni", "the Java VM gives no JNI environment (error %d)", static_cast<int>(status));
        return nullptr;
    }
    // The attached thread gets its native name in Java too; "native" remains if the name cannot be
    // read.
    char name[32] = "native";
    pthread_getname_np(pthread_self(), name, sizeof name);
    JavaVMAttachArgs attach{JNI_VERSION_1_6, name, nullptr};
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK || !env) {
        log("jni", "cannot attach thread \"%s\" to the Java VM", name);
        return nullptr;
    }
    // Set only after attaching here, so that this thread is detached at its exit. Later calls on
    // it find `JNI_OK` above and do not attach again.
    t_attached.vm = m_vm;
    return env;
}

jclass JavaVmBackend::findClass(JNIEnv* env, const std::string& classPath) const {
    jclass found = nullptr;
    if (m_classLoader) {
        std::string dotted = classPath;
        // `loadClass` wants dots where JNI uses slashes: "com/example/Outer$Inner" becomes
        // "com.example.Outer$Inner". `FindClass` below takes the slashes as they are.
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring name = newJavaString(env, dotted);
        if (name && !env->ExceptionCheck()) {
            found = static_cast<jclass>(env->CallObjectMethod(m_classLoader, m_loadClass, name));
        }
        // Deleting a local reference is allowed with an exception pending, so a failure of
        // `loadClass` is still there for the check below.
        env->DeleteLocalRef(name);
    } else {
        found = env->FindClass(classPath.c_str());
    }
    if (env->ExceptionCheck() || !found) {
        log("jni", "class %s not found: %s", classPath.c_str(), takeException(env).c_str());
        env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

std::string JavaVmBackend::takeException(JNIEnv* env) const {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "no exception";
    // Must be cleared before `toString` can be called; `thrown` stays valid as a local reference.
    // If `toString` throws as well, that second exception is dropped and the fallback text is
    // returned.
    env->ExceptionClear();
    std::string text = "an exception whose toString() failed";
    jstring description =
        m_toString ? static_cast<jstring>(env->CallObjectMethod(thrown, m_toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (description) {
        text = toStdString(env, description);
    }
    env->DeleteLocalRef(description);
    env->DeleteLocalRef(thrown);
    return text;
}

std::unique_ptr<MethodBinding> JavaVmBackend::findStaticMethod(const std::string& classPath,
                                                               const std::string& name,
                                                               const MethodSignature& signature) {
    JNIEnv* env = getEnv();
    if (!env) return nullptr;
    LocalFrame frame(env, 8);
    if (!frame.isPushed()) {
        log("jni", "cannot look up %s.%s: %s", classPath.c_str(), name.c_str(), takeException(env).c_str());
        return nullptr;
    }
    jclass type = findClass(env, classPath);
    if (!type) return nullptr;
    const std::string& descriptor = signature.getDescriptor();
    // This also initializes the class, so an exception from its static initializer ends up here
    // and is logged with the method as not found.
    jmethodID method = env->GetStaticMethodID(type, name.c_str(), descriptor.c_str());
    if (env->ExceptionCheck() || !method) {
        log("jni", "no static method %s%s in %s: %s", name.c_str(), descriptor.c_str(), classPath.c_str(),
            takeException(env).c_str());
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(type));
    if (!global) {
        log("jni", "cannot keep class %s: %s", classPath.c_str(), takeException(env).c_str());
        return nullptr;
    }
    // `shared_from_this` needs an owning shared_ptr, which holds because the constructor is
    // private and `create` wraps the object at once.
    return std::make_unique<JavaMethodBinding>(shared_from_this(), global, method, signature.getReturnType(),
                                               classPath + "." + name + descriptor);
}

jint onLoad(JavaVM* vm, const char* anchorClassPath) {
    std::shared_ptr<JavaVmBackend> backend = JavaVmBackend::create(vm, anchorClassPath);
    if (!backend) return JNI_ERR;
    // Reached only with a working backend, so a failed load leaves the current one active.
    setBackend(backend);
    return JNI_VERSION_1_6;
}

} // namespace fw::jni
