#pragma once

#include "frame/ZelkBaseView.h"

// The award pop-up of a found card: the card turns under light rays, then flies into the bar's collection
// button and the pop-up removes itself.
class CollectCardView : public ZelkBaseView {
public:
    static CollectCardView* create();

    void onRun() override;
    // A pop-up removed during its flight (a scene change clears the effects layer) stops its trail sound.
    void onExit() override;
    // Shows card `id` in the holder, pulsing, with its particle trail.
    virtual void addCollectCard(int id);

private:
    void onFlyAway();
    void stopTrailSound();

    bool m_trailSoundPlaying = false;
};
