#pragma once

#include <vector>

namespace fw {

class Ref;

// Holds the references handed over by autorelease() until the end of the frame. Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every object added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    // Objects still waiting at exit are released too, so that leak checkers see nothing left behind.
    ~AutoreleasePool();
    std::vector<Ref*> m_objects;
};

} // namespace fw
