#pragma once

#include "fw/scene/Layer.h"

// Holds the pop-ups that stay above the button bar; they are plain children and remove themselves.
class ZelkUiLayer : public fw::Layer {
public:
    // Created on first use; null when its init fails.
    static ZelkUiLayer* getInstance();

    ~ZelkUiLayer() override;
};
