// Growth of the KTL model codec and of the conversions between a registry
// and KTL definitions: a registry of 5,000 structures of 10 fields each, then
// twice and four times as many. Each figure is the best of a few runs; a
// memcpy of the encoded bytes stands beside the codec figures.
#include "korvid_bench_ktl_models.h"

#include "Korvid_Codec.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_StreamCodecInstancing.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Korvid;

using namespace KorvidBench;

int main() {
    const auto binary = Codec::check(CodecNames::streamBinary);
    const auto tokenBinary = Codec::check(CodecNames::streamTokenBinary);
    std::printf("%-10s %12s %12s %12s %12s %12s %12s %12s %12s\n", "structures", "bytes", "memcpy ms", "enc bin ms",
                "dec bin ms", "enc tok ms", "dec tok ms", "reg->ktl ms", "ktl->reg ms");
    for (const int scale : {1, 2, 4}) {
        const int count = 5000 * scale;
        const auto registry = registryOf(count);
        std::shared_ptr<KTLDefinitions> ktl;
        const double toKTL = bestSeconds(3, [&] { ktl = DefinitionsToKTLDefinitionsConverter::convert(registry); });
        std::shared_ptr<Definitions> back;
        const double toRegistry = bestSeconds(3, [&] { back = KTLDefinitionsToDefinitions::convert(ktl); });
        if (back->hexDigest() != registry->hexDigest()) {
            std::fprintf(stderr, "the round trip changed the registry\n");
            return 1;
        }
        Blob encoded;
        const double encodeBinary = bestSeconds(5, [&] { encoded = KTLDefinitions::encode(ktl, binary); });
        const double decodeBinary = bestSeconds(5, [&] { KTLDefinitions::decode(encoded, binary); });
        Blob copy(encoded.size());
        const double copySeconds = bestSeconds(5, [&] { std::memcpy(copy.data(), encoded.data(), encoded.size()); });
        Blob tokens;
        const double encodeToken = bestSeconds(5, [&] { tokens = KTLDefinitions::encode(ktl, tokenBinary); });
        const double decodeToken = bestSeconds(5, [&] { KTLDefinitions::decode(tokens, tokenBinary); });
        std::printf("%-10d %12zu %12.3f %12.2f %12.2f %12.2f %12.2f %12.1f %12.1f\n", count, encoded.size(),
                    copySeconds * 1e3, encodeBinary * 1e3, decodeBinary * 1e3, encodeToken * 1e3, decodeToken * 1e3,
                    toKTL * 1e3, toRegistry * 1e3);
    }
    return 0;
}
