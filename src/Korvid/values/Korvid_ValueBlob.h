#pragma once

#include "Korvid_Blob.h"
#include "Korvid_Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Korvid {

// The blob value (code 16): immutable uninterpreted bytes. Its text shows
// only the size; the hash (a byte fold) is computed on first use and cached.
class ValueBlob final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueBlob(Private, Blob&& blob);
    ~ValueBlob() override;

    // Moves the bytes in; never copies them.
    static std::shared_ptr<ValueBlob> make(Blob&& blob);
    static std::shared_ptr<ValueBlob> Empty();
    static std::shared_ptr<ValueBlob> cast(const std::shared_ptr<Value>& value);

    const Blob& blob() const { return _blob; }

    TypeCode typeCode() const override { return TypeCode::Blob; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // "blob(" byte count ")".
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Bytes as unsigned values; a proper prefix orders first.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    const Blob _blob;
    mutable std::once_flag _hashOnce;
    mutable uint64_t _hash = 0;
};

} // namespace Korvid
