/*
 * Holds what host threads post in two lists behind one mutex until they are taken. Callbacks are
 * kept at any time, input only between openInput and closeInput.
 */
#include "bridge/HostInbox.h"

#include <utility>

HostInbox& HostInbox::getInstance() {
    // Never destroyed: a host thread may still post while the process exits.
    static HostInbox* const s_inbox = new HostInbox();
    return *s_inbox;
}

void HostInbox::postCallback(Callback callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks.push_back(std::move(callback));
}

void HostInbox::postInput(const Input& input) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_inputOpen) m_input.push_back(input);
}

void HostInbox::openInput() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputOpen = true;
}

void HostInbox::closeInput() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputOpen = false;
    m_input.clear();
}

std::vector<HostInbox::Callback> HostInbox::takeCallbacks() {
    std::vector<Callback> callbacks;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The swap empties the member, and the mutex is free again before the caller can run the
    // callbacks, so one of them may post another without a deadlock.
    callbacks.swap(m_callbacks);
    return callbacks;
}

std::vector<HostInbox::Input> HostInbox::takeInput() {
    std::vector<Input> input;
    std::lock_guard<std::mutex> lock(m_mutex);
    input.swap(m_input);
    return input;
}
