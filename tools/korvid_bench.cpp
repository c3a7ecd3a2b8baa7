// Throughput of the digests, next to Python's hashlib and zlib on as many
// bytes in the same run, and of encoding and decoding a large double array
// through each codec, next to a plain memcpy of the same bytes.
#include "Korvid_Codec.h"
#include "Korvid_HashCRC32.h"
#include "Korvid_HashMD5.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_HashSHA256.h"
#include "Korvid_HashSHA3.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Korvid;

namespace {

// Best of a few runs, in MB/s (10^6 bytes per second).
double throughput(uint64_t bytes, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best)
            best = seconds;
    }
    return static_cast<double>(bytes) / best / 1e6;
}

// The same on the time this thread ran, which other work on a shared
// machine does not inflate; the digests' peer is timed alike.
double threadThroughput(uint64_t bytes, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        run();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + 1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
        if (seconds < best)
            best = seconds;
    }
    return static_cast<double>(bytes) / best / 1e6;
}

volatile uint64_t sink;

// MB/s of zlib.crc32 and of hashlib's digests over `bytes` bytes, best of
// five each on the thread's time, by name; empty when no interpreter runs.
std::map<std::string, double> pythonDigests(uint64_t bytes) {
    const char* configured = std::getenv("KORVID_PYTHON");
    const std::string python = configured ? configured : "/usr/bin/python3";
    const std::string script =
        "import hashlib, sys, time, zlib\n"
        "data = bytes(i * 131 + (i >> 9) & 255 for i in range(1 << 16)) * (int(sys.argv[1]) >> 16)\n"
        "def best(f):\n"
        "    times = []\n"
        "    for _ in range(5):\n"
        "        t = time.thread_time(); f(); times.append(time.thread_time() - t)\n"
        "    return len(data) / min(times) / 1e6\n"
        "print('crc32', best(lambda: zlib.crc32(data)))\n"
        "for name in ('md5', 'sha1', 'sha256', 'sha3_256', 'sha3_512'):\n"
        "    print(name, best(lambda: hashlib.new(name, data).digest()))\n";
    const std::string command = "'" + python + "' -c \"" + script + "\" " + std::to_string(bytes) + " 2>/dev/null";
    std::map<std::string, double> rates;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return rates;
    char name[32];
    double rate;
    while (std::fscanf(pipe, "%31s %lf", name, &rate) == 2)
        rates[name] = rate;
    if (pclose(pipe) != 0)
        rates.clear();
    return rates;
}

} // namespace

int main() {
    const uint64_t digestBytes = 64ull << 20;
    std::vector<uint8_t> data(digestBytes);
    for (uint64_t i = 0; i < digestBytes; ++i)
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));

    // The machine may be shared: both sides are measured in turns, several
    // times (KORVID_BENCH_ROUNDS, default 3), and each keeps its best.
    const char* roundsSetting = std::getenv("KORVID_BENCH_ROUNDS");
    const int rounds = roundsSetting && std::atoi(roundsSetting) > 0 ? std::atoi(roundsSetting) : 3;
    const char* path = std::getenv("KORVID_DIGEST_PATH");
    std::printf("digests over %llu MiB, best of %d rounds on thread time (peer: Python's zlib.crc32 and hashlib in the same run; "
                "korvid's path: %s)\n",
                static_cast<unsigned long long>(digestBytes >> 20), rounds, path ? path : "best of this processor");
    std::vector<std::pair<const char*, std::shared_ptr<Hashing>>> hashes = {
        {"crc32", HashCRC32::make()},       {"md5", HashMD5::make()},
        {"sha1", HashSHA1::make()},         {"sha256", HashSHA256::make()},
        {"sha3_256", HashSHA3::make(256)},  {"sha3_512", HashSHA3::make(512)}};
    std::map<std::string, double> peers;
    std::map<std::string, double> rates;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [name, rate] : pythonDigests(digestBytes))
            peers[name] = std::max(peers[name], rate);
        for (auto& [name, hashing] : hashes) {
            double rate = threadThroughput(digestBytes, [&] {
                hashing->reset();
                hashing->update(data.data(), data.size());
                sink = hashing->digest()[0];
            });
            rates[name] = std::max(rates[name], rate);
        }
    }
    // Every digest is to be at least as fast as its peer.
    const double goal = 1.0;
    for (auto& [name, hashing] : hashes) {
        const double rate = rates[name];
        const auto peer = peers.find(name);
        if (peer == peers.end())
            std::printf("  %-9s %9.1f MB/s   peer: no interpreter ran (set KORVID_PYTHON)\n", name, rate);
        else
            std::printf("  %-9s %9.1f MB/s   peer %9.1f MB/s   %5.2fx   goal >= %4.2fx %s\n", name, rate,
                        peer->second, rate / peer->second, goal, rate >= goal * peer->second ? "met" : "missed");
    }

    const uint64_t count = 8ull << 20;
    const uint64_t arrayBytes = count * sizeof(double);
    std::vector<double> values(count);
    for (uint64_t i = 0; i < count; ++i)
        values[i] = static_cast<double>(i) * 0.5 - 1e6;
    std::vector<double> back(count);

    std::printf("\n%llu doubles (%llu MiB)\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(arrayBytes >> 20));
    std::vector<uint8_t> copy(arrayBytes);
    std::printf("  %-18s %9.1f MB/s\n", "memcpy", throughput(arrayBytes, [&] {
                    std::memcpy(copy.data(), values.data(), arrayBytes);
                    sink = copy[7];
                }));
    // An encoder fills a new blob each time, so its baseline is a copy into
    // freshly allocated memory, page faults included.
    std::printf("  %-18s %9.1f MB/s\n", "memcpy (new buffer)", throughput(arrayBytes, [&] {
                    std::unique_ptr<uint8_t[]> fresh(new uint8_t[arrayBytes]);
                    std::memcpy(fresh.get(), values.data(), arrayBytes);
                    sink = fresh[7];
                }));
    for (const char* name : {"StreamBinary", "StreamRaw", "StreamTokenBinary"}) {
        auto codec = Codec::check(name);
        Blob encoded;
        double encodeRate = throughput(arrayBytes, [&] {
            auto encoder = codec->createEncoder();
            encoder->writeDoubles(values.data(), count);
            encoded = encoder->endEncoding();
        });
        double decodeRate = throughput(arrayBytes, [&] {
            auto decoder = codec->createDecoder(encoded);
            decoder->readDoubles(back.data(), count);
            sink = static_cast<uint64_t>(back[count - 1]);
        });
        std::printf("  %-18s encode %9.1f MB/s   decode %9.1f MB/s\n", name, encodeRate, decodeRate);
    }
    return 0;
}
