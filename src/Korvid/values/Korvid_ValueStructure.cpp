// The struct value (code 28): one value per field of its structure type, mutable in place.
#include "Korvid_ValueStructure.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_ValueHash.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Korvid {

namespace {

const std::string kValueStructureComponent = "Korvid.ValueStructure";

// Structures of up to this many fields hold them in their own allocation.
constexpr std::size_t kFieldsInPlace = 8;

} // namespace

// Only the address of the slots is kept, and no slot is read here, so they may still be empty at
// this point. The array must stay where it is and outlive the structure, since the destructor
// walks it.
ValueStructure::ValueStructure(Private, std::shared_ptr<TypeStructure>&& type, std::shared_ptr<Value>* values,
                               uint64_t count)
    : _type(std::move(type)), _values(values), _count(count) {}

// Reads the slots through `_values`, so the array must still exist when this runs; the member
// order in `WithFields` sees to that.
ValueStructure::~ValueStructure() {
    ReleaseScope scope;
    for (uint64_t i = 0; i < _count; ++i)
        scope.release(_values[i]);
}

// `Count` fields kept in place; any other count (Count 0) in a vector of
// their own.
template <std::size_t Count>
struct ValueStructure::WithFields {
    using Fields = std::conditional_t<Count == 0, std::vector<std::shared_ptr<Value>>,
                                      std::array<std::shared_ptr<Value>, Count>>;
    // Must stay declared before `structure`: members are constructed in this order, so
    // `fields.data()` is valid when the structure takes it, and destroyed in reverse, so the slots
    // are still there for the structure's destructor.
    Fields fields;
    ValueStructure structure;

    // The vector gets its full size at construction and is never resized, so the address handed to
    // the structure stays good. The array has its size from its type and starts with null
    // pointers.
    static Fields made(uint64_t count) {
        if constexpr (Count == 0)
            return Fields(count);
        else
            return Fields{};
    }

    // `count` must equal `Count` when the fields are in place, as the move below writes `count`
    // slots without a check. Afterwards the caller's slots are null.
    WithFields(std::shared_ptr<TypeStructure>&& type, std::shared_ptr<Value>* values, uint64_t count)
        : fields(made(count)), structure(Private{}, std::move(type), fields.data(), count) {
        std::move(values, values + count, fields.data());
    }

    Value* value() { return &structure; }
};

// One run for each count of fields kept in place, made when first asked for.
struct ValueStructure::RunsKept {
    // Declared for its return type alone and never called: the indices 0 to 7 become runs for 1 to
    // 8 fields.
    template <std::size_t... Counts>
    static auto runsOf(std::index_sequence<Counts...>) -> std::tuple<ValueRun<WithFields<Counts + 1>>...>;
    decltype(runsOf(std::make_index_sequence<kFieldsInPlace>{})) runs;

    template <std::size_t Count>
    static std::shared_ptr<Value> makeIn(RunsKept& kept, std::shared_ptr<TypeStructure>&& type,
                                         std::shared_ptr<Value>* values, uint64_t count) {
        // Position 0 holds the run for one field, so a structure of 3 fields uses position 2.
        // `Count` 0 has no run and must not get here.
        auto& run = std::get<Count - 1>(kept.runs);
        run.ensureRoom(1);
        return run.add(std::move(type), values, count);
    }
};

template <std::size_t Count>
std::shared_ptr<ValueStructure> ValueStructure::makeWith(std::shared_ptr<TypeStructure>&& type,
                                                         std::shared_ptr<Value>* values, uint64_t count) {
    auto both = std::make_shared<WithFields<Count>>(std::move(type), values, count);
    // Shares ownership of the whole `WithFields` while pointing at the structure inside it, so the
    // field slots live as long as any pointer to the structure does.
    return std::shared_ptr<ValueStructure>(both, &both->structure);
}

std::shared_ptr<ValueStructure> ValueStructure::make(std::shared_ptr<TypeStructure> type) {
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(type->fields().size());
    // A declared default is copied because field values can change in place: sharing it would let
    // a change made through one structure show up in the declaration and in each structure made
    // later.
    for (const auto& field : type->fields())
        values.push_back(field->defaultValue() ? Value::copy(field->defaultValue()) : Value::create(field->type()));
    return make(std::move(type), values.data(), values.size());
}

std::shared_ptr<ValueStructure> ValueStructure::make(std::shared_ptr<TypeStructure> type,
                                                     std::vector<std::shared_ptr<Value>> values) {
    // The number of values is not compared with the type here, so the caller must bring one for
    // each field: `at` and `set` index the slots by the type's field index, not by what was
    // passed.
    return make(std::move(type), values.data(), values.size());
}

std::shared_ptr<ValueStructure> ValueStructure::make(std::shared_ptr<TypeStructure> type,
                                                     std::shared_ptr<Value>* values, uint64_t count) {
    // Up to eight fields in place; Count 0 keeps any other count.
    static constexpr auto makers = []<std::size_t... Counts>(std::index_sequence<Counts...>) {
        // Nine entries, where the position is the field count: 3 picks `makeWith<3>` and 8 picks
        // `makeWith<8>`, while 9 or more falls back to position 0, the vector form. A structure
        // without fields lands there too, with an empty vector.
        return std::array{&makeWith<Counts>...};
    }(std::make_index_sequence<kFieldsInPlace + 1>{});
    return makers[count < makers.size() ? count : 0](std::move(type), values, count);
}

std::shared_ptr<Value> ValueStructure::make(std::shared_ptr<TypeStructure> type, std::shared_ptr<Value>* values,
                                            uint64_t count, Runs& runs) {
    // Must come before the table lookup below: there are no runs for these counts, and `count - 1`
    // would wrap around for 0.
    if (count == 0 || count > kFieldsInPlace)
        return make(std::move(type), values, count);
    static constexpr auto makers = []<std::size_t... Counts>(std::index_sequence<Counts...>) {
        return std::array{&RunsKept::makeIn<Counts + 1>...};
    }(std::make_index_sequence<kFieldsInPlace>{});
    // This table starts at one field, unlike the one in the overload without runs: a count of 8
    // reads position 7, the last.
    return makers[count - 1](runs.kept(), std::move(type), values, count);
}

std::shared_ptr<ValueStructure> ValueStructure::cast(const std::shared_ptr<Value>& value) {
    if (value->typeCode() != TypeCode::Structure)
        throw TypeErrors::kindMismatch(kValueStructureComponent, "cast", value->type(), KTLKeywords::structKeyword);
    return std::static_pointer_cast<ValueStructure>(value);
}

std::shared_ptr<ValueStructure> ValueStructure::copy() const {
    // Kept in a named variable so that it lasts until the members have been walked; a temporary
    // would be gone before the loop. A structure without fields has no members to go down into and
    // passes false.
    const auto level = membersLevel(kValueStructureComponent, "copy", _count != 0);
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(_count);
    for (const auto& value : fieldValues())
        values.push_back(Value::copy(value));
    return make(std::shared_ptr<TypeStructure>(_type), values.data(), values.size());
}

std::shared_ptr<Value> ValueStructure::at(const std::string& fieldName) const {
    return _values[_type->check(fieldName)->index()];
}

void ValueStructure::set(const std::string& fieldName, std::shared_ptr<Value> value) {
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueStructureComponent, "set");
    // The field is looked up once and serves both the type check and the slot index. The
    // assignment comes last because everything before it may throw.
    const auto field = _type->check(fieldName);
    value->checkType(kValueStructureComponent, "set", *field->type());
    _values[field->index()] = std::move(value);
}

std::shared_ptr<Type> ValueStructure::type() const { return _type; }

void ValueStructure::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

// The fields as "name=text": representations when no name space is given,
// else descriptions seen from it.
std::string ValueStructure::fieldsText(const NameSpace* nameSpace) const {
    // With fields x and y holding 1 and 2 the items are "x=1" and "y=2", joined to "{x=1, y=2}";
    // no fields give "{}". Slots are found by the field's own index, not by loop position.
    const auto& fields = _type->fields();
    const auto level = membersLevel(kValueStructureComponent, "representation", !fields.empty());
    std::vector<std::string> items;
    items.reserve(fields.size());
    for (const auto& field : fields) {
        const Value& value = *_values[field->index()];
        items.push_back(StringHelper::fieldAssignment(
            field->name(), nameSpace ? value.descriptionIn(*nameSpace) : value.representation()));
    }
    return "{" + StringHelper::join(items, ", ") + "}";
}

std::string ValueStructure::representation() const { return fieldsText(nullptr); }

std::string ValueStructure::description() const {
    return StringHelper::valueDescription(fieldsText(&_type->typeName().nameSpace()), _type->representation());
}

std::string ValueStructure::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(fieldsText(&nameSpace), _type->representationIn(nameSpace));
}

uint64_t ValueStructure::hash() const {
    const auto level = membersLevel(kValueStructureComponent, "hash", _count != 0);
    // Fields are combined in slot order, the order `equal` walks them, so equal structures hash
    // alike. The type does not enter: structures of different types with the same field values get
    // the same hash, and one without fields gives 0.
    uint64_t seed = 0;
    for (const auto& value : fieldValues())
        seed = ValueHash::combine(seed, value->hash());
    return seed;
}

bool ValueStructure::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueStructureComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueStructure&>(*other);
    // Equal ids mean equal field lists; the size test only keeps a type made
    // with a stray id from reading past the other's fields.
    if (_type->runtimeId() != theirs._type->runtimeId() || _count != theirs._count)
        return false;
    // Taken only once the type ids and counts agree, so a mismatch is answered without going down
    // into the fields.
    const auto level = membersLevel(kValueStructureComponent, "equal", _count != 0);
    for (std::size_t i = 0; i < _count; ++i)
        if (!_values[i]->equal(theirs._values[i]))
            return false;
    return true;
}

int ValueStructure::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueStructureComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueStructure&>(*other);
    // Different types are ordered here and never reach the loop, so fields are compared only
    // between structures whose type ids are the same.
    const auto types = _type->runtimeId().compare(theirs._type->runtimeId());
    if (types != Compared::equal)
        return types;
    // The smaller count keeps the loop inside both slot arrays.
    const std::size_t common = std::min(_count, theirs._count);
    const auto level = membersLevel(kValueStructureComponent, "compare", common != 0);
    for (std::size_t i = 0; i < common; ++i) {
        const auto c = _values[i]->compare(theirs._values[i]);
        // The first field that differs decides: {x=1, y=9} comes before {x=2, y=0}, and y is not
        // looked at.
        if (c != Compared::equal)
            return c;
    }
    // Gets here when all common fields are equal. With counts 2 and 3 the comparison gives less,
    // so the shorter one comes first.
    if (_count == theirs._count)
        return Compared::equal;
    return threeWay(_count <=> theirs._count);
}

} // namespace Korvid
