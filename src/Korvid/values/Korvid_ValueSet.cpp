// The set value (code 22): distinct elements of its element type, kept in ascending order.
#include "Korvid_ValueSet.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueVector.h"

#include <iterator>
#include <utility>
#include <vector>

namespace Korvid {

namespace {
const std::string kValueSetComponent = "Korvid.ValueSet";
}

// The type must not be null: even the destructor dereferences it.
ValueSet::ValueSet(Private, std::shared_ptr<TypeSet>&& typeSet) : _typeSet(std::move(typeSet)) {}

ValueSet::~ValueSet() {
    // When the element type cannot hold further values, the ordinary destruction of `_elements` is
    // enough.
    if (!holdsValues(_typeSet->elementType()->typeCode()))
        return;
    ReleaseScope scope;
    // Extracting the node gives access to a pointer that can be changed, which an element inside
    // the set does not. Each turn shortens the set, so the loop ends with nothing left for the
    // member's own destructor.
    while (!_elements.empty())
        scope.release(_elements.extract(_elements.begin()).value());
}

std::shared_ptr<ValueSet> ValueSet::make(std::shared_ptr<TypeSet> typeSet) {
    return std::make_shared<ValueSet>(Private{}, std::move(typeSet));
}

std::shared_ptr<ValueSet> ValueSet::cast(const std::shared_ptr<Value>& value) {
    // `value` must not be null. The result is the same object, so a change made through it shows
    // through the original pointer as well.
    if (value->typeCode() != TypeCode::Set)
        throw TypeErrors::kindMismatch(kValueSetComponent, "cast", value->type(), KTLKeywords::setKeyword);
    return std::static_pointer_cast<ValueSet>(value);
}

// Takes the elements as they are, with no check: they must already fit the element type of this
// set, whose type object the result shares.
std::shared_ptr<ValueSet> ValueSet::made(Elements&& elements) const {
    auto result = make(_typeSet);
    result->_elements = std::move(elements);
    return result;
}

std::shared_ptr<ValueSet> ValueSet::copy() const {
    // Copies the pointers only, so both sets share the element objects; adding to or removing from
    // one set leaves the other as it was.
    Elements elements(_elements);
    return made(std::move(elements));
}

// The vector lists the elements in ascending order. Each passes through `Value::copy`, unlike in
// `copy`, which shares the held objects.
std::shared_ptr<ValueVector> ValueSet::elementVector() const {
    auto vector = ValueVector::make(_typeSet->elementsType(), false, StreamBinaryCodec::instance());
    vector->reserve(_elements.size());
    for (const auto& element : _elements)
        vector->append(Value::copy(element));
    return vector;
}

// Has to run before the first or last element is dereferenced, which an empty set does not have.
void ValueSet::checkNotEmpty(const std::string& function) const {
    if (_elements.empty())
        throw ContainerErrors::containerIsEmpty(kValueSetComponent, function);
}

void ValueSet::checkIndex(const std::string& function, uint64_t index, uint64_t size) {
    if (!isAValidIndex(index, size))
        throw ContainerErrors::indexOutOfRange(kValueSetComponent, function, index);
}

void ValueSet::checkValue(const std::string& function, const std::shared_ptr<Value>& value) const {
    // The null test comes first because the type check is a call on the value itself.
    if (!value)
        throw ContainerErrors::unexpectedNullValue(kValueSetComponent, function);
    value->checkType(kValueSetComponent, function, *_typeSet->elementType());
}

void ValueSet::checkOperand(const std::string& function, const std::shared_ptr<ValueSet>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(kValueSetComponent, function);
    // Types are compared by id, so two separate type objects with the same id are accepted. Once
    // this passes, the elements of both sets can be compared with one another.
    if (other->_typeSet->runtimeId() != _typeSet->runtimeId())
        throw TypeErrors::typeMismatch(kValueSetComponent, function, other->_typeSet, _typeSet);
}

ValueSet::Elements::const_iterator ValueSet::find(const std::shared_ptr<Value>& value) const {
    // The first element not less than the value; it is the equal one unless
    // the value is less than it.
    auto it = _elements.lower_bound(value);
    // In {2, 5, 9} a search for 4 stops at 5; 4 is less than 5, so it is not held. A search for 10
    // stops at the end, which must not be dereferenced.
    if (it != _elements.end() && value->compare(*it) == Compared::equal)
        return it;
    return _elements.end();
}

bool ValueSet::contains(const std::shared_ptr<Value>& value) const {
    // A null is an error here and not simply "not contained".
    checkValue("contains", value);
    return find(value) != _elements.end();
}

std::optional<uint64_t> ValueSet::index(const std::shared_ptr<Value>& value) const {
    const auto it = find(value);
    if (it == _elements.end())
        return std::nullopt;
    // Set iterators cannot be subtracted, so the position is counted from the start, in time
    // linear in the position: 9 in {2, 5, 9} takes two steps and gives 2.
    return static_cast<uint64_t>(std::distance(_elements.begin(), it));
}

std::shared_ptr<Value> ValueSet::at(uint64_t index) const {
    // Checked before the index, so that an empty set reports being empty and not an index out of
    // range.
    checkNotEmpty("at");
    checkIndex("at", index, _elements.size());
    // Walks from the start on each call, so a loop over all indexes takes quadratic time. The
    // element returned is the held object, not a copy.
    return *std::next(_elements.begin(), static_cast<std::ptrdiff_t>(index));
}

std::shared_ptr<Value> ValueSet::min() const {
    checkNotEmpty("min");
    // The ascending order makes the first element the smallest; no search is needed.
    return *_elements.begin();
}

std::shared_ptr<Value> ValueSet::max() const {
    checkNotEmpty("max");
    return *_elements.rbegin();
}

namespace {
// Whether `outer` holds every element of `inner`: one walk over both in
// ascending order.
bool includes(const ValueSet::Elements& outer, const ValueSet::Elements& inner) {
    // With outer {1, 3, 5} and inner {3, 4}: 1 is skipped, 3 matches 3, then 4 is less than 5 and
    // so cannot follow later in outer, which gives false.
    auto a = outer.begin();
    auto b = inner.begin();
    while (a != outer.end() && b != inner.end()) {
        if ((*b)->compare(*a) == Compared::less)
            return false; // b is missing from outer
        if ((*a)->compare(*b) != Compared::less)
            ++b; // neither is before the other: equal
        // Moves on in both remaining cases: the outer element was either matched or is too small
        // to match anything still to come.
        ++a;
    }
    // Elements of inner left over when outer has run out are missing from it. An empty inner set
    // is included in any outer one.
    return b == inner.end();
}
} // namespace

bool ValueSet::isSuperset(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("isSuperset", other);
    // The relation is not strict: a set is a superset of itself and of a set with equal elements.
    return other.get() == this || includes(_elements, other->_elements);
}

bool ValueSet::isSubset(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("isSubset", other);
    return other.get() == this || includes(other->_elements, _elements);
}

bool ValueSet::isDisjoint(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("isDisjoint", other);
    // A set shares all its elements with itself, so it is disjoint from itself only when empty.
    if (other.get() == this)
        return _elements.empty();
    // Costs one lookup in this set per element of the other, so the call is cheaper with the
    // smaller set as the operand.
    for (const auto& element : other->_elements)
        if (find(element) != _elements.end())
            return false;
    return true;
}

void ValueSet::clear() {
    _elements.clear();
    // Counts as a modification even if the set was empty before.
    ++_modifications;
}

void ValueSet::add(const std::shared_ptr<Value>& value) {
    checkValue("add", value);
    // One search serves twice: it shows whether an equal element is held, and otherwise gives the
    // exact place for the insertion below.
    const auto it = _elements.lower_bound(value);
    if (it != _elements.end() && value->compare(*it) == Compared::equal)
        return;
    // Stores what `Value::copy` gives. An element must not change its order while held, since the
    // lookups rely on the tree being sorted.
    _elements.emplace_hint(it, Value::copy(value));
    // Reached only when an element was added; an equal one already held returns above and leaves
    // the count alone.
    ++_modifications;
}

void ValueSet::extend(const std::shared_ptr<ValueVector>& vector) {
    if (!vector)
        throw ContainerErrors::unexpectedNullValue(kValueSetComponent, "extend");
    const uint64_t n = vector->size();
    // The elements are added one at a time with no way back: if the third is refused, the first
    // two stay in the set.
    for (uint64_t i = 0; i < n; ++i)
        add(vector->at(i));
}

void ValueSet::remove(const std::shared_ptr<Value>& value) {
    checkValue("remove", value);
    const auto it = find(value);
    // An absent value is an error here, whereas `discard` lets it pass without a change.
    if (it == _elements.end())
        throw ContainerErrors::keyNotFound(kValueSetComponent, "remove", value);
    _elements.erase(it);
    ++_modifications;
}

void ValueSet::discard(const std::shared_ptr<Value>& value) {
    checkValue("discard", value);
    const auto it = find(value);
    if (it != _elements.end()) {
        _elements.erase(it);
        ++_modifications;
    }
}

std::shared_ptr<Value> ValueSet::pop() {
    checkNotEmpty("pop");
    // Elements inside a set are const; taking the node out lets the pointer be moved to the caller
    // instead of copied.
    auto node = _elements.extract(_elements.begin());
    ++_modifications;
    return std::move(node.value());
}

std::shared_ptr<Value> ValueSet::popMax() {
    checkNotEmpty("popMax");
    // Stepping back from the end is valid only because the set was found not to be empty.
    auto node = _elements.extract(std::prev(_elements.end()));
    ++_modifications;
    return std::move(node.value());
}

// One walk over both sorted sets, in time linear in their sizes together. The result shares the
// element objects with its sources.
ValueSet::Elements ValueSet::merged(Merge merge, const Elements& ours, const Elements& theirs) {
    // The flags say what happens to an element held only by ours, only by theirs, or by both. For
    // ours {1, 2} and theirs {2, 3}: union gives {1, 2, 3}, intersection {2}, difference {1} and
    // symmetric difference {1, 3}.
    const bool keepOurs = merge != Merge::Intersection;
    const bool keepTheirs = merge == Merge::Union || merge == Merge::SymmetricDifference;
    const bool keepBoth = merge == Merge::Union || merge == Merge::Intersection;
    Elements out;
    // Elements arrive in ascending order, so the end is always the right hint and each insertion
    // takes constant time on average.
    auto put = [&out](const std::shared_ptr<Value>& element) { out.emplace_hint(out.end(), element); };
    auto a = ours.begin();
    auto b = theirs.begin();
    while (a != ours.end() && b != theirs.end()) {
        if ((*a)->compare(*b) == Compared::less) {
            if (keepOurs)
                put(*a);
            ++a;
        } else if ((*b)->compare(*a) == Compared::less) {
            if (keepTheirs)
                put(*b);
            ++b;
        } else {
            // Of two equal elements ours is kept. That can be seen where equal values differ in
            // text, as +0.0 and -0.0 do.
            if (keepBoth)
                put(*a);
            ++a;
            ++b;
        }
    }
    // At most one of the two sets has elements left here, and they are all greater than what was
    // put before.
    if (keepOurs)
        for (; a != ours.end(); ++a)
            put(*a);
    if (keepTheirs)
        for (; b != theirs.end(); ++b)
            put(*b);
    return out;
}

// The in-place updates touch only the other set's elements, so adding a few
// elements to a large set (as every replayed Set_Union does) costs their
// lookups, not a rebuild of the whole set.
void ValueSet::unionUpdate(const std::shared_ptr<ValueSet>& other) {
    checkOperand("unionUpdate", other);
    if (other.get() == this)
        return;
    // The count moves once per element added, not once per call.
    for (const auto& element : other->_elements)
        if (_elements.insert(element).second) // an equal element already held stays
            ++_modifications;
}

void ValueSet::intersectionUpdate(const std::shared_ptr<ValueSet>& other) {
    checkOperand("intersectionUpdate", other);
    if (other.get() != this) {
        // Rebuilt, because the elements to drop are those the other set does not name. The result
        // is complete before it is assigned, so an exception in the merge leaves this set
        // unchanged.
        _elements = merged(Merge::Intersection, _elements, other->_elements);
        ++_modifications;
    }
}

void ValueSet::differenceUpdate(const std::shared_ptr<ValueSet>& other) {
    checkOperand("differenceUpdate", other);
    // Has to be handled apart: the loop below would erase from the very set it walks over and
    // invalidate its own iterator. `clear` counts the modification.
    if (other.get() == this) {
        clear();
        return;
    }
    for (const auto& element : other->_elements)
        if (_elements.erase(element) != 0)
            ++_modifications;
}

void ValueSet::symmetricDifferenceUpdate(const std::shared_ptr<ValueSet>& other) {
    checkOperand("symmetricDifferenceUpdate", other);
    if (other.get() == this) {
        clear();
        return;
    }
    // Each element of the other set switches its presence here: {1, 2} updated with {2, 3} loses 2
    // and gains 3, leaving {1, 3} after two counted modifications.
    for (const auto& element : other->_elements) {
        const auto found = _elements.find(element);
        if (found == _elements.end())
            _elements.insert(element);
        else
            _elements.erase(found);
        ++_modifications;
    }
}

std::shared_ptr<ValueSet> ValueSet::union_(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("union_", other);
    // The union with itself needs no merge, yet the caller still gets a set of its own that can be
    // changed independently.
    if (other.get() == this)
        return copy();
    return made(merged(Merge::Union, _elements, other->_elements));
}

std::shared_ptr<ValueSet> ValueSet::intersection(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("intersection", other);
    if (other.get() == this)
        return copy();
    return made(merged(Merge::Intersection, _elements, other->_elements));
}

std::shared_ptr<ValueSet> ValueSet::difference(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("difference", other);
    // Nothing remains of a set without itself; the empty result keeps the type.
    if (other.get() == this)
        return make(_typeSet);
    return made(merged(Merge::Difference, _elements, other->_elements));
}

std::shared_ptr<ValueSet> ValueSet::symmetricDifference(const std::shared_ptr<ValueSet>& other) const {
    checkOperand("symmetricDifference", other);
    if (other.get() == this)
        return make(_typeSet);
    return made(merged(Merge::SymmetricDifference, _elements, other->_elements));
}

std::shared_ptr<Type> ValueSet::type() const { return _typeSet; }

void ValueSet::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeIdentity(component, function, type);
}

std::string ValueSet::texts(Texts texts, const NameSpace* nameSpace) const {
    const bool polymorphic = TypeHelper::isPolymorphic(_typeSet->elementType()->typeCode());
    // The returned object is kept until the method ends, and so covers the visit of all members.
    const auto level = membersLevel(kValueSetComponent, "representation", !_elements.empty());
    std::vector<std::string> parts;
    parts.reserve(_elements.size());
    for (const auto& element : _elements) {
        parts.push_back(memberText(*element, texts, nameSpace, polymorphic));
    }
    // An empty set gives "{}".
    return "{" + StringHelper::join(parts, ", ") + "}";
}

std::string ValueSet::representation() const { return texts(Texts::Representation, nullptr); }

std::string ValueSet::description() const {
    return StringHelper::valueDescription(texts(Texts::Description, nullptr), _typeSet->representation());
}

std::string ValueSet::descriptionIn(const NameSpace& nameSpace) const {
    // The name space applies to the elements and to the type alike.
    return StringHelper::valueDescription(texts(Texts::DescriptionIn, &nameSpace),
                                          _typeSet->representationIn(nameSpace));
}

uint64_t ValueSet::hash() const {
    const auto level = membersLevel(kValueSetComponent, "hash", !_elements.empty());
    uint64_t seed = 0;
    // Combined in ascending order, so the order of insertion does not matter. The type does not
    // enter: empty sets of different types all hash to 0, and `equal` tells them apart.
    for (const auto& element : _elements)
        seed = ValueHash::combine(seed, element->hash());
    return seed;
}

bool ValueSet::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueSetComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueSet&>(*other);
    if (_typeSet->runtimeId() != theirs._typeSet->runtimeId())
        return false;
    // The loop below tests only its own iterator for the end, so the sizes must match before it
    // starts.
    if (_elements.size() != theirs._elements.size())
        return false;
    const auto level = membersLevel(kValueSetComponent, "equal", !_elements.empty());
    for (auto a = _elements.begin(), b = theirs._elements.begin(); a != _elements.end(); ++a, ++b)
        if (!(*a)->equal(*b))
            return false;
    return true;
}

int ValueSet::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueSetComponent, other))
        return *decided;
    const auto& theirs = static_cast<const ValueSet&>(*other);
    // Sets are ordered by type id first, then by size, and only then by their elements.
    const auto byType = _typeSet->runtimeId().compare(theirs._typeSet->runtimeId());
    if (byType != Compared::equal)
        return byType;
    const uint64_t n = _elements.size();
    const uint64_t m = theirs._elements.size();
    // Size outranks content: {9} comes before {1, 2}.
    if (n != m)
        return threeWay(n <=> m);
    const auto level = membersLevel(kValueSetComponent, "compare", n != 0);
    for (auto a = _elements.begin(), b = theirs._elements.begin(); a != _elements.end(); ++a, ++b) {
        const auto c = (*a)->compare(*b);
        // The first pair that differs decides: {1, 5} comes before {2, 3}.
        if (c != Compared::equal)
            return c;
    }
    return Compared::equal;
}

} // namespace Korvid
