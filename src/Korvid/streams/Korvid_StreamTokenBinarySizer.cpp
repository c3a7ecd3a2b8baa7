/*
 * Gives the token-binary sizes as constants and linear formulas, without encoding anything. A
 * single value costs one token byte plus its payload, while an array pays a fixed framing once and
 * no token per element. These numbers must change together with the bytes the writer emits.
 */
#include "Korvid_StreamTokenBinarySizer.h"

namespace Korvid {

namespace {
// Token 16, the element token, and the count as a token-binary uint64.
constexpr uint64_t kArrayFraming = 11;
} // namespace

std::shared_ptr<StreamTokenBinarySizer> StreamTokenBinarySizer::make() {
    return std::make_shared<StreamTokenBinarySizer>();
}

// One token byte and one value byte.
uint64_t StreamTokenBinarySizer::sizeOfBool() const { return 2; }
uint64_t StreamTokenBinarySizer::sizeOfUInt8() const { return 2; }
uint64_t StreamTokenBinarySizer::sizeOfUInt16() const { return 3; }
uint64_t StreamTokenBinarySizer::sizeOfUInt32() const { return 5; }
uint64_t StreamTokenBinarySizer::sizeOfUInt64() const { return 9; }
uint64_t StreamTokenBinarySizer::sizeOfInt8() const { return 2; }
uint64_t StreamTokenBinarySizer::sizeOfInt16() const { return 3; }
uint64_t StreamTokenBinarySizer::sizeOfInt32() const { return 5; }
uint64_t StreamTokenBinarySizer::sizeOfInt64() const { return 9; }
uint64_t StreamTokenBinarySizer::sizeOfFloat() const { return 5; }
uint64_t StreamTokenBinarySizer::sizeOfDouble() const { return 9; }
// One token byte and 20 id bytes, the same for both id kinds.
uint64_t StreamTokenBinarySizer::sizeOfCommitId() const { return 21; }
uint64_t StreamTokenBinarySizer::sizeOfBlobId() const { return 21; }
// One token byte and 16 id bytes.
uint64_t StreamTokenBinarySizer::sizeOfUUId() const { return 17; }
// The framing is 1 + 1 + 9 = 11 bytes, so three elements take 14 and an empty array still takes
// 11.
uint64_t StreamTokenBinarySizer::sizeOfUInt8s(uint64_t count) const { return count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfUInt16s(uint64_t count) const { return 2 * count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfUInt32s(uint64_t count) const { return 4 * count + kArrayFraming; }
// The arithmetic is modulo 2^64, so the result is exact for counts up to 2^61 - 2.
uint64_t StreamTokenBinarySizer::sizeOfUInt64s(uint64_t count) const { return 8 * count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfInt8s(uint64_t count) const { return count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfInt16s(uint64_t count) const { return 2 * count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfInt32s(uint64_t count) const { return 4 * count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfInt64s(uint64_t count) const { return 8 * count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfFloats(uint64_t count) const { return 4 * count + kArrayFraming; }
uint64_t StreamTokenBinarySizer::sizeOfDoubles(uint64_t count) const { return 8 * count + kArrayFraming; }

} // namespace Korvid
