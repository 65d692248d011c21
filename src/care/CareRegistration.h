#pragma once

// Puts the facial and spa scene views into the frame's scene table at start-up.
class CareRegistration {
public:
    CareRegistration() = delete;

    static void registerViews();
};
