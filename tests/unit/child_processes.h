// Several programs at the same time, for the tests that race real processes against one
// database or folder: each child runs its work and exits with the work's result.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

// Runs work(id) for every id in a process of its own, all at once, then calls started (when
// given) in this process, and waits for every child; each must exit with status 0.
inline void RunInProcesses(const std::vector<int>& ids, const std::function<int(int)>& work,
                           const std::function<void()>& started = {}) {
    std::vector<pid_t> children;
    for (int id : ids) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(work(id));
        children.push_back(pid);
    }
    if (started) started();
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
}
