#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace fw {

class Scheduler;

// One worker thread for jobs that must not hold up the frame loop, such as encoding and writing a picture.
// Jobs run on the worker in the order they were posted; each job's completion then runs on the main loop
// through the scheduler's queue of main-thread functions. The thread starts with the first job.
// Destruction finishes the jobs already posted; their completions stay in the scheduler's queue, so the
// worker must be destroyed before the scheduler.
class BackgroundWorker {
public:
    using Task = std::function<void()>;

    explicit BackgroundWorker(Scheduler& scheduler);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Main-loop thread. `work` must not touch the node tree or reference-counted objects; `done` (which may
    // be empty) runs on the main loop after `work` has returned.
    void post(Task work, Task done = nullptr);

private:
    struct Job {
        Task work;
        Task done;
    };
    void run();

    Scheduler& m_scheduler;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace fw
