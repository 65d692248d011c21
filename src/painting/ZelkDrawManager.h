#pragma once

#include "painting/ZelkDrawCopyManager.h"

#include <string>

// The painting engine: strokes of the finger over a sprite queue stamps of the brush; every 0.05 s the
// stamps queued since the last tick are painted into the working picture by the stroke's rule and the sprite
// gets a new texture. One node, a child of the running scene for the whole run.
class ZelkDrawManager : public ZelkDrawCopyManager {
public:
    // Created on first use and added to the running scene.
    static ZelkDrawManager* getInstance();
    // The engine when it was made, else null: for callers that must not create it (a scene being torn down).
    static ZelkDrawManager* findInstance();

    ZelkDrawManager();
    ~ZelkDrawManager() override;
    // Starts the 0.05 s tick.
    void onEnter() override;
    void onExit() override;
    // One tick: paints the pending stamps, or lets the ended stroke go.
    void update(float dt) override;

    // Prepares a stroke on `sprite`, painting the working picture `initName` towards `drawName` by `type`
    // with a brush of `radius`, with line filling when `isAuto`. Refused, with one log line and no sprite
    // set, unless both pictures load with the same size. Stamps of an earlier stroke still queued are
    // painted first.
    void onAddDrawImage(fw::Sprite* sprite, const std::string& initName, const std::string& drawName,
                        DRAWTYPE type, int radius, bool isAuto);
    // Starts the stroke at `point` (world coordinates).
    void onDrawBegan(const fw::Vec2& point);
    // Continues the stroke to `point` (world coordinates), filling the gap when line filling is on.
    void onDrawMoved(const fw::Vec2& point);
    // Ends the stroke; its target picture and sprite are let go at the first tick with nothing to paint.
    void onDrawEnd();
    // Ends the stroke at once: stamps not yet painted are dropped, the target picture and the sprite are let
    // go. For a scene that is left mid-stroke.
    void onDrawCancel();

    [[nodiscard]] bool getIsReleasePending() const { return m_releasePending; }

private:
    // Paints the pending stamps by the current rule and refreshes the texture.
    void paintPending();
    // Queues the line-filling strips from the previous point to `point`, only those that can reach the
    // picture.
    void fillLine(const fw::Vec2& from, const fw::Vec2& to);
    void releaseStroke();

    fw::Vec2 m_lastPoint;
    bool m_releasePending = false;
};
