// Natives of com.glimmerova.jvmtest.Driver: each makes the framework's bridge call back into Java, so that
// the Java driver can check what arrived on both sides.
#include "fw/base/Log.h"
#include "fw/jni/Backend.h"
#include "fw/jni/JavaString.h"
#include "fw/jni/JavaVmBackend.h"
#include "fw/jni/StaticMethod.h"

#include <jni.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Class handed to the framework's bridge when the library loads. It is written with slashes, the
// form in which JNI takes class names.
constexpr const char* kAnchorClass = "com/glimmerova/jvmtest/Bridge";

// Set once in JNI_OnLoad. A JNIEnv belongs to a single thread, but the VM pointer may be used from
// any, which is what lets a new thread attach itself.
JavaVM* g_vm = nullptr;
// Guards g_log, since the sink can run on a worker thread while Java collects the text on another.
std::mutex g_logMutex;
std::string g_log;

// Writes two lowercase digits per byte, high half first, so the bytes C3 A9 become "c3a9". The
// loop variable is unsigned because a negative char would shift to a negative index into the
// digits.
std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
    return hex;
}

// Reverses toHex. Input is read in pairs, a single digit left at the end is ignored, and an empty
// string gives an empty result. The text must be hex, since std::stoi throws when it finds no
// number.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// "s:<hex of UTF-8>", "i:<int>", "j:<long>", "z:0|1", "f:<float>", "d:<double>".
fw::jni::Value parseArgument(const std::string& encoded) {
    // Skips the type letter and the colon. A bare "s:" leaves an empty body, which is how an empty
    // string is passed.
    const std::string body = encoded.size() > 2 ? encoded.substr(2) : "";
    switch (encoded.empty() ? '?' : encoded[0]) {
    case 's':
        return fw::jni::Value(fromHex(body));
    case 'i':
        return fw::jni::Value(static_cast<int32_t>(std::stol(body)));
    case 'j':
        return fw::jni::Value(static_cast<int64_t>(std::stoll(body)));
    case 'z':
        // Only "1" counts as true; any other body is false.
        return fw::jni::Value(body == "1");
    case 'f':
        return fw::jni::Value(std::stof(body));
    case 'd':
        return fw::jni::Value(std::stod(body));
    default:
        return fw::jni::Value();
    }
}

// "done", "done:<result>" (strings as hex of their UTF-8), "notfound" or "failed".
std::string describe(const fw::jni::CallResult& result) {
    // Only a call that was done goes on to its value; the other two outcomes return here.
    switch (result.status) {
    case fw::jni::CallStatus::NotFound:
        return "notfound";
    case fw::jni::CallStatus::Failed:
        return "failed";
    case fw::jni::CallStatus::Done:
        break;
    }
    const fw::jni::Value& value = result.value;
    switch (value.getType()) {
    case fw::jni::ValueType::Void:
        // Has no colon, so a void result stays distinct from an empty string, which gives "done:".
        return "done";
    case fw::jni::ValueType::Boolean:
        return value.getBool() ? "done:true" : "done:false";
    case fw::jni::ValueType::Int:
        return "done:" + std::to_string(value.getInt());
    case fw::jni::ValueType::Long:
        return "done:" + std::to_string(value.getLong());
    case fw::jni::ValueType::Float:
        // std::to_string writes six decimals, so 1.5 is reported as "done:1.500000" and the driver
        // has to expect that form.
        return "done:" + std::to_string(value.getFloat());
    case fw::jni::ValueType::Double:
        return "done:" + std::to_string(value.getDouble());
    case fw::jni::ValueType::String:
        // Hex keeps the reply plain ASCII, so the check of the string's bytes does not depend on
        // how the reply itself is converted for Java.
        return "done:" + toHex(value.getString());
    }
    return "?";
}

// Holds C++ copies and no JNI references, so a request read on the Java thread can be used on
// another one.
struct CallRequest {
    std::string classPath;
    std::string name;
    std::string descriptor;
    std::vector<fw::jni::Value> arguments;
};

CallRequest readRequest(JNIEnv* env, jstring classPath, jstring name, jstring descriptor,
                        jobjectArray arguments) {
    CallRequest request{fw::jni::toStdString(env, classPath),
                        fw::jni::toStdString(env, name),
                        fw::jni::toStdString(env, descriptor),
                        {}};
    // A null array means a call without arguments; GetArrayLength must not be given null.
    const jsize count = arguments ? env->GetArrayLength(arguments) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        request.arguments.push_back(parseArgument(fw::jni::toStdString(env, element)));
        // Local references otherwise last until the native method returns, so a long argument list
        // would pile them up.
        env->DeleteLocalRef(element);
    }
    return request;
}

// Looks the method up anew on every call, so repeated calls exercise the lookup as well. It takes
// no JNIEnv, which allows it to run on threads other than the one Java called from.
std::string perform(const CallRequest& request) {
    fw::jni::StaticMethod method =
        fw::jni::StaticMethod::find(request.classPath, request.name, request.descriptor);
    return describe(method.call(request.arguments));
}

jstring reply(JNIEnv* env, const std::string& text) {
    return fw::jni::newJavaString(env, text);
}

} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    // Installed before the bridge starts so that lines logged during its start are kept too. Each
    // line goes to stderr at once and is also stored until nativeTakeLog collects it.
    fw::setLogSink([](const std::string& tag, const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log += "[" + tag + "] " + line + "\n";
    });
    return fw::jni::onLoad(vm, kAnchorClass);
}

JNIEXPORT jstring JNICALL Java_com_glimmerova_jvmtest_Driver_nativeBackendName(JNIEnv* env, jclass) {
    return reply(env, fw::jni::getBackend()->getName());
}

JNIEXPORT jstring JNICALL Java_com_glimmerova_jvmtest_Driver_nativeTakeLog(JNIEnv* env, jclass) {
    std::string taken;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        // Swapping with an empty string both takes the text and clears the log, so each line is
        // handed out once. The lock ends before the Java string is made: the sink takes the same
        // mutex, and logging while it was held would deadlock.
        taken.swap(g_log);
    }
    return reply(env, taken);
}

JNIEXPORT jstring JNICALL Java_com_glimmerova_jvmtest_Driver_nativeCall(JNIEnv* env, jclass,
                                                                        jstring classPath, jstring name,
                                                                        jstring descriptor,
                                                                        jobjectArray arguments) {
    return reply(env, perform(readRequest(env, classPath, name, descriptor, arguments)));
}

// Makes the call `repeat` times on a new thread that the VM has never seen; "inconsistent: ..." when the
// calls did not all give the same answer.
JNIEXPORT jstring JNICALL Java_com_glimmerova_jvmtest_Driver_nativeCallOnNewThread(
    JNIEnv* env, jclass, jstring threadName, jstring classPath, jstring name, jstring descriptor,
    jobjectArray arguments, jint repeat) {
    // All Java strings are converted before the worker starts, because env and the local
    // references are valid only on this thread.
    const std::string thread = fw::jni::toStdString(env, threadName);
    const CallRequest request = readRequest(env, classPath, name, descriptor, arguments);
    std::string outcome;
    std::thread worker([&] {
        // Linux limits thread names to 15 characters; a longer one is refused and the thread keeps
        // its old name.
        pthread_setname_np(pthread_self(), thread.c_str());
        outcome = perform(request);
        // Starts at 1 because one call has been made already, so a repeat of 0 still makes one. If
        // the second call differs, i is 1 and the message says "call 2".
        for (jint i = 1; i < repeat; ++i) {
            std::string again = perform(request);
            if (again != outcome) {
                outcome =
                    "inconsistent: call " + std::to_string(i + 1) + " gave " + again + " after " + outcome;
                break;
            }
        }
    });
    // The worker writes to locals of this function, so it must finish before outcome is read or
    // goes out of scope.
    worker.join();
    return reply(env, outcome);
}

// Plain FindClass on a freshly attached thread: shows whether the class is visible without the app's loader.
JNIEXPORT jboolean JNICALL Java_com_glimmerova_jvmtest_Driver_nativeFindClassOnNewThread(JNIEnv* env, jclass,
                                                                                         jstring classPath) {
    const std::string path = fw::jni::toStdString(env, classPath);
    bool found = false;
    std::thread worker([&] {
        JNIEnv* threadEnv = nullptr;
        if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr) != JNI_OK) return;
        // With no Java caller on this thread's stack, FindClass uses the system class loader, so
        // classes known only to an app's own loader are not found.
        jclass type = threadEnv->FindClass(path.c_str());
        found = type != nullptr;
        // A failed FindClass leaves an exception pending, which has to be cleared before most
        // other JNI calls.
        if (threadEnv->ExceptionCheck()) threadEnv->ExceptionClear();
        threadEnv->DeleteLocalRef(type);
        // A thread that attached itself must detach before it exits.
        g_vm->DetachCurrentThread();
    });
    worker.join();
    return found ? JNI_TRUE : JNI_FALSE;
}

// Shows the exact bytes the framework makes of a Java string, so the driver can compare them with
// its own UTF-8 encoding.
JNIEXPORT jstring JNICALL Java_com_glimmerova_jvmtest_Driver_nativeUtf8Hex(JNIEnv* env, jclass,
                                                                           jstring text) {
    return reply(env, toHex(fw::jni::toStdString(env, text)));
}

// The opposite direction: the driver sends bytes as hex and gets back the string the framework
// builds from them.
JNIEXPORT jstring JNICALL Java_com_glimmerova_jvmtest_Driver_nativeStringFromUtf8Hex(JNIEnv* env, jclass,
                                                                                     jstring hex) {
    return fw::jni::newJavaString(env, fromHex(fw::jni::toStdString(env, hex)));
}

} // extern "C"
