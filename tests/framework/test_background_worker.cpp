/*
 * Checks the handover between a worker thread and the main loop: a posted job runs on the worker,
 * and its optional completion goes to the scheduler, where it waits until the main thread drains
 * the queue. Both tests destroy the worker before the scheduler it was built on. The first keeps
 * draining until the completions are in; the second never drains.
 */
#include "fw/scheduler/BackgroundWorker.h"
#include "fw/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fw {
namespace {

TEST(BackgroundWorker, RunsJobsInOrderOffTheMainThreadAndCompletesThemOnTheMainLoop) {
    Scheduler scheduler;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> order; // the worker writes only before its completion is queued
    std::atomic<int> offMain{0};
    std::vector<std::string> done;
    {
        BackgroundWorker worker(scheduler);
        for (const char* name : {"a", "b", "c"}) {
            worker.post(
                [&, name] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    order.push_back(name);
                },
                [&, name] {
                    EXPECT_EQ(std::this_thread::get_id(), main);
                    done.push_back(name);
                });
        }
        worker.post([] {}); // no completion
        // Completions run only inside runQueuedFunctions, so the main thread has to poll. The
        // deadline turns a lost completion into a failed comparison of done instead of an endless
        // loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (done.size() < 3 && std::chrono::steady_clock::now() < deadline) {
            scheduler.runQueuedFunctions();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(offMain.load(), 3);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(BackgroundWorker, DestructionFinishesPostedJobsAndLeavesTheirCompletionsToTheScheduler) {
    std::atomic<int> worked{0};
    int completed = 0;
    // The use count shows where the completions are: above 1 while they wait in the scheduler,
    // back to 1 once its destruction drops them unrun.
    auto captured = std::make_shared<int>(7);
    {
        Scheduler scheduler;
        {
            BackgroundWorker worker(scheduler);
            for (int i = 0; i < 4; ++i)
                worker.post(
                    [&] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        ++worked;
                    },
                    [&, captured] { ++completed; });
        }
        EXPECT_EQ(worked.load(), 4);
        EXPECT_EQ(completed, 0);
        EXPECT_GT(captured.use_count(), 1); // still queued, not destroyed on the worker
    }
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(captured.use_count(), 1);
}

} // namespace
} // namespace fw
