#pragma once

// The canvas the scene layouts are designed on, in points, and the narrower canvas of the pop-ups; the
// screen scales map them onto the window.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;
constexpr float kPopupDesignWidth = 680.0f;
