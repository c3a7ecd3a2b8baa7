// Throughput of the digests and of encoding and decoding a large double
// array through each codec, next to a plain memcpy of the same bytes.
#include "Korvid_Codec.h"
#include "Korvid_HashCRC32.h"
#include "Korvid_HashMD5.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_HashSHA256.h"
#include "Korvid_HashSHA3.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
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

volatile uint64_t sink;

} // namespace

int main() {
    const uint64_t digestBytes = 64ull << 20;
    std::vector<uint8_t> data(digestBytes);
    for (uint64_t i = 0; i < digestBytes; ++i)
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));

    std::printf("digests over %llu MiB\n", static_cast<unsigned long long>(digestBytes >> 20));
    std::vector<std::pair<const char*, std::shared_ptr<Hashing>>> hashes = {
        {"crc32", HashCRC32::make()},       {"md5", HashMD5::make()},
        {"sha1", HashSHA1::make()},         {"sha256", HashSHA256::make()},
        {"sha3_256", HashSHA3::make(256)},  {"sha3_512", HashSHA3::make(512)}};
    for (auto& [name, hashing] : hashes) {
        double rate = throughput(digestBytes, [&] {
            hashing->reset();
            hashing->update(data.data(), data.size());
            sink = hashing->digest()[0];
        });
        std::printf("  %-9s %9.1f MB/s\n", name, rate);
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
