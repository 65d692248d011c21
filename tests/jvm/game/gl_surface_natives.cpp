// Natives of com.glimmerova.gametest.GlSurface: what a phone host's GL thread has, for the contract test. A
// GL ES context on an EGL pbuffer (Mesa) stands for the host's window surface, current on the calling Java
// thread; closing it is the surface a phone takes away in the background.
#include "fw/render/EglContext.h"

#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<fw::EglContext> s_surface;

} // namespace

extern "C" {

// Null when the context is current, else why there is none.
JNIEXPORT jstring JNICALL Java_com_glimmerova_gametest_GlSurface_open(JNIEnv* env, jclass, jint width,
                                                                      jint height) {
    s_surface.reset();
    std::string error;
    s_surface = fw::EglContext::createWithSurface(width, height, error);
    return s_surface ? nullptr : env->NewStringUTF(error.c_str());
}

JNIEXPORT void JNICALL Java_com_glimmerova_gametest_GlSurface_close(JNIEnv*, jclass) {
    s_surface.reset();
}

// The game picks some things with rand(): two launches seeded alike draw the same frames.
JNIEXPORT void JNICALL Java_com_glimmerova_gametest_GlSurface_seedRandom(JNIEnv*, jclass, jint seed) {
    std::srand(static_cast<unsigned>(seed));
}

} // extern "C"
