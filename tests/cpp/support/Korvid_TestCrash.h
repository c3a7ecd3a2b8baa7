#pragma once

// The crash tests' child process: it works until it is killed with SIGKILL
// at a random point after its first step.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

namespace KorvidTest {

// Runs `work` in a child, which writes one byte to the descriptor it is
// given after each step it finishes and never returns. Once the first step
// is done (5 s at most), the child runs a random 0 to 20 ms more and is
// killed. Returns the steps it reported, or -1 when it ended on its own
// (its wait status is then in `status`).
inline int64_t killAtRandomPoint(std::mt19937& random, const std::function<void(int progress)>& work,
                                 int& status) {
    int progress[2];
    if (::pipe(progress) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::close(progress[0]);
        work(progress[1]);
        ::_exit(4);
    }
    ::close(progress[1]);
    pollfd first{progress[0], POLLIN, 0};
    ::poll(&first, 1, 5000);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(child, SIGKILL);
    int64_t steps = 0;
    char bytes[256];
    ssize_t n;
    while ((n = ::read(progress[0], bytes, sizeof bytes)) > 0)
        steps += n;
    ::close(progress[0]);
    status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        return -1;
    return steps;
}

} // namespace KorvidTest
