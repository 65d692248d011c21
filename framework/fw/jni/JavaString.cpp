/*
 * Converts between Java strings and UTF-8 by copying UTF-16 units and leaving the re-encoding to
 * the Utf16 helpers. Ill-formed text is replaced and logged rather than refused. Reading clears a
 * JNI exception and returns "", while creating leaves it pending for the caller to take.
 */
#include "fw/jni/JavaString.h"

#include "fw/base/Log.h"
#include "fw/jni/Utf16.h"

#include <vector>

namespace fw::jni {

std::string toStdString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    // The extra unit keeps the buffer non-empty for a string of length 0; it is left out of `wide`
    // below.
    std::vector<jchar> units(static_cast<std::size_t>(length) + 1);
    env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        log("jni", "cannot read a Java string of %d characters", static_cast<int>(length));
        return {};
    }
    std::u16string wide(units.begin(), units.begin() + length);
    Converted<std::string> converted = utf16ToUtf8(wide);
    if (converted.invalidSequences > 0) {
        log("jni", "Java string with %zu unpaired surrogates (first at index %zu), replaced with U+FFFD",
            converted.invalidSequences, converted.firstInvalidOffset);
    }
    return std::move(converted.text);
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    Converted<std::u16string> converted = utf8ToUtf16(text);
    if (converted.invalidSequences > 0) {
        log("jni", "%zu ill-formed UTF-8 sequences (first at byte %zu) replaced with U+FFFD",
            converted.invalidSequences, converted.firstInvalidOffset);
    }
    std::vector<jchar> units(converted.text.begin(), converted.text.end());
    // Gives `NewString` a valid pointer even for empty text. The length passed excludes this unit:
    // "a" makes two units and passes 1.
    units.push_back(0);
    return env->NewString(units.data(), static_cast<jsize>(converted.text.size()));
}

} // namespace fw::jni
