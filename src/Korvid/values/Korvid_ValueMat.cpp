// The mat value (code 18): its columns x rows components in a NumericArray, column by column.
#include "Korvid_ValueMat.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_NumericArray.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVisit.h"

#include <algorithm>
#include <utility>

namespace Korvid {

namespace {

const std::string kValueMatComponent = "Korvid.ValueMat";

std::shared_ptr<Value> one(TypeCode code) {
    using Result = std::shared_ptr<Value>;
    return visitTypeCode(code, Overloaded{
        []<NumericKind K>(K) -> Result { return ValueClass<K::code>::One(); },
        // Mats hold numbers only; anything else answers a double one, as ever.
        []<class K>(K) -> Result requires(!NumericKind<K>) { return ValueDouble::One(); },
    });
}

} // namespace

ValueMat::ValueMat(Private, std::shared_ptr<TypeMat>&& typeMat, std::shared_ptr<NumericArray>&& numericArray,
                   bool identity)
    : _typeMat(std::move(typeMat)), _elementTypeCode(static_cast<uint8_t>(_typeMat->elementType()->typeCode())),
      _numericArray(std::move(numericArray)) {
    if (!identity)
        return;
    const auto unit = one(elementTypeCode());
    const uint64_t rows = _typeMat->rows();
    const uint64_t k = std::min(_typeMat->columns(), rows);
    for (uint64_t i = 0; i < k; ++i)
        _numericArray->set("ValueMat", i + i * rows, unit);
}

ValueMat::~ValueMat() = default;

std::shared_ptr<ValueMat> ValueMat::make(std::shared_ptr<TypeMat> typeMat) {
    auto numericArray = NumericArray::make(typeMat->elementType(), typeMat->count());
    return make(std::move(typeMat), std::move(numericArray), true);
}

std::shared_ptr<ValueMat> ValueMat::make(std::shared_ptr<TypeMat> typeMat, std::shared_ptr<NumericArray> numericArray,
                                         bool identity) {
    return std::make_shared<ValueMat>(Private{}, std::move(typeMat), std::move(numericArray), identity);
}

std::shared_ptr<ValueMat> ValueMat::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Mat)
        throw TypeErrors::kindMismatch(kValueMatComponent, "cast", value->type(), KTLKeywords::matKeyword);
    return std::static_pointer_cast<ValueMat>(value);
}

std::shared_ptr<ValueMat> ValueMat::copy() const { return make(_typeMat, _numericArray->copy(), false); }

void ValueMat::checkElementType(const std::string& function, TypeCode code) const {
    if (static_cast<uint8_t>(code) != _elementTypeCode)
        throw TypeErrors::elementTypeMismatch(kValueMatComponent, function, code, elementTypeCode());
}

uint64_t ValueMat::size() const { return _typeMat->count(); }

bool ValueMat::isAValidIndex(uint64_t index) const { return index < _typeMat->count(); }

bool ValueMat::isAValidIndex(uint64_t column, uint64_t row) const {
    return column < _typeMat->columns() && row < _typeMat->rows();
}

ValueMat::Cell ValueMat::split(uint64_t index) const {
    const uint64_t rows = _typeMat->rows();
    if (rows == 0)
        return {0, index};
    return {index / rows, index % rows};
}

void ValueMat::checkCell(const std::string& function, uint64_t column, uint64_t row) const {
    if (!isAValidIndex(column, row))
        throw ContainerErrors::indexPairOutOfRange(kValueMatComponent, function, column, row);
}

std::shared_ptr<Value> ValueMat::at(uint64_t column, uint64_t row) const {
    checkCell("at", column, row);
    return _numericArray->at("at", row + column * _typeMat->rows());
}

std::shared_ptr<Value> ValueMat::at(uint64_t index) const {
    const Cell cell = split(index);
    return at(cell.column, cell.row);
}

void ValueMat::set(uint64_t column, uint64_t row, const std::shared_ptr<Value>& value) {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueMatComponent, "set");
    value->checkType(kValueMatComponent, "set", *_typeMat->elementType());
    checkCell("set", column, row);
    _numericArray->set("set", row + column * _typeMat->rows(), value);
}

void ValueMat::set(uint64_t index, const std::shared_ptr<Value>& value) {
    const Cell cell = split(index);
    set(cell.column, cell.row, value);
}

std::shared_ptr<ValueVector> ValueMat::toVector() const {
    auto vector = ValueVector::make(_typeMat->elementsType(), false, StreamBinaryCodec::instance());
    const uint64_t n = _numericArray->size("toVector");
    vector->reserve(n);
    // The array's flat order is the column-major order.
    for (uint64_t i = 0; i < n; ++i)
        vector->append(_numericArray->at("toVector", i));
    return vector;
}

std::shared_ptr<Type> ValueMat::type() const { return _typeMat; }

void ValueMat::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueMat::representation() const {
    const uint64_t columns = _typeMat->columns();
    const uint64_t rows = _typeMat->rows();
    std::string text = "[";
    for (uint64_t c = 0; c < columns; ++c) {
        if (c != 0)
            text += ", ";
        text += "(";
        for (uint64_t r = 0; r < rows; ++r) {
            if (r != 0)
                text += ", ";
            text += _numericArray->at("representation", r + c * rows)->representation();
        }
        text += ")";
    }
    text += "]";
    return text;
}

std::string ValueMat::description() const {
    return StringHelper::valueDescription(representation(), _typeMat->representation());
}

std::string ValueMat::descriptionIn(const NameSpace&) const {
    // A mat type names only a numeric keyword, which no name space changes.
    return description();
}

uint64_t ValueMat::hash() const { return _numericArray->hash(); }

bool ValueMat::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueMatComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueMat&>(*other);
    if (_typeMat->runtimeId() != theirs._typeMat->runtimeId())
        return false;
    return _numericArray->equal("equal", theirs._numericArray);
}

int ValueMat::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueMatComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueMat&>(*other);
    const auto byType = _typeMat->runtimeId().compare(theirs._typeMat->runtimeId());
    if (byType != Compared::equal)
        return byType;
    return _numericArray->compare("compare", theirs._numericArray);
}

} // namespace Korvid
