#pragma once

#include <string>

namespace fw {
class Node;
}

// What the lock table needs of a list icon: the lock name and number it is matched by, its lock flag, and the
// node that carries its badge.
class LockableIcon {
public:
    virtual ~LockableIcon() = default;

    [[nodiscard]] virtual std::string getIconName() const = 0;
    [[nodiscard]] virtual int getIconNum() const = 0;
    virtual void setIsLock(bool value) = 0;
    [[nodiscard]] virtual fw::Node* getLockNode() = 0;
};
