// A short tour of the runtime: the same few values written with each codec,
// the bytes each encoding gives, their digests, and a read back; then a typed
// document: its JSON and XML forms, and the opcodes that change it.
#include "Korvid_Codec.h"
#include "Korvid_Error.h"
#include "Korvid_HashCRC32.h"
#include "Korvid_HashMD5.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_HashSHA256.h"
#include "Korvid_HashSHA3.h"
#include "Korvid_StreamHasher.h"
#include "Korvid_Definitions.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_NameSpace.h"
#include "Korvid_Path.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeGenerator.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_XmlValueEncoder.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace Korvid;

namespace {

void writeSample(StreamWriting& out) {
    const int32_t numbers[] = {1, -2, 300};
    out.writeBool(true);
    out.writeUInt16(0x1234);
    out.writeInt64(-5);
    out.writeDouble(2.5);
    out.writeString("korvid");
    out.writeUUId(UUId::parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
    out.writeInt32s(numbers, 3);
}

std::string hex(const Blob& bytes) {
    std::string text;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
        text += (i + 1) % 16 == 0 ? "\n    " : " ";
    }
    return text;
}

} // namespace

// A registered structure, one document of it in JSON and XML, and what a
// commit would record of an edit: only the opcodes that differ, replayed.
void documentTour() {
    auto definitions = Definitions::make();
    const NameSpace nameSpace(UUId::parse("4b6f7276-6964-4265-8e63-680000000010"), "demo");
    auto descriptor = TypeStructureDescriptor::make("Station", "A weather station.");
    descriptor->addField("name", TypeString::instance(), "");
    descriptor->addField("altitude", TypeDouble::instance(), "");
    const auto tags = TypeSet::make(TypeString::instance());
    descriptor->addField("tags", tags, "");
    auto station = definitions->createStructure(nameSpace, descriptor);

    auto stored = ValueStructure::make(station);
    stored->set("name", ValueString::make(std::string("Col du Lautaret")));
    stored->set("altitude", ValueDouble::make(2058.0));
    auto tagSet = ValueSet::make(tags);
    tagSet->add(ValueString::make(std::string("alpine")));
    tagSet->add(ValueString::make(std::string("manual")));
    stored->set("tags", tagSet);

    std::cout << "\ndocument " << station->representation() << ":\n  " << stored->representation() << "\n";
    std::cout << "JSON:\n" << JsonValueEncoder::json_encode(stored, 2) << "\n";
    std::cout << "XML:\n" << XmlValueEncoder::to_string(stored, 2);

    auto updated = ValueStructure::cast(Value::copy(stored));
    updated->set("altitude", ValueDouble::make(2100.0));
    auto newTags = ValueSet::make(tags);
    newTags->add(ValueString::make(std::string("alpine")));
    newTags->add(ValueString::make(std::string("automatic")));
    updated->set("tags", newTags);

    const ValueOpcodeKey key(UUId::create(), UUId::create(), UUId::create());
    const auto opcodes = ValueOpcodeGenerator::generate(key, stored, updated, true);
    std::cout << "an edit recorded as " << opcodes.size() << " opcodes:\n";
    for (const auto& opcode : opcodes)
        std::cout << "  " << StringHelper::opcodeTypeName(static_cast<int32_t>(opcode->type())) << "\n";
    std::shared_ptr<Value> replayed = Value::copy(stored);
    ValueProcessor::execute(false, true, opcodes, replayed);
    std::cout << "replayed on the stored document: " << replayed->representation() << " ("
              << (replayed->equal(updated) ? "equal to the edit" : "DIFFERENT") << ")\n";
    std::cout << "the altitude lives at " << Path::fromField("altitude")->representation() << ": "
              << Path::fromField("altitude")->at(replayed)->representation() << "\n";
}

int main() {
    for (const char* name : {"StreamBinary", "StreamRaw", "StreamTokenBinary"}) {
        auto codec = Codec::check(name);
        auto encoder = codec->createEncoder();
        writeSample(*encoder);
        Blob bytes = encoder->endEncoding();

        std::cout << name << ": " << bytes.size() << " bytes\n    " << hex(bytes) << "\n";
        std::cout << "  crc32    " << HashCRC32::hash(bytes.data(), bytes.size()) << "\n"
                  << "  md5      " << HashMD5::hash(bytes.data(), bytes.size()) << "\n"
                  << "  sha1     " << HashSHA1::hash(bytes.data(), bytes.size()) << "\n"
                  << "  sha256   " << HashSHA256::hash(bytes.data(), bytes.size()) << "\n"
                  << "  sha3_256 " << HashSHA3::hash(bytes.data(), bytes.size(), 256) << "\n";

        auto decoder = codec->createDecoder(bytes);
        bool flag = decoder->readBool();
        uint16_t word = decoder->readUInt16();
        int64_t negative = decoder->readInt64();
        double real = decoder->readDouble();
        std::string text = decoder->readString();
        UUId id = decoder->readUUId();
        int32_t numbers[3];
        decoder->readInt32s(numbers, 3);
        std::cout << "  read back: " << std::boolalpha << flag << ", " << word << ", " << negative << ", " << real
                  << ", \"" << text << "\", " << id.bracedRepresentation() << ", [" << numbers[0] << ", "
                  << numbers[1] << ", " << numbers[2] << "]\n\n";
    }

    // The stream hasher digests the binary layout without building it.
    auto sha1 = HashSHA1::make();
    auto hasher = StreamHasher::make(sha1);
    writeSample(*hasher);
    std::cout << "StreamHasher sha1 of the binary layout: " << sha1->hexDigest() << "\n";

    // Every failure is an Error whose text carries where and why.
    try {
        // A decoder reads its blob in place: the blob must outlive it.
        const Blob boolTrue{0x00, 0x01};
        auto decoder = Codec::check("StreamTokenBinary")->createDecoder(boolTrue);
        decoder->readInt32();
    } catch (const Error& e) {
        std::cout << "\nreading an int32 where a bool was written:\n  " << e.what() << "\n  " << e.explained()
                  << "\n";
    }
    documentTour();
    return 0;
}
