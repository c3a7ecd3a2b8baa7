// The vector value (code 21): a growable list of elements of its element type, addressed from 0.
#include "Korvid_ValueVector.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeSizer.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueVectorStoreGeneric.h"
#include "Korvid_ValueVectorStoreSized.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace Korvid {

namespace {
const std::string kValueVectorComponent = "Korvid.ValueVector";
// The name of the read that every walk by position makes, made once.
const std::string kAt = "at";
}

ValueVector::ValueVector(Private, std::shared_ptr<TypeVector>&& typeVector,
                         std::shared_ptr<ValueVectorStoring>&& storage)
    : _typeVector(std::move(typeVector)), _storage(std::move(storage)) {}

ValueVector::~ValueVector() = default;

// A vector and its generic store in one allocation. The vector's pointer to
// the store owns nothing: the store lives exactly as long as the vector, and
// the store is never handed out but by reference.
struct ValueVector::WithGenericStore {
    ValueVectorStoreGeneric store;
    ValueVector vector;

    explicit WithGenericStore(std::shared_ptr<TypeVector>&& typeVector)
        : store(ValueVectorStoreGeneric::Private{}, std::shared_ptr<TypeVector>(typeVector)),
          vector(Private{}, std::move(typeVector), std::shared_ptr<ValueVectorStoring>(std::shared_ptr<void>(), &store)) {}

    Value* value() { return &vector; }
};

struct ValueVector::RunsKept {
    ValueRun<WithGenericStore> run;
};

std::shared_ptr<ValueVector> ValueVector::make(std::shared_ptr<TypeVector> typeVector, bool packSized,
                                               const std::shared_ptr<StreamCodecInstancing>& codec) {
    std::shared_ptr<ValueVectorStoring> storage;
    if (packSized && codec && TypeSizer::isSized(typeVector->elementType())) {
        auto packed = ValueVectorStoreSized::make(typeVector, codec);
        // A packed store of zero-byte elements could not count them.
        if (packed->elementSize() != 0)
            storage = std::move(packed);
    }
    if (storage)
        return std::make_shared<ValueVector>(Private{}, std::move(typeVector), std::move(storage));
    auto both = std::make_shared<WithGenericStore>(std::move(typeVector));
    return std::shared_ptr<ValueVector>(both, &both->vector);
}

std::shared_ptr<ValueVector> ValueVector::make(std::shared_ptr<TypeVector> typeVector, Runs& runs) {
    auto& run = runs.kept().run;
    run.ensureRoom(1);
    return std::static_pointer_cast<ValueVector>(run.add(std::move(typeVector)));
}

std::shared_ptr<ValueVector> ValueVector::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Vector)
        throw TypeErrors::kindMismatch(kValueVectorComponent, "cast", value->type(), KTLKeywords::vectorKeyword);
    return std::static_pointer_cast<ValueVector>(value);
}

std::shared_ptr<ValueVector> ValueVector::copy() const {
    const auto level = membersLevel(kValueVectorComponent, "copy", !_storage->empty());
    std::shared_ptr<TypeVector> type = _typeVector;
    return std::make_shared<ValueVector>(Private{}, std::move(type), _storage->copy());
}

bool ValueVector::isPackSized() const {
    return dynamic_cast<const ValueVectorStoreSized*>(_storage.get()) != nullptr;
}

uint64_t ValueVector::size() const { return _storage->size(); }
bool ValueVector::empty() const { return _storage->empty(); }
uint64_t ValueVector::capacity() const { return _storage->capacity(); }
void ValueVector::reserve(uint64_t count) { _storage->reserve(count); }
void ValueVector::shrinkToFit() { _storage->shrinkToFit(); }
void ValueVector::clear() { _storage->clear(); }
void ValueVector::resize(uint64_t size) { _storage->resize(size); }

void ValueVector::checkNotEmpty(const std::string& function) const {
    if (_storage->empty())
        throw ContainerErrors::containerIsEmpty(kValueVectorComponent, function);
}

void ValueVector::checkIndex(const std::string& function, uint64_t position, uint64_t size) {
    if (!isAValidIndex(position, size))
        throw ContainerErrors::indexOutOfRange(kValueVectorComponent, function, position);
}

void ValueVector::checkInsertIndex(const std::string& function, uint64_t position, uint64_t size) {
    if (!isAValidInsertIndex(position, size))
        throw ContainerErrors::indexOutOfRange(kValueVectorComponent, function, position);
}

void ValueVector::checkValue(const std::string& function, const std::shared_ptr<Value>& value) const {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueVectorComponent, function);
    value->checkType(kValueVectorComponent, function, *_typeVector->elementType());
}

const std::shared_ptr<Value>* ValueVector::heldElements() const { return _storage->heldElements(); }

std::shared_ptr<Value> ValueVector::at(uint64_t position) const {
    checkNotEmpty(kAt);
    checkIndex(kAt, position, size());
    return _storage->at(position);
}

std::shared_ptr<Value> ValueVector::front() const {
    checkNotEmpty("front");
    return _storage->at(0);
}

std::shared_ptr<Value> ValueVector::back() const {
    checkNotEmpty("back");
    return _storage->at(size() - 1);
}

void ValueVector::set(uint64_t position, std::shared_ptr<Value> value) {
    checkNotEmpty("set");
    checkIndex("set", position, size());
    checkValue("set", value);
    _storage->set(position, value);
}

void ValueVector::append(std::shared_ptr<Value> value) {
    checkValue("append", value);
    _storage->append(std::move(value));
}

void ValueVector::insert(uint64_t position, std::shared_ptr<Value> value) {
    checkInsertIndex("insert", position, size());
    checkValue("insert", value);
    _storage->insert(position, value);
}

void ValueVector::extend(const std::shared_ptr<ValueVector>& other) {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(kValueVectorComponent, "extend");
    if (other->_typeVector->runtimeId() != _typeVector->runtimeId())
        throw TypeErrors::typeMismatch(kValueVectorComponent, "extend", other->_typeVector, _typeVector);
    const ValueVectorStoring& theirs = *other->_storage;
    if (typeid(theirs) == typeid(*_storage)) {
        _storage->extend(theirs);
        return;
    }
    // Stores of different kinds meet only through values.
    const uint64_t n = theirs.size();
    for (uint64_t i = 0; i < n; ++i)
        _storage->append(theirs.at(i));
}

std::shared_ptr<Value> ValueVector::pop(uint64_t position) {
    checkNotEmpty("pop");
    checkIndex("pop", position, size());
    return _storage->pop(position);
}

void ValueVector::remove(const std::shared_ptr<Value>& value) {
    const auto position = index(value);
    if (!position)
        throw ContainerErrors::notInContainer(kValueVectorComponent, "remove", value);
    _storage->pop(*position);
}

std::optional<uint64_t> ValueVector::index(const std::shared_ptr<Value>& value) const {
    checkValue("index", value);
    return _storage->find(value);
}

uint64_t ValueVector::count(const std::shared_ptr<Value>& value) const {
    checkValue("count", value);
    uint64_t n = 0;
    const uint64_t total = _storage->size();
    for (uint64_t i = 0; i < total; ++i)
        if (value->equal(_storage->at(i)))
            ++n;
    return n;
}

void ValueVector::exchange(uint64_t first, uint64_t second) {
    checkIndex("exchange", first, size());
    checkIndex("exchange", second, size());
    _storage->exchange(first, second);
}

std::shared_ptr<Type> ValueVector::type() const { return _typeVector; }

void ValueVector::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueVector::elements(Texts texts, const NameSpace* nameSpace) const {
    const bool polymorphic = TypeHelper::isPolymorphic(_typeVector->elementType()->typeCode());
    const uint64_t n = _storage->size();
    const auto level = membersLevel(kValueVectorComponent, "representation", n != 0);
    std::vector<std::string> parts;
    parts.reserve(n);
    for (uint64_t i = 0; i < n; ++i) {
        const auto element = _storage->at(i);
        parts.push_back(memberText(*element, texts, nameSpace, polymorphic));
    }
    return "[" + StringHelper::join(parts, ", ") + "]";
}

std::string ValueVector::representation() const { return elements(Texts::Representation, nullptr); }

std::string ValueVector::description() const {
    return StringHelper::valueDescription(elements(Texts::Description, nullptr), _typeVector->representation());
}

std::string ValueVector::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(elements(Texts::DescriptionIn, &nameSpace),
                                          _typeVector->descriptionIn(nameSpace));
}

uint64_t ValueVector::hash() const {
    uint64_t seed = 0;
    const uint64_t n = _storage->size();
    const auto level = membersLevel(kValueVectorComponent, "hash", n != 0);
    for (uint64_t i = 0; i < n; ++i)
        seed = ValueHash::combine(seed, _storage->at(i)->hash());
    return seed;
}

bool ValueVector::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueVectorComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueVector&>(*other);
    if (_typeVector->runtimeId() != theirs._typeVector->runtimeId())
        return false;
    const uint64_t n = _storage->size();
    if (n != theirs._storage->size())
        return false;
    const auto level = membersLevel(kValueVectorComponent, "equal", n != 0);
    for (uint64_t i = 0; i < n; ++i)
        if (!_storage->at(i)->equal(theirs._storage->at(i)))
            return false;
    return true;
}

int ValueVector::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueVectorComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueVector&>(*other);
    const auto byType = _typeVector->runtimeId().compare(theirs._typeVector->runtimeId());
    if (byType != Compared::equal)
        return byType;
    const uint64_t n = _storage->size();
    const uint64_t m = theirs._storage->size();
    if (n != m)
        return threeWay(n <=> m);
    const auto level = membersLevel(kValueVectorComponent, "compare", n != 0);
    for (uint64_t i = 0; i < n; ++i) {
        const auto c = _storage->at(i)->compare(theirs._storage->at(i));
        if (c != Compared::equal)
            return c;
    }
    return Compared::equal;
}

} // namespace Korvid
