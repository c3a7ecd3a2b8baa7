// The socket and its system-call wrappers: every call repeats on EINTR and
// turns any other failure into the Error of the function it names.
#include "Korvid_Socket.h"

#include "Korvid_GeneralErrors.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace Korvid {

namespace {

const std::string kSocketComponent = "Korvid.Socket";

Error systemError(const std::string& context, const char* function, const std::string& text) {
    return GeneralErrors::functionFailed(kSocketComponent, context, function, text);
}

Error errnoError(const std::string& context, const char* function, int errorNumber) {
    return systemError(context, function, GeneralErrors::errorText(errorNumber));
}

// Calls `call` until it does not fail with EINTR; a negative result raises.
// A thread with a WaitCheck asks it after each signal.
template <class Call>
auto retryOnInterrupt(const std::string& context, const char* function, const Call& call) {
    for (;;) {
        auto result = call();
        if (result >= 0)
            return result;
        if (errno != EINTR)
            throw errnoError(context, function, errno);
        WaitCheck::poll(kSocketComponent, context);
    }
}

// A send of the thread waits for its peer: its pause lets go of what it
// holds for the send, then its check is asked.
void sendWaits(const std::string& context) {
    WaitCheck::pause();
    WaitCheck::poll(kSocketComponent, context);
}

// The same for a blocking call on a descriptor whose waits run in slices
// (SO_RCVTIMEO and SO_SNDTIMEO of a WaitCheck slice): the end of a slice is
// EAGAIN, after which the thread's check is asked (after its pause, for a
// send) and the call goes on. On a descriptor made non-blocking since,
// EAGAIN stays the error it was.
template <class Call>
auto retrySliced(const std::string& context, const char* function, int descriptor, bool sliced, const Call& call,
                 bool sends = false) {
    for (;;) {
        auto result = call();
        if (result >= 0)
            return result;
        const int error = errno;
        const bool sliceEnded = sliced && (error == EAGAIN || error == EWOULDBLOCK) &&
                                (::fcntl(descriptor, F_GETFL) & O_NONBLOCK) == 0;
        if (error != EINTR && !sliceEnded)
            throw errnoError(context, function, error);
        if (sends)
            sendWaits(context);
        else
            WaitCheck::poll(kSocketComponent, context);
    }
}

int safeSocket(const std::string& context, int domain, int type, int protocol) {
    return retryOnInterrupt(context, "socket", [&] { return ::socket(domain, type, protocol); });
}

void safeBind(const std::string& context, int descriptor, const sockaddr* address, socklen_t length) {
    retryOnInterrupt(context, "bind", [&] { return ::bind(descriptor, address, length); });
}

void safeListen(const std::string& context, int descriptor, int backlog) {
    retryOnInterrupt(context, "listen", [&] { return ::listen(descriptor, backlog); });
}

int safeAccept(const std::string& context, int descriptor) {
    return retryOnInterrupt(context, "accept", [&] { return ::accept(descriptor, nullptr, nullptr); });
}

void safeGetSockname(const std::string& context, int descriptor, sockaddr* address, socklen_t* length) {
    retryOnInterrupt(context, "getsockname", [&] { return ::getsockname(descriptor, address, length); });
}

void safeGetPeername(const std::string& context, int descriptor, sockaddr* address, socklen_t* length) {
    retryOnInterrupt(context, "getpeername", [&] { return ::getpeername(descriptor, address, length); });
}

void safeSetSockOpt(const std::string& context, int descriptor, int level, int name, const void* value,
                    socklen_t length) {
    retryOnInterrupt(context, "setsockopt", [&] { return ::setsockopt(descriptor, level, name, value, length); });
}

void safeGetSockOpt(const std::string& context, int descriptor, int level, int name, void* value, socklen_t* length) {
    retryOnInterrupt(context, "getsockopt", [&] { return ::getsockopt(descriptor, level, name, value, length); });
}

void safeShutdown(const std::string& context, int descriptor, int how) {
    retryOnInterrupt(context, "shutdown", [&] { return ::shutdown(descriptor, how); });
}

// Bounds each blocking receive, send and UNIX connect of the descriptor to
// one slice, so that a waiting thread can ask its check.
void sliceWaits(const std::string& context, int descriptor) {
    const timeval slice{0, WaitCheck::sliceMilliseconds * 1000};
    safeSetSockOpt(context, descriptor, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    safeSetSockOpt(context, descriptor, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
}

// Closes a descriptor made by a factory whose later step failed.
class DescriptorGuard {
public:
    explicit DescriptorGuard(int descriptor) : _descriptor(descriptor) {}
    ~DescriptorGuard() {
        if (_descriptor != -1)
            ::close(_descriptor);
    }
    DescriptorGuard(const DescriptorGuard&) = delete;
    DescriptorGuard& operator=(const DescriptorGuard&) = delete;
    int get() const { return _descriptor; }
    int release() { return std::exchange(_descriptor, -1); }

private:
    int _descriptor;
};

struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() {
        if (first)
            ::freeaddrinfo(first);
    }
};

void resolve(AddressList& list, const std::string& context, const std::string& host, const std::string& service,
             int flags) {
    addrinfo hints{};
    hints.ai_flags = flags;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list.first);
    if (status != 0)
        throw systemError(context, "getaddrinfo", ::gai_strerror(status));
}

std::string formatInetAddress(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {0};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// a.b.c.d:port of the local end, or of the peer's.
std::string inetName(const std::string& context, int descriptor, bool peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (peer)
        safeGetPeername(context, descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    else
        safeGetSockname(context, descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return formatInetAddress(address);
}

// The path a UNIX socket is bound to, empty for one that is not.
std::string localPath(const std::string& context, int descriptor) {
    sockaddr_un address{};
    socklen_t length = sizeof address;
    safeGetSockname(context, descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return std::string(address.sun_path, ::strnlen(address.sun_path, sizeof address.sun_path));
}

// The path as a context text: a NUL would end what() early, so it is spelled.
std::string pathDescription(const std::string& path) {
    std::string text = "Socket(";
    for (char c : path) {
        if (c == '\0')
            text += "\\0";
        else
            text += c;
    }
    return text + ")";
}

// A UNIX address for the path, or the Error naming why there is none. The
// kernel would take an empty path as an abstract name and a longer one cut
// short: both would address another socket than the one asked for.
sockaddr_un localAddress(const std::string& path, const std::string& context, const char* function) {
    sockaddr_un address{};
    if (path.empty())
        throw systemError(context, function, "the path is empty");
    if (path.find('\0') != std::string::npos)
        throw systemError(context, function, "the path holds a NUL byte");
    if (path.size() >= sizeof address.sun_path)
        throw systemError(context, function,
                          "the path is " + std::to_string(path.size()) + " bytes long, a UNIX socket path holds " +
                              std::to_string(sizeof address.sun_path - 1) + " at most");
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

timespec toTimespec(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

// Waits until the descriptor reports one of `events` (or an error or hang-up,
// which count as ready, as they do in select's sets). After an interruption
// the wait either starts over with the whole timeout or, when `shorten`,
// waits only for what is left of it. A thread with a WaitCheck waits in
// slices and asks it after each one and after each signal.
bool waitFor(int descriptor, short events, int32_t timeout, bool shorten, const std::string& context) {
    if (timeout < 0)
        throw errnoError(context, "select", EINVAL);
    const bool checked = WaitCheck::installed() != nullptr;
    const auto whole = std::chrono::nanoseconds(std::chrono::seconds(timeout));
    const auto slice = std::chrono::nanoseconds(std::chrono::milliseconds(WaitCheck::sliceMilliseconds));
    auto deadline = std::chrono::steady_clock::now() + whole;
    auto left = whole;
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const auto waited = checked ? std::min(left, slice) : left;
        timespec wait = toTimespec(waited);
        const int result = ::ppoll(&entry, 1, &wait, nullptr);
        if (result > 0) {
            if (entry.revents & POLLNVAL)
                throw errnoError(context, "select", EBADF);
            return true;
        }
        if (result < 0 && errno != EINTR)
            throw errnoError(context, "select", errno);
        if (result == 0 && waited == left)
            return false;
        if (checked)
            WaitCheck::poll(kSocketComponent, context);
        const auto now = std::chrono::steady_clock::now();
        if (result < 0 && !shorten)
            deadline = now + whole;
        left = std::max(std::chrono::nanoseconds(0), std::chrono::nanoseconds(deadline - now));
    }
}

} // namespace

Socket::Socket(int32_t descriptor, int32_t family, std::string description)
    : _family(family), _descriptor(descriptor), _description(std::move(description)) {}

Socket::Socket(int32_t descriptor, int32_t family) : _family(family), _descriptor(descriptor) {
    // The context of this first call is the description not set yet.
    _description =
        "Socket(" +
        (family == AF_INET ? inetName(_description, descriptor, false) : localPath(_description, descriptor)) + ")";
}

Socket::~Socket() { close(); }

std::shared_ptr<Socket> Socket::connectLocal(const std::string& path) {
    std::string description = pathDescription(path);
    const sockaddr_un address = localAddress(path, description, "connect");
    DescriptorGuard descriptor(safeSocket(description, AF_UNIX, SOCK_STREAM, 0));
    // A listener whose backlog is full (a stopped server) keeps connect
    // waiting: a checked thread waits in slices.
    const bool sliced = WaitCheck::installed() != nullptr;
    if (sliced)
        sliceWaits(description, descriptor.get());
    retrySliced(description, "connect", descriptor.get(), sliced, [&] {
        return ::connect(descriptor.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    });
    // The thread that connects uses the connection: a vanished peer must be
    // an error there, never a signal.
    blockSigPipe(true);
    auto socket = std::make_shared<Socket>(descriptor.release(), AF_UNIX, std::move(description));
    socket->_sliced = sliced;
    return socket;
}

std::shared_ptr<Socket> Socket::createPassiveLocal(const std::string& path) {
    std::string description = pathDescription(path);
    const sockaddr_un address = localAddress(path, description, "bind");
    DescriptorGuard descriptor(safeSocket(description, AF_UNIX, SOCK_STREAM, 0));
    safeBind(description, descriptor.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Until listen the socket refuses connections, so no client can slip in
    // before the mode is narrowed.
    if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw errnoError(description, "chmod", error);
    }
    return std::make_shared<Socket>(descriptor.release(), AF_UNIX, std::move(description));
}

std::shared_ptr<Socket> Socket::connect(const std::string& host, const std::string& service, int32_t timeout) {
    const std::string description = "Socket(" + host + ":" + service + ")";
    AddressList list;
    resolve(list, description, host, service, AI_V4MAPPED | AI_ADDRCONFIG);
    const addrinfo& first = *list.first;
    DescriptorGuard descriptor(safeSocket(description, first.ai_family, first.ai_socktype, first.ai_protocol));
    if (::fcntl(descriptor.get(), F_SETFL, O_NONBLOCK) == -1)
        throw errnoError(description, "fcntl", errno);
    if (::connect(descriptor.get(), first.ai_addr, first.ai_addrlen) == -1 && errno != EINPROGRESS)
        throw errnoError(description, "connect", errno);
    if (!waitFor(descriptor.get(), POLLOUT, timeout, true, description))
        throw systemError(description, "select", "Timeout");
    int pending = 0;
    socklen_t length = sizeof pending;
    safeGetSockOpt(description, descriptor.get(), SOL_SOCKET, SO_ERROR, &pending, &length);
    if (pending != 0)
        throw errnoError(description, "connect", pending);
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    ::fcntl(descriptor.get(), F_SETFL, flags & ~O_NONBLOCK);
    auto socket = std::make_shared<Socket>(descriptor.get(), first.ai_family);
    descriptor.release();
    blockSigPipe(true);
    return socket;
}

std::shared_ptr<Socket> Socket::createPassiveInet(const std::string& host, const std::string& service) {
    const std::string description = "Socket(" + host + ":" + service + ")";
    AddressList list;
    resolve(list, description, host, service, AI_PASSIVE | AI_ADDRCONFIG);
    const addrinfo& first = *list.first;
    DescriptorGuard descriptor(safeSocket(description, first.ai_family, first.ai_socktype, first.ai_protocol));
    const int reuse = 1;
    safeSetSockOpt(description, descriptor.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    safeBind(description, descriptor.get(), first.ai_addr, first.ai_addrlen);
    auto socket = std::make_shared<Socket>(descriptor.get(), first.ai_family);
    descriptor.release();
    return socket;
}

void Socket::close() {
    if (_descriptor == -1)
        return;
    ::close(_descriptor);
    _descriptor = -1;
}

void Socket::listen(int32_t backlog) { safeListen(_description, _descriptor, backlog); }

std::shared_ptr<Socket> Socket::accept() {
    const int client = safeAccept(_description, _descriptor);
    if (_family == AF_UNIX)
        return std::make_shared<Socket>(client, AF_UNIX, _description);
    DescriptorGuard guard(client);
    auto socket = std::make_shared<Socket>(client, _family);
    guard.release();
    return socket;
}

std::shared_ptr<Socket> Socket::acceptNonBlock(int32_t timeout) {
    if (_descriptor == -1)
        throw systemError("acceptNonBlock", "select", "the socket is closed");
    if (!waitFor(_descriptor, POLLIN, timeout, false, "acceptNonBlock"))
        return nullptr;
    for (;;) {
        const int client = ::accept(_descriptor, nullptr, nullptr);
        if (client >= 0) {
            if (_family == AF_UNIX)
                return std::make_shared<Socket>(client, AF_UNIX, _description);
            DescriptorGuard guard(client);
            auto socket = std::make_shared<Socket>(client, _family);
            guard.release();
            return socket;
        }
        // The client that made the socket ready may have reset meanwhile: a
        // server facing hostile peers goes on.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
            return nullptr;
        if (errno != EINTR)
            throw errnoError(_description, "accept", errno);
    }
}

bool Socket::isOutOfDescriptors(const Error& error) {
    if (error.component() != kSocketComponent || error.domain() != GeneralErrors::domain ||
        error.code() != static_cast<int64_t>(GeneralErrors::Code::functionFailed))
        return false;
    for (const int errorNumber : {EMFILE, ENFILE}) {
        const std::string start = "the function accept failed with error " + GeneralErrors::errorText(errorNumber) + " [";
        if (error.message().compare(0, start.size(), start) == 0)
            return true;
    }
    return false;
}

bool Socket::waitReadable(int32_t timeout) {
    if (_descriptor == -1)
        throw systemError("waitReadable", "select", "the socket is closed");
    return waitFor(_descriptor, POLLIN, timeout, false, "waitReadable");
}

void Socket::sliceForCheckedThread() {
    if (_sliced || (WaitCheck::installed() == nullptr && !WaitCheck::pausing()) || _descriptor == -1)
        return;
    sliceWaits(_description, _descriptor);
    _sliced = true;
}

uint64_t Socket::recv(uint8_t* buffer, uint64_t size) {
    sliceForCheckedThread();
    return static_cast<uint64_t>(retrySliced(_description, "recv", _descriptor, _sliced,
                                             [&] { return ::recv(_descriptor, buffer, size, 0); }));
}

int64_t Socket::recvReady(uint8_t* buffer, uint64_t size) {
    for (;;) {
        const ssize_t n = ::recv(_descriptor, buffer, size, MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return -1;
        if (errno != EINTR)
            throw errnoError(_description, "recv", errno);
    }
}

uint64_t Socket::send(const uint8_t* data, uint64_t size) {
    sliceForCheckedThread();
    uint64_t sent = 0;
    while (sent < size) {
        const ssize_t n = retrySliced(
            _description, "send", _descriptor, _sliced,
            [&] { return ::send(_descriptor, data + sent, size - sent, MSG_NOSIGNAL); }, true);
        if (n == 0)
            throw systemError("send", "send", "the peer accepted no byte");
        sent += static_cast<uint64_t>(n);
        // A sliced send that ends early ran out of its slice.
        if (_sliced && sent < size)
            sendWaits(_description);
    }
    return sent;
}

uint64_t Socket::sendParts(const Part* parts, uint64_t count) {
    sliceForCheckedThread();
    // A message is a few parts: they stay on the stack.
    iovec few[16];
    std::vector<iovec> many;
    iovec* vectors = few;
    if (count > std::size(few)) {
        many.resize(count);
        vectors = many.data();
    }
    std::size_t used = 0;
    uint64_t total = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (parts[i].size == 0)
            continue;
        vectors[used++] = iovec{const_cast<uint8_t*>(parts[i].data), parts[i].size};
        total += parts[i].size;
    }
    std::size_t first = 0;
    while (first < used) {
        msghdr message{};
        message.msg_iov = vectors + first;
        message.msg_iovlen = std::min<std::size_t>(used - first, IOV_MAX);
        uint64_t n = static_cast<uint64_t>(retrySliced(
            _description, "send", _descriptor, _sliced,
            [&] { return ::sendmsg(_descriptor, &message, MSG_NOSIGNAL); }, true));
        if (n == 0)
            throw systemError("send", "send", "the peer accepted no byte");
        // Drop what went out; a part sent halfway goes on where it stopped.
        while (first < used && n >= vectors[first].iov_len)
            n -= vectors[first++].iov_len;
        if (n > 0) {
            vectors[first].iov_base = static_cast<uint8_t*>(vectors[first].iov_base) + n;
            vectors[first].iov_len -= n;
        }
        if (_sliced && first < used)
            sendWaits(_description);
    }
    return total;
}

std::string Socket::peername() const {
    return _family == AF_INET ? inetName(_description, _descriptor, true) : std::to_string(_descriptor);
}

std::string Socket::sockname() const {
    return _family == AF_INET ? inetName(_description, _descriptor, false) : localPath(_description, _descriptor);
}

void Socket::setNoDelay(bool flag) {
    if (_family != AF_INET)
        return;
    const int value = flag ? 1 : 0;
    safeSetSockOpt(_description, _descriptor, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value);
}

bool Socket::noDelay() const {
    if (_family != AF_INET)
        return true;
    int value = 0;
    socklen_t length = sizeof value;
    safeGetSockOpt(_description, _descriptor, IPPROTO_TCP, TCP_NODELAY, &value, &length);
    return value != 0;
}

int Socket::setNonBlock(bool flag) {
    const int flags = ::fcntl(_descriptor, F_GETFL);
    if (flags == -1)
        throw errnoError("setNonBlock", "fcntl", errno);
    const int result = ::fcntl(_descriptor, F_SETFL, flag ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
    if (result == -1)
        throw errnoError("setNonBlock", "fcntl", errno);
    return result;
}

bool Socket::isNonBlock() const { return (::fcntl(_descriptor, F_GETFL) & O_NONBLOCK) != 0; }

void Socket::shutdown(int32_t how) {
    const int mode = how == 1 ? SHUT_WR : how == 2 ? SHUT_RDWR : SHUT_RD;
    safeShutdown(_description, _descriptor, mode);
}

void Socket::blockSigPipe(bool flag) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    ::pthread_sigmask(flag ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

bool Socket::isSigPipeBlocked() {
    sigset_t set;
    sigemptyset(&set);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &set);
    return sigismember(&set, SIGPIPE) == 1;
}

} // namespace Korvid
