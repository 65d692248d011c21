#include "fw/jni/Backend.h"

#include "fw/jni/HostRegistry.h"

#include <mutex>

namespace fw::jni {

namespace {

std::shared_ptr<Backend> defaultBackend() {
    // Non-owning: the registry singleton is never freed.
    return std::shared_ptr<Backend>(std::shared_ptr<Backend>(), &HostRegistry::getInstance());
}

// Never destroyed, so that threads still running at exit can make calls.
struct ActiveBackend {
    std::mutex mutex;
    std::shared_ptr<Backend> backend = defaultBackend();
};

ActiveBackend& active() {
    static auto* state = new ActiveBackend();
    return *state;
}

} // namespace

std::shared_ptr<Backend> getBackend() {
    ActiveBackend& state = active();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.backend;
}

std::shared_ptr<Backend> setBackend(std::shared_ptr<Backend> backend) {
    if (!backend) backend = defaultBackend();
    ActiveBackend& state = active();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::shared_ptr<Backend> previous = std::move(state.backend);
    state.backend = std::move(backend);
    return previous;
}

} // namespace fw::jni
