#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "plinkhalt2lib/Plinkhalt2.h"

namespace {

// The children of this process's threads, as the kernel lists them.
std::string children() {
    std::string all;
    std::ifstream tasks("/proc/self/task/" + std::to_string(::getpid()) + "/children");
    std::getline(tasks, all);
    return all;
}

TEST(Plinkhalt2, StartSucceedsWithoutStartingAProcess) {
    const std::string before = children();
    {
        auto first = newPlinkhalt2();
        EXPECT_TRUE(first->start());
        EXPECT_TRUE(first->isStarted());
        // A page entered again replaces its suppressor with a new one.
        first = newPlinkhalt2();
        EXPECT_FALSE(first->isStarted());
        EXPECT_TRUE(first->start());
        EXPECT_EQ(children(), before);
    }
    EXPECT_EQ(children(), before);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
