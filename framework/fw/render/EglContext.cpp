/*
 * Both factories lead to create, which picks a display, a configuration and a context, adds a
 * pbuffer where one is needed, and makes the result current. Each handle goes into the object as
 * soon as it exists, so an early return lets the destructor undo what was made so far. The error
 * text is composed before that destruction, whose own EGL calls would otherwise replace the error
 * code.
 */
#include "fw/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace fw {

namespace {

// Matches whole names in a space-separated list: EGL_KHR_image is not found inside
// EGL_KHR_image_base, because an underscore follows it, and the search goes on behind that hit. A
// null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

// Reading the EGL error also resets it, so this must come straight after the failed call, and
// once.
std::string eglError(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return text;
}

} // namespace

std::unique_ptr<EglContext> EglContext::createHeadless(std::string& error) {
    return create(0, 0, error);
}

std::unique_ptr<EglContext> EglContext::createWithSurface(int width, int height, std::string& error) {
    // A width of 0 tells create to go without a surface, so such sizes must stop here.
    if (width <= 0 || height <= 0) {
        error = "a surface of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return nullptr;
    }
    return create(width, height, error);
}

std::unique_ptr<EglContext> EglContext::create(int width, int height, std::string& error) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    // Mesa's surfaceless platform has pbuffers too, and needs no display server.
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
            surfaceless =
                hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
            // Without this extension a context cannot be current with no surface, so the display
            // is given up for the default one.
            if (!surfaceless) {
                eglTerminate(display);
                display = EGL_NO_DISPLAY;
            }
        }
    }
    const bool withSurface = width > 0;
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            error = "no EGL display: " + eglError("eglInitialize");
            return nullptr;
        }
    }
    std::unique_ptr<EglContext> context(new EglContext());
    context->m_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglError("eglBindAPI(GL ES)");
        return nullptr;
    }
    // A surface type of 0 demands nothing, which admits configurations without pbuffers when none
    // will be made.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       surfaceless && !withSurface ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call also succeeds when nothing matches; the count then is 0.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error = "no EGL configuration for GL ES 2 with 8-bit channels";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context->m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context->m_context == EGL_NO_CONTEXT) {
        context->m_context = nullptr;
        error = eglError("eglCreateContext(GL ES 2)");
        return nullptr;
    }
    // A headless context on the default display still needs some surface to be current, hence 16 ×
    // 16 pixels.
    if (!surfaceless || withSurface) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, withSurface ? width : 16, EGL_HEIGHT,
                                            withSurface ? height : 16, EGL_NONE};
        context->m_surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (context->m_surface == EGL_NO_SURFACE) {
            context->m_surface = nullptr;
            error = eglError("eglCreatePbufferSurface");
            return nullptr;
        }
    }
    if (!context->makeCurrent()) {
        error = eglError("eglMakeCurrent");
        return nullptr;
    }
    return context;
}

EglContext::~EglContext() {
    if (!m_display) return;
    // Released first, since EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    if (m_context) eglDestroyContext(m_display, m_context);
    // The display stays initialised: it is the process's, shared with any other user of EGL, and
    // terminating it would unload the driver under them.
}

bool EglContext::makeCurrent() {
    // A null surface here means the surfaceless case, whose extension create has checked.
    EGLSurface surface = m_surface ? EGLSurface(m_surface) : EGL_NO_SURFACE;
    return eglMakeCurrent(m_display, surface, surface, EGLContext(m_context)) == EGL_TRUE;
}

} // namespace fw
