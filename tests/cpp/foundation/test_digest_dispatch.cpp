/*
 * Checks that the digest engines give the same hex digest on each instruction path the processor
 * supports, with the portable path as the reference. Each engine is wrapped in a function that
 * feeds a message in two pieces, so the same loops cover all algorithms and cut points. The path
 * in force is state that outlives a call: run sets it just before digesting, and the fixture saves
 * the requested path before a test and forces it again afterwards. The remaining tests cover how a
 * forced path limits the instructions and how the environment sets the default.
 */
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

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Bytes that no period of a block size repeats.
std::string noise(std::size_t n) {
    std::string s(n, '\0');
    // The start value must not be zero, since shifts and exclusive ors would keep it zero and the
    // message would be all zero bytes. Being fixed, it gives the same message in each run, so a
    // failing length or cut can be repeated.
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

// The cut must not exceed the message size, or the unsigned subtraction wraps around. A cut of 0
// makes the first update empty and a cut at the end makes the second one empty, so updates of no
// bytes are exercised too.
template <class D>
std::string fixed(const std::string& message, std::size_t cut) {
    D d;
    d.update(bytesOf(message), cut);
    d.update(bytesOf(message) + cut, message.size() - cut);
    return d.hexDigest();
}

// The width is a constructor argument, so this engine cannot go through fixed, which needs a
// default constructor.
std::string sha3(int32_t width, const std::string& message, std::size_t cut) {
    DigestSHA3 d(width);
    d.update(bytesOf(message), cut);
    d.update(bytesOf(message) + cut, message.size() - cut);
    return d.hexDigest();
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// while the tests loop over it.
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
    // Saves the request, not the path in force. The request may be sha on a processor without it,
    // and saving the lower path in force would change what later tests see as requested.
    void SetUp() override { _requested = DigestDispatch::requestedPath(); }
    void TearDown() override { DigestDispatch::forcePath(_requested); }

    // The path is forced before the engine is constructed, so construction, updates and the final
    // digest all run under it. It stays forced on return; TearDown puts the request back.
    static std::string run(DigestDispatch::Path path, const Digesting& digesting, const std::string& message,
                           std::size_t cut) {
        DigestDispatch::forcePath(path);
        return digesting(message, cut);
    }

    // Every path of this processor but the portable one.
    static std::vector<DigestDispatch::Path> fastPaths() {
        std::vector<DigestDispatch::Path> paths = DigestDispatch::supportedPaths();
        // Relies on the portable path being listed first, which ForcedPathCapsTheInstructions
        // checks. If it is the only one, the result is empty and the comparison loops have nothing
        // to run.
        paths.erase(paths.begin());
        return paths;
    }

private:
    DigestDispatch::Path _requested = DigestDispatch::Path::sha;
};

TEST_F(DigestDispatchTest, ForcingPortableTurnsEveryInstructionOff) {
    DigestDispatch::forcePortable(true);
    EXPECT_EQ(DigestDispatch::path(), DigestDispatch::Path::portable);
    EXPECT_FALSE(DigestDispatch::shaInstructions());
    EXPECT_FALSE(DigestDispatch::carrylessMultiply());
    EXPECT_FALSE(DigestDispatch::bitManipulation());
    EXPECT_FALSE(DigestDispatch::vectorSchedules());
    EXPECT_FALSE(DigestDispatch::vectorLogic());
}

// A forced path is the best one the processor has up to it, and no
// instruction beyond it is used.
TEST_F(DigestDispatchTest, ForcedPathCapsTheInstructions) {
    using DigestDispatch::Path;
    const std::vector<Path> supported = DigestDispatch::supportedPaths();
    ASSERT_FALSE(supported.empty());
    EXPECT_EQ(supported.front(), Path::portable);
    for (Path path : {Path::portable, Path::avx2, Path::avx512, Path::sha}) {
        SCOPED_TRACE(DigestDispatch::pathName(path));
        DigestDispatch::forcePath(path);
        const Path inForce = DigestDispatch::path();
        // The last match wins, so the supported paths must be listed in rising order. If portable
        // and avx2 are supported, forcing avx512 must leave avx2 in force.
        Path expected = Path::portable;
        for (Path have : supported)
            if (have <= path)
                expected = have;
        EXPECT_EQ(inForce, expected);
        const struct {
            const char* name;
            bool used;
            Path least;
        } instructions[] = {
            {"sha", DigestDispatch::shaInstructions(), Path::sha},
            {"avx512", DigestDispatch::vectorLogic(), Path::avx512},
            {"avx2", DigestDispatch::vectorSchedules(), Path::avx2},
            {"bmi", DigestDispatch::bitManipulation(), Path::avx2},
            {"pclmul", DigestDispatch::carrylessMultiply(), Path::avx2},
        };
        // The check goes one way: an instruction in use needs a forced path at or above its least
        // one, but an unused instruction is no failure, as the processor may lack it.
        for (const auto& instruction : instructions) {
            if (instruction.used) {
                EXPECT_GE(path, instruction.least) << instruction.name;
            }
        }
    }
}

// The path named in the environment is the one the suite runs on, so that
// each ctest of a path tests that path.
TEST_F(DigestDispatchTest, EnvironmentNamesThePath) {
    // KORVID_PORTABLE_DIGESTS set to 1 takes precedence over KORVID_DIGEST_PATH; another value
    // leaves the choice to the named path. With neither, the request is sha whatever the processor
    // supports.
    const char* named = std::getenv("KORVID_DIGEST_PATH");
    const char* portable = std::getenv("KORVID_PORTABLE_DIGESTS");
    if (portable != nullptr && std::string(portable) == "1")
        EXPECT_EQ(DigestDispatch::requestedPath(), DigestDispatch::Path::portable);
    else if (named != nullptr)
        EXPECT_EQ(DigestDispatch::pathName(DigestDispatch::requestedPath()), named);
    else
        EXPECT_EQ(DigestDispatch::requestedPath(), DigestDispatch::Path::sha);
}

// On a processor with the instructions, every path meets the portable one
// at every length around the block and fold sizes, whole and cut at every
// point.
TEST_F(DigestDispatchTest, ProcessorAndPortableEnginesAgree) {
    const std::string message = noise(600);
    for (DigestDispatch::Path path : fastPaths()) {
        SCOPED_TRACE(DigestDispatch::pathName(path));
        for (const auto& [name, digesting] : engines()) {
            SCOPED_TRACE(name);
            for (std::size_t length = 0; length <= 300; ++length) {
                const std::string part = message.substr(0, length);
                // The cut equals the length, so the whole part goes into the first update and the
                // second one is empty.
                const std::string portable = run(DigestDispatch::Path::portable, digesting, part, length);
                // ASSERT ends the test at the first mismatch, since one faulty path could
                // otherwise report hundreds of lengths.
                ASSERT_EQ(run(path, digesting, part, length), portable) << "length " << length;
            }
            // Cuts inside a block leave bytes pending between the updates. With the 64-byte blocks
            // of SHA-256, a cut at 65 leaves one byte waiting for the second piece to fill its
            // block.
            for (std::size_t cut = 0; cut <= message.size(); ++cut)
                ASSERT_EQ(run(path, digesting, message, cut), run(DigestDispatch::Path::portable, digesting, message, cut))
                    << "cut " << cut;
        }
    }
}

TEST_F(DigestDispatchTest, ProcessorAndPortableEnginesAgreeOnLargeUnalignedInput) {
    // The 77 bytes beyond 1 MiB are one 64-byte block and 13 bytes more, so the long run of whole
    // blocks is followed by a partial one.
    const std::string message = noise((1 << 20) + 77);
    for (DigestDispatch::Path path : fastPaths()) {
        SCOPED_TRACE(DigestDispatch::pathName(path));
        for (const auto& [name, digesting] : engines()) {
            SCOPED_TRACE(name);
            // The second piece starts at these offsets, and the odd ones shift nearly the whole
            // message off its alignment. At 63, its first byte completes a 64-byte block left open
            // by the first piece.
            for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{4099}})
                EXPECT_EQ(run(path, digesting, message, cut), run(DigestDispatch::Path::portable, digesting, message, cut))
                    << "cut " << cut;
        }
    }
}

} // namespace KORVID_UNITY_ID
