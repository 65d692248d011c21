#pragma once

// Puts the make-up, dress-up and prince scene views into the frame's scene table at start-up; leaving the
// make-up scene saves the made-up face.
class WardrobeRegistration {
public:
    WardrobeRegistration() = delete;

    static void registerViews();
};
