// The components of a vec or mat value: native numbers of one numeric kind, stored contiguously.
#include "Korvid_NumericArray.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamReading.h"
#include "Korvid_StreamWriting.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVisit.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace Korvid {

namespace {

// Keeps the numbers in a variant of typed vectors and moves between that native form and scalar
// value objects. The type code given to make selects the vector alternative once, and later
// operations visit whichever one is active. The code stored beside the vector must match it,
// because equal and compare test the codes and then fetch the other array's vector by type. Length
// and kind stay fixed after construction; set, read and the pointers from the data methods change
// only the numbers. The function name that many methods take serves to label errors, and several
// of them ignore it.
const std::string kNumericArrayComponent = "Korvid.NumericArray";

// The scalar value class of each native element.
template <class T>
struct ScalarOf;
// The primary template has no definition, so an element type without a specialization here fails
// to compile as soon as at or set needs its scalar class.
template <>
struct ScalarOf<uint8_t> {
    using type = ValueUInt8;
};
template <>
struct ScalarOf<uint16_t> {
    using type = ValueUInt16;
};
template <>
struct ScalarOf<uint32_t> {
    using type = ValueUInt32;
};
template <>
struct ScalarOf<uint64_t> {
    using type = ValueUInt64;
};
template <>
struct ScalarOf<int8_t> {
    using type = ValueInt8;
};
template <>
struct ScalarOf<int16_t> {
    using type = ValueInt16;
};
template <>
struct ScalarOf<int32_t> {
    using type = ValueInt32;
};
template <>
struct ScalarOf<int64_t> {
    using type = ValueInt64;
};
template <>
struct ScalarOf<float> {
    using type = ValueFloat;
};
template <>
struct ScalarOf<double> {
    using type = ValueDouble;
};

// Inside the visitors decltype(v) is a reference, often to const. The decay strips both, so const
// std::vector<float>& gives float.
template <class V>
using ElementOf = typename std::decay_t<V>::value_type;

// Turns a code known only at run time into the matching vector alternative. A code of Int16 with a
// count of 3 gives a std::vector<int16_t> of 0, 0, 0, and a count of 0 gives an empty vector that
// still records the kind.
NumericArray::Components zeros(uint8_t code, uint64_t count) {
    using C = NumericArray::Components;
    return visitTypeCode(static_cast<TypeCode>(code), Overloaded{
        [&]<NumericKind K>(K) -> C {
            // The alternative is named explicitly, and the count reaches the vector's size
            // constructor, which zeroes the elements. A braced list would instead make one element
            // holding the count.
            return C(std::in_place_type<std::vector<typename ValueClass<K::code>::Payload>>, count);
        },
        // make refuses the other kinds before.
        [&]<class K>(K) -> C requires(!NumericKind<K>) { return C(std::in_place_type<std::vector<double>>, count); },
    });
}

// Components that componentCompare calls equal must hash alike. For reals that includes 0.0 with
// -0.0 and one NaN with another, so their raw bits would not do. Signed integers are widened
// through int64_t, which makes -1 the same 64-bit pattern at each width.
template <class T>
uint64_t componentHash(T x) {
    if constexpr (std::is_same_v<T, float>)
        return ValueHash::ofFloat(x);
    else if constexpr (std::is_same_v<T, double>)
        return ValueHash::ofDouble(x);
    else if constexpr (std::is_signed_v<T>)
        return static_cast<uint64_t>(static_cast<int64_t>(x));
    else
        return static_cast<uint64_t>(x);
}

// 0, 1 or 2; NaN is one value, below every number.
template <class T>
int componentCompare(T a, T b) {
    // With a NaN, both < and == are false, so the plain tests below would answer greater in both
    // directions and break the ordering. Here NaN against 1 is less, 1 against NaN is greater, and
    // two NaNs are equal.
    if constexpr (std::is_floating_point_v<T>) {
        const bool aNaN = std::isnan(a);
        const bool bNaN = std::isnan(b);
        if (aNaN || bNaN)
            return aNaN && bNaN ? Compared::equal : (aNaN ? Compared::less : Compared::greater);
    }
    if (a < b)
        return Compared::less;
    return a == b ? Compared::equal : Compared::greater;
}

} // namespace

// Checks nothing: the caller must pass a store whose type, code and active vector describe the
// same numeric kind.
NumericArray::NumericArray(std::shared_ptr<Type> elementType, Store store)
    : _elementType(std::move(elementType)), _store(std::move(store)) {}

NumericArray::~NumericArray() = default;

// The element type must not be null, as its code is read at once. The resulting components are all
// zero until set, read or a data pointer fills them.
std::shared_ptr<NumericArray> NumericArray::make(std::shared_ptr<Type> elementType, uint64_t count) {
    const auto code = static_cast<uint8_t>(elementType->typeCode());
    // Has to come before zeros, which would quietly give a vector of doubles for a kind that is
    // not numeric.
    if (!TypeHelper::isNumeric(code))
        throw PanicErrors::unhandledType(kNumericArrayComponent, "make", elementType);
    // The element type is copied into the store here and moved only in the next statement. Moving
    // it earlier would leave one of the two holders null.
    Store store{elementType, code, zeros(code, count)};
    return std::shared_ptr<NumericArray>(new NumericArray(std::move(elementType), std::move(store)));
}

// The vector is duplicated with the store, so later changes to one array do not show in the other.
// The element type object stays shared.
std::shared_ptr<NumericArray> NumericArray::copy() const {
    return std::shared_ptr<NumericArray>(new NumericArray(_elementType, _store));
}

uint64_t NumericArray::size(const std::string&) const {
    return std::visit([](const auto& v) { return static_cast<uint64_t>(v.size()); }, _store.components);
}

bool NumericArray::isAValidIndex(const std::string& function, uint64_t index) const {
    return index < size(function);
}

// The number is copied into a scalar value, so a later set on the array does not alter a value
// already handed out.
std::shared_ptr<Value> NumericArray::at(const std::string& function, uint64_t index) const {
    if (index >= size(function))
        throw ContainerErrors::indexOutOfRange(kNumericArrayComponent, function, index);
    return std::visit(
        [index](const auto& v) -> std::shared_ptr<Value> {
            return ScalarOf<ElementOf<decltype(v)>>::type::make(v[index]);
        },
        _store.components);
}

// The checks run in the order null, type, index, so a value of the wrong type at a bad index is
// reported as a type error. The write comes after all of them, and a refused call leaves the
// components unchanged.
void NumericArray::set(const std::string& function, uint64_t index, const std::shared_ptr<Value>& value) {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kNumericArrayComponent, function);
    value->checkType(kNumericArrayComponent, function, *_elementType);
    if (index >= size(function))
        throw ContainerErrors::indexOutOfRange(kNumericArrayComponent, function, index);
    // The type check guarantees the value is the element kind's scalar.
    std::visit(
        [&](auto& v) {
            using Scalar = typename ScalarOf<ElementOf<decltype(v)>>::type;
            v[index] = static_cast<const Scalar&>(*value).value();
        },
        _store.components);
}

// Neither the kind nor the length is mixed in: a uint8 array and an int64 array that both hold
// just 1 hash alike, and an empty array gives 0. This does not conflict with equal, which refuses
// arrays of different kinds.
uint64_t NumericArray::hash() const {
    return std::visit(
        [](const auto& v) {
            uint64_t h = 0;
            for (auto x : v)
                h = ValueHash::combine(h, componentHash(x));
            return h;
        },
        _store.components);
}

bool NumericArray::equal(const std::string& function, const std::shared_ptr<NumericArray>& other) const {
    // The shortcut agrees with the full walk even when the array contains NaN, because
    // componentCompare treats a NaN as equal to itself.
    if (other.get() == this)
        return true;
    // Different kinds are an error and not merely unequal, so a caller that may mix kinds has to
    // compare them first. The other array must not be null.
    if (other->_store.elementTypeCode != _store.elementTypeCode)
        throw TypeErrors::elementTypeMismatch(kNumericArrayComponent, function, static_cast<TypeCode>(_store.elementTypeCode),
                                              static_cast<TypeCode>(other->_store.elementTypeCode));
    return std::visit(
        [&](const auto& v) {
            // The matching codes make this access valid. If a code and its vector disagreed,
            // std::get would throw std::bad_variant_access.
            const auto& w = std::get<std::decay_t<decltype(v)>>(other->_store.components);
            if (v.size() != w.size())
                return false;
            for (std::size_t i = 0; i < v.size(); ++i)
                if (componentCompare(v[i], w[i]) != Compared::equal)
                    return false;
            return true;
        },
        _store.components);
}

int NumericArray::compare(const std::string& function,
                          const std::shared_ptr<NumericArray>& other) const {
    if (other.get() == this)
        return Compared::equal;
    if (other->_store.elementTypeCode != _store.elementTypeCode)
        throw TypeErrors::elementTypeMismatch(kNumericArrayComponent, function, static_cast<TypeCode>(_store.elementTypeCode),
                                              static_cast<TypeCode>(other->_store.elementTypeCode));
    return std::visit(
        [&](const auto& v) {
            const auto& w = std::get<std::decay_t<decltype(v)>>(other->_store.components);
            // Length decides before content: (9) comes before (1, 2), although 9 is the larger
            // first component.
            if (v.size() != w.size())
                return threeWay(v.size() <=> w.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (int c = componentCompare(v[i], w[i]); c != Compared::equal)
                    return c;
            return Compared::equal;
        },
        _store.components);
}

// Each component is turned into a scalar value through at and gives its own text. The separator
// goes before every component but the first, so an array without components gives "()".
std::string NumericArray::representation(const std::string& function) const {
    const uint64_t n = size(function);
    std::string text = "(";
    for (uint64_t i = 0; i < n; ++i) {
        if (i != 0)
            text += ", ";
        text += at(function, i)->representation();
    }
    text += ")";
    return text;
}

// Only the components go out, in one call for the whole vector. No count or kind is written with
// them, so whoever reads them back needs an array already made with the same element type and
// size.
void NumericArray::write(const std::string&, StreamWriting& stream) const {
    std::visit(
        [&](const auto& v) {
            using T = ElementOf<decltype(v)>;
            const uint64_t n = v.size();
            if constexpr (std::is_same_v<T, uint8_t>)
                stream.writeUInt8s(v.data(), n);
            else if constexpr (std::is_same_v<T, uint16_t>)
                stream.writeUInt16s(v.data(), n);
            else if constexpr (std::is_same_v<T, uint32_t>)
                stream.writeUInt32s(v.data(), n);
            else if constexpr (std::is_same_v<T, uint64_t>)
                stream.writeUInt64s(v.data(), n);
            else if constexpr (std::is_same_v<T, int8_t>)
                stream.writeInt8s(v.data(), n);
            else if constexpr (std::is_same_v<T, int16_t>)
                stream.writeInt16s(v.data(), n);
            else if constexpr (std::is_same_v<T, int32_t>)
                stream.writeInt32s(v.data(), n);
            else if constexpr (std::is_same_v<T, int64_t>)
                stream.writeInt64s(v.data(), n);
            else if constexpr (std::is_same_v<T, float>)
                stream.writeFloats(v.data(), n);
            else
                stream.writeDoubles(v.data(), n);
        },
        _store.components);
}

// The count comes from this array and not from the stream, and the numbers are overwritten in
// place. The branches must stay paired with those in write, or the two would disagree on the form
// of a kind.
void NumericArray::read(const std::string&, StreamReading& stream) {
    std::visit(
        [&](auto& v) {
            using T = ElementOf<decltype(v)>;
            const uint64_t n = v.size();
            if constexpr (std::is_same_v<T, uint8_t>)
                stream.readUInt8s(v.data(), n);
            else if constexpr (std::is_same_v<T, uint16_t>)
                stream.readUInt16s(v.data(), n);
            else if constexpr (std::is_same_v<T, uint32_t>)
                stream.readUInt32s(v.data(), n);
            else if constexpr (std::is_same_v<T, uint64_t>)
                stream.readUInt64s(v.data(), n);
            else if constexpr (std::is_same_v<T, int8_t>)
                stream.readInt8s(v.data(), n);
            else if constexpr (std::is_same_v<T, int16_t>)
                stream.readInt16s(v.data(), n);
            else if constexpr (std::is_same_v<T, int32_t>)
                stream.readInt32s(v.data(), n);
            else if constexpr (std::is_same_v<T, int64_t>)
                stream.readInt64s(v.data(), n);
            else if constexpr (std::is_same_v<T, float>)
                stream.readFloats(v.data(), n);
            else
                stream.readDoubles(v.data(), n);
        },
        _store.components);
}

// The requested code serves only the error, so it must name the same kind as T. The pointer refers
// to the array's own storage: the caller must not free it or use it after the array is gone, and
// writes through it bypass the checks in set. For an array without components it must not be
// dereferenced.
template <class T>
T* NumericArray::data(const std::string& function, TypeCode requested) {
    if (auto* v = std::get_if<std::vector<T>>(&_store.components))
        return v->data();
    throw TypeErrors::elementTypeMismatch(kNumericArrayComponent, function, requested,
                                          static_cast<TypeCode>(_store.elementTypeCode));
}

uint8_t* NumericArray::dataUInt8(const std::string& function) { return data<uint8_t>(function, TypeCode::UInt8); }

uint16_t* NumericArray::dataUInt16(const std::string& function) {
    return data<uint16_t>(function, TypeCode::UInt16);
}

uint32_t* NumericArray::dataUInt32(const std::string& function) {
    return data<uint32_t>(function, TypeCode::UInt32);
}

uint64_t* NumericArray::dataUInt64(const std::string& function) {
    return data<uint64_t>(function, TypeCode::UInt64);
}

// Signedness counts as part of the kind: asking a uint8 array for int8 data throws, although the
// elements have the same size.
int8_t* NumericArray::dataInt8(const std::string& function) { return data<int8_t>(function, TypeCode::Int8); }
int16_t* NumericArray::dataInt16(const std::string& function) { return data<int16_t>(function, TypeCode::Int16); }
int32_t* NumericArray::dataInt32(const std::string& function) { return data<int32_t>(function, TypeCode::Int32); }
int64_t* NumericArray::dataInt64(const std::string& function) { return data<int64_t>(function, TypeCode::Int64); }
// No conversion takes place, so an array of doubles refuses this call and has to be reached
// through dataDouble.
float* NumericArray::dataFloat(const std::string& function) { return data<float>(function, TypeCode::Float); }
double* NumericArray::dataDouble(const std::string& function) { return data<double>(function, TypeCode::Double); }

} // namespace Korvid
