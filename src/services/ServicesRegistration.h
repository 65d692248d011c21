#pragma once

// Puts the views of this folder into the frame's tables at start-up: the bar's more-games page and button,
// the exit pop-up, the consent view; and the catalogue downloads of the first home visit.
class ServicesRegistration {
public:
    ServicesRegistration() = delete;

    static void registerViews();
};
