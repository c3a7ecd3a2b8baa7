// The vec value (code 17): the fixed number of components of its vec<T, n> in a NumericArray.
#include "Korvid_ValueVec.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_NumericArray.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueVector.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kValueVecComponent = "Korvid.ValueVec";
}

ValueVec::ValueVec(Private, std::shared_ptr<TypeVec>&& typeVec, std::shared_ptr<NumericArray>&& numericArray)
    : _typeVec(std::move(typeVec)), _numericArray(std::move(numericArray)) {}

ValueVec::~ValueVec() = default;

std::shared_ptr<ValueVec> ValueVec::make(std::shared_ptr<TypeVec> typeVec) {
    auto numericArray = NumericArray::make(typeVec->elementType(), typeVec->size());
    return make(std::move(typeVec), std::move(numericArray));
}

std::shared_ptr<ValueVec> ValueVec::make(std::shared_ptr<TypeVec> typeVec,
                                         std::shared_ptr<NumericArray> numericArray) {
    return std::make_shared<ValueVec>(Private{}, std::move(typeVec), std::move(numericArray));
}

std::shared_ptr<ValueVec> ValueVec::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Vec)
        throw TypeErrors::kindMismatch(kValueVecComponent, "cast", value->type(), KTLKeywords::vecKeyword);
    return std::static_pointer_cast<ValueVec>(value);
}

std::shared_ptr<ValueVec> ValueVec::copy() const { return make(_typeVec, _numericArray->copy()); }

uint64_t ValueVec::size() const { return _typeVec->size(); }

bool ValueVec::isAValidIndex(uint64_t index) const { return _numericArray->isAValidIndex("isAValidIndex", index); }

std::shared_ptr<Value> ValueVec::at(uint64_t index) const { return _numericArray->at("at", index); }

void ValueVec::set(uint64_t index, const std::shared_ptr<Value>& value) { _numericArray->set("set", index, value); }

std::shared_ptr<ValueVector> ValueVec::toVector() const {
    auto vector = ValueVector::make(_typeVec->elementsType(), false, StreamBinaryCodec::instance());
    const uint64_t n = _numericArray->size("toVector");
    vector->reserve(n);
    for (uint64_t i = 0; i < n; ++i)
        vector->append(_numericArray->at("toVector", i));
    return vector;
}

std::shared_ptr<Type> ValueVec::type() const { return _typeVec; }

void ValueVec::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueVec::representation() const { return _numericArray->representation("Vec.representation"); }

std::string ValueVec::description() const {
    return StringHelper::valueDescription(_numericArray->representation("Vec.description"),
                                          _typeVec->representation());
}

std::string ValueVec::descriptionIn(const NameSpace&) const {
    // A vec type names only a numeric keyword, which no name space changes.
    return StringHelper::valueDescription(_numericArray->representation("Vec.descriptionIn"),
                                          _typeVec->representation());
}

uint64_t ValueVec::hash() const { return _numericArray->hash(); }

bool ValueVec::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueVecComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueVec&>(*other);
    if (_typeVec->runtimeId() != theirs._typeVec->runtimeId())
        return false;
    return _numericArray->equal("equal", theirs._numericArray);
}

int ValueVec::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueVecComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueVec&>(*other);
    const auto byType = _typeVec->runtimeId().compare(theirs._typeVec->runtimeId());
    if (byType != Compared::equal)
        return byType;
    return _numericArray->compare("compare", theirs._numericArray);
}

} // namespace Korvid
