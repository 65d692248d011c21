#pragma once

#include "fw/scene/Layer.h"

// Holds the background node of the current scene view.
class ZelkBgLayer : public fw::Layer {
public:
    // Created on first use; null when its init fails.
    static ZelkBgLayer* getInstance();

    ~ZelkBgLayer() override;
};
