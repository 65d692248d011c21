/*
 * Runs timed callbacks, identified by target and key, from update(), and hands functions queued by
 * other threads to whoever calls runQueuedFunctions(). Callbacks may schedule and cancel timers
 * while update() is walking the list: new ones wait in m_pending and cancelled ones are only
 * marked, until the pass ends and compact() removes them. Pausing is kept per target, not per
 * timer. Only the function queue is guarded by a mutex; timers belong to the thread that calls
 * update().
 */
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace fw {

struct Scheduler::Timer {
    const void* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;
    unsigned timesExecuted = 0;
    // Time since the last due moment; what is left over carries into the next frame, so a late
    // frame does not shift later calls.
    double elapsed = 0.0;
    bool waitingForDelay = false;
    bool removed = false;

    bool forever() const { return repeat == kRepeatForever; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findLive(const void* target, const std::string& key) const {
    // Both lists are searched so that a timer added during the current update can already be
    // found, replaced or cancelled.
    for (const auto* list : {&m_timers, &m_pending})
        for (const auto& timer : *list)
            if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // Replacing never destroys a callback that may be running right now: the old timer is only marked.
    if (Timer* old = findLive(target, key)) old->removed = true;
    // The paused argument counts only for a target not yet known; otherwise the target's present
    // state stands, so adding a timer neither wakes nor holds its others.
    if (m_pausedTargets.find(target) == m_pausedTargets.end()) m_pausedTargets[target] = paused;

    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    // A negative interval becomes 0, which means every frame.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0.0f;
    (m_updating ? m_pending : m_timers).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* timer = findLive(target, key)) timer->removed = true;
    if (!m_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&m_timers, &m_pending})
        for (auto& timer : *list)
            if (timer->target == target) timer->removed = true;
    // Forgetting the pause state lets the next schedule() for this target decide it afresh.
    m_pausedTargets.erase(target);
    if (!m_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&m_timers, &m_pending})
        for (auto& timer : *list)
            timer->removed = true;
    m_pausedTargets.clear();
    if (!m_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findLive(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    // Creates the entry even for a target without timers, so those it schedules later start out
    // held.
    m_pausedTargets[target] = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = m_pausedTargets.find(target);
    if (it != m_pausedTargets.end()) it->second = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = m_pausedTargets.find(target);
    return it != m_pausedTargets.end() && it->second;
}

void Scheduler::compact() {
    auto dead = [](const std::unique_ptr<Timer>& t) { return t->removed; };
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), dead), m_timers.end());
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), dead), m_pending.end());
}

void Scheduler::update(float dt) {
    // A non-finite step would leave every timer's elapsed time NaN or infinite for good.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    m_updating = true;
    // New timers go to m_pending meanwhile, so the size is fixed for this pass.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        Timer* timer = m_timers[i].get();
        // A paused target's timers gather no elapsed time, so resuming causes no burst of missed
        // calls.
        if (timer->removed || isTargetPaused(timer->target)) continue;
        timer->elapsed += dt;
        if (timer->interval == 0.0 && !timer->waitingForDelay) {
            timer->callback(dt);
            // repeat counts the calls after the first: with repeat 2, the third call makes
            // timesExecuted 3 and ends the timer.
            if (!timer->forever() && ++timer->timesExecuted > timer->repeat) timer->removed = true;
            continue;
        }
        // Catches up after a long frame: with interval 0.5 and 1.2 seconds elapsed, the callback
        // runs twice and 0.2 remains. A callback that cancels its own timer ends the loop.
        while (!timer->removed) {
            double due = timer->waitingForDelay ? timer->delay : timer->interval;
            // The tolerance keeps rounding in the summed steps from putting a call off by a frame.
            if (timer->elapsed + kTimeEpsilon < due) break;
            timer->elapsed -= due;
            timer->waitingForDelay = false;
            timer->callback(static_cast<float>(due));
            if (!timer->forever() && ++timer->timesExecuted > timer->repeat) timer->removed = true;
            // An every-frame timer that had a delay fires at most once per frame.
            if (timer->interval == 0.0) {
                timer->elapsed = 0.0;
                break;
            }
        }
    }
    m_updating = false;
    // Compacting before the merge also drops timers both added and cancelled during this pass. The
    // rest join now and start counting time in the next update.
    compact();
    for (auto& timer : m_pending)
        m_timers.push_back(std::move(timer));
    m_pending.clear();

    // Runs after the timers, so changes their callbacks made are already in place.
    for (auto& systemUpdate : m_systemUpdates)
        systemUpdate(dt);
}

void Scheduler::addSystemUpdate(std::function<void(float)> update) {
    m_systemUpdates.push_back(std::move(update));
}

void Scheduler::performFunctionInMainThread(Task task) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(task));
}

void Scheduler::runQueuedFunctions() {
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // The queue is emptied under the lock but run without it, so a task may queue another
        // without deadlock; that one waits for the next call.
        tasks.swap(m_queue);
    }
    for (Task& task : tasks)
        task();
}

std::size_t Scheduler::getQueuedFunctionCount() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

} // namespace fw
