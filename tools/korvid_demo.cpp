// A short tour of the runtime: the same few values written with each codec,
// the bytes each encoding gives, their digests, and a read back.
#include "Korvid_Codec.h"
#include "Korvid_Error.h"
#include "Korvid_HashCRC32.h"
#include "Korvid_HashMD5.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_HashSHA256.h"
#include "Korvid_HashSHA3.h"
#include "Korvid_StreamHasher.h"
#include "Korvid_UUId.h"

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
    return 0;
}
