#pragma once

#include "fw/math/Vec2.h"

#include <cstdint>

class ZelkBaseView;

namespace fw {
class Node;
}

// The water-drop containers of the care steps ("shi" on the hair or the back, "lianshi" on the face): each
// child is a drop, dry at opacity 1, shown at 255, drying at 254; drops named "shi" also carry trickles.
class WetDrops {
public:
    // Every dry drop of `container` that `point` hits appears, at a random scale of 0.5 to 0.7, fading in
    // over 0.5 s; those named "shi" start their trickle.
    static void onShowDrops(const ZelkBaseView& view, fw::Node* container, const fw::Vec2& point);
    // Every shown drop that `point` hits dries: it fades to 1 in 0.5 s and loses its trickles.
    static void onDryDrops(const ZelkBaseView& view, fw::Node* container, const fw::Vec2& point);
    // Every drop becomes dry at once and loses its trickles.
    static void onClearDrops(fw::Node* container);
    // The node's opacity moved by `delta`, held to 0 … 255.
    static void addOpacity(fw::Node* node, int delta);
};
