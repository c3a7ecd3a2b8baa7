// The wire next to the sockets it runs on, measured in the same run: round
// trips of a Ping (34 bytes each way) next to a raw ping-pong of the same
// bytes, and a 1 GiB blob upload in CallBlobStreamWrite packets next to a raw
// send of the same bytes, over a UNIX socket and over loopback TCP.
//
//   korvid_bench_rpc [ROUNDS] [MEBIBYTES] [PACKET_KIB]
//   (defaults: 20000 round trips, 1024 MiB in packets of 4096 KiB)
#include "Korvid_RPCConnection.h"
#include "Korvid_RPCPacketDatabaseCalls.h"
#include "Korvid_RPCPacketDocumentCalls.h"
#include "Korvid_RPCPacketReturns.h"
#include "Korvid_RPCProtocol.h"
#include "Korvid_RPCSideClientCall.h"
#include "Korvid_Socket.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_UUId.h"

#include "korvid_bench_sockets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

using namespace Korvid;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;
// The bytes of one upload packet, and of one raw receive.
uint64_t kChunk = uint64_t(4) << 20;

// A connected client and the server end of it, over a UNIX path or loopback.
struct Link {
    std::shared_ptr<Socket> client;
    std::shared_ptr<Socket> server;
};

Link connect(bool tcp, const std::string& path) {
    std::shared_ptr<Socket> passive;
    if (tcp)
        passive = Socket::createPassiveInet("127.0.0.1", "0");
    else
        passive = Socket::createPassiveLocal(path);
    passive->listen(16);
    Link link;
    if (tcp) {
        const std::string name = passive->sockname();
        link.client = Socket::connect("127.0.0.1", name.substr(name.rfind(':') + 1), 2);
        link.client->setNoDelay(true);
    } else {
        link.client = Socket::connectLocal(path);
    }
    link.server = passive->accept();
    link.server->setNoDelay(true);
    std::filesystem::remove(path);
    return link;
}

// The best of kRuns runs of each of the two, in seconds, each on a fresh
// link; the runs alternate, so a busy moment of the machine falls on both.
std::pair<double, double> best(bool tcp, const std::function<double(const Link&)>& korvid,
                               const std::function<double(const Link&)>& raw) {
    double fastest[2] = {1e30, 1e30};
    for (int i = 0; i < kRuns; ++i) {
        int which = 0;
        for (const auto* run : {&korvid, &raw}) {
            const std::string path = "/tmp/korvid-bench-rpc-" + std::to_string(::getpid()) + ".sock";
            fastest[which] = std::min(fastest[which], (*run)(connect(tcp, path)));
            ++which;
        }
    }
    return {fastest[0], fastest[1]};
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Pings through the connection, the server answering with ReturnPong.
double korvidPings(const Link& link, uint64_t rounds) {
    std::thread server([&] {
        Socket::blockSigPipe(true);
        auto connection = RPCConnection::make(link.server, RPCProtocol::makeRemoteCommitDatabasing());
        while (connection->receiveMessage()) {
            uint64_t size = 0;
            connection->receivePacket("Korvid.Bench", size);
            connection->sendReturn(RPCPacketReturnPong::make());
        }
    });
    auto connection = RPCConnection::make(link.client, RPCProtocol::makeRemoteCommitDatabasing());
    const auto start = Clock::now();
    for (uint64_t i = 0; i < rounds; ++i)
        RPCSideClientCall::expectReturnPong(connection->call("Korvid.Bench", RPCPacketCallPing::make()));
    const double spent = seconds(start);
    link.client->close();
    server.join();
    return spent;
}

// The same 34 bytes each way, straight on the sockets.
double rawPings(const Link& link, uint64_t rounds) {
    const auto codec = StreamTokenBinaryCodec::instance();
    const Blob ping = encodePacketMessage(codec->createEncoder(), codec, *RPCPacketCallPing::make());
    const Blob pong = encodePacketMessage(codec->createEncoder(), codec, *RPCPacketReturnPong::make());
    auto framed = [](const Blob& payload) {
        Blob frame(8, 0);
        frame[7] = static_cast<uint8_t>(payload.size());
        frame.insert(frame.end(), payload.begin(), payload.end());
        return frame;
    };
    const Blob request = framed(ping);
    const Blob reply = framed(pong);
    std::thread server([&] {
        Blob buffer(request.size());
        while (recvAll(link.server->descriptor(), buffer.data(), buffer.size()))
            sendAll(link.server->descriptor(), reply.data(), reply.size());
    });
    Blob buffer(reply.size());
    const auto start = Clock::now();
    for (uint64_t i = 0; i < rounds; ++i) {
        sendAll(link.client->descriptor(), request.data(), request.size());
        recvAll(link.client->descriptor(), buffer.data(), buffer.size());
    }
    const double spent = seconds(start);
    link.client->close();
    server.join();
    return spent;
}

// The blob in CallBlobStreamWrite packets, each answered with ReturnVoid once
// the server has decoded it. Each chunk is copied from the caller's bytes
// into the packet, as a client handed a pointer does.
double korvidUpload(const Link& link, const Blob& source) {
    std::thread server([&] {
        auto connection = RPCConnection::make(link.server, RPCProtocol::makeRemoteCommitDatabasing());
        uint64_t received = 0;
        while (connection->receiveMessage()) {
            uint64_t size = 0;
            const auto request = connection->receivePacket("Korvid.Bench", size);
            received += std::static_pointer_cast<RPCPacketCallBlobStreamWrite>(request)->data().size();
            connection->sendReturn(RPCPacketReturnVoid::make());
        }
        if (received != source.size())
            std::fprintf(stderr, "upload: %llu bytes arrived\n", static_cast<unsigned long long>(received));
    });
    auto connection = RPCConnection::make(link.client, RPCProtocol::makeRemoteCommitDatabasing());
    const UUId stream = UUId::create();
    const auto start = Clock::now();
    for (uint64_t offset = 0; offset < source.size(); offset += kChunk) {
        const uint64_t size = std::min(kChunk, source.size() - offset);
        Blob chunk(source.begin() + static_cast<std::ptrdiff_t>(offset),
                   source.begin() + static_cast<std::ptrdiff_t>(offset + size));
        RPCSideClientCall::expectReturnVoid(
            connection->call("Korvid.Bench", RPCPacketCallBlobStreamWrite::make(stream, std::move(chunk), offset)));
    }
    const double spent = seconds(start);
    link.client->close();
    server.join();
    return spent;
}

// The same bytes in one stream, received a packet's size at a time, then one
// byte back.
double rawUpload(const Link& link, const Blob& source) {
    std::thread server([&] {
        Blob buffer(kChunk);
        uint64_t left = source.size();
        while (left > 0) {
            const ssize_t n = ::recv(link.server->descriptor(), buffer.data(), std::min<uint64_t>(left, kChunk), 0);
            if (n <= 0)
                break;
            left -= static_cast<uint64_t>(n);
        }
        const uint8_t done = 1;
        sendAll(link.server->descriptor(), &done, 1);
    });
    const auto start = Clock::now();
    sendAll(link.client->descriptor(), source.data(), source.size());
    uint8_t done = 0;
    recvAll(link.client->descriptor(), &done, 1);
    const double spent = seconds(start);
    server.join();
    return spent;
}

void row(const char* what, double korvid, double raw, const char* unit, double scale) {
    std::printf("%-28s %12.2f %12.2f %8.2f\n", (std::string(what) + " (" + unit + ")").c_str(), korvid * scale,
                raw * scale, korvid / raw);
}

} // namespace

int main(int argc, char** argv) {
    const uint64_t rounds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000;
    const uint64_t mebibytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    if (argc > 3)
        kChunk = std::strtoull(argv[3], nullptr, 10) << 10;
    Socket::blockSigPipe(true);
    Blob source(mebibytes << 20);
    for (uint64_t i = 0; i < source.size(); i += 4096)
        source[i] = static_cast<uint8_t>(i >> 12);

    std::printf(
        "korvid_bench_rpc: best of %d alternating runs; %llu round trips, %llu MiB uploads in %llu KiB packets\n",
        kRuns, static_cast<unsigned long long>(rounds), static_cast<unsigned long long>(mebibytes),
        static_cast<unsigned long long>(kChunk >> 10));
    std::printf("%-28s %12s %12s %8s\n", "", "korvid", "raw", "ratio");
    for (const bool tcp : {false, true}) {
        const char* kind = tcp ? "TCP" : "UNIX";
        const auto [korvid, raw] = best(
            tcp, [&](const Link& link) { return korvidPings(link, rounds); },
            [&](const Link& link) { return rawPings(link, rounds); });
        row((std::string("ping round trip, ") + kind).c_str(), korvid, raw, "us", 1e6 / static_cast<double>(rounds));
    }
    for (const bool tcp : {false, true}) {
        const char* kind = tcp ? "TCP" : "UNIX";
        const auto [korvid, raw] = best(
            tcp, [&](const Link& link) { return korvidUpload(link, source); },
            [&](const Link& link) { return rawUpload(link, source); });
        const double gigabytes = static_cast<double>(source.size()) / 1e9;
        row((std::string("upload, ") + kind).c_str(), korvid, raw, "s", 1.0);
        std::printf("%-28s %12.2f %12.2f\n", "  GB/s", gigabytes / korvid, gigabytes / raw);
    }
    return 0;
}
