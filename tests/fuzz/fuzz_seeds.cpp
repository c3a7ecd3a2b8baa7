// Writes the seed corpus of every fuzz target: inputs made by the runtime's
// own encoders, each behind the selector byte its target reads first.
// Usage: korvid_fuzz_seeds CORPUS_DIR (one folder per target is filled).
#include "Korvid_Attachment.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_FuzzTargets.h"
#include "Korvid_Fuzzer.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_BlobPackBuilder.h"
#include "Korvid_BlobPackDescriptor.h"
#include "Korvid_Path.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEncoder.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueOpcodeEncoder.h"
#include "Korvid_ValueOpcodeGenerator.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueString.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"
#include "Korvid_XmlValueEncoder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

using namespace Korvid;
namespace fs = std::filesystem;

namespace {

class Corpus {
public:
    explicit Corpus(fs::path root) : _root(std::move(root)) {}

    void add(const std::string& target, uint8_t selector, const std::string& bytes) {
        const fs::path folder = _root / target;
        fs::create_directories(folder);
        char name[32];
        std::snprintf(name, sizeof name, "seed-%03u", _counts[target]++);
        std::ofstream out(folder / name, std::ios::binary);
        out.put(static_cast<char>(selector));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void add(const std::string& target, uint8_t selector, const Blob& bytes) {
        add(target, selector, std::string(bytes.begin(), bytes.end()));
    }

private:
    fs::path _root;
    std::map<std::string, unsigned> _counts;
};

std::shared_ptr<Fuzzer> smallFuzzer(uint64_t seed) {
    auto fuzzer = Fuzzer::make(KorvidFuzz::registry(), seed);
    fuzzer->setVectorSize(3);
    fuzzer->setSetSize(3);
    fuzzer->setMapSize(3);
    fuzzer->setXArraySize(3);
    fuzzer->setStringSize(8);
    return fuzzer;
}

// Packs without regions, with two regions of the padding the format knows,
// and with one region of every data type.
std::vector<std::shared_ptr<BlobPackDescriptor>> packDescriptors() {
    auto empty = BlobPackDescriptor::make();
    auto two = BlobPackDescriptor::make();
    two->addRegion("a", BlobLayout(BlobLayout::DataType::UChar, 1), 3);
    two->addRegion("b", BlobLayout(BlobLayout::DataType::Double, 1), 2);
    auto every = BlobPackDescriptor::make();
    for (int32_t type = 0; type <= 10; ++type)
        every->addRegion("r" + std::to_string(type), BlobLayout(static_cast<BlobLayout::DataType>(type), 2), 2);
    return {empty, two, every};
}

// Declarations of the kinds a registry of values does not hold.
std::shared_ptr<KTLDefinitions> declarationsOfEveryKind() {
    auto definitions = DefinitionsToKTLDefinitionsConverter::convert(KorvidFuzz::registry());
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000017"), "fuzz");
    const auto reference = [&](const char* name, KTLTypeReferenceDomain domain) {
        return KTLTypeReference::make(TypeName(nameSpace, name), domain);
    };
    definitions->concepts.push_back(KTLConcept::make(TypeName(nameSpace, "Thing"), nullptr, "a thing", UUId()));
    definitions->concepts.push_back(KTLConcept::make(TypeName(nameSpace, "User"),
                                                     reference("Thing", KTLTypeReferenceDomain::Concept), "", UUId()));
    definitions->clubs.push_back(
        KTLClub::make(TypeName(nameSpace, "All"), {reference("User", KTLTypeReferenceDomain::Concept)}, "", UUId()));
    definitions->attachments.push_back(KTLAttachment::make(
        TypeName(nameSpace, "shapes"), reference("User", KTLTypeReferenceDomain::Concept),
        KTLTypeMap::make(KTLTypeReference::typeString(), reference("Shape", KTLTypeReferenceDomain::Structure)), "",
        UUId()));
    const auto prototype = KTLFunctionPrototype::make(
        "area", {{"shape", reference("Shape", KTLTypeReferenceDomain::Structure)}}, KTLTypeReference::typeDouble());
    definitions->functionPools.push_back(
        KTLFunctionPool::make(UUId::create(), "Geometry", {KTLFunction::make(prototype, "")}, ""));
    definitions->attachmentFunctionPools.push_back(KTLAttachmentFunctionPool::make(
        UUId::create(), "Shapes", {KTLAttachmentFunction::make(true, prototype, "")}, ""));
    return definitions;
}

// Flat database files: an empty one, and one holding documents of fuzzed
// shapes and blobs of a few sizes.
std::vector<std::string> databaseFiles() {
    const fs::path folder = fs::temp_directory_path() / ("korvid_fuzz_seeds_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::string> files;
    auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    Database::create(folder / "empty.db", "")->close();
    files.push_back(bytesOf(folder / "empty.db"));
    auto definitions = KorvidFuzz::registry()->copy();
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000018"), "stored");
    const auto thing = definitions->createConcept(nameSpace, "Thing", "");
    std::shared_ptr<TypeStructure> shape;
    for (const auto& structure : definitions->structures())
        if (structure->typeName().name() == "Shape")
            shape = structure;
    const auto shapes = definitions->createAttachment(nameSpace, "shapes", thing, shape, "");
    {
        const auto database = Database::create(folder / "full.db", "seed");
        database->extendDefinitions(definitions);
        database->beginTransaction(TransactionMode::Deferred);
        // Shapes that name no blob: the database stores only documents
        // whose blobs it holds.
        for (uint64_t seed = 53, stored = 0; stored < 4; ++seed) {
            const auto value = smallFuzzer(seed)->fuzzType(shape);
            if (BlobId::collectFromValue(value).empty()) {
                database->set(shapes, shapes->createKey(), value);
                ++stored;
            }
        }
        for (const std::size_t size : {0, 10, 5000})
            database->createBlob(BlobLayout(), Blob(size, static_cast<uint8_t>(size)));
        database->commit();
    }
    files.push_back(bytesOf(folder / "full.db"));
    fs::remove_all(folder);
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvid_fuzz_seeds CORPUS_DIR\n");
        return 2;
    }
    Corpus corpus(argv[1]);
    const auto& registry = KorvidFuzz::registry();
    const auto& types = KorvidFuzz::types();
    const auto structures = registry->structures();
    for (uint8_t codec = 0; codec < 3; ++codec) {
        const auto codecing = KorvidFuzz::codecOf(codec);
        corpus.add("definitions", codec, Definitions::encode(registry, codecing));
        corpus.add("ktl", codec,
                   KTLDefinitions::encode(DefinitionsToKTLDefinitionsConverter::convert(registry), codecing));
        for (const auto& type : types)
            corpus.add("type", codec, TypeEncoder::encode(type, codecing));
        for (uint8_t t = 0; t < types.size(); ++t) {
            const uint8_t selector = static_cast<uint8_t>(codec + 3 * t);
            const auto value = smallFuzzer(17 + t)->fuzzType(types[t]);
            const Blob bytes = ValueEncoder::encode(value, codecing);
            for (const uint8_t packSized : {0, 1})
                corpus.add("value", selector, std::string(1, char(packSized)) + std::string(bytes.begin(), bytes.end()));
        }
        for (uint64_t seed = 0; seed < 3; ++seed) {
            const auto& shape = structures[seed % structures.size()];
            auto fuzzer = smallFuzzer(seed);
            const auto stored = fuzzer->fuzzType(shape);
            const auto updated = fuzzer->fuzzType(shape);
            const ValueOpcodeKey key(UUId::create(), UUId::create(), UUId::create());
            corpus.add("opcodes", codec,
                       ValueOpcodeEncoder::encode(ValueOpcodeGenerator::generate(key, stored, updated, true), codecing));
        }
        const auto path = Path::make()
                              ->field("points")
                              ->index(2)
                              ->field("label")
                              ->unwrap()
                              ->key(ValueString::make(std::string("k")))
                              ->position(UUId::create())
                              ->entry(ValueString::make(std::string("e")))
                              ->element(1);
        corpus.add("path", codec, PathEncoder::encode(path, codecing));
        corpus.add("path", codec, PathEncoder::encode(Path::make(), codecing));
    }
    for (uint8_t t = 0; t < types.size(); ++t) {
        const auto value = smallFuzzer(29 + t)->fuzzType(types[t]);
        const uint8_t selector = static_cast<uint8_t>(3 * t);
        corpus.add("json", selector, JsonValueEncoder::json_encode(value, 0));
        corpus.add("xml", selector, XmlValueEncoder::to_string(value, -1));
    }
    for (uint8_t s = 0; s < structures.size(); ++s)
        corpus.add("bson", s, JsonValueEncoder::bson_encode(smallFuzzer(41 + s)->fuzzType(structures[s])));
    for (const auto& model : {KTLDefinitions::make(), declarationsOfEveryKind()}) {
        corpus.add("ktljson", 0, JsonKTLDefinitionsEncoder::json_encode(model, -1));
        corpus.add("ktlbson", 0, JsonKTLDefinitionsEncoder::bson_encode(model));
        corpus.add("ktlxml", 0, XmlKTLDefinitionsEncoder::to_string(model, -1));
    }
    for (const auto& descriptor : packDescriptors())
        corpus.add("blobpack", 0, BlobPackBuilder::make(descriptor)->build()->blob());
    for (const std::string& file : databaseFiles())
        corpus.add("database", 0, file);
    return 0;
}
