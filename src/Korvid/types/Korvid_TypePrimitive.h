#pragma once

#include "Korvid_Type.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

// The base of the seventeen scalar types (codes 0 to 16). Each exists once
// per process and answers its keyword to all four texts.
class TypePrimitive : public Type {
public:
    TypePrimitive(TypeCode typeCode, TypeName typeName, const UUId& runtimeId);
    ~TypePrimitive() override;

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;

    const TypeName& typeName() const { return _typeName; }

protected:
    // Builds the process-wide object of a keyword type: the keyword as a
    // global TypeName and its runtime id. Each subclass keeps the result in a
    // function-local static, which makes the first use thread-safe.
    template <class T>
    static std::shared_ptr<T> makeInstance(const std::string& keyword) {
        return std::make_shared<T>(TypeName(keyword), keywordRuntimeId(keyword));
    }

private:
    static UUId keywordRuntimeId(const std::string& keyword);

    TypeName _typeName;
};

} // namespace Korvid
