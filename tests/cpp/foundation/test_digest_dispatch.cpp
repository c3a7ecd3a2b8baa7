#include "Korvid_DigestCRC32.h"
#include "Korvid_DigestDispatch.h"
#include "Korvid_DigestMD5.h"
#include "Korvid_DigestSHA1.h"
#include "Korvid_DigestSHA256.h"
#include "Korvid_DigestSHA3.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Bytes that no period of a block size repeats.
std::string noise(std::size_t n) {
    std::string s(n, '\0');
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        s[i] = static_cast<char>(x >> 56);
    }
    return s;
}

// Hex digest of the message fed in two pieces, cut at `cut`.
using Digesting = std::function<std::string(const std::string& message, std::size_t cut)>;

template <class D>
std::string fixed(const std::string& message, std::size_t cut) {
    D d;
    d.update(bytesOf(message), cut);
    d.update(bytesOf(message) + cut, message.size() - cut);
    return d.hexDigest();
}

std::string sha3(int32_t width, const std::string& message, std::size_t cut) {
    DigestSHA3 d(width);
    d.update(bytesOf(message), cut);
    d.update(bytesOf(message) + cut, message.size() - cut);
    return d.hexDigest();
}

const std::vector<std::pair<const char*, Digesting>>& engines() {
    static const std::vector<std::pair<const char*, Digesting>> all = {
        {"crc32", fixed<DigestCRC32>},
        {"md5", fixed<DigestMD5>},
        {"sha1", fixed<DigestSHA1>},
        {"sha256", fixed<DigestSHA256>},
        {"sha3_224", [](const std::string& m, std::size_t c) { return sha3(224, m, c); }},
        {"sha3_256", [](const std::string& m, std::size_t c) { return sha3(256, m, c); }},
        {"sha3_384", [](const std::string& m, std::size_t c) { return sha3(384, m, c); }},
        {"sha3_512", [](const std::string& m, std::size_t c) { return sha3(512, m, c); }},
    };
    return all;
}

} // namespace

// Leaves the engines as the environment chose them.
class DigestDispatchTest : public ::testing::Test {
protected:
    void TearDown() override { DigestDispatch::forcePortable(portableFromEnvironment()); }

    static bool portableFromEnvironment() {
        const char* setting = std::getenv("KORVID_PORTABLE_DIGESTS");
        return setting != nullptr && setting[0] != '\0' && std::string(setting) != "0";
    }

    static std::string run(bool portable, const Digesting& digesting, const std::string& message, std::size_t cut) {
        DigestDispatch::forcePortable(portable);
        return digesting(message, cut);
    }
};

TEST_F(DigestDispatchTest, ForcingPortableTurnsEveryInstructionOff) {
    DigestDispatch::forcePortable(true);
    EXPECT_FALSE(DigestDispatch::shaInstructions());
    EXPECT_FALSE(DigestDispatch::carrylessMultiply());
}

// On a processor with the instructions, both paths meet at every length
// around the block and fold sizes, whole and cut at every point.
TEST_F(DigestDispatchTest, ProcessorAndPortableEnginesAgree) {
    const std::string message = noise(600);
    for (const auto& [name, digesting] : engines()) {
        SCOPED_TRACE(name);
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string part = message.substr(0, length);
            const std::string portable = run(true, digesting, part, length);
            ASSERT_EQ(run(false, digesting, part, length), portable) << "length " << length;
        }
        for (std::size_t cut = 0; cut <= message.size(); ++cut)
            ASSERT_EQ(run(false, digesting, message, cut), run(true, digesting, message, cut)) << "cut " << cut;
    }
}

TEST_F(DigestDispatchTest, ProcessorAndPortableEnginesAgreeOnLargeUnalignedInput) {
    const std::string message = noise((1 << 20) + 77);
    for (const auto& [name, digesting] : engines()) {
        SCOPED_TRACE(name);
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{4099}})
            EXPECT_EQ(run(false, digesting, message, cut), run(true, digesting, message, cut)) << "cut " << cut;
    }
}
