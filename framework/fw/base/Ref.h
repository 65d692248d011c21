#pragma once

#include <new>
#include <utility>

namespace fw {

// Reference-counted base of every framework object. A new object starts with one reference held by its
// creator; autorelease() hands that reference to the pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Destroys the object when the last reference goes.
    void release();
    // Schedules one release() for the next drain of the autorelease pool.
    Ref* autorelease();
    [[nodiscard]] unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

// The create/init/autorelease pattern: allocate, init(args...), autorelease. Yields null when allocation or
// init fails; the half-built object is then destroyed.
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same pattern with a named init function, e.g. makeAutoreleasedWith<Sprite>(&Sprite::initWithFile,
// name).
template <class T, class Init, class... Args> T* makeAutoreleasedWith(Init init, Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && (object->*init)(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace fw
