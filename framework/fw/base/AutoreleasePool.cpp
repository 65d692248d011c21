/*
 * Parks raw references and gives each back with one release() per add(), so an object added twice
 * is released twice.
 */
#include "fw/base/AutoreleasePool.h"

#include "fw/base/Ref.h"

#include <algorithm>

namespace fw {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    while (!m_objects.empty())
        drain();
}

void AutoreleasePool::add(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Swapping first keeps the loop's iterators valid when a destructor run by release()
    // autoreleases something else.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace fw
