/*
 * Keeps a pointer to the application constructed last, which getInstance() returns; the pointer
 * does not own the object.
 */
#include "fw/director/Application.h"

#include "fw/base/Log.h"

namespace fw {

namespace {
Application* g_application = nullptr;
} // namespace

Application::Application() {
    if (g_application) log("app", "a second application object replaces the first as the current one");
    g_application = this;
}

Application::~Application() {
    // An older object that dies after being replaced leaves the newer one registered.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

} // namespace fw
