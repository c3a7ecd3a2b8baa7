#include "Korvid_CommitBatch.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProgram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace Korvid {

std::shared_ptr<Commit> CommitBatch::makeStored(std::shared_ptr<CommitHeader>&& header,
                                               std::shared_ptr<ValueProgram>&& decoded, const Blob& data,
                                               const std::shared_ptr<const Commit::Decoding>& decoding) {
    using Encoded = Commit::Encoded;
    constexpr std::size_t kMaxKept = (std::size_t{1} << 31) - 1;
    if (!decoded || decoded->allOpcodes().empty() || data.size() > kMaxKept ||
        decoded->opcodes(decoded->allOpcodes().front()->key()).size() != decoded->allOpcodes().size())
        return _commits.make(std::move(header), std::move(decoded));
    const ValueOpcodeKey& key = decoded->allOpcodes().front()->key();
    auto& document = _documents[key];
    if (!document || document->decoding != decoding)
        document = std::make_shared<const Commit::Document>(Commit::Document{key, decoding});
    // The first place the key's bytes stand, among the first that one
    // byte can name; any will do: putting them back gives the same bytes.
    const std::array<uint8_t, Encoded::kKeySize> keyOf = Encoded::keyBytes(key);
    const uint8_t* const begin = data.data();
    const uint8_t* const end = begin + data.size();
    const uint8_t* const limit = begin + std::min<std::size_t>(data.size(), Encoded::kNotCut - 1 + Encoded::kKeySize);
    const uint8_t* const found = std::search(begin, limit, keyOf.begin(), keyOf.end());
    const bool cut = found != limit;
    const std::size_t at = cut ? static_cast<std::size_t>(found - begin) : 0;
    const std::size_t kept = data.size() - (cut ? Encoded::kKeySize : 0);
    void* bytes = ::operator new(sizeof(Encoded) + 1 + kept);
    std::unique_ptr<Encoded, Commit::EncodedDelete> encoded(new (bytes) Encoded{
        document, {}, static_cast<uint32_t>(data.size()), decoded->hasDocumentSet(key) ? 1u : 0u});
    encoded->keyAt() = cut ? static_cast<uint8_t>(at) : Encoded::kNotCut;
    uint8_t* out = std::copy(begin, begin + at, encoded->kept());
    std::copy(begin + at + (cut ? Encoded::kKeySize : 0), end, out);
    return _commits.make(Commit::Private(), std::move(header), std::move(encoded));
}

} // namespace Korvid
