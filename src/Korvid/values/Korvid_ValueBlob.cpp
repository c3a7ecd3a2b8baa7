// The blob value (code 16): immutable uninterpreted bytes with a cached hash.
#include "Korvid_ValueBlob.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_ValueHash.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Korvid {

namespace {
const std::string kValueBlobComponent = "Korvid.ValueBlob";
}

ValueBlob::ValueBlob(Private, Blob&& blob) : _blob(std::move(blob)) {}

ValueBlob::~ValueBlob() = default;

std::shared_ptr<ValueBlob> ValueBlob::make(Blob&& blob) {
    return std::make_shared<ValueBlob>(Private{}, std::move(blob));
}

// The local static is initialized once, even under concurrent first calls, and then shared, which
// works because a blob never changes. A blob made from empty bytes through make is a separate
// object that still compares equal to this one.
std::shared_ptr<ValueBlob> ValueBlob::Empty() {
    static const std::shared_ptr<ValueBlob> empty = std::make_shared<ValueBlob>(Private{}, Blob());
    return empty;
}

std::shared_ptr<ValueBlob> ValueBlob::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Blob)
        throw TypeErrors::kindMismatch(kValueBlobComponent, "cast", value->type(), KTLKeywords::blobKeyword);
    return std::static_pointer_cast<ValueBlob>(value);
}

std::shared_ptr<Type> ValueBlob::type() const { return TypeBlob::instance(); }

void ValueBlob::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeCode(component, function, type);
}

// Writes only the byte count: any two blobs of three bytes both read "blob(3)", so the text cannot
// tell them apart.
std::string ValueBlob::representation() const { return "blob(" + std::to_string(_blob.size()) + ")"; }

std::string ValueBlob::description() const {
    return StringHelper::valueDescription(representation(), type()->representation());
}

std::string ValueBlob::descriptionIn(const NameSpace&) const { return description(); }

uint64_t ValueBlob::hash() const {
    // The first call folds the bytes; concurrent callers wait for it and then read the stored
    // result. Caching holds only as long as the bytes stay unchanged.
    std::call_once(_hashOnce, [this] { _hash = ValueHash::fold(_blob.data(), _blob.size()); });
    return _hash;
}

bool ValueBlob::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueBlobComponent, other))
        return *decided;
    return _blob == static_cast<const ValueBlob&>(*other)._blob;
}

// Orders by the first differing byte, taken as unsigned, and then by length. {1, 2} against {1, 2,
// 0} has two common bytes that match, so sizes 2 and 3 decide and the result is less; {2} against
// {1, 9} is greater.
int ValueBlob::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueBlobComponent, other))
        return *decided;
    const Blob& theirs = static_cast<const ValueBlob&>(*other)._blob;
    const std::size_t common = std::min(_blob.size(), theirs.size());
    // memcmp needs valid pointers even for length 0, and an empty blob's data may be null, so the
    // call is skipped.
    const auto c = common == 0 ? 0 : std::memcmp(_blob.data(), theirs.data(), common);
    if (c != 0)
        return c < 0 ? Compared::less : Compared::greater;
    if (_blob.size() == theirs.size())
        return Compared::equal;
    return threeWay(_blob.size() <=> theirs.size());
}

} // namespace Korvid
