// The map value (code 23): entries with distinct keys, kept in ascending key order.
#include "Korvid_ValueMap.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVector.h"

#include <iterator>
#include <utility>
#include <vector>

namespace Korvid {

namespace {
const std::string kValueMapComponent = "Korvid.ValueMap";
}

ValueMap::ValueMap(Private, std::shared_ptr<TypeMap>&& typeMap) : _typeMap(std::move(typeMap)) {}

ValueMap::~ValueMap() {
    if (!holdsValues(_typeMap->keyType()->typeCode()) && !holdsValues(_typeMap->elementType()->typeCode()))
        return;
    ReleaseScope scope;
    while (!_entries.empty()) {
        auto entry = _entries.extract(_entries.begin());
        scope.release(entry.key());
        scope.release(entry.mapped());
    }
}

std::shared_ptr<ValueMap> ValueMap::make(std::shared_ptr<TypeMap> typeMap) {
    return std::make_shared<ValueMap>(Private{}, std::move(typeMap));
}

std::shared_ptr<ValueMap> ValueMap::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Map)
        throw TypeErrors::kindMismatch(kValueMapComponent, "cast", value->type(), KTLKeywords::mapKeyword);
    return std::static_pointer_cast<ValueMap>(value);
}

std::shared_ptr<ValueMap> ValueMap::copy() const {
    const auto level = membersLevel(kValueMapComponent, "copy", !_entries.empty());
    auto result = make(_typeMap);
    for (const auto& [key, value] : _entries)
        result->_entries.emplace_hint(result->_entries.end(), key, Value::copy(value));
    return result;
}

std::shared_ptr<ValueSet> ValueMap::keySet() const {
    // add stores a deep copy of every key.
    auto keys = ValueSet::make(_typeMap->keysType());
    for (const auto& entry : _entries)
        keys->add(entry.first);
    return keys;
}

std::shared_ptr<ValueTuple> ValueMap::item(const Entries::value_type& entry) const {
    return ValueTuple::make(_typeMap->itemType(), {Value::copy(entry.first), entry.second});
}

std::shared_ptr<ValueVector> ValueMap::itemVector() const {
    auto items = ValueVector::make(_typeMap->itemsType(), false, StreamBinaryCodec::instance());
    items->reserve(_entries.size());
    for (const auto& entry : _entries)
        items->append(item(entry));
    return items;
}

std::shared_ptr<ValueVector> ValueMap::valueVector() const {
    auto values = ValueVector::make(_typeMap->valuesType(), false, StreamBinaryCodec::instance());
    values->reserve(_entries.size());
    for (const auto& entry : _entries)
        values->append(entry.second);
    return values;
}

void ValueMap::checkNotEmpty(const std::string& function) const {
    if (_entries.empty())
        throw ContainerErrors::containerIsEmpty(kValueMapComponent, function);
}

void ValueMap::checkKey(const std::string& function, const std::shared_ptr<Value>& key) const {
    if (!key)
        throw ContainerErrors::unexpectedNullValue(kValueMapComponent, function);
    key->checkType(kValueMapComponent, function, *_typeMap->keyType());
}

void ValueMap::checkElement(const std::string& function, const std::shared_ptr<Value>& value) const {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueMapComponent, function);
    value->checkType(kValueMapComponent, function, *_typeMap->elementType());
}

void ValueMap::checkEntry(const std::string& function, const std::shared_ptr<Value>& key,
                          const std::shared_ptr<Value>& value) const {
    // Both nulls before either type.
    if (!key || !value)
        throw ContainerErrors::unexpectedNullValue(kValueMapComponent, function);
    checkKey(function, key);
    checkElement(function, value);
}

bool ValueMap::checkOperand(const std::string& function, const std::shared_ptr<ValueMap>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(kValueMapComponent, function);
    if (other.get() == this)
        return false;
    if (other->_typeMap->runtimeId() != _typeMap->runtimeId())
        throw TypeErrors::typeMismatch(kValueMapComponent, function, other->_typeMap, _typeMap);
    return true;
}

ValueMap::Entries::iterator ValueMap::find(const std::shared_ptr<Value>& key) {
    // The first key not less than the given one; it is the equal one unless
    // the given key is less than it.
    auto it = _entries.lower_bound(key);
    if (it != _entries.end() && key->compare(it->first) == Compared::equal)
        return it;
    return _entries.end();
}

ValueMap::Entries::const_iterator ValueMap::find(const std::shared_ptr<Value>& key) const {
    auto it = _entries.lower_bound(key);
    if (it != _entries.end() && key->compare(it->first) == Compared::equal)
        return it;
    return _entries.end();
}

void ValueMap::emplace(Entries::const_iterator hint, std::shared_ptr<Value> key, std::shared_ptr<Value> value) {
    _entries.emplace_hint(hint, std::move(key), std::move(value));
    ++_modifications;
}

void ValueMap::erase(Entries::const_iterator position) {
    _entries.erase(position);
    ++_modifications;
}

void ValueMap::clear() {
    _entries.clear();
    ++_modifications;
}

bool ValueMap::contains(const std::shared_ptr<Value>& key) const {
    checkKey("contains", key);
    return find(key) != _entries.end();
}

std::shared_ptr<Value> ValueMap::at(const std::shared_ptr<Value>& key) const {
    checkKey("at", key);
    const auto it = find(key);
    if (it == _entries.end())
        throw ContainerErrors::keyNotFound(kValueMapComponent, "at", key);
    return it->second;
}

std::shared_ptr<Value> ValueMap::get(const std::shared_ptr<Value>& key,
                                     const std::shared_ptr<Value>& defaultValue) const {
    checkKey("get", key);
    if (defaultValue)
        defaultValue->checkType(kValueMapComponent, "get", *_typeMap->elementType());
    const auto it = find(key);
    return it == _entries.end() ? defaultValue : it->second;
}

std::shared_ptr<ValueTuple> ValueMap::entry(const std::shared_ptr<Value>& key) const {
    checkKey("entry", key);
    const auto it = find(key);
    if (it == _entries.end())
        throw ContainerErrors::keyNotFound(kValueMapComponent, "entry", key);
    return item(*it);
}

std::shared_ptr<Value> ValueMap::min() const {
    checkNotEmpty("min");
    return _entries.begin()->first;
}

std::shared_ptr<Value> ValueMap::max() const {
    checkNotEmpty("max");
    return _entries.rbegin()->first;
}

void ValueMap::set(const std::shared_ptr<Value>& key, const std::shared_ptr<Value>& value) {
    checkEntry("set", key, value);
    place(key, value, true);
}

void ValueMap::setMade(std::shared_ptr<Value> key, std::shared_ptr<Value> value) {
    place(std::move(key), std::move(value), false);
}

void ValueMap::place(std::shared_ptr<Value> key, std::shared_ptr<Value> value, bool copyKey) {
    // Readers meet the keys in the ascending order they were written in: a
    // key past the largest goes last without a search.
    if (!_entries.empty() && key->compare(_entries.rbegin()->first) == Compared::greater) {
        emplace(_entries.end(), copyKey ? Value::copy(key) : std::move(key), std::move(value));
        return;
    }
    const auto it = _entries.lower_bound(key);
    if (it != _entries.end() && key->compare(it->first) == Compared::equal) {
        it->second = std::move(value);
        return;
    }
    emplace(it, copyKey ? Value::copy(key) : std::move(key), std::move(value));
}

void ValueMap::setItem(const std::shared_ptr<ValueTuple>& item) {
    if (!item)
        throw ContainerErrors::unexpectedNullValue(kValueMapComponent, "setItem");
    set(item->at(0), item->at(1));
}

std::shared_ptr<Value> ValueMap::setDefault(const std::shared_ptr<Value>& key, const std::shared_ptr<Value>& value) {
    checkEntry("setDefault", key, value);
    const auto it = _entries.lower_bound(key);
    if (it != _entries.end() && key->compare(it->first) == Compared::equal)
        return it->second;
    emplace(it, Value::copy(key), value);
    return value;
}

void ValueMap::remove(const std::shared_ptr<Value>& key) {
    checkKey("remove", key);
    const auto it = find(key);
    if (it == _entries.end())
        throw ContainerErrors::keyNotFound(kValueMapComponent, "remove", key);
    erase(it);
}

void ValueMap::discard(const std::shared_ptr<Value>& key) {
    checkKey("discard", key);
    const auto it = find(key);
    if (it != _entries.end())
        erase(it);
}

std::shared_ptr<Value> ValueMap::pop(const std::shared_ptr<Value>& key) {
    checkNotEmpty("pop");
    checkKey("pop", key);
    const auto it = find(key);
    if (it == _entries.end())
        throw ContainerErrors::keyNotFound(kValueMapComponent, "pop", key);
    auto value = std::move(it->second);
    erase(it);
    return value;
}

std::shared_ptr<Value> ValueMap::pop(const std::shared_ptr<Value>& key, const std::shared_ptr<Value>& defaultValue) {
    checkKey("pop", key);
    const auto it = find(key);
    if (it == _entries.end())
        return defaultValue;
    auto value = std::move(it->second);
    erase(it);
    return value;
}

std::shared_ptr<ValueTuple> ValueMap::popItem() {
    checkNotEmpty("popItem");
    auto result = item(*_entries.begin());
    erase(_entries.begin());
    return result;
}

void ValueMap::update(const std::shared_ptr<ValueMap>& other) {
    if (!checkOperand("update", other))
        return;
    for (const auto& [key, value] : other->_entries) {
        const auto it = _entries.lower_bound(key);
        if (it != _entries.end() && key->compare(it->first) == Compared::equal)
            it->second = value;
        else
            emplace(it, key, value);
    }
}

void ValueMap::updateKeys(const std::shared_ptr<ValueMap>& other) {
    if (!checkOperand("updateKeys", other))
        return;
    for (const auto& [key, value] : other->_entries) {
        const auto it = find(key);
        if (it != _entries.end())
            it->second = value;
    }
}

void ValueMap::discardKeys(const std::shared_ptr<ValueSet>& keys) {
    if (!keys)
        throw ContainerErrors::unexpectedNullValue(kValueMapComponent, "discardKeys");
    const auto& elementType = keys->typeSet()->elementType();
    if (elementType->runtimeId() != _typeMap->keyType()->runtimeId())
        throw TypeErrors::typeMismatch(kValueMapComponent, "discardKeys", elementType, _typeMap->keyType());
    for (const auto& key : keys->elements()) {
        const auto it = find(key);
        if (it != _entries.end())
            erase(it);
    }
}

std::shared_ptr<Type> ValueMap::type() const { return _typeMap; }

void ValueMap::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueMap::texts(Texts texts, const NameSpace* nameSpace) const {
    const bool polymorphicKey = TypeHelper::isPolymorphic(_typeMap->keyType()->typeCode());
    const bool polymorphicValue = TypeHelper::isPolymorphic(_typeMap->elementType()->typeCode());
    auto part = [&](const std::shared_ptr<Value>& value, bool polymorphic) {
        return memberText(*value, texts, nameSpace, polymorphic);
    };
    const auto level = membersLevel(kValueMapComponent, "representation", !_entries.empty());
    std::vector<std::string> parts;
    parts.reserve(_entries.size());
    for (const auto& [key, value] : _entries)
        parts.push_back(StringHelper::mapEntryRepresentation(part(key, polymorphicKey), part(value, polymorphicValue)));
    return "{" + StringHelper::join(parts, ", ") + "}";
}

std::string ValueMap::representation() const { return texts(Texts::Representation, nullptr); }

std::string ValueMap::description() const {
    return StringHelper::valueDescription(texts(Texts::Description, nullptr), _typeMap->representation());
}

std::string ValueMap::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(texts(Texts::DescriptionIn, &nameSpace),
                                          _typeMap->representationIn(nameSpace));
}

uint64_t ValueMap::hash() const {
    const auto level = membersLevel(kValueMapComponent, "hash", !_entries.empty());
    uint64_t seed = 0;
    for (const auto& [key, value] : _entries) {
        seed = ValueHash::combine(seed, key->hash());
        seed = ValueHash::combine(seed, value->hash());
    }
    return seed;
}

bool ValueMap::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueMapComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueMap&>(*other);
    if (_typeMap->runtimeId() != theirs._typeMap->runtimeId())
        return false;
    if (_entries.size() != theirs._entries.size())
        return false;
    const auto level = membersLevel(kValueMapComponent, "equal", !_entries.empty());
    for (auto a = _entries.begin(), b = theirs._entries.begin(); a != _entries.end(); ++a, ++b)
        if (!a->first->equal(b->first) || !a->second->equal(b->second))
            return false;
    return true;
}

int ValueMap::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueMapComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueMap&>(*other);
    const auto byType = _typeMap->runtimeId().compare(theirs._typeMap->runtimeId());
    if (byType != Compared::equal)
        return byType;
    const uint64_t n = _entries.size();
    const uint64_t m = theirs._entries.size();
    if (n != m)
        return threeWay(n <=> m);
    const auto level = membersLevel(kValueMapComponent, "compare", n != 0);
    for (auto a = _entries.begin(), b = theirs._entries.begin(); a != _entries.end(); ++a, ++b) {
        auto c = a->first->compare(b->first);
        if (c == Compared::equal)
            c = a->second->compare(b->second);
        if (c != Compared::equal)
            return c;
    }
    return Compared::equal;
}

} // namespace Korvid
