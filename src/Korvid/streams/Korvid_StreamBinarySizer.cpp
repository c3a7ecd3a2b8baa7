/*
 * Gives the width of each value in the binary layout as a constant, or as a constant times the
 * element count for arrays. Nothing is encoded to find a size, so the numbers here must stay equal
 * to what StreamBinaryWriterOf puts on its sink.
 */
#include "Korvid_StreamBinarySizer.h"

namespace Korvid {

std::shared_ptr<StreamBinarySizer> StreamBinarySizer::make() { return std::make_shared<StreamBinarySizer>(); }

uint64_t StreamBinarySizer::sizeOfBool() const { return 1; }
uint64_t StreamBinarySizer::sizeOfUInt8() const { return 1; }
uint64_t StreamBinarySizer::sizeOfUInt16() const { return 2; }
uint64_t StreamBinarySizer::sizeOfUInt32() const { return 4; }
uint64_t StreamBinarySizer::sizeOfUInt64() const { return 8; }
uint64_t StreamBinarySizer::sizeOfInt8() const { return 1; }
uint64_t StreamBinarySizer::sizeOfInt16() const { return 2; }
uint64_t StreamBinarySizer::sizeOfInt32() const { return 4; }
uint64_t StreamBinarySizer::sizeOfInt64() const { return 8; }
uint64_t StreamBinarySizer::sizeOfFloat() const { return 4; }
uint64_t StreamBinarySizer::sizeOfDouble() const { return 8; }
// Identifiers are bare bytes without a count: 20 here and for blob ids, 16 for UUIds, as in the
// writer's writeFixed calls.
uint64_t StreamBinarySizer::sizeOfCommitId() const { return 20; }
uint64_t StreamBinarySizer::sizeOfBlobId() const { return 20; }
uint64_t StreamBinarySizer::sizeOfUUId() const { return 16; }
uint64_t StreamBinarySizer::sizeOfUInt8s(uint64_t count) const { return count; }
// Arrays carry no count in the stream, so three elements take 6 bytes, not 14.
uint64_t StreamBinarySizer::sizeOfUInt16s(uint64_t count) const { return 2 * count; }
uint64_t StreamBinarySizer::sizeOfUInt32s(uint64_t count) const { return 4 * count; }
// The product is exact only for counts below 2^61; beyond that it wraps.
uint64_t StreamBinarySizer::sizeOfUInt64s(uint64_t count) const { return 8 * count; }
uint64_t StreamBinarySizer::sizeOfInt8s(uint64_t count) const { return count; }
uint64_t StreamBinarySizer::sizeOfInt16s(uint64_t count) const { return 2 * count; }
uint64_t StreamBinarySizer::sizeOfInt32s(uint64_t count) const { return 4 * count; }
uint64_t StreamBinarySizer::sizeOfInt64s(uint64_t count) const { return 8 * count; }
uint64_t StreamBinarySizer::sizeOfFloats(uint64_t count) const { return 4 * count; }
uint64_t StreamBinarySizer::sizeOfDoubles(uint64_t count) const { return 8 * count; }

} // namespace Korvid
