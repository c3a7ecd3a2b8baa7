#include "Korvid_Semaphore.h"

#include "Korvid_GeneralErrors.h"

#include <cerrno>
#include <fcntl.h>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.Semaphore";

} // namespace

Semaphore::Semaphore(std::string name, sem_t* handle) : _name(std::move(name)), _handle(handle) {}

Semaphore::~Semaphore() {
    if (_handle != nullptr)
        ::sem_close(_handle);
}

std::shared_ptr<Semaphore> Semaphore::create(const std::string& name) {
    sem_t* handle = ::sem_open(name.c_str(), O_CREAT | O_EXCL, 0600, 0);
    if (handle == SEM_FAILED)
        throw GeneralErrors::functionFailed(kComponent, "create", "sem_open", GeneralErrors::errorText(errno));
    return std::shared_ptr<Semaphore>(new Semaphore(name, handle));
}

std::shared_ptr<Semaphore> Semaphore::open(const std::string& name) {
    sem_t* handle = ::sem_open(name.c_str(), 0);
    if (handle == SEM_FAILED)
        throw GeneralErrors::functionFailed(kComponent, "open", "sem_open", GeneralErrors::errorText(errno));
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

bool Semaphore::decrement(int (*function)(sem_t*), const char* functionName) {
    for (;;) {
        if (function(_handle) >= 0)
            return true;
        if (errno != EINTR)
            throw GeneralErrors::functionFailed(kComponent, kComponent, functionName, GeneralErrors::errorText(errno));
    }
}

} // namespace Korvid
