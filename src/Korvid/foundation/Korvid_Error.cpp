/*
 * Composes an exception's one-line text from its six fields and reads such a line back into an
 * exception. make adds the host and process names to the caller's fields, the constructor builds
 * the text, and parse splits it at the same separators, so the two must change together. The
 * process name is shared state behind a mutex; until one is set, the pid stands in for it.
 */
#include "Korvid_Error.h"

#include "Korvid_StringHelper.h"

#include <mutex>
#include <unistd.h>

namespace Korvid {

namespace {

// Client threads of the commit database server make errors while the host
// may rename the process; the name is guarded rather than read bare.
std::mutex processNameMutex;
// Empty until setProcessName is called; an empty string set there still counts as a name.
std::optional<std::string> processNameSet;

std::string currentProcessName() {
    {
        // The name is copied out while the lock is held; the inner block frees the lock before the
        // fallback is built.
        std::lock_guard<std::mutex> lock(processNameMutex);
        if (processNameSet)
            return *processNameSet;
    }
    return "pid(" + std::to_string(static_cast<long long>(::getpid())) + ")";
}

} // namespace

Error::Error(std::string hostname, std::string processName, std::string component, std::string domain,
             int64_t code, std::string message)
    : _hostname(std::move(hostname)),
      _processName(std::move(processName)),
      _component(std::move(component)),
      _domain(std::move(domain)),
      _code(code),
      _message(std::move(message)) {
    // The 32 spare bytes cover seven separator characters and a 64-bit code of at most 20
    // characters.
    _what.reserve(_processName.size() + _hostname.size() + _component.size() + _domain.size() +
                  _message.size() + 32);
    _what += '[';
    _what += _processName;
    _what += '@';
    _what += _hostname;
    _what += "]:";
    _what += _component;
    _what += ':';
    _what += _domain;
    _what += ':';
    _what += std::to_string(_code);
    _what += ':';
    _what += _message;
}

Error::~Error() = default;

Error Error::make(const std::string& component, const std::string& domain, int64_t code,
                  const std::string& message) {
    return Error(queryHostName(), currentProcessName(), component, domain, code, message);
}

const char* Error::what() const noexcept { return _what.c_str(); }

std::string Error::explained() const {
    return "The process " + _processName + " on host " + _hostname +
           " has raised an exception in the component " + _component + " shouting " + _message + " [" +
           _domain + ":" + std::to_string(_code) + "].";
}

std::optional<Error> Error::parse(const std::string& text) {
    std::vector<std::string> pieces = StringHelper::split(text, ':');
    if (pieces.size() < 5)
        return std::nullopt;
    const std::string& where = pieces[0];
    // The size test comes first because front and back need a non-empty string.
    if (where.size() < 2 || where.front() != '[' || where.back() != ']')
        return std::nullopt;
    std::vector<std::string> names = StringHelper::split(where.substr(1, where.size() - 2), '@');
    if (names.size() != 2)
        return std::nullopt;
    // std::stoi's invalid_argument and out_of_range are meant to reach the caller.
    int64_t code = std::stoi(pieces[3]);
    // Splitting also cut the message at its own colons: pieces "a" and "b" are joined again as
    // "a:b".
    std::vector<std::string> messagePieces(pieces.begin() + 4, pieces.end());
    std::string message = StringHelper::join(messagePieces, ":");
    // The text names the process before the host, while the constructor takes the host first.
    return Error(names[1], names[0], pieces[1], pieces[2], code, message);
}

void Error::setProcessName(const std::string& name) {
    std::lock_guard<std::mutex> lock(processNameMutex);
    processNameSet = name;
}

std::string queryHostName() {
    char buffer[1024];
    if (::gethostname(buffer, sizeof buffer) != 0)
        return "noname";
    // A truncated host name may come back without a terminator.
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

} // namespace Korvid
