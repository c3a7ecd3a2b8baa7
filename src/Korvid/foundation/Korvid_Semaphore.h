#pragma once

#include <cstdint>
#include <memory>
#include <semaphore.h>
#include <string>

namespace Korvid {

// A named POSIX semaphore, so that processes on one machine can share a
// counter by agreeing on a name. Destruction closes the handle but leaves
// the name published until `unlink`.
class Semaphore {
public:
    ~Semaphore();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // A new semaphore of value 0 (the name must not be in use).
    static std::shared_ptr<Semaphore> create(const std::string& name);
    static std::shared_ptr<Semaphore> open(const std::string& name);
    static bool exists(const std::string& name);
    static bool unlink(const std::string& name);

    // False when the system refused; never raises.
    bool post();
    // Blocks while the value is 0; resumes after a signal.
    bool wait();
    // Raises when the value is 0.
    bool tryWait();
    // Waits at most `milliseconds`: true when decremented, false when the
    // time ran out or a signal came (so a host can look at its signals and
    // wait again); raises on any other failure.
    bool waitFor(int32_t milliseconds);

    const std::string& name() const { return _name; }

private:
    Semaphore(std::string name, sem_t* handle);
    bool decrement(int (*function)(sem_t*), const char* functionName);

    std::string _name;
    sem_t* _handle;
};

} // namespace Korvid
