#include "zubarc/WorkerPool.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace zubarc::test {
namespace {

// While every worker is busy, the thread that needs a task's result runs it itself instead of
// waiting for a worker; a task a worker has run is only waited for; a task's exception comes
// back from finish.
TEST(PoolTask, runsWhereItIsNeededFirst) {
    CWorkerPool pool(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.submit([released] { released.wait(); });
    int runs = 0;
    const auto task = CPoolTask::start(&pool, [&runs] { ++runs; });
    task->finish();
    EXPECT_EQ(runs, 1);
    release.set_value();
    const auto failing = CPoolTask::start(&pool, [] { throw std::runtime_error("no room"); });
    EXPECT_THROW(failing->finish(), std::runtime_error);
    // Behind the first task's turn on the worker: it is not run a second time.
    std::promise<void> drained;
    pool.submit([&drained] { drained.set_value(); });
    drained.get_future().wait();
    EXPECT_EQ(runs, 1);
    const auto atOnce = CPoolTask::start(nullptr, [&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    atOnce->finish();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace zubarc::test
