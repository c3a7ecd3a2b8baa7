#pragma once

#include "Korvid_Compared.h"
#include "Korvid_ReleaseQueue.h"
#include "Korvid_TypeCode.h"
#include "Korvid_WalkLevel.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Korvid {

class NameSpace;
class Type;

// The base of every typed datum: one concrete class per type code 0 (void)
// to 29 (key). Values are held through shared pointers only and never change
// their kind or type. The immutable kinds (scalars, enum, key) may be shared
// freely; the mutable kinds are duplicated only by `copy`.
//
// `compare` orders values totally and answers Compared::less (0), equal (1)
// or greater (2). Values of different kinds order by type code and are never equal.
class Value {
public:
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    virtual ~Value();

    virtual TypeCode typeCode() const = 0;
    virtual std::shared_ptr<Type> type() const = 0;
    // Returns when the value is of `type`, else throws TypeErrors 110 under
    // the caller's component and function. Scalars and any test the code;
    // every other kind the code and the runtime id.
    virtual void checkType(const std::string& component, const std::string& function, const Type& type) const = 0;
    virtual std::string representation() const = 0;
    // representation ":" the type's representation (void: "void").
    virtual std::string description() const = 0;
    virtual std::string descriptionIn(const NameSpace& nameSpace) const = 0;
    // Equal values hash alike.
    virtual uint64_t hash() const = 0;
    virtual bool equal(const std::shared_ptr<Value>& other) const = 0;
    virtual int compare(const std::shared_ptr<Value>& other) const = 0;

    // A deep copy of the mutable kinds; the very object for the immutable
    // ones. `value` must not be null.
    static std::shared_ptr<Value> copy(const std::shared_ptr<Value>& value);
    // The default value of `type`: shared constants for the scalars, a new
    // object on every call for everything else. `type` must not be null.
    static std::shared_ptr<Value> create(const std::shared_ptr<Type>& type);

    // Held by a destructor letting go of members that may hold values:
    // releasing a value nested however deep takes the stack of a few levels.
    using ReleaseScope = ReleaseQueue<Value>::Scope;
    // For the destructors of the kinds holding one value: what a leaf holds
    // nests nowhere.
    static void release(std::shared_ptr<Value>& member) noexcept {
        if (member && holdsValues(member->typeCode()))
            ReleaseScope().release(member);
    }
    // Whether values of kind `code` hold other values (containers, any,
    // variant, structures): only their members need `release`.
    static bool holdsValues(TypeCode code) {
        const auto c = static_cast<uint8_t>(code);
        return (c >= 19 && c <= 26) || code == TypeCode::Structure;
    }

protected:
    Value() = default;

    // Which text of a container is being written.
    enum class Texts { Representation, Description, DescriptionIn };
    // A member's part of its container's text: the representation, unless a
    // description is written and the member's declared type is polymorphic
    // (any, variant, ...), in which case the member says its own type too.
    static std::string memberText(const Value& member, Texts texts, const NameSpace* nameSpace, bool polymorphic);

    // The steps every kind's equal and compare begin with: a null `other`
    // throws ContainerErrors 0 under the kind's component; the same object
    // and a value of another kind decide at once. Empty when the kind's own
    // rule has to decide (then `other` has this value's type code).
    std::optional<bool> equalFirstSteps(const std::string& component, const std::shared_ptr<Value>& other) const;
    std::optional<int> compareFirstSteps(const std::string& component, const std::shared_ptr<Value>& other) const;

    // The level of a container's members in the walks over values (texts,
    // hashes, equality, order, copies): refused past the readers' bound.
    static WalkLevel membersLevel(const std::string& component, const char* function, bool hasMembers = true) {
        return WalkLevel(WalkLevel::Walk::Values, component, function, hasMembers);
    }

    // checkType for the kinds the code alone decides (scalars, any).
    void checkTypeCode(const std::string& component, const std::string& function, const Type& type) const;
    // checkType for the kinds that hold a type of their own: code and runtime id.
    void checkTypeIdentity(const std::string& component, const std::string& function, const Type& type) const;
};

} // namespace Korvid
