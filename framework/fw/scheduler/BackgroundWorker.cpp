#include "fw/scheduler/BackgroundWorker.h"

#include "fw/scheduler/Scheduler.h"

#include <utility>

namespace fw {

BackgroundWorker::BackgroundWorker(Scheduler& scheduler) : m_scheduler(scheduler) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void BackgroundWorker::post(Task work, Task done) {
    if (!work) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{std::move(work), std::move(done)});
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void BackgroundWorker::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job.work();
        job.work = nullptr;
        // Even while stopping, the completion goes to the queue: what it captured is then dropped on the main
        // thread with the scheduler, never here.
        if (job.done) m_scheduler.performFunctionInMainThread(std::move(job.done));
        lock.lock();
    }
}

} // namespace fw
