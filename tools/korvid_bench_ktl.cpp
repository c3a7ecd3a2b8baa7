// Growth of the KTL model codec and of the conversions between a registry
// and KTL definitions: a registry of 5,000 structures of 10 fields each, then
// twice and four times as many. Each figure is the best of a few runs; a
// memcpy of the encoded bytes stands beside the codec figures.
#include "Korvid_Codec.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVector.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueString.h"

#include "korvid_bench_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Korvid;

namespace {

// `count` structures of ten fields; from the second on, two fields use the
// structure before, so the registry has long dependency chains.
std::shared_ptr<Definitions> registryOf(int count) {
    auto definitions = Definitions::make();
    const NameSpace nameSpace(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"), "Bench");
    std::shared_ptr<TypeStructure> previous;
    for (int i = 0; i < count; ++i) {
        auto descriptor = TypeStructureDescriptor::make("S" + std::to_string(i), "structure " + std::to_string(i));
        descriptor->addField("a", TypeInt32::instance(), ValueInt32::make(i + 1), "");
        descriptor->addField("b", TypeDouble::instance(), ValueDouble::make(0.5), "");
        descriptor->addField("c", TypeString::instance(), ValueString::make("text " + std::to_string(i)), "");
        descriptor->addField("d", TypeVector::make(TypeInt32::instance()), "");
        descriptor->addField("e", TypeOptional::make(TypeString::instance()), "");
        descriptor->addField("f", TypeInt32::instance(), "");
        descriptor->addField("g", TypeDouble::instance(), "");
        descriptor->addField("h", TypeString::instance(), "doc of h");
        if (previous) {
            descriptor->addField("i", previous, "");
            descriptor->addField("j", TypeVector::make(previous), "");
        } else {
            descriptor->addField("i", TypeInt32::instance(), "");
            descriptor->addField("j", TypeInt32::instance(), "");
        }
        previous = definitions->createStructure(nameSpace, descriptor);
    }
    return definitions;
}

} // namespace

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
