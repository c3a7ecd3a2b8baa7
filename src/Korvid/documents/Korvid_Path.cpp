/*
 * Builds, compares, cuts and prints paths. The single-step builders end in appended, which changes
 * the path in place and returns it, so calls can be chained; the static from functions do the same
 * on a fresh root. Cutting operations end in slice, which makes a new path holding the same
 * component pointers. Appending to a cut therefore leaves its source as it was, while appending to
 * a path is seen by everyone who holds it.
 */
#include "Korvid_Path.h"

#include "Korvid_PathErrors.h"
#include "Korvid_Value.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVoid.h"

#include <stdexcept>
#include <utility>

namespace Korvid {

namespace {

const std::string kPathComponent = "Korvid.Path";

// The kind counts as well as the value: Index 2 and Element 2 both carry the uint64 2 but differ.
// Values compare by content, so paths built separately can be equal.
bool sameComponent(const PathComponent& a, const PathComponent& b) {
    return a.type() == b.type() && a.value()->equal(b.value());
}

std::string componentText(const PathComponent& component) {
    switch (component.type()) {
    case PathComponentType::Unwrap:
        return "!";
    case PathComponentType::Index:
    case PathComponentType::Key:
        // Index and Key share one form, so a Key holding the uint64 2 prints like Index 2. Compare
        // paths with isEqual, not by their texts.
        return "[" + component.value()->representation() + "]";
    case PathComponentType::Position: {
        // Texts never raise: a value of another kind writes its representation.
        const auto position = std::dynamic_pointer_cast<ValueUUId>(component.value());
        return "[" + (position ? position->uuid().bracedRepresentation() : component.value()->representation()) + "]";
    }
    case PathComponentType::Field: {
        const auto name = std::dynamic_pointer_cast<ValueString>(component.value());
        return "." + (name ? name->string() : component.value()->representation());
    }
    case PathComponentType::Entry:
        return "[" + component.value()->representation() + "].entry";
    case PathComponentType::Element:
        return ".element[" + component.value()->representation() + "]";
    }
    // Reached only when the kind is a number outside the enumerators; the switch returns for each
    // named one.
    return "";
}

} // namespace

Path::Path(Private) {}

std::shared_ptr<Path> Path::make() { return std::make_shared<Path>(Private()); }

std::shared_ptr<Path> Path::copy() const { return slice(0, _components.size()); }

std::shared_ptr<Path> Path::appended(std::shared_ptr<PathComponent> component) {
    // Taken first: a path not owned by a shared_ptr fails before it changes.
    auto self = shared_from_this();
    _components.push_back(std::move(component));
    return self;
}

std::shared_ptr<Path> Path::unwrap() {
    // Unwrap has nothing to carry, yet holds a void value, so sameComponent can call equal without
    // a null test.
    return appended(std::make_shared<PathComponent>(PathComponentType::Unwrap, ValueVoid::make()));
}

std::shared_ptr<Path> Path::index(uint64_t index) {
    return appended(std::make_shared<PathComponent>(PathComponentType::Index, ValueUInt64::make(index)));
}

std::shared_ptr<Path> Path::key(const std::shared_ptr<Value>& key) {
    // The caller's value may change later, so PathComponent::make copies it. Builders that create
    // the value themselves call the constructor directly.
    return appended(PathComponent::make(PathComponentType::Key, key));
}

std::shared_ptr<Path> Path::key(const std::string& text) {
    std::string copied = text;
    return appended(std::make_shared<PathComponent>(PathComponentType::Key, ValueString::make(std::move(copied))));
}

std::shared_ptr<Path> Path::position(const UUId& position) {
    return appended(std::make_shared<PathComponent>(PathComponentType::Position, ValueUUId::make(position)));
}

std::shared_ptr<Path> Path::field(const std::string& name) {
    std::string copied = name;
    return appended(std::make_shared<PathComponent>(PathComponentType::Field, ValueString::make(std::move(copied))));
}

std::shared_ptr<Path> Path::entry(const std::shared_ptr<Value>& key) {
    return appended(PathComponent::make(PathComponentType::Entry, key));
}

std::shared_ptr<Path> Path::element(uint64_t index) {
    return appended(std::make_shared<PathComponent>(PathComponentType::Element, ValueUInt64::make(index)));
}

std::shared_ptr<Path> Path::path(const std::shared_ptr<Path>& other) {
    auto self = shared_from_this();
    // A snapshot, so that appending a path to itself doubles it once.
    const Components theirs = other->_components;
    // Inserting a vector's own range into itself is undefined, hence the separate source. A path
    // of 2 components appended to itself ends with 4, the last two being the same objects as the
    // first two.
    _components.insert(_components.end(), theirs.begin(), theirs.end());
    return self;
}

// The builder needs a path owned by a shared_ptr. The temporary from make owns it during the call,
// and the returned pointer keeps it alive afterwards.
std::shared_ptr<Path> Path::fromUnwrap() { return make()->unwrap(); }
std::shared_ptr<Path> Path::fromIndex(uint64_t index) { return make()->index(index); }
std::shared_ptr<Path> Path::fromKey(const std::shared_ptr<Value>& key) { return make()->key(key); }
std::shared_ptr<Path> Path::fromKey(const std::string& text) { return make()->key(text); }
std::shared_ptr<Path> Path::fromPosition(const UUId& position) { return make()->position(position); }
std::shared_ptr<Path> Path::fromField(const std::string& name) { return make()->field(name); }
std::shared_ptr<Path> Path::fromEntry(const std::shared_ptr<Value>& key) { return make()->entry(key); }
std::shared_ptr<Path> Path::fromElement(uint64_t index) { return make()->element(index); }

bool Path::isRegular() const {
    for (const auto& component : _components) {
        if (component->type() == PathComponentType::Entry || component->type() == PathComponentType::Element)
            return false;
    }
    // The root has no components and so counts as regular.
    return true;
}

bool Path::isEntryKeyPath() const {
    // Walks backwards, and the first Entry met decides alone. Entry k, Index 0, Field x gives
    // true; Entry k, Index 0, Entry m gives false, because the last Entry has nothing after it.
    for (uint64_t i = _components.size(); i-- > 0;) {
        if (_components[i]->type() != PathComponentType::Entry)
            continue;
        if (i + 1 >= _components.size())
            return false;
        const auto& next = *_components[i + 1];
        if (next.type() != PathComponentType::Index)
            return false;
        const auto index = std::dynamic_pointer_cast<ValueUInt64>(next.value());
        // An Index component whose value is not a uint64 leaves the cast null and gives false.
        return index && index->value() == 0;
    }
    return false;
}

bool Path::isElementPath() const {
    for (const auto& component : _components) {
        if (component->type() == PathComponentType::Element)
            return true;
    }
    return false;
}

bool Path::isEqual(const std::shared_ptr<Path>& other) const {
    if (_components.size() != other->_components.size())
        return false;
    // With the sizes equal, the shared length is the whole path, so the prefix test compares every
    // component.
    return hasPrefix(other);
}

bool Path::hasPrefix(const std::shared_ptr<Path>& other) const {
    // Only the shorter length is compared, which makes the test symmetric: .a and .a.b match in
    // either order, .a.x and .a.y do not, and the root matches any path.
    const uint64_t n = std::min(_components.size(), other->_components.size());
    for (uint64_t i = 0; i < n; ++i) {
        if (!sameComponent(*_components[i], *other->_components[i]))
            return false;
    }
    return true;
}

std::shared_ptr<Path> Path::lastComponent() const {
    if (_components.empty())
        return make();
    // The size is unsigned, so without the empty test above, size - 1 would wrap on the root.
    return slice(_components.size() - 1, _components.size());
}

std::shared_ptr<Value> Path::lastComponentValue() const {
    if (_components.empty())
        throw PathErrors::unexpectedRootPath(kPathComponent, "lastComponentValue");
    return _components.back()->value();
}

std::shared_ptr<Path> Path::parent() const {
    if (_components.empty())
        throw PathErrors::unexpectedRootPath(kPathComponent, "parent");
    return slice(0, _components.size() - 1);
}

std::vector<std::shared_ptr<Path>> Path::ancestors() const {
    std::vector<std::shared_ptr<Path>> chain;
    chain.reserve(_components.size() + 1);
    // n is lowered before the body runs, so it goes from the size down to 0 inclusive. Two
    // components give slices of 2, 1 and 0, three paths as reserved.
    for (uint64_t n = _components.size() + 1; n-- > 0;)
        chain.push_back(slice(0, n));
    return chain;
}

std::shared_ptr<Path> Path::fromComponent(uint64_t index) const {
    // An index equal to the size is refused here, so the result is never a root path; toComponent
    // accepts it and returns the whole path.
    if (index >= _components.size())
        throw PathErrors::invalidIndex(kPathComponent, "fromComponent", index);
    return slice(index, _components.size());
}

std::shared_ptr<Path> Path::toComponent(uint64_t index) const {
    if (index > _components.size())
        throw PathErrors::invalidIndex(kPathComponent, "toComponent", index);
    return slice(0, index);
}

std::string Path::representation() const {
    // Only the full text writes the root as a dot; subpathRepresentation(0) gives an empty string.
    if (_components.empty())
        return ".";
    return subpathRepresentation(_components.size());
}

std::string Path::subpathRepresentation(uint64_t count) const {
    if (count > _components.size())
        throw std::out_of_range("Path::subpathRepresentation: count above the component count");
    std::string text;
    for (uint64_t i = 0; i < count; ++i)
        text += componentText(*_components[i]);
    return text;
}

// Checks nothing: callers must ensure begin <= end <= size, or the iterators leave the vector.
std::shared_ptr<Path> Path::slice(uint64_t begin, uint64_t end) const {
    auto path = make();
    path->_components.assign(_components.begin() + static_cast<std::ptrdiff_t>(begin),
                             _components.begin() + static_cast<std::ptrdiff_t>(end));
    return path;
}

} // namespace Korvid
