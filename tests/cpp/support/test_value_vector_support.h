#pragma once

// Fixtures shared by the container value tests: a value of any type code
// (to reach the kinds that are not built here) whose texts show the name
// space they were written in, and short factories of scalar values.

#include "Korvid_NameSpace.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_UUId.h"
#include "Korvid_Value.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"

#include <memory>
#include <string>
#include <utility>

namespace KorvidTest {

// A declared type whose name is qualified against the name space asked for.
class NamedType : public Korvid::Type {
public:
    NamedType(Korvid::TypeCode code, Korvid::NameSpace nameSpace, std::string name)
        : Type(code, Korvid::UUId::create()), _nameSpace(std::move(nameSpace)), _name(std::move(name)) {}
    std::string representationIn(const Korvid::NameSpace& nameSpace) const override {
        return _nameSpace.qualifiedNameIn(nameSpace, _name);
    }

private:
    Korvid::NameSpace _nameSpace;
    std::string _name;
};

// A value of a NamedType: representation "<text>", description
// "<text>:<type>" with the type written relative to the name space given.
class NamedValue : public Korvid::Value {
public:
    NamedValue(std::shared_ptr<Korvid::Type> type, std::string text) : _type(std::move(type)), _text(std::move(text)) {}

    Korvid::TypeCode typeCode() const override { return _type->typeCode(); }
    std::shared_ptr<Korvid::Type> type() const override { return _type; }
    void checkType(const std::string& component, const std::string& function, const Korvid::Type& type) const override {
        checkTypeIdentity(component, function, type);
    }
    std::string representation() const override { return _text; }
    std::string description() const override { return descriptionIn(Korvid::NameSpace::global()); }
    std::string descriptionIn(const Korvid::NameSpace& nameSpace) const override {
        return Korvid::StringHelper::valueDescription(_text, _type->representationIn(nameSpace));
    }
    uint64_t hash() const override { return 7; }
    bool equal(const std::shared_ptr<Korvid::Value>& other) const override { return other.get() == this; }
    int compare(const std::shared_ptr<Korvid::Value>& other) const override {
        if (other.get() == this)
            return 1;
        return static_cast<uint8_t>(typeCode()) < static_cast<uint8_t>(other->typeCode()) ? 0 : 2;
    }

private:
    std::shared_ptr<Korvid::Type> _type;
    std::string _text;
};

inline std::shared_ptr<Korvid::Value> namedValue(Korvid::TypeCode code, const std::string& text) {
    static const Korvid::NameSpace space(Korvid::UUId::parse("9e000000-0000-0000-0000-0000000000aa"), "geo");
    return std::make_shared<NamedValue>(std::make_shared<NamedType>(code, space, "Shape"), text);
}

inline std::shared_ptr<Korvid::Value> i64(int64_t x) { return Korvid::ValueInt64::make(x); }
inline std::shared_ptr<Korvid::Value> str(std::string text) { return Korvid::ValueString::make(std::move(text)); }

} // namespace KorvidTest
