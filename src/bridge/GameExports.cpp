/*
 * Lets a Java host drive the game through JNI by turning Java arguments into C++ values and C++
 * results back into Java ones. Nothing is kept here between calls, so the state of a run lives
 * behind GameNatives. Calls that can fail answer with false or null instead of throwing an
 * exception of their own. The macros build symbol names that must match the Java declarations, so
 * a rename needs both sides changed.
 */
#include "bridge/GameNatives.h"

#include "GameConfig.h"
#include "fw/jni/JavaString.h"
#include "fw/jni/JavaVmBackend.h"

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

// The library's exported JNI symbols, named by the configured class paths; each forwards to GameNatives.

extern "C" {

// The virtual machine calls this when it loads the library. The result is the JNI version the
// library asks for, and loading fails if the machine does not support it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return fw::jni::onLoad(vm, GLIMMEROVA_BRIDGE_CLASS);
}

// Drawing starts switched on for a Java host; setRendering can turn it off later.
JNIEXPORT jboolean JNICALL GLIMMEROVA_JNI_NATIVES(init)(JNIEnv* env, jclass, jint width, jint height,
                                                        jfloat safeX, jfloat safeY, jfloat safeWidth,
                                                        jfloat safeHeight, jstring dataDirectory,
                                                        jstring contentDirectory) {
    // Copied into C++ strings first, because the jstring references are valid only during this
    // call.
    const std::string data = fw::jni::toStdString(env, dataDirectory);
    const std::string content = fw::jni::toStdString(env, contentDirectory);
    const bool launched =
        GameNatives::init(fw::Size(static_cast<float>(width), static_cast<float>(height)),
                          fw::Rect(safeX, safeY, safeWidth, safeHeight), data, content, GameRendering::On);
    return launched ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(shutdown)(JNIEnv*, jclass) {
    GameNatives::shutdown();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(step)(JNIEnv*, jclass, jfloat dt) {
    GameNatives::step(dt);
}

// Coordinates pass through unchanged, and the game puts the origin bottom left. A host whose y
// runs downwards must flip it first: in a window 800 high, a touch 100 below the top is y 700.
JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchBegan)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchMoved)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchMoved(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchEnded)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchEnded(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchCancelled)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(key)(JNIEnv*, jclass, jint code, jboolean pressed) {
    GameNatives::key(code, pressed == JNI_TRUE);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(pause)(JNIEnv*, jclass) {
    GameNatives::pause();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(resume)(JNIEnv*, jclass) {
    GameNatives::resume();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(setRendering)(JNIEnv*, jclass, jboolean enabled) {
    GameNatives::setRendering(enabled == JNI_TRUE ? GameRendering::On : GameRendering::Off);
}

JNIEXPORT jboolean JNICALL GLIMMEROVA_JNI_NATIVES(surfaceCreated)(JNIEnv*, jclass, jint width, jint height) {
    return GameNatives::surfaceCreated(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(surfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    GameNatives::surfaceChanged(width, height);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(surfaceLost)(JNIEnv*, jclass) {
    GameNatives::surfaceLost();
}

// Straight RGBA rows top first, or null while no frame has been drawn.
JNIEXPORT jbyteArray JNICALL GLIMMEROVA_JNI_NATIVES(readPixels)(JNIEnv* env, jclass) {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // Width and height are filled in but not passed to Java, so the caller must know the frame
    // size. A 480 by 800 frame gives 480 * 800 * 4 = 1536000 bytes.
    if (!GameNatives::readPixels(rgba, width, height)) return nullptr;
    jbyteArray array = env->NewByteArray(static_cast<jsize>(rgba.size()));
    // A failed allocation leaves an OutOfMemoryError pending. Returning at once lets Java throw
    // it, as few JNI calls are allowed before then.
    if (!array) return nullptr;
    // Java bytes are signed, so a channel value of 255 arrives as -1 and has to be masked with
    // 0xFF.
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(rgba.size()),
                            reinterpret_cast<const jbyte*>(rgba.data()));
    return array;
}

// {x, y} in window coordinates, or null when there is no such node.
JNIEXPORT jfloatArray JNICALL GLIMMEROVA_JNI_NATIVES(getNodeWindowCenter)(JNIEnv* env, jclass, jstring path) {
    const std::optional<fw::Vec2> centre = GameNatives::getNodeWindowCenter(fw::jni::toStdString(env, path));
    if (!centre) return nullptr;
    jfloatArray array = env->NewFloatArray(2);
    if (!array) return nullptr;
    const jfloat values[2] = {centre->x, centre->y};
    env->SetFloatArrayRegion(array, 0, 2, values);
    return array;
}

// -1: no such node, 0: hidden (itself or an ancestor), 1: shown.
JNIEXPORT jint JNICALL GLIMMEROVA_JNI_NATIVES(getNodeVisibility)(JNIEnv* env, jclass, jstring path) {
    // Java receives the enum's own numbers, so renumbering NodeVisibility would change the
    // contract.
    return static_cast<jint>(GameNatives::getNodeVisibility(fw::jni::toStdString(env, path)));
}

JNIEXPORT jstring JNICALL GLIMMEROVA_JNI_NATIVES(getUINodeClassName)(JNIEnv* env, jclass) {
    return fw::jni::newJavaString(env, GameNatives::getUINodeClassName());
}

// GameInput turns this event and onRewardVideoCloseComplete into the same manager call with false
// and true, so the two must not be swapped.
JNIEXPORT void JNICALL GLIMMEROVA_JNI_REWARD(onRewardVideoClose)(JNIEnv*, jclass) {
    GameNatives::onRewardVideoClose();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_REWARD(onRewardVideoCloseComplete)(JNIEnv*, jclass) {
    GameNatives::onRewardVideoCloseComplete();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_REWARD(onRewardVideoSuccess)(JNIEnv*, jclass) {
    GameNatives::onRewardVideoSuccess();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_BANNER(onBannerSuccess)(JNIEnv*, jclass) {
    GameNatives::onBannerSuccess();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_BANNER(onBannerClose)(JNIEnv*, jclass) {
    GameNatives::onBannerClose();
}

} // extern "C"
