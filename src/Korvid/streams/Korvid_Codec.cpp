/*
 * Maps a codec name to its shared instance and answers layout questions from the name alone. The
 * check method builds on query and turns its empty result into an error. The two layout tests look
 * no codec up, so an unknown name gives false there instead of raising.
 */
#include "Korvid_Codec.h"

#include "Korvid_CodecErrors.h"
#include "Korvid_StreamBinaryByteOrder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamRawCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"

namespace Korvid {

namespace {
const std::string kCodecComponent = "Korvid.Codec";
} // namespace

std::shared_ptr<StreamCodecInstancing> Codec::query(const std::string& name) {
    if (name == CodecNames::streamRaw)
        return StreamRawCodec::instance();
    if (name == CodecNames::streamBinary)
        return StreamBinaryCodec::instance();
    if (name == CodecNames::streamTokenBinary)
        return StreamTokenBinaryCodec::instance();
    return nullptr;
}

std::shared_ptr<StreamCodecInstancing> Codec::check(const std::string& name) {
    std::shared_ptr<StreamCodecInstancing> codec = query(name);
    if (!codec)
        throw CodecErrors::unknownCodec(kCodecComponent, name);
    return codec;
}

bool Codec::writesArraysAsElements(const std::string& name) {
    return name == CodecNames::streamBinary || name == CodecNames::streamRaw;
}

bool Codec::holdsNumbersAsInMemory(const std::string& name) {
    // On a big-endian host hostSwaps is true, which leaves only the raw codec.
    return name == CodecNames::streamRaw || (name == CodecNames::streamBinary && !StreamBinaryByteOrder::hostSwaps);
}

} // namespace Korvid
