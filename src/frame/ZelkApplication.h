#pragma once

#include "fw/director/Application.h"

// The game's application object: the framework calls its four hooks.
class ZelkApplication : public fw::Application {
public:
    ZelkApplication();
    ~ZelkApplication() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
