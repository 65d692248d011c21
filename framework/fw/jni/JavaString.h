#pragma once

#include <jni.h>

#include <string>

namespace fw::jni {

// The UTF-8 text of a Java string, read as UTF-16 so that U+0000 and characters outside the BMP survive
// (the JNI's own UTF functions use modified UTF-8). "" for null; unpaired surrogates become U+FFFD, logged.
[[nodiscard]] std::string toStdString(JNIEnv* env, jstring text);

// A new local reference to a Java string holding UTF-8 `text`; ill-formed UTF-8 becomes U+FFFD, logged.
// Null when the VM could not allocate it; its exception is then pending.
[[nodiscard]] jstring newJavaString(JNIEnv* env, const std::string& text);

} // namespace fw::jni
