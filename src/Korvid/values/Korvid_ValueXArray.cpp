// The xarray value: values at stable positions, disabled positions, live values and their layout.
#include "Korvid_ValueXArray.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueVector.h"

#include <algorithm>

namespace Korvid {

namespace {

const std::string kValueXArrayComponent = "Korvid.ValueXArray";

// Lexicographic order of two position sequences by UUId order; a prefix is less.
template <class Sequence>
int comparePositions(const Sequence& mine, const Sequence& theirs) {
    auto a = mine.begin();
    auto b = theirs.begin();
    for (; a != mine.end() && b != theirs.end(); ++a, ++b) {
        const auto c = a->compare(*b);
        if (c != Compared::equal)
            return c;
    }
    if (a == mine.end())
        return b == theirs.end() ? Compared::equal : Compared::less;
    return Compared::greater;
}

} // namespace

// Starts with one listed position, the invalid UUId, which marks the end and has no value.
// `_states` points into `_listed`, so `_listed` must be declared, and so built, before it.
ValueXArray::ValueXArray(Private, std::shared_ptr<TypeXArray>&& typeXArray)
    : _typeXArray(std::move(typeXArray)), _positions{UUId::Invalid()}, _listed{{UUId::Invalid(), Listed{}}},
      _states{&_listed.begin()->second} {}

ValueXArray::~ValueXArray() {
    // Elements that hold no values of their own simply go with the map. The others are handed to
    // one scope first, while `_values` is still whole.
    if (!holdsValues(_typeXArray->elementType()->typeCode()))
        return;
    ReleaseScope scope;
    for (auto& entry : _values)
        scope.release(entry.second);
}

std::shared_ptr<ValueXArray> ValueXArray::make(std::shared_ptr<TypeXArray> typeXArray) {
    return std::make_shared<ValueXArray>(Private{}, std::move(typeXArray));
}

std::shared_ptr<ValueXArray> ValueXArray::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::XArray)
        throw TypeErrors::kindMismatch(kValueXArrayComponent, "cast", value->type(), KTLKeywords::xarrayKeyword);
    return std::static_pointer_cast<ValueXArray>(value);
}

std::shared_ptr<ValueXArray> ValueXArray::copy() const {
    const auto level = membersLevel(kValueXArrayComponent, "copy", !_values.empty());
    ValueXArrayLayout copied{_positions, _disabledPositions, {}};
    for (const auto& [position, value] : _values)
        copied.values.emplace_hint(copied.values.end(), position, Value::copy(value));
    // Built through `rebuild` because the states hold pointers into the maps of one object;
    // copying them would leave the copy pointing into this one. Positions keep their ids.
    auto result = make(_typeXArray);
    result->rebuild(std::move(copied));
    return result;
}

std::shared_ptr<ValueVector> ValueXArray::toVector() const {
    auto vector = ValueVector::make(_typeXArray->elementsType(), false, StreamBinaryCodec::instance());
    walkLive([&](const UUId&, const std::shared_ptr<Value>& value) {
        vector->append(value);
        return true;
    });
    return vector;
}

// The three lists are copied, the elements shared: changing a returned list leaves this xarray
// alone, changing an element does not.
ValueXArrayLayout ValueXArray::layout() const { return {_positions, _disabledPositions, _values}; }

void ValueXArray::rebuild(ValueXArrayLayout layout) {
    // The index is built aside and moved in at the end, so an allocation that fails leaves the
    // xarray as it was.
    std::unordered_map<UUId, Listed> listed;
    for (const UUId& position : layout.positions) {
        // A position listed twice gets one entry, which both of its slots in `_states` will point
        // at.
        auto [entry, added] = listed.try_emplace(position);
        if (!added)
            continue;
        auto found = layout.values.find(position);
        entry->second.value = found == layout.values.end() ? nullptr : &found->second;
        entry->second.disabled = layout.disabledPositions.count(position) != 0;
    }
    std::vector<const Listed*> states;
    states.reserve(layout.positions.size());
    for (const UUId& position : layout.positions)
        states.push_back(&listed.find(position)->second);
    // The map nodes the states point at move with the maps.
    _positions = std::move(layout.positions);
    _listed = std::move(listed);
    // Needs both moves above done. Positions [a, b, a, end] give 3 entries against 4 positions, so
    // true; `insertPosition` then searches for the first match rather than taking the last slot.
    _listedTwice = _listed.size() != _positions.size();
    _states = std::move(states);
    _disabledPositions = std::move(layout.disabledPositions);
    _values = std::move(layout.values);
}

template <class F>
void ValueXArray::walkLive(F&& visit) const {
    // `_positions` and `_states` run in step, slot for slot, which spares a hash lookup at each
    // position.
    const uint64_t n = _positions.size();
    for (uint64_t i = 0; i < n; ++i) {
        const Listed& state = *_states[i];
        // Live means listed, not disabled and holding a value. Of [a, b, c, end] with a set, b
        // disabled and c empty, only a is visited.
        if (state.disabled || state.value == nullptr)
            continue;
        if (!visit(_positions[i], *state.value))
            return;
    }
}

// Both lists get their room before either changes, so the two inserts in `insertPosition` cannot
// fail between them and leave the lists out of step. Asking for 2n + 1 keeps growth geometric (4
// becomes 9) and also works from 0.
void ValueXArray::roomForOnePosition() {
    const auto grow = [](auto& list) {
        if (list.size() == list.capacity())
            list.reserve(2 * list.size() + 1);
    };
    grow(_positions);
    grow(_states);
}

bool ValueXArray::hasPosition(const UUId& position) const {
    // True for disabled and empty positions, and for the end position.
    return _listed.count(position) != 0;
}

std::optional<uint64_t> ValueXArray::index(const UUId& position) const {
    // Counts every slot, live or not, unlike `position` and `at(index)`. With [a, b, end] and a
    // disabled, b has index 1 here, yet `position(0)` gives b if it holds a value.
    auto found = std::find(_positions.begin(), _positions.end(), position);
    if (found == _positions.end())
        return std::nullopt;
    return static_cast<uint64_t>(found - _positions.begin());
}

bool ValueXArray::isDisabledPosition(const UUId& position) const { return _disabledPositions.count(position) != 0; }

void ValueXArray::checkListed(const std::string& function, const UUId& position) const {
    if (!hasPosition(position))
        throw ContainerErrors::positionNotFound(kValueXArrayComponent, function, position);
}

std::shared_ptr<Value> ValueXArray::at(const UUId& position) const {
    // Unlisted throws, while listed without a value gives null, so callers can tell the two apart.
    checkListed("at", position);
    auto found = _values.find(position);
    return found == _values.end() ? nullptr : found->second;
}

std::optional<UUId> ValueXArray::position(uint64_t index) const {
    std::optional<UUId> result;
    uint64_t live = 0;
    walkLive([&](const UUId& position, const std::shared_ptr<Value>&) {
        // Compared before counting, so `index` is zero-based among live values; one at or past
        // their number leaves the result empty.
        if (live++ != index)
            return true;
        result = position;
        return false;
    });
    return result;
}

std::shared_ptr<Value> ValueXArray::at(uint64_t index) const {
    std::shared_ptr<Value> result;
    uint64_t live = 0;
    walkLive([&](const UUId&, const std::shared_ptr<Value>& value) {
        if (live++ != index)
            return true;
        result = value;
        return false;
    });
    if (!result)
        throw ContainerErrors::indexOutOfRange(kValueXArrayComponent, "at", index);
    return result;
}

uint64_t ValueXArray::size() const {
    uint64_t live = 0;
    walkLive([&](const UUId&, const std::shared_ptr<Value>&) {
        ++live;
        return true;
    });
    return live;
}

std::vector<std::shared_ptr<Value>> ValueXArray::values() const {
    std::vector<std::shared_ptr<Value>> result;
    walkLive([&](const UUId&, const std::shared_ptr<Value>& value) {
        result.push_back(value);
        return true;
    });
    return result;
}

std::vector<ValueXArray::Item> ValueXArray::items() const {
    std::vector<Item> result;
    walkLive([&](const UUId& position, const std::shared_ptr<Value>& value) {
        result.emplace_back(position, value);
        return true;
    });
    return result;
}

void ValueXArray::checkValue(const std::string& function, const std::shared_ptr<Value>& value) const {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueXArrayComponent, function);
    value->checkType(kValueXArrayComponent, function, *_typeXArray->elementType());
}

bool ValueXArray::contains(const std::shared_ptr<Value>& value) const {
    checkValue("contains", value);
    bool found = false;
    walkLive([&](const UUId&, const std::shared_ptr<Value>& stored) {
        found = stored->equal(value);
        return !found;
    });
    return found;
}

std::optional<UUId> ValueXArray::positionOf(const std::shared_ptr<Value>& value) const {
    checkValue("positionOf", value);
    std::optional<UUId> result;
    walkLive([&](const UUId& position, const std::shared_ptr<Value>& stored) {
        if (!stored->equal(value))
            return true;
        result = position;
        return false;
    });
    return result;
}

void ValueXArray::insertPosition(const UUId& beforePosition, const UUId& newPosition) {
    if (!hasPosition(beforePosition))
        throw ContainerErrors::positionNotFound(kValueXArrayComponent, "insertPosition", beforePosition);
    if (hasPosition(newPosition))
        throw ContainerErrors::positionAlreadyDefined(kValueXArrayComponent, "insertPosition", newPosition);
    // Room first: growing the lists later would invalidate the iterator taken below.
    roomForOnePosition();
    // Appending before the end position, which stays last, needs no search.
    const auto before = !_listedTwice && _positions.back() == beforePosition
                            ? _positions.end() - 1
                            : std::find(_positions.begin(), _positions.end(), beforePosition);
    // Kept as an offset, because the insert into `_positions` invalidates `before` and `_states`
    // needs the same slot. Inserting x before b in [a, b, end] uses offset 1 in both.
    const auto at = before - _positions.begin();
    // The last step that can run out of memory, and it comes while both lists are untouched.
    // Entries stay where they are when the map rehashes, so pointers in `_states` hold.
    const Listed* state = &_listed.try_emplace(newPosition).first->second;
    _positions.insert(before, newPosition);
    _states.insert(_states.begin() + at, state);
}

void ValueXArray::set(const UUId& position, std::shared_ptr<Value> value) {
    checkValue("set", value);
    checkListed("set", position);
    // A new key makes a new node, so the state must be pointed at it. The disabled flag is left as
    // it is: a value set at a disabled position is stored and found by `at(position)`, but
    // `walkLive` passes over it.
    const auto stored = _values.insert_or_assign(position, std::move(value)).first;
    _listed.find(position)->second.value = &stored->second;
}

UUId ValueXArray::insert(const UUId& beforePosition, std::shared_ptr<Value> value, const UUId& newPosition) {
    // The value and the new id are checked before the position is added, so a refused one leaves
    // no empty position behind.
    checkValue("insert", value);
    if (hasPosition(newPosition))
        throw ContainerErrors::positionAlreadyDefined(kValueXArrayComponent, "insert", newPosition);
    // Has to come before `set`, which refuses a position not yet listed. An unknown
    // `beforePosition` is refused in this call, before anything changes.
    insertPosition(beforePosition, newPosition);
    set(newPosition, std::move(value));
    return newPosition;
}

UUId ValueXArray::insert(const UUId& beforePosition, std::shared_ptr<Value> value) {
    return insert(beforePosition, std::move(value), UUId::create());
}

UUId ValueXArray::append(std::shared_ptr<Value> value) {
    // The invalid UUId is the end position, so the new one lands after all others but before the
    // end.
    return insert(UUId::Invalid(), std::move(value), UUId::create());
}

void ValueXArray::extend(const std::shared_ptr<ValueVector>& vector) {
    if (!vector)
        throw ContainerErrors::unexpectedNullValue(kValueXArrayComponent, "extend");
    // Read once. Each append gets a fresh position; if one throws, those before it stay.
    const uint64_t n = vector->size();
    for (uint64_t i = 0; i < n; ++i)
        append(vector->at(i));
}

void ValueXArray::remove(const UUId& position) {
    checkListed("remove", position);
    // The position stays listed and can take a value again. Its state still points at the erased
    // node until the next line clears it, so the two lines belong together.
    _values.erase(position);
    _listed.find(position)->second.value = nullptr;
}

void ValueXArray::disablePosition(const UUId& position) {
    if (!position.isValid())
        throw ContainerErrors::positionNotFound(kValueXArrayComponent, "disablePosition", position);
    checkListed("disablePosition", position);
    // Recorded twice: the set serves `layout` and the comparisons, the flag in the state serves
    // `walkLive`. Inserted first, as only this step can run out of memory.
    _disabledPositions.insert(position);
    _values.erase(position);
    Listed& state = _listed.find(position)->second;
    state.value = nullptr;
    state.disabled = true;
}

std::shared_ptr<Type> ValueXArray::type() const { return _typeXArray; }

void ValueXArray::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueXArray::elements(Texts texts, const NameSpace* nameSpace) const {
    const bool polymorphic = TypeHelper::isPolymorphic(_typeXArray->elementType()->typeCode());
    // Opens no level when nothing is stored; all three texts use the name "representation" here,
    // the descriptions included.
    const auto level = membersLevel(kValueXArrayComponent, "representation", !_values.empty());
    std::vector<std::string> parts;
    walkLive([&](const UUId&, const std::shared_ptr<Value>& value) {
        parts.push_back(memberText(*value, texts, nameSpace, polymorphic));
        return true;
    });
    return "[" + StringHelper::join(parts, ", ") + "]";
}

std::string ValueXArray::representation() const { return elements(Texts::Representation, nullptr); }

std::string ValueXArray::description() const {
    return StringHelper::valueDescription(elements(Texts::Description, nullptr), _typeXArray->representation());
}

std::string ValueXArray::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(elements(Texts::DescriptionIn, &nameSpace),
                                          _typeXArray->representationIn(nameSpace));
}

uint64_t ValueXArray::hash() const {
    const auto level = membersLevel(kValueXArrayComponent, "hash", !_values.empty());
    // Live values alone, in position order: no live value gives 0, and xarrays that differ only in
    // their position ids hash alike, to be told apart by `equal`.
    uint64_t seed = 0;
    walkLive([&](const UUId&, const std::shared_ptr<Value>& value) {
        seed = ValueHash::combine(seed, value->hash());
        return true;
    });
    return seed;
}

bool ValueXArray::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueXArrayComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueXArray&>(*other);
    if (_typeXArray->runtimeId() != theirs._typeXArray->runtimeId())
        return false;
    if (_positions != theirs._positions || _disabledPositions != theirs._disabledPositions)
        return false;
    // Also guards the loop below, which advances `b` without testing for its end.
    if (_values.size() != theirs._values.size())
        return false;
    const auto level = membersLevel(kValueXArrayComponent, "equal", !_values.empty());
    // Pairs in UUId order; the positions they sit under are not compared.
    auto b = theirs._values.begin();
    for (auto a = _values.begin(); a != _values.end(); ++a, ++b)
        if (!a->second->equal(b->second))
            return false;
    return true;
}

int ValueXArray::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueXArrayComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueXArray&>(*other);
    if (_typeXArray.get() != theirs._typeXArray.get()) {
        const auto byType = _typeXArray->runtimeId().compare(theirs._typeXArray->runtimeId());
        if (byType != Compared::equal)
            return byType;
    }
    // Positions rank before disabled positions, and both before the values: a difference in an
    // earlier one settles the order whatever the values are.
    if (const auto c = comparePositions(_positions, theirs._positions); c != Compared::equal)
        return c;
    if (const auto c = comparePositions(_disabledPositions, theirs._disabledPositions); c != Compared::equal)
        return c;
    const auto level = membersLevel(kValueXArrayComponent, "compare", !_values.empty());
    // Stored values pair up in UUId order, including those at disabled positions; when one side
    // runs out first, it is less.
    auto a = _values.begin();
    auto b = theirs._values.begin();
    for (; a != _values.end() && b != theirs._values.end(); ++a, ++b) {
        const auto c = a->second->compare(b->second);
        if (c != Compared::equal)
            return c;
    }
    if (a == _values.end())
        return b == theirs._values.end() ? Compared::equal : Compared::less;
    return Compared::greater;
}

} // namespace Korvid
