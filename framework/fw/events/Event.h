/*
 * Describes one touch or key event as it is handed to listeners. The base carries the kind of
 * event and a stop flag, which a handler sets to end the delivery; the subclasses add the touch
 * phase, or the key and whether it went down.
 */
#pragma once

namespace fw {

class Touch;

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    [[nodiscard]] Type getType() const { return m_type; }
    // Keeps the event from the listeners after the current one.
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    // Nothing resets this, so an event object serves one dispatch and the next one needs a new
    // object.
    bool m_stopped = false;
};

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Code code) : Event(Type::Touch), m_code(code) {}
    [[nodiscard]] Code getCode() const { return m_code; }

private:
    Code m_code;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}
    [[nodiscard]] KeyCode getKeyCode() const { return m_key; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

} // namespace fw
