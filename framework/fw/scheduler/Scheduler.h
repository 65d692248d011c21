#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// Seconds of slack when comparing accumulated time with a deadline, so that float steps of 1/60 s reach a
// whole-frame deadline on exactly that frame. Far below one frame.
constexpr double kTimeEpsilon = 1e-4;

// The `repeat` of a schedule that never ends.
constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

// Timed callbacks per target, run on the main loop in the order they were scheduled; plus a queue of
// functions that any thread may hand to the main loop.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    using Task = std::function<void()>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Schedules `callback` under (target, key); an existing one of that key is replaced. The first call comes
    // after `delay`, or after one interval when delay is 0 (interval 0 = every frame); `repeat` counts the
    // calls after the first. A schedule made during an update first runs on the next one.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // Advances every schedule by dt, then runs the system updates (the action manager) in their order.
    void update(float dt);
    // A per-frame update that runs after the timers, such as the action manager's.
    void addSystemUpdate(std::function<void(float)> update);

    // Thread-safe: the task runs on the main loop at the start of the next frame.
    void performFunctionInMainThread(Task task);
    // Runs the queued tasks; tasks queued while they run wait for the next call.
    void runQueuedFunctions();
    [[nodiscard]] std::size_t getQueuedFunctionCount() const;

private:
    struct Timer;
    void compact();
    Timer* findLive(const void* target, const std::string& key) const;

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Timer>> m_pending;
    std::unordered_map<const void*, bool> m_pausedTargets;
    std::vector<std::function<void(float)>> m_systemUpdates;
    bool m_updating = false;

    mutable std::mutex m_queueMutex;
    std::vector<Task> m_queue;
};

} // namespace fw
