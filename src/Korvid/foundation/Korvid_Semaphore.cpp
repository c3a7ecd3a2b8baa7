/*
 * Wraps a named POSIX semaphore whose handle comes from create or open and is closed by the
 * destructor. The waits and post act on that handle, while exists and unlink need just the name.
 * Failing to get a handle raises with the system's error text, and so does a failed wait, except
 * that a timed wait answers false on time-out or signal.
 */
#include "Korvid_Semaphore.h"

#include "Korvid_GeneralErrors.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>

namespace Korvid {

namespace {

const std::string kSemaphoreComponent = "Korvid.Semaphore";

} // namespace

Semaphore::Semaphore(std::string name, sem_t* handle) : _name(std::move(name)), _handle(handle) {}

Semaphore::~Semaphore() {
    if (_handle != nullptr)
        ::sem_close(_handle);
}

std::shared_ptr<Semaphore> Semaphore::create(const std::string& name) {
    // O_EXCL makes a name in use fail instead of joining its semaphore.
    sem_t* handle = ::sem_open(name.c_str(), O_CREAT | O_EXCL, 0600, 0);
    if (handle == SEM_FAILED)
        throw GeneralErrors::functionFailed(kSemaphoreComponent, "create", "sem_open", GeneralErrors::errorText(errno));
    return std::shared_ptr<Semaphore>(new Semaphore(name, handle));
}

std::shared_ptr<Semaphore> Semaphore::open(const std::string& name) {
    sem_t* handle = ::sem_open(name.c_str(), 0);
    if (handle == SEM_FAILED)
        throw GeneralErrors::functionFailed(kSemaphoreComponent, "open", "sem_open", GeneralErrors::errorText(errno));
    return std::shared_ptr<Semaphore>(new Semaphore(name, handle));
}

bool Semaphore::exists(const std::string& name) {
    sem_t* handle = ::sem_open(name.c_str(), 0);
    if (handle == SEM_FAILED)
        return false;
    ::sem_close(handle);
    return true;
}

bool Semaphore::unlink(const std::string& name) { return ::sem_unlink(name.c_str()) != -1; }

bool Semaphore::post() { return ::sem_post(_handle) != -1; }

bool Semaphore::wait() { return decrement(::sem_wait, "sem_wait"); }

bool Semaphore::tryWait() { return decrement(::sem_trywait, "sem_trywait"); }

bool Semaphore::waitFor(int32_t milliseconds) {
    struct timespec deadline {};
    ::clock_gettime(CLOCK_REALTIME, &deadline);
    // sem_timedwait takes an absolute wall-clock time, so the delay is added to now. Whole seconds
    // are carried over because tv_nsec must stay below 1000000000: 1500 ms at 700000000 ns makes
    // 2200000000, so 2 s more and 200000000 ns. A negative delay counts as 0.
    const int64_t nanoseconds = deadline.tv_nsec + static_cast<int64_t>(milliseconds > 0 ? milliseconds : 0) * 1000000;
    deadline.tv_sec += static_cast<time_t>(nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    if (::sem_timedwait(_handle, &deadline) >= 0)
        return true;
    if (errno == ETIMEDOUT || errno == EINTR)
        return false;
    throw GeneralErrors::functionFailed(kSemaphoreComponent, kSemaphoreComponent, "sem_timedwait", GeneralErrors::errorText(errno));
}

bool Semaphore::decrement(int (*function)(sem_t*), const char* functionName) {
    for (;;) {
        if (function(_handle) >= 0)
            return true;
        // A signal restarts the call; any other errno raises, including the EAGAIN of sem_trywait
        // at value 0.
        if (errno != EINTR)
            throw GeneralErrors::functionFailed(kSemaphoreComponent, kSemaphoreComponent, functionName, GeneralErrors::errorText(errno));
    }
}

} // namespace Korvid
