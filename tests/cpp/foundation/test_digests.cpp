/*
 * Checks CRC-32, MD5, SHA-1, SHA-256 and SHA-3 digests against stored hex values and against one
 * another when the same bytes arrive in different pieces. An abstract engine hides the differing
 * interfaces, a factory builds a new one per algorithm, and the tables pair an algorithm and a
 * message with its expected hex. The table-driven tests walk these cases, feed the message whole,
 * in pieces or with reads in between, and compare the results. The last tests use the digest
 * classes directly, for what the common interface does not expose: the numeric CRC, copying, and
 * the SHA-3 width and rate. Tests share constant messages but no engine, so they can run in any
 * order.
 */
#include "Korvid_DigestCRC32.h"
#include "Korvid_DigestMD5.h"
#include "Korvid_DigestSHA1.h"
#include "Korvid_DigestSHA256.h"
#include "Korvid_DigestSHA3.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// One face over the five engines, so that one table drives them all.
struct Engine {
    // Engines are owned and deleted through std::unique_ptr<Engine>, so the destructor has to be
    // virtual for the derived digest object to be destroyed.
    virtual ~Engine() = default;
    virtual void update(const uint8_t* data, uint64_t length) = 0;
    virtual void reset() = 0;
    virtual std::string hex() const = 0;
    virtual std::vector<uint8_t> bytes() const = 0;
    virtual std::string hash(const uint8_t* data, uint64_t length) = 0;
    // Both hash forms are one-shot: they drop whatever was fed before, so they may be called on a
    // used engine, and they are not const because they overwrite its running state.
    virtual std::string hash(const std::string& bytes) = 0;
    // Not virtual: it forwards to the pointer form, so an engine implements just that one. The
    // override in a derived struct hides this overload by name, so call it through Engine, as the
    // tests do with the pointer from makeEngine.
    void update(const std::string& s) { update(bytesOf(s), s.size()); }
};

// Adapter for digests whose size is a compile-time constant. D must offer digestSize, a digest
// that writes into a caller's buffer, and hexDigest and digest callable on a const object, because
// hex and bytes are const here.
template <class D>
struct FixedEngine : Engine {
    D d;
    void update(const uint8_t* data, uint64_t length) override { d.update(data, length); }
    void reset() override { d.reset(); }
    std::string hex() const override { return d.hexDigest(); }
    std::vector<uint8_t> bytes() const override {
        // The buffer is sized before the call because digest receives a bare pointer and cannot
        // check how much room there is.
        std::vector<uint8_t> out(D::digestSize);
        d.digest(out.data());
        return out;
    }
    std::string hash(const uint8_t* data, uint64_t length) override { return d.hash(data, length); }
    std::string hash(const std::string& bytes) override { return d.hash(bytes); }
};

// SHA-3 needs its own adapter because the width is a constructor argument. There is no static
// digestSize to size a buffer with, so digest returns its bytes itself.
struct SHA3Engine : Engine {
    DigestSHA3 d;
    explicit SHA3Engine(int32_t width) : d(width) {}
    void update(const uint8_t* data, uint64_t length) override { d.update(data, length); }
    void reset() override { d.reset(); }
    std::string hex() const override { return d.hexDigest(); }
    std::vector<uint8_t> bytes() const override { return d.digest(); }
    std::string hash(const uint8_t* data, uint64_t length) override { return d.hash(data, length); }
    std::string hash(const std::string& bytes) override { return d.hash(bytes); }
};

// The four SHA-3 widths are separate entries although one class serves them, since each has its
// own block size and its own expected values. A new entry also needs a branch in makeEngine and
// nameOf, a place in kAllAlgos and rows in the tables.
enum class Algo { CRC32, MD5, SHA1, SHA256, SHA3_224, SHA3_256, SHA3_384, SHA3_512 };

// Kept by hand, as C++ cannot list the values of an enum. An algorithm left out here would
// silently miss the reset test, which is driven by this array and not by the case tables.
const Algo kAllAlgos[] = {Algo::CRC32,    Algo::MD5,      Algo::SHA1,     Algo::SHA256,
                          Algo::SHA3_224, Algo::SHA3_256, Algo::SHA3_384, Algo::SHA3_512};

// Gives the caller a new engine that has been fed nothing, so a test can build one per case or per
// split without carrying state over.
std::unique_ptr<Engine> makeEngine(Algo algo) {
    switch (algo) {
    case Algo::CRC32:
        return std::make_unique<FixedEngine<DigestCRC32>>();
    case Algo::MD5:
        return std::make_unique<FixedEngine<DigestMD5>>();
    case Algo::SHA1:
        return std::make_unique<FixedEngine<DigestSHA1>>();
    case Algo::SHA256:
        return std::make_unique<FixedEngine<DigestSHA256>>();
    case Algo::SHA3_224:
        return std::make_unique<SHA3Engine>(224);
    case Algo::SHA3_256:
        return std::make_unique<SHA3Engine>(256);
    case Algo::SHA3_384:
        return std::make_unique<SHA3Engine>(384);
    case Algo::SHA3_512:
        return std::make_unique<SHA3Engine>(512);
    }
    // Reached just for a value outside the enumeration, since each enumerator returns above.
    // Leaving out a default label lets compilers warn when a new enumerator has no branch.
    return nullptr;
}

const char* nameOf(Algo algo) {
    switch (algo) {
    case Algo::CRC32:
        return "crc32";
    case Algo::MD5:
        return "md5";
    case Algo::SHA1:
        return "sha1";
    case Algo::SHA256:
        return "sha256";
    case Algo::SHA3_224:
        return "sha3_224";
    case Algo::SHA3_256:
        return "sha3_256";
    case Algo::SHA3_384:
        return "sha3_384";
    case Algo::SHA3_512:
        return "sha3_512";
    }
    return "?";
}

const std::string kEmpty;
const std::string kAbc = "abc";
// 56 bytes, or 448 bits. This is the shortest message whose padding spills over in a 64-byte
// block: 56 bytes, one marker byte and eight length bytes make 65.
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes, or 896 bits. With 64-byte blocks that is one full block and 48 more bytes, and 48 + 1
// + 8 = 57 still fits in the second. SHA3-384, with blocks of 104 bytes, gets one full block and 8
// bytes.
const std::string k896 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
                         "mnopqrstnopqrstu";
// 1,000,000 is 15,625 times 64, so for MD5, SHA-1 and SHA-256 the message ends exactly on a block
// edge and the padding takes a block of its own. The length is also above the limit of 1000 that
// shortCases applies.
const std::string kMillionA(1000000, 'a');

struct Case {
    Algo algo;
    // Mostly for failure messages, but EmptyUpdateChangesNothing picks its cases by the label
    // "abc", so renaming those rows would leave that test with nothing to check.
    std::string label;
    std::string message;
    // Lowercase hex without separators, compared character by character with hex() and with
    // hexOf(bytes()).
    std::string expected;
};

// The standards' published vectors (RFC 1321, FIPS 180-4 and FIPS 202
// examples, the CRC-32 check value) and the 448- and 896-bit messages.
std::vector<Case> publishedCases() {
    // The table is rebuilt on each call and its messages are copied, the million-byte ones
    // included, so call this once per test and not inside a loop over split points.
    return {
        {Algo::CRC32, "empty", kEmpty, "00000000"},
        {Algo::CRC32, "check", "123456789", "cbf43926"},
        {Algo::CRC32, "abc", kAbc, "352441c2"},
        {Algo::CRC32, "fox", "The quick brown fox jumps over the lazy dog", "414fa339"},

        {Algo::MD5, "empty", kEmpty, "d41d8cd98f00b204e9800998ecf8427e"},
        {Algo::MD5, "a", "a", "0cc175b9c0f1b6a831c399e269772661"},
        {Algo::MD5, "abc", kAbc, "900150983cd24fb0d6963f7d28e17f72"},
        {Algo::MD5, "message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {Algo::MD5, "alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {Algo::MD5, "alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {Algo::MD5, "digits x8",
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {Algo::MD5, "448", k448, "8215ef0796a20bcaaae116d3876c664a"},
        {Algo::MD5, "896", k896, "03dd8807a93175fb062dfb55dc7d359c"},
        {Algo::MD5, "million a", kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},

        {Algo::SHA1, "empty", kEmpty, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {Algo::SHA1, "abc", kAbc, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {Algo::SHA1, "448", k448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {Algo::SHA1, "896", k896, "a49b2446a02c645bf419f995b67091253a04a259"},
        {Algo::SHA1, "million a", kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},

        {Algo::SHA256, "empty", kEmpty, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {Algo::SHA256, "abc", kAbc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {Algo::SHA256, "448", k448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {Algo::SHA256, "896", k896, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {Algo::SHA256, "million a", kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},

        {Algo::SHA3_224, "empty", kEmpty, "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7"},
        {Algo::SHA3_224, "abc", kAbc, "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
        {Algo::SHA3_224, "448", k448, "8a24108b154ada21c9fd5574494479ba5c7e7ab76ef264ead0fcce33"},
        {Algo::SHA3_224, "896", k896, "543e6868e1666c1a643630df77367ae5a62a85070a51c14cbf665cbc"},
        {Algo::SHA3_224, "million a", kMillionA, "d69335b93325192e516a912e6d19a15cb51c6ed5c15243e7a7fd653c"},

        {Algo::SHA3_256, "empty", kEmpty, "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
        {Algo::SHA3_256, "abc", kAbc, "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
        {Algo::SHA3_256, "448", k448, "41c0dba2a9d6240849100376a8235e2c82e1b9998a999e21db32dd97496d3376"},
        {Algo::SHA3_256, "896", k896, "916f6061fe879741ca6469b43971dfdb28b1a32dc36cb3254e812be27aad1d18"},
        {Algo::SHA3_256, "million a", kMillionA, "5c8875ae474a3634ba4fd55ec85bffd661f32aca75c6d699d0cdcb6c115891c1"},

        {Algo::SHA3_384, "empty", kEmpty,
         "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004"},
        {Algo::SHA3_384, "abc", kAbc,
         "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
        {Algo::SHA3_384, "448", k448,
         "991c665755eb3a4b6bbdfb75c78a492e8c56a22c5c4d7e429bfdbc32b9d4ad5aa04a1f076e62fea19eef51acd0657c22"},
        {Algo::SHA3_384, "896", k896,
         "79407d3b5916b59c3e30b09822974791c313fb9ecc849e406f23592d04f625dc8c709b98b43b3852b337216179aa7fc7"},
        {Algo::SHA3_384, "million a", kMillionA,
         "eee9e24d78c1855337983451df97c8ad9eedf256c6334f8e948d252d5e0e76847aa0774ddb90a842190d2c558b4b8340"},

        {Algo::SHA3_512, "empty", kEmpty,
         "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a6"
         "15b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26"},
        {Algo::SHA3_512, "abc", kAbc,
         "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e"
         "10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0"},
        {Algo::SHA3_512, "448", k448,
         "04a371e84ecfb5b8b77cb48610fca8182dd457ce6f326a0fd3d7ec2f1e91636d"
         "ee691fbe0c985302ba1b0d8dc78c086346b533b49c030d99a27daf1139d6e75e"},
        {Algo::SHA3_512, "896", k896,
         "afebb2ef542e6579c50cad06d2e578f9f8dd6881d7dc824d26360feebf18a4fa"
         "73e3261122948efcfd492e74e82e2189ed0fb440d187f382270cb455f21dd185"},
        {Algo::SHA3_512, "million a", kMillionA,
         "3c3a876da14034ab60627c077bb98f7e120a2a5370212dffb3385a18d4f38859"
         "ed311d0a9d5141ce9cc5c66ee689b266a8aa18ace8282a0e0db596c90b0a7b87"},
    };
}

// Messages whose length sits at a block edge: 55 bytes still take the bit
// length in their block, 56 need a second one; r - 1 bytes leave SHA-3 a
// single free position (0x86). Values computed with an independent
// implementation of the standards.
std::vector<Case> boundaryCases() {
    // One row serves three algorithms because MD5, SHA-1 and SHA-256 all work on 64-byte blocks
    // with an eight-byte length at the end, so their edges fall at the same message lengths.
    struct MerkleDamgard {
        std::size_t length;
        const char* md5;
        const char* sha1;
        const char* sha256;
    };
    // The lengths surround the edges of the first two blocks. 55 + 1 + 8 = 64 just fits and 56
    // does not; 63, 64 and 65 lie around a full block; 119 and 120 repeat the 55 and 56 pair one
    // block later, as 64 + 55 and 64 + 56; 128 is two full blocks.
    const MerkleDamgard md[] = {
        {55, "6912ee65fff2d9f9ce2508cddf8bcda0", "8ae2d46729cfe68ff927af5eec9c7d1b66d65ac2",
         "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
        {56, "51fdd1acda72405dfdfa03fcb85896d7", "636e2ec698dac903498e648bd2f3af641d3c88cb",
         "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
        {63, "48a6295221902e8e0938f773a7185e72", "6d942da0c4392b123528f2905c713a3ce28364bd",
         "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
        {64, "b2d3f56bc197fd985d5965079b5e7148", "c6138d514ffa2135bfce0ed0b8fac65669917ec7",
         "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
        {65, "8bd7053801c768420faf816fadba971c", "69bd728ad6e13cd76ff19751fde427b00e395746",
         "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
        {119, "1c772251899a7ff007400b888d6b2042", "41c89d06001bab4ab78736b44efe7ce18ce6ae08",
         "da18797ed7c3a777f0847f429724a2d8cd5138e6ed2895c3fa1a6d39d18f7ec6"},
        {120, "b7ba1efc6022e9ed272f00b8831e26e6", "d3dbd653bd8597b7475321b60a36891278e6a04a",
         "f52b23db1fbb6ded89ef42a23ce0c8922c45f25c50b568a93bf1c075420bbb7c"},
        {128, "37eff01866ba3f538421b30b7cbefcac", "e6434bc401f98603d7eda504790c98c67385d535",
         "471fb943aa23c511f6f72f8d1652d9c880cfa392ad80503120547703e56a2be5"},
    };
    // The SHA-3 rows name their algorithm because the block size, called the rate, shrinks as the
    // width grows, so no single length is an edge for all four.
    struct Sponge {
        Algo algo;
        std::size_t length;
        const char* expected;
    };
    // The rate in bytes is 200 - width / 4: 144, 136, 104 and 72 for widths 224, 256, 384 and 512.
    // Each width is tried at r - 1, r, r + 1 and 2r - 1, so for 256 that gives 135, 136, 137 and
    // 271.
    const Sponge sponge[] = {
        {Algo::SHA3_224, 143, "64d0e8a1be3cf30ef6727b30a6e428f7f068d44634c943d277ad8e7f"},
        {Algo::SHA3_224, 144, "5be75e6a08f19913a1d8036c056cc4556b98dc90aeca3f2a0664dedc"},
        {Algo::SHA3_224, 145, "90b861ac1b1598459ad8337afa9933ce2f1a6f972c57daf8fc2737e4"},
        {Algo::SHA3_224, 287, "15a2f08845143cf999c3235ed78c568278a3469f9f27d6e8eed61589"},
        {Algo::SHA3_256, 135, "fded8fd9d6551c601eeb3b7c6bc5e5cfd8aad1d015b7e9aaa9c9b9475231d5e2"},
        {Algo::SHA3_256, 136, "cf3ccff92480a29160c2d38317c430e14749bfee1788106957dfe73f8c4930e5"},
        {Algo::SHA3_256, 137, "ce9d7dc90913ee5d92745019479a5352c6d6279bef18ed07dc0a83ee8084daca"},
        {Algo::SHA3_256, 271, "0153fcdb6825d836b10835ccb3999dc1d8b68492f77e7e38afa31f8e244bd7af"},
        {Algo::SHA3_384, 103,
         "1f91ee551ad18f268876d1fc262f137fe196580216c5193819a95ec5222537d2a658dd129c3d8080e65ec7460f1f4704"},
        {Algo::SHA3_384, 104,
         "5b8d0d5cf8b41be507be8fcbfcbdbac3a28eb368d430fed6780aaa78a93a8da4a6c50485949ca344f228be91a96005a3"},
        {Algo::SHA3_384, 105,
         "4a2f0a8f2f1f4cc4605cc2537e0be28cf8b465c30f0a54b494a7128ec54ee4e85706b5e47a5697344d15cbf85680cd40"},
        {Algo::SHA3_384, 207,
         "05c54ebcce483360359d63bf0aafd97e2b15b00ea40c6152b3bbac80285711cd0b00fc234cdc214251e0aa13e38a0008"},
        {Algo::SHA3_512, 71,
         "3ccc850d53a1287af7b4560b2ef0d43eb5d9a80d62a0e9cf1dbc040135921104"
         "d4395168e90bfc871773ebb34bca1bd67056e1cc7dc7a48ff7c3167d389f117c"},
        {Algo::SHA3_512, 72,
         "5d63f2bbe971a983ac6847480106e4e1264ee3a0befd79954914e1d86e795b2e"
         "18238f12fc5e46cb9cc78efdec610a93647cc04e1c23d8caaa6a58c21dd26c07"},
        {Algo::SHA3_512, 73,
         "921d9b7b2b0f3066a1646dbb058c979cb3925dec0f8c269faaa7f9648e73465a"
         "e55ec527257d5d5e1cfdbf5d6799bea1004b6186f5108c74e3b92fe924166558"},
        {Algo::SHA3_512, 143,
         "eb9748309c6b70ffe82820052ad26ea99f43968d2af359adc804b2a76741a62e"
         "a8d710f018ea113c2259d0bd6687e3838602ae6c1dff727ae985f059141c7217"},
    };
    struct Crc {
        std::size_t length;
        const char* expected;
    };
    // CRC-32 has no padding, so these lengths test something else: they lie just below, on and
    // just above 8 and 16, where an update that takes eight bytes per step passes from whole steps
    // to leftover bytes.
    const Crc crc[] = {{1, "d202ef8d"},  {7, "ad5809f9"},  {8, "88aa689f"},  {9, "bce14302"},
                       {15, "a06c675e"}, {16, "cecee288"}, {17, "2c183a19"}, {1000, "721746a6"}};

    std::vector<Case> cases;
    // The stored digests hold as long as pattern returns the same bytes for a given length. A
    // change to that helper would make the expected values in all three tables wrong.
    for (const auto& m : md) {
        std::string label = "pattern " + std::to_string(m.length);
        cases.push_back({Algo::MD5, label, pattern(m.length), m.md5});
        cases.push_back({Algo::SHA1, label, pattern(m.length), m.sha1});
        cases.push_back({Algo::SHA256, label, pattern(m.length), m.sha256});
    }
    for (const auto& s : sponge)
        cases.push_back({s.algo, "pattern " + std::to_string(s.length), pattern(s.length), s.expected});
    for (const auto& c : crc)
        cases.push_back({Algo::CRC32, "pattern " + std::to_string(c.length), pattern(c.length), c.expected});
    return cases;
}

std::vector<Case> allCases() {
    std::vector<Case> cases = publishedCases();
    // The loop keeps the returned vector alive until it ends, and the non-const reference lets the
    // strings be moved out of it instead of copied.
    for (Case& c : boundaryCases())
        cases.push_back(std::move(c));
    return cases;
}

// The cases cheap enough to be cut at every point.
std::vector<Case> shortCases() {
    // Cutting at every point costs about the square of the length. The 1000-byte CRC case, which
    // the limit still admits, means 1001 runs over 1000 bytes, about a million bytes; a
    // million-byte message would need about a million times that.
    std::vector<Case> cases;
    for (Case& c : allCases())
        if (c.message.size() <= 1000)
            cases.push_back(std::move(c));
    return cases;
}

// Builds the trace text, such as "sha1 of pattern 55", so a failure inside a loop shows which row
// it came from.
std::string where(const Case& c) { return std::string(nameOf(c.algo)) + " of " + c.label; }

} // namespace

TEST(Digests, KnownDigestsFedWhole) {
    for (const Case& c : allCases()) {
        SCOPED_TRACE(where(c));
        auto e = makeEngine(c.algo);
        e->update(c.message);
        EXPECT_EQ(e->hex(), c.expected);
        // Reads the same engine a second time without a reset, so this also fails if producing the
        // hex text had changed the running state.
        EXPECT_EQ(hexOf(e->bytes()), c.expected);
        // The engine already holds the whole message here. Without a reset inside hash, the result
        // would be the digest of the message twice over.
        EXPECT_EQ(e->hash(c.message), c.expected);
        EXPECT_EQ(e->hash(bytesOf(c.message), c.message.size()), c.expected);
    }
}

TEST(Digests, KnownDigestsFedByteByByte) {
    for (const Case& c : allCases()) {
        SCOPED_TRACE(where(c));
        auto e = makeEngine(c.algo);
        // For the million-byte messages this makes 1003 chunks of 997 bytes and a last one of 9,
        // which std::min cuts to size. Since 997 is 15 * 64 + 37, the fill level of a 64-byte
        // block moves on by 37 with each chunk and so passes through all 64 positions.
        if (c.message.size() > 1000) {
            // An odd chunk size keeps the partial-block path busy at low cost.
            for (std::size_t i = 0; i < c.message.size(); i += 997)
                e->update(bytesOf(c.message) + i, std::min<std::size_t>(997, c.message.size() - i));
        } else {
            // For an empty message the loop does not run at all, so the comparison below then
            // reads an engine that has had no update call.
            for (std::size_t i = 0; i < c.message.size(); ++i)
                e->update(bytesOf(c.message) + i, 1);
        }
        EXPECT_EQ(e->hex(), c.expected);
    }
}

TEST(Digests, SplitAtEveryPointGivesTheSameDigest) {
    for (const Case& c : shortCases()) {
        SCOPED_TRACE(where(c));
        const uint8_t* m = bytesOf(c.message);
        const std::size_t n = c.message.size();
        // The bound includes n, so the first and last rounds feed an empty piece before or after
        // the whole message.
        for (std::size_t k = 0; k <= n; ++k) {
            auto e = makeEngine(c.algo);
            e->update(m, k);
            e->update(m + k, n - k);
            // ASSERT ends the test at the first wrong split. One broken block edge would otherwise
            // report a failure for nearly each split of a message.
            ASSERT_EQ(e->hex(), c.expected) << "split at " << k;
        }
    }
}

TEST(Digests, DigestReadMidStreamLeavesNoTrace) {
    for (const Case& c : shortCases()) {
        SCOPED_TRACE(where(c));
        const uint8_t* m = bytesOf(c.message);
        const std::size_t n = c.message.size();
        for (std::size_t k = 0; k <= n; ++k) {
            auto e = makeEngine(c.algo);
            e->update(m, k);
            // The reference digest of the first k bytes comes from a second engine in one call, so
            // it does not depend on the engine that is being read mid-stream.
            auto prefix = makeEngine(c.algo);
            std::string prefixHex = prefix->hash(m, k);
            ASSERT_EQ(e->hex(), prefixHex) << "read at " << k;
            ASSERT_EQ(hexOf(e->bytes()), prefixHex) << "read at " << k;
            ASSERT_EQ(e->hex(), prefixHex) << "second read at " << k;
            e->update(m + k, n - k);
            // Reading a digest means padding the message. If that padding went into the live state
            // and not into a copy, the reads above could still be right, but the bytes fed
            // afterwards would give a wrong digest here.
            ASSERT_EQ(e->hex(), c.expected) << "read at " << k;
        }
    }
}

TEST(Digests, EmptyUpdateChangesNothing) {
    for (const Case& c : publishedCases()) {
        // One short message per algorithm is enough, and each of the eight has a row with this
        // label.
        if (c.label != "abc")
            continue;
        SCOPED_TRACE(where(c));
        auto e = makeEngine(c.algo);
        // A null pointer is valid input as long as the length is zero. It is tried on an untouched
        // engine and again after three bytes, when a block is partly filled.
        e->update(nullptr, 0);
        e->update(c.message);
        e->update(nullptr, 0);
        EXPECT_EQ(e->hex(), c.expected);
    }
}

TEST(Digests, ResetGivesTheEmptyMessageDigestAgain) {
    for (Algo algo : kAllAlgos) {
        SCOPED_TRACE(nameOf(algo));
        auto fresh = makeEngine(algo);
        std::string empty = fresh->hex();
        auto e = makeEngine(algo);
        // 300 bytes fill at least two blocks of each block-based algorithm and leave a remainder,
        // for example 4 * 64 + 44 or 2 * 144 + 12. Both the chaining state and the partial block
        // are therefore dirty when reset is called.
        e->update(pattern(300));
        // Guards the test itself: if the update had done nothing, the comparison after reset would
        // pass without proving anything.
        ASSERT_NE(e->hex(), empty);
        e->reset();
        EXPECT_EQ(e->hex(), empty);
        // The one-shot form resets first, whatever was fed before.
        e->update(kAbc);
        EXPECT_EQ(e->hash(kEmpty), empty);
    }
}

TEST(DigestCRC32, SlicedUpdateAgreesWithByteAtATimeAtEveryAlignment) {
    // The furthest read ends at offset 7 + length 16 = 23, well inside the 40 bytes.
    const std::string buffer = pattern(40);
    // Eight consecutive start addresses cover each alignment to eight bytes, wherever the string's
    // buffer happens to begin.
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t length = 1; length <= 16; ++length) {
            const uint8_t* data = bytesOf(buffer) + offset;
            DigestCRC32 whole;
            whole.update(data, length);
            DigestCRC32 single;
            for (std::size_t i = 0; i < length; ++i)
                single.update(data + i, 1);
            EXPECT_EQ(whole.value(), single.value()) << "offset " << offset << " length " << length;
        }
    }
}

TEST(DigestCRC32, ValueIsTheFinalCrcAndDigestSpellsItMostSignificantFirst) {
    DigestCRC32 crc;
    // An engine that was fed nothing reads 0, in line with the "00000000" of the empty case, so
    // value() returns the finished checksum and not the raw register.
    EXPECT_EQ(crc.value(), 0u);
    // The temporary string lives until the end of this full expression, so the pointer into it
    // stays valid for the update call but must not be kept beyond it.
    crc.update(bytesOf(std::string("123456789")), 9);
    EXPECT_EQ(crc.value(), 0xcbf43926u);
    uint8_t out[4];
    crc.digest(out);
    EXPECT_EQ(out[0], 0xcb);
    EXPECT_EQ(out[1], 0xf4);
    EXPECT_EQ(out[2], 0x39);
    EXPECT_EQ(out[3], 0x26);
}

TEST(DigestSHA1, IsAPlainValueWhoseCopiesRunOnIndependently) {
    // Checked at compile time: a member that needs its own copy constructor, such as a std::vector
    // or std::string, would break the build here.
    static_assert(std::is_trivially_copyable_v<DigestSHA1>);
    DigestSHA1 first;
    // 70 bytes are one full 64-byte block and 6 waiting bytes, so a correct copy has to carry the
    // chaining state, the partial block and the length.
    first.update(bytesOf(k896), 70);
    DigestSHA1 second = first;
    first.update(bytesOf(k896) + 70, k896.size() - 70);
    EXPECT_EQ(first.hexDigest(), "a49b2446a02c645bf419f995b67091253a04a259");
    DigestSHA1 prefix;
    // The original has moved on by 42 bytes since the copy was made, yet the copy must still give
    // the digest of the first 70 bytes alone.
    EXPECT_EQ(second.hexDigest(), prefix.hash(bytesOf(k896), 70));
}

TEST(DigestSHA3, KeepsItsWidthAcrossResetAndTreatsOtherWidthsAs256) {
    DigestSHA3 sha(384);
    sha.update(bytesOf(kAbc), 3);
    sha.reset();
    EXPECT_EQ(sha.width(), 384);
    // 200 state bytes less twice the 48 digest bytes leaves 104.
    EXPECT_EQ(sha.rate(), 104u);
    EXPECT_EQ(sha.hexDigest(),
              "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004");

    // A width the engine does not know must not size the sponge: it falls
    // back to SHA3-256 rather than run past the block buffer.
    for (int32_t width : {0, 8, 100, 255, 1024}) {
        // Used as they stand, these widths would give rates that do not fit: 0 gives 200 bytes,
        // more than the 144 of the narrowest supported width, and 1024 gives 200 - 256, which is
        // negative. 255 shows that a near miss is not passed through as a width of its own.
        DigestSHA3 other(width);
        EXPECT_EQ(other.width(), 256);
        EXPECT_EQ(other.hash(kAbc), "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
    }
}

} // namespace KORVID_UNITY_ID
