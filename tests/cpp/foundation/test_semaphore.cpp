/*
 * Exercises named semaphores that live in the system under their name, apart from the objects that
 * refer to them. The fixture hands out names and unlinks them after each test, so a failed test
 * leaves nothing behind. The tests then follow the value through posting and the three ways of
 * waiting, across a signal, a second process and a time limit.
 */
#include "Korvid_Error.h"
#include "Korvid_Semaphore.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace KORVID_UNITY_ID {

using Korvid::Error;
using Korvid::Semaphore;
using KorvidTest::caught;

namespace {

class SemaphoreTest : public ::testing::Test {
protected:
    // The process id keeps concurrent test runs apart and the counter keeps names apart within one
    // run. The name is recorded before it is used, so TearDown also covers a test that stops
    // halfway.
    std::string uniqueName() {
        static std::atomic<int> counter{0};
        std::string name = "/korvid_test_sem_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        _names.push_back(name);
        return name;
    }
    // Names a test has already unlinked are harmless here, since unlink returns false for them
    // instead of raising.
    void TearDown() override {
        for (const auto& name : _names)
            Semaphore::unlink(name);
    }

private:
    std::vector<std::string> _names;
};

void expectFailure(const Error& error, const std::string& message) {
    KorvidTest::expectError(error, "Korvid.Semaphore", "GeneralErrors", 1, message);
}

// An empty handler is needed: ignoring the signal would not interrupt the wait, and the default
// action of SIGUSR1 would end the process.
void ignoreSignal(int) {}

} // namespace

// The inner block ends the object's life while the name goes on existing, until unlink takes it
// away. Only the first unlink reports true.
TEST_F(SemaphoreTest, NamesOutliveTheObjects) {
    std::string name = uniqueName();
    EXPECT_FALSE(Semaphore::exists(name));
    expectFailure(caught([&] { Semaphore::open(name); }),
                  "the function sem_open failed with error No such file or directory [open].");
    {
        auto semaphore = Semaphore::create(name);
        EXPECT_EQ(semaphore->name(), name);
        EXPECT_TRUE(Semaphore::exists(name));
        expectFailure(caught([&] { Semaphore::create(name); }),
                      "the function sem_open failed with error File exists [create].");
    }
    EXPECT_TRUE(Semaphore::exists(name));
    EXPECT_TRUE(Semaphore::unlink(name));
    EXPECT_FALSE(Semaphore::exists(name));
    EXPECT_FALSE(Semaphore::unlink(name));
}

// The value goes 0, 1, 0, 1, 0, so each successful take uses up exactly one post.
TEST_F(SemaphoreTest, TryWaitRaisesAtZero) {
    auto semaphore = Semaphore::create(uniqueName());
    const std::string atZero = "the function sem_trywait failed with error Resource temporarily unavailable "
                               "[Korvid.Semaphore].";
    expectFailure(caught([&] { semaphore->tryWait(); }), atZero);
    EXPECT_TRUE(semaphore->post());
    EXPECT_TRUE(semaphore->tryWait());
    expectFailure(caught([&] { semaphore->tryWait(); }), atZero);
    EXPECT_TRUE(semaphore->post());
    EXPECT_TRUE(semaphore->wait());
}

TEST_F(SemaphoreTest, WaitResumesAfterASignal) {
    auto semaphore = Semaphore::create(uniqueName());
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = ignoreSignal; // no SA_RESTART: sem_wait returns EINTR
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    std::atomic<bool> done{false};
    pthread_t waiter{};
    std::thread thread([&] {
        waiter = ::pthread_self();
        semaphore->wait();
        done = true;
    });
    // Gives the thread time to block in wait, so that the signal finds it there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (waiter == pthread_t{})
        std::this_thread::yield();
    ::pthread_kill(waiter, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The value is still 0, so a wait that returned on the interruption would already have set
    // done.
    EXPECT_FALSE(done);
    semaphore->post();
    thread.join();
    EXPECT_TRUE(done);
    ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST_F(SemaphoreTest, AnotherProcessPostsByName) {
    std::string name = uniqueName();
    auto semaphore = Semaphore::create(name);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the fixture's TearDown, which would
    // unlink the name, nor the rest of the test program.
    if (child == 0) {
        bool posted = Semaphore::open(name)->post();
        ::_exit(posted ? 0 : 1);
    }
    // Blocks until the child's post arrives, which also proves that the name led both processes to
    // the same semaphore.
    EXPECT_TRUE(semaphore->wait());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SemaphoreTest, WaitForEndsWhenTheTimeRunsOutOrTheValueCanBeTaken) {
    auto semaphore = Semaphore::create(uniqueName());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore->waitFor(50));
    // The bound is 10 ms below the requested 50 to allow for differences between clocks and
    // rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_FALSE(semaphore->waitFor(0));

    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        semaphore->post();
    });
    // The 5000 ms are only an upper limit; the post after about 20 ms ends the wait.
    EXPECT_TRUE(semaphore->waitFor(5000));
    poster.join();
    ASSERT_TRUE(semaphore->post());
    // With a time of 0 the value is still taken if it is there, whereas the same call at value 0
    // returned false.
    EXPECT_TRUE(semaphore->waitFor(0));
}

} // namespace KORVID_UNITY_ID
