// Growth of registry building, encoding and digesting with the number of
// declarations; value encode/decode throughput of a large document through
// each codec and through JSON (next to Python's json module and orjson on
// the same text, with a table of korvid against orjson); replay of a
// program of 100k opcodes.
#include "korvid_bench_python_times.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_Path.h"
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
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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

// A Python JSON module on the same text: loads of the text, then dumps of
// the data Python's json reads from it, best of `runs` each, in seconds,
// each result let go before the next run starts (as a caller that has kept
// none); false when the interpreter does not run them. `dumps` is the
// module's call on `data`.
bool pythonJsonModule(const std::string& interpreter, const std::string& module, const std::string& dumps,
                      const std::string& text, int runs, double& loadsTime, double& dumpsTime) {
    return KorvidBench::pythonTimesWith(interpreter, runs,
                                        "import json, " + module + "\n"
                                        "text = open(sys.argv[1], encoding='utf-8').read()\n"
                                        "data = json.loads(text)\n"
                                        "loads, _ = fresh(lambda: " + module + ".loads(text))\n"
                                        "dumps, _ = fresh(lambda: " + dumps + ")\n"
                                        "print(loads, dumps)\n",
                                        text, loadsTime, dumpsTime);
}

// A row of the table: korvid's time next to its peer's, the ratio peer /
// korvid (above 1, korvid is faster) and whether it meets `goal`.
void tableRow(const char* work, double korvid, const char* peer, double theirs, double goal) {
    const double ratio = theirs / korvid;
    std::printf("| %-44s | %7.1f ms | %-30s | %7.1f ms | %5.2fx | >= %gx | %-3s |\n", work, korvid * 1e3, peer,
                theirs * 1e3, ratio, goal, ratio >= goal ? "yes" : "NO");
}

// Best of `runs`, each result let go before the next run starts its clock,
// as Python's figures are taken: the release of a document is the cost of
// its holder, not of the next read.
template <class Result, class Make>
double bestFresh(int runs, Result& result, Make&& make) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        result = Result();
        best = std::min(best, secondsOf([&] { result = make(); }));
    }
    return best;
}

void benchJson() {
    auto definitions = Definitions::make();
    const int count = 50000;
    auto document = buildDocument(definitions, count);
    // Rounds of korvid's runs and orjson's in turn (orjson, the fastest JSON
    // module of Python, with the interpreter KORVID_ORJSON_PYTHON, else the
    // first python3 on PATH, the one that has it), two of each a round (the
    // first of a Python process makes the room its output grows into), the
    // best of each kept: a busy moment of the shared machine falls on both
    // sides. All encodes come first: the documents the reads make and let
    // go would change this process's heap under them.
    const char* withOrjson = std::getenv("KORVID_ORJSON_PYTHON");
    const std::string interpreter = withOrjson ? withOrjson : "python3";
    const int rounds = 7;
    std::string text;
    double encode = 1e30, orjsonDumps = 1e30;
    bool orjson = true;
    for (int round = 0; round < rounds; ++round) {
        encode = std::min(encode, bestFresh(2, text, [&] { return JsonValueEncoder::json_encode(document, -1); }));
        double loads = 0, dumps = 0;
        orjson = orjson && pythonJsonModule(interpreter, "orjson", "orjson.dumps(data)", text, 2, loads, dumps);
        orjsonDumps = std::min(orjsonDumps, dumps);
    }
    double decode = 1e30, orjsonLoads = 1e30;
    std::shared_ptr<Value> decoded;
    for (int round = 0; round < rounds; ++round) {
        decode = std::min(decode, bestFresh(2, decoded, [&] {
                              return JsonValueDecoder::json_decode(text, document->type(), definitions);
                          }));
        double loads = 0, dumps = 0;
        orjson = orjson && pythonJsonModule(interpreter, "orjson", "orjson.dumps(data)", text, 2, loads, dumps);
        orjsonLoads = std::min(orjsonLoads, loads);
    }
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    std::printf("JSON text of the same document: %zu bytes (MB/s of text), %s after a read\n", text.size(),
                decoded->equal(document) && JsonValueEncoder::json_encode(decoded, -1) == text ? "equal" : "DIFFERENT");
    std::printf("  korvid json_encode %7.1f MB/s (%6.1f ms)  json_decode %7.1f MB/s (%6.1f ms)\n",
                megabytes / encode, encode * 1e3, megabytes / decode, decode * 1e3);
    const char* configured = std::getenv("KORVID_PYTHON");
    double loads = 0, dumps = 0;
    if (pythonJsonModule(configured ? configured : "/usr/bin/python3", "json",
                         "json.dumps(data, separators=(',', ':'), allow_nan=False)", text, 5, loads, dumps))
        std::printf("  Python json.dumps  %7.1f MB/s (%6.1f ms)  json.loads  %7.1f MB/s (%6.1f ms)\n",
                    megabytes / dumps, dumps * 1e3, megabytes / loads, loads * 1e3);
    else
        std::printf("  Python json: no interpreter ran (set KORVID_PYTHON)\n");
    if (!orjson) {
        std::printf("  orjson: no interpreter with it ran (set KORVID_ORJSON_PYTHON)\n");
        return;
    }
    std::printf("  orjson.dumps       %7.1f MB/s (%6.1f ms)  orjson.loads %7.1f MB/s (%6.1f ms)\n",
                megabytes / orjsonDumps, orjsonDumps * 1e3, megabytes / orjsonLoads, orjsonLoads * 1e3);
    std::printf("| %-44s | %-10s | %-30s | %-10s | %-6s | %-5s | %-3s |\n", "work", "korvid", "peer", "peer time",
                "ratio", "goal", "holds");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(),
                std::string(32, '-').c_str(), std::string(12, '-').c_str(), std::string(8, '-').c_str(),
                std::string(7, '-').c_str(), std::string(7, '-').c_str());
    tableRow("JSON encode of the document", encode, "orjson.dumps of the same data", orjsonDumps, 1);
    tableRow("JSON decode of the same", decode, "orjson.loads", orjsonLoads, 2);
}

// A structure document with a counter, a set, a map and an xarray, and a
// program of 100k opcodes touching each: field writes, set and map unions,
// map updates, xarray insertions with their values.
void benchReplay() {
    auto definitions = Definitions::make();
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000003"), "replay");
    auto descriptor = TypeStructureDescriptor::make("Log", "");
    const auto names = TypeSet::make(TypeString::instance());
    const auto table = TypeMap::make(TypeString::instance(), TypeInt64::instance());
    const auto items = TypeXArray::make(TypeInt64::instance());
    descriptor->addField("counter", TypeInt64::instance(), "");
    descriptor->addField("names", names, "");
    descriptor->addField("table", table, "");
    descriptor->addField("items", items, "");
    auto log = definitions->createStructure(nameSpace, descriptor);

    const ValueOpcodeKey key(UUId::create(), UUId::create(), UUId::create());
    const auto counterPath = Path::fromField("counter");
    const auto namesPath = Path::fromField("names");
    const auto tablePath = Path::fromField("table");
    const auto itemsPath = Path::fromField("items");
    std::vector<std::shared_ptr<ValueOpcode>> opcodes;
    const int count = 100000;
    opcodes.reserve(count);
    for (int i = 0; opcodes.size() < static_cast<size_t>(count); ++i) {
        const std::string name = "name" + std::to_string(i);
        opcodes.push_back(ValueOpcodeDocumentUpdate::make(key, counterPath, ValueInt64::make(i)));
        auto added = ValueSet::make(names);
        added->add(ValueString::make(std::string(name)));
        opcodes.push_back(ValueOpcodeSetUnion::make(key, namesPath, added));
        auto entry = ValueMap::make(table);
        entry->set(ValueString::make(std::string(name)), ValueInt64::make(i));
        opcodes.push_back(ValueOpcodeMapUnion::make(key, tablePath, entry));
        entry->set(ValueString::make(std::string(name)), ValueInt64::make(-i));
        opcodes.push_back(ValueOpcodeMapUpdate::make(key, tablePath, entry));
        const UUId position = UUId::create();
        opcodes.push_back(ValueOpcodeXArrayInsert::make(key, itemsPath, UUId(), position));
        opcodes.push_back(ValueOpcodeXArrayUpdate::make(key, itemsPath, position, ValueInt64::make(i)));
    }
    opcodes.resize(count);

    const auto codec = StreamBinaryCodec::instance();
    Blob blob;
    const double encode = bestOf(3, [&] { blob = ValueOpcodeEncoder::encode(opcodes, codec); });
    std::vector<std::shared_ptr<ValueOpcode>> decoded;
    const double decode = bestOf(3, [&] { decoded = ValueOpcodeDecoder::decode(blob, codec, definitions); });
    std::shared_ptr<Value> document;
    const double replay = bestOf(3, [&] {
        document = ValueStructure::make(log);
        ValueProcessor::execute(false, true, decoded, document);
    });
    const auto result = ValueStructure::cast(document);
    std::printf("program of %d opcodes (%zu bytes)\n", count, blob.size());
    std::printf("  replay %7.1f ms (%5.2f M opcodes/s)  list encode %6.1f ms  decode %6.1f ms  "
                "result: %llu names, %llu entries, %llu items\n",
                replay * 1e3, count / replay / 1e6, encode * 1e3, decode * 1e3,
                static_cast<unsigned long long>(ValueSet::cast(result->at("names"))->size()),
                static_cast<unsigned long long>(ValueMap::cast(result->at("table"))->size()),
                static_cast<unsigned long long>(ValueXArray::cast(result->at("items"))->size()));
}

} // namespace

// "registry", "values", "json" or "replay" runs that part only.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "registry")
        benchRegistry();
    if (only.empty() || only == "values")
        benchValues();
    if (only.empty() || only == "json")
        benchJson();
    if (only.empty() || only == "replay")
        benchReplay();
    return 0;
}
