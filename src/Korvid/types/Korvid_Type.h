#pragma once

#include "Korvid_NameSpace.h"
#include "Korvid_ReleaseQueue.h"
#include "Korvid_TypeCode.h"
#include "Korvid_UUId.h"
#include "Korvid_WalkLevel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

// The metadata object every value, document and stream layout refers to.
// Types are shared and unchanged after creation (a club's members aside).
// Two types are the same type exactly when their runtime ids are equal;
// never compare their addresses.
class Type {
public:
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    virtual ~Type();
    // representationIn the global name space.
    virtual std::string representation() const;
    // The text a declaration writes, declared names qualified against `nameSpace`.
    virtual std::string representationIn(const NameSpace& nameSpace) const = 0;
    // descriptionIn the global name space.
    virtual std::string description() const;
    // The long text; the representation unless a kind spells out more.
    virtual std::string descriptionIn(const NameSpace& nameSpace) const;

    TypeCode typeCode() const { return _typeCode; }
    const UUId& runtimeId() const { return _runtimeId; }

protected:
    Type(TypeCode typeCode, const UUId& runtimeId);

    // The level of a type's parameters in the walks over types (texts):
    // refused past the type reader's bound.
    static WalkLevel parametersLevel(const std::string& component, const char* function) {
        return WalkLevel(WalkLevel::Walk::Types, component, function);
    }
    // For destructors: lets go of a parameter, which a kind with type
    // parameters of its own (tuple to variant) lets go of in turn, without
    // recursing without bound: a type nested however deep takes the stack
    // of a few levels.
    static void release(std::shared_ptr<Type>& parameter) noexcept {
        const auto code = parameter ? static_cast<uint8_t>(parameter->typeCode()) : 0;
        if (code >= 19 && code <= 26 && code != 25)
            ReleaseQueue<Type>::Scope().release(parameter);
    }

private:
    TypeCode _typeCode;
    UUId _runtimeId;
};

} // namespace Korvid
