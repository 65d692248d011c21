#pragma once

// The start object: builds the running scene with its layers and banner placeholders.
class ZelkMain {
public:
    void onRun();
};
