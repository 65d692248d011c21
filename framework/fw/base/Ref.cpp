#include "fw/base/Ref.h"

#include "fw/base/AutoreleasePool.h"
#include "fw/base/Log.h"

#include <cstdlib>

namespace fw {

Ref::~Ref() = default;

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    if (m_referenceCount == 0) {
        // A double release is a programming error that would otherwise corrupt memory silently.
        log("ref", "release of an object that has no reference left (%p)", static_cast<void*>(this));
        std::abort();
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

} // namespace fw
