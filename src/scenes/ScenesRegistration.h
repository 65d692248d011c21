#pragma once

// Puts the views of this folder into the frame's tables at start-up: the scene views of the logo, home, girl
// selection, map, prince selection, trophy room and show, the loading view, the bar's album and the
// screenshot view.
class ScenesRegistration {
public:
    ScenesRegistration() = delete;

    static void registerViews();
};
