#pragma once

#include "Korvid_TypeCode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Korvid {

class StreamReading;
class StreamWriting;
class Type;
class Value;

// The components of a vec or mat value: a fixed number of native numbers of
// one of the ten numeric kinds, stored contiguously. Every operation that can
// fail takes the calling operation's name as the context of its error.
class NumericArray {
public:
    // One alternative per numeric kind, in type-code order (code - 2).
    using Components = std::variant<std::vector<uint8_t>, std::vector<uint16_t>, std::vector<uint32_t>,
                                    std::vector<uint64_t>, std::vector<int8_t>, std::vector<int16_t>,
                                    std::vector<int32_t>, std::vector<int64_t>, std::vector<float>,
                                    std::vector<double>>;

    NumericArray(const NumericArray&) = delete;
    NumericArray& operator=(const NumericArray&) = delete;
    ~NumericArray();

    // `count` zero components; a type that is not numeric raises PanicErrors 0.
    static std::shared_ptr<NumericArray> make(std::shared_ptr<Type> elementType, uint64_t count);
    // An independent array sharing only the element type.
    std::shared_ptr<NumericArray> copy() const;

    const std::shared_ptr<Type>& elementType() const { return _elementType; }

    uint64_t size(const std::string& function) const;
    bool isAValidIndex(const std::string& function, uint64_t index) const;
    // A new scalar value of the element kind; it shares nothing with the array.
    std::shared_ptr<Value> at(const std::string& function, uint64_t index) const;
    // Checks null, then the value's type (exactly the element type), then
    // the index; a failed check leaves the array unchanged.
    void set(const std::string& function, uint64_t index, const std::shared_ptr<Value>& value);

    // Equal arrays hash alike: every NaN hashes as its kind's NaN constant
    // and both zeros as 0, whatever bits the components hold.
    uint64_t hash() const;
    // Arrays of different element kinds raise TypeErrors 51 rather than answer.
    bool equal(const std::string& function, const std::shared_ptr<NumericArray>& other) const;
    // The shorter array first, then the first differing component; NaN below -inf.
    int compare(const std::string& function, const std::shared_ptr<NumericArray>& other) const;
    // "(" the components as their scalar values write them, joined by ", " ")".
    std::string representation(const std::string& function) const;

    // All components in one array operation of the stream; no count.
    void write(const std::string& function, const std::shared_ptr<StreamWriting>& stream) const {
        write(function, *stream);
    }
    void write(const std::string& function, StreamWriting& stream) const;
    // Exactly `size` components, in place.
    void read(const std::string& function, const std::shared_ptr<StreamReading>& stream) { read(function, *stream); }
    void read(const std::string& function, StreamReading& stream);

    // The first component, writable; the accessor must match the element kind.
    uint8_t* dataUInt8(const std::string& function);
    uint16_t* dataUInt16(const std::string& function);
    uint32_t* dataUInt32(const std::string& function);
    uint64_t* dataUInt64(const std::string& function);
    int8_t* dataInt8(const std::string& function);
    int16_t* dataInt16(const std::string& function);
    int32_t* dataInt32(const std::string& function);
    int64_t* dataInt64(const std::string& function);
    float* dataFloat(const std::string& function);
    double* dataDouble(const std::string& function);

private:
    // The store the array owns; its code always names the active alternative.
    struct Store {
        std::shared_ptr<Type> elementType;
        uint8_t elementTypeCode;
        Components components;
    };

    NumericArray(std::shared_ptr<Type> elementType, Store store);

    template <class T>
    T* data(const std::string& function, TypeCode requested);

    std::shared_ptr<Type> _elementType;
    Store _store;
};

} // namespace Korvid
