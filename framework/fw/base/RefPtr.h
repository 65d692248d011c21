/*
 * Ties the retain and release of a reference-counted object to the lifetime of a handle. Copies
 * add a reference and moves hand one over. The assignments build a temporary and swap it in, so
 * the old object is released when the temporary dies.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace fw {

// An owning handle to a reference-counted object: retains on acquire, releases on drop.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference of its own instead of taking over the creator's: a new object with count 1
    // goes to 2.
    RefPtr(T* object) : m_object(object) {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_object) {}
    RefPtr(RefPtr&& o) noexcept : m_object(std::exchange(o.m_object, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        // The new object is retained before the old one is released, so self-assignment cannot
        // drop the last reference.
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        // The member is already null when release() runs, so a destructor that reaches back to
        // this handle finds it empty.
        if (m_object) std::exchange(m_object, nullptr)->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(m_object, o.m_object); }

    [[nodiscard]] T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& o) const { return m_object == o.m_object; }
    bool operator!=(const RefPtr& o) const { return m_object != o.m_object; }
    bool operator==(const T* o) const { return m_object == o; }
    bool operator!=(const T* o) const { return m_object != o; }

private:
    T* m_object = nullptr;
};

} // namespace fw
