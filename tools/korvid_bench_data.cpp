// Growth of registry building, encoding and digesting with the number of
// declarations, and value encode/decode throughput of a large document
// through each codec.
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVector.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueVector.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Korvid;

namespace {

double secondsOf(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of a few runs, in seconds.
double bestOf(int runs, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, secondsOf(run));
    return best;
}

// n declarations in one name space: a quarter concepts (chains of four),
// a quarter enumerations, a quarter structures (each using the one before),
// a quarter attachments.
std::shared_ptr<Definitions> buildRegistry(int n) {
    auto definitions = Definitions::make();
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000001"), "bench");
    std::vector<std::shared_ptr<TypeConcept>> concepts;
    std::vector<std::shared_ptr<TypeStructure>> structures;
    const int quarter = n / 4;
    for (int i = 0; i < quarter; ++i) {
        const std::string name = "C" + std::to_string(i);
        if (i % 4 == 0)
            concepts.push_back(definitions->createConcept(nameSpace, name, ""));
        else
            concepts.push_back(definitions->createConcept(nameSpace, name, concepts.back(), ""));
    }
    for (int i = 0; i < quarter; ++i) {
        auto descriptor = TypeEnumerationDescriptor::make("E" + std::to_string(i), "");
        for (int c = 0; c < 4; ++c)
            descriptor->addCase("c" + std::to_string(c), "");
        definitions->createEnumeration(nameSpace, descriptor);
    }
    for (int i = 0; i < quarter; ++i) {
        auto descriptor = TypeStructureDescriptor::make("S" + std::to_string(i), "");
        descriptor->addField("id", TypeInt64::instance(), "");
        descriptor->addField("name", ValueString::make(std::string("x")), "");
        descriptor->addField("values", TypeVector::make(TypeDouble::instance()), "");
        if (!structures.empty())
            descriptor->addField("previous", TypeOptional::make(structures.back()), "");
        structures.push_back(definitions->createStructure(nameSpace, descriptor));
    }
    for (int i = 0; i < quarter; ++i)
        definitions->createAttachment(nameSpace, "a" + std::to_string(i), concepts[i % concepts.size()],
                                      structures[i % structures.size()], "");
    return definitions;
}

void benchRegistry() {
    std::printf("registry (declarations: create / encode / decode / hexDigest, ms)\n");
    const auto codec = StreamBinaryCodec::instance();
    for (int n : {500, 1000, 2000, 4000}) {
        std::shared_ptr<Definitions> definitions;
        const double create = secondsOf([&] { definitions = buildRegistry(n); });
        Blob blob;
        const double encode = bestOf(3, [&] { blob = Definitions::encode(definitions, codec); });
        std::shared_ptr<Definitions> decoded;
        const double decode = bestOf(3, [&] { decoded = Definitions::decode(blob, codec); });
        std::string digest;
        const double hexDigest = bestOf(3, [&] { digest = definitions->hexDigest(); });
        std::printf("  N=%5d  create %8.2f  encode %8.2f (%zu bytes)  decode %8.2f  hexDigest %8.2f  %s\n", n,
                    create * 1e3, encode * 1e3, blob.size(), decode * 1e3, hexDigest * 1e3,
                    decoded->hexDigest() == digest ? "same digest" : "DIFFERENT DIGEST");
    }
}

// map<string, Item> of `count` entries; Item has strings, vectors and
// nested optionals.
std::shared_ptr<Value> buildDocument(const std::shared_ptr<Definitions>& definitions, int count) {
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000002"), "doc");
    auto nested = TypeOptional::make(TypeOptional::make(TypeString::instance()));
    auto descriptor = TypeStructureDescriptor::make("Item", "");
    descriptor->addField("title", TypeString::instance(), "");
    descriptor->addField("tags", TypeVector::make(TypeString::instance()), "");
    descriptor->addField("scores", TypeVector::make(TypeDouble::instance()), "");
    descriptor->addField("note", nested, "");
    auto item = definitions->createStructure(nameSpace, descriptor);
    auto mapType = TypeMap::make(TypeString::instance(), item);
    auto document = ValueMap::make(mapType);
    const auto codec = StreamBinaryCodec::instance();
    for (int i = 0; i < count; ++i) {
        auto entry = ValueStructure::make(item);
        entry->set("title", ValueString::make("title of entry number " + std::to_string(i)));
        auto tags = ValueVector::make(TypeVector::make(TypeString::instance()), false, codec);
        for (int t = 0; t < 4; ++t)
            tags->append(ValueString::make("tag" + std::to_string(t)));
        entry->set("tags", tags);
        auto scores = ValueVector::make(TypeVector::make(TypeDouble::instance()), false, codec);
        for (int s = 0; s < 16; ++s)
            scores->append(ValueDouble::make(i * 0.5 + s));
        entry->set("scores", scores);
        if (i % 2 == 0)
            entry->set("note", ValueOptional::make(nested, ValueOptional::make(
                                                               std::static_pointer_cast<TypeOptional>(
                                                                   nested->elementType()),
                                                               ValueString::make(std::string("note")))));
        document->set(ValueString::make("key" + std::to_string(i)), entry);
    }
    return document;
}

void benchValues() {
    auto definitions = Definitions::make();
    const int count = 50000;
    auto document = buildDocument(definitions, count);
    std::printf("document: map<string, Item> of %d entries (MB/s of encoded bytes)\n", count);
    const std::pair<const char*, std::shared_ptr<StreamCodecInstancing>> codecs[] = {
        {"StreamBinary", StreamBinaryCodec::instance()},
        {"StreamRaw", StreamRawCodec::instance()},
        {"StreamTokenBinary", StreamTokenBinaryCodec::instance()},
    };
    // One untimed round first: the heap left by building the document makes
    // whichever codec runs first look slow otherwise.
    for (const auto& entry : codecs)
        ValueDecoder::decode(ValueEncoder::encode(document, entry.second), entry.second, document->type(), definitions,
                             false);
    for (const auto& [name, codec] : codecs) {
        Blob blob;
        double encode = 1e30, decode = 1e30;
        bool equal = true;
        for (int run = 0; run < 3; ++run) {
            blob.clear();
            blob.shrink_to_fit();
            encode = std::min(encode, secondsOf([&] { blob = ValueEncoder::encode(document, codec); }));
            std::shared_ptr<Value> decoded;
            decode = std::min(decode, secondsOf([&] {
                                  decoded = ValueDecoder::decode(blob, codec, document->type(), definitions, false);
                              }));
            equal = equal && decoded->equal(document);
        }
        const double megabytes = static_cast<double>(blob.size()) / 1e6;
        std::printf("  %-18s %9zu bytes  encode %7.1f MB/s  decode %7.1f MB/s  %s\n", name, blob.size(),
                    megabytes / encode, megabytes / decode, equal ? "equal" : "DIFFERENT");
    }
}

} // namespace

// "registry" or "values" runs one half only.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only != "values")
        benchRegistry();
    if (only != "registry")
        benchValues();
    return 0;
}
