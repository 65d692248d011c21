#pragma once

namespace fw {

// What the game asks of the drawing surface before it exists.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The game's entry object; the host creates one and calls its hooks. At most one exists at a time.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application alive now, or null.
    [[nodiscard]] static Application* getInstance();

    // Before the surface exists: the colour, depth and stencil bits wanted.
    virtual void initGLContextAttrs() {}
    [[nodiscard]] const GLContextAttrs& getGLContextAttrs() const { return m_glContextAttrs; }
    // The host has a window: build the game. Returns whether the launch worked.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

protected:
    void setGLContextAttrs(const GLContextAttrs& attrs) { m_glContextAttrs = attrs; }

private:
    GLContextAttrs m_glContextAttrs;
};

} // namespace fw
