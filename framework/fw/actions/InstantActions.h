#pragma once

#include "fw/actions/Action.h"
#include "fw/math/Vec2.h"

#include <functional>

namespace fw {

// Calls a function; an empty function does nothing. The function may stop or run actions and remove nodes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc() = default;
    bool init(std::function<void()> function);
    void update(float t) override;

private:
    std::function<void()> m_function;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show() = default;
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide() = default;
    bool init() { return true; }
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility() = default;
    bool init() { return true; }
    void update(float t) override;
};

// Removes the node from its parent with clean-up, which stops its actions (this one included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf() = default;
    bool init() { return true; }
    void update(float t) override;
};

// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place() = default;
    bool init(const Vec2& position);
    void update(float t) override;

private:
    Vec2 m_position;
};

} // namespace fw
