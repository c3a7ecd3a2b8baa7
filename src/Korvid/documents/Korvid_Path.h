#pragma once

#include "Korvid_PathComponent.h"
#include "Korvid_PathElementInfo.h"
#include "Korvid_PathEntryKeyInfo.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Type;
class Value;

// The address of a place inside a value: the components applied one after
// the other from the root value; no component is the root itself. A path
// only grows, through its builders; every other operation makes new paths,
// which share the component objects.
class Path : public std::enable_shared_from_this<Path> {
    struct Private {
        explicit Private() = default;
    };

public:
    using Components = std::vector<std::shared_ptr<PathComponent>>;

    explicit Path(Private);

    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // The root path.
    static std::shared_ptr<Path> make();
    // The same component objects.
    std::shared_ptr<Path> copy() const;

    // Builders: append and return this path. Nothing is checked against any
    // type; a path meets its first test when applied.
    std::shared_ptr<Path> unwrap();
    std::shared_ptr<Path> index(uint64_t index);
    std::shared_ptr<Path> key(const std::shared_ptr<Value>& key);
    std::shared_ptr<Path> key(const std::string& text);
    std::shared_ptr<Path> position(const UUId& position);
    std::shared_ptr<Path> field(const std::string& name);
    std::shared_ptr<Path> entry(const std::shared_ptr<Value>& key);
    std::shared_ptr<Path> element(uint64_t index);
    // The other path's component objects, in order; a path may append itself.
    std::shared_ptr<Path> path(const std::shared_ptr<Path>& other);

    static std::shared_ptr<Path> fromUnwrap();
    static std::shared_ptr<Path> fromIndex(uint64_t index);
    static std::shared_ptr<Path> fromKey(const std::shared_ptr<Value>& key);
    static std::shared_ptr<Path> fromKey(const std::string& text);
    static std::shared_ptr<Path> fromPosition(const UUId& position);
    static std::shared_ptr<Path> fromField(const std::string& name);
    static std::shared_ptr<Path> fromEntry(const std::shared_ptr<Value>& key);
    static std::shared_ptr<Path> fromElement(uint64_t index);

    const Components& components() const { return _components; }
    bool isRoot() const { return _components.empty(); }
    // No Entry and no Element.
    bool isRegular() const;
    // The last Entry is followed by an Index 0.
    bool isEntryKeyPath() const;
    bool isElementPath() const;
    bool isEqual(const std::shared_ptr<Path>& other) const;
    // One path is a leading part of the other, either way round.
    bool hasPrefix(const std::shared_ptr<Path>& other) const;

    // The root gives a root path.
    std::shared_ptr<Path> lastComponent() const;
    // The component's own object; the root raises.
    std::shared_ptr<Value> lastComponentValue() const;
    std::shared_ptr<Path> parent() const;
    // This path (copied), its parent, ..., the root.
    std::vector<std::shared_ptr<Path>> ancestors() const;
    // From `index` to the end; `index` must be below the size.
    std::shared_ptr<Path> fromComponent(uint64_t index) const;
    // The first `index` components; `index` must not exceed the size.
    std::shared_ptr<Path> toComponent(uint64_t index) const;

    // ".points[2].x"; the root is ".".
    std::string representation() const;
    // The text of the first `count` components, "" for none; a count above
    // the size throws std::out_of_range.
    std::string subpathRepresentation(uint64_t count) const;

    // Applied to values and types.

    // The root gives `target` itself.
    std::shared_ptr<Value> at(const std::shared_ptr<Value>& target) const;
    // Through a regular, non-root path; stores `value` itself. A failure
    // leaves `target` as it was.
    void set(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const;
    // Through an irregular path: replaces a set member or a map key. A
    // failure leaves `target` as it was.
    void patch(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const;
    // The type a value assigned at the place must have; not for the root.
    std::shared_ptr<Type> type(const std::shared_ptr<Value>& target) const;
    // The type reached over `type` alone, or null once an any or a variant
    // is met; errors name `function`.
    std::shared_ptr<Type> checkType(const std::string& function, const std::shared_ptr<Type>& type) const;
    // Whether `at` would reach a value without crossing a set; never raises.
    bool isApplicable(const std::shared_ptr<Value>& value) const;
    // Entry k followed by an Index becomes Key k, Element i becomes Index i.
    std::shared_ptr<Path> regularized() const;
    // Around the last Element.
    PathElementInfo elementInfo() const;
    // Around the last Entry directly followed by an Index 0.
    PathEntryKeyInfo entryKeyInfo() const;

    // The value reached by the first `count` components.
    std::shared_ptr<Value> walk(const std::string& function, const std::shared_ptr<Value>& target,
                                uint64_t count) const;
    // The recursive step of patch; a regular path ends with set.
    void applyPatch(const std::shared_ptr<Value>& target, const std::shared_ptr<Value>& value) const;

private:
    std::shared_ptr<Path> appended(std::shared_ptr<PathComponent> component);
    // A new path of the components [begin, end).
    std::shared_ptr<Path> slice(uint64_t begin, uint64_t end) const;

    Components _components;
};

} // namespace Korvid
