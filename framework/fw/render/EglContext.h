#pragma once

#include <memory>
#include <string>

namespace fw {

// A GL ES context without a window, through EGL (Mesa's surfaceless platform, else a small pbuffer of the
// default display), current on the thread that made it while it lives. Frames go to framebuffer objects.
class EglContext {
public:
    // Null, with `error` saying why, when no GL ES 2 context can be had.
    static std::unique_ptr<EglContext> createHeadless(std::string& error);
    // A context current on a pbuffer of `width` × `height`, which stands for a host's window surface (its
    // framebuffer 0); null, with `error` set, when none can be had.
    static std::unique_ptr<EglContext> createWithSurface(int width, int height, std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context current on the calling thread again.
    bool makeCurrent();

private:
    EglContext() = default;
    // Surfaceless where the platform allows and `width` is 0, else on a pbuffer of that size.
    static std::unique_ptr<EglContext> create(int width, int height, std::string& error);

    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
};

} // namespace fw
