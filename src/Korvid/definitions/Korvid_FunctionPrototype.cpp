/*
 * Builds function signatures and checks values against them. make validates the names it is given,
 * while makeFromTypes goes straight to the constructor with generated ones. checkArguments and
 * checkResult cover the two ends of a call and leave the type comparison to the value's own
 * checkType; isCompatible compares two signatures and needs no values.
 */
#include "Korvid_FunctionPrototype.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_FunctionErrors.h"
#include "Korvid_ReservedWords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_Value.h"
#include "Korvid_ValueVoid.h"

namespace Korvid {

namespace {
const std::string kFunctionPrototypeComponent = "Korvid.FunctionPrototype";

// One shared type object matches at once; otherwise type code and runtime id must both agree. Two
// different pointers are both dereferenced, so a null on one side only is not allowed.
bool sameTypeInFunctionPrototype(const std::shared_ptr<Type>& a, const std::shared_ptr<Type>& b) {
    return a == b || (a->typeCode() == b->typeCode() && a->runtimeId() == b->runtimeId());
}
} // namespace

FunctionPrototype::FunctionPrototype(Private, std::string name, Parameters parameters,
                                     std::shared_ptr<Type> returnType)
    : _name(std::move(name)), _parameters(std::move(parameters)), _returnType(std::move(returnType)) {}

std::shared_ptr<FunctionPrototype> FunctionPrototype::make(const std::string& name, Parameters parameters,
                                                           std::shared_ptr<Type> returnType) {
    if (!ReservedWords::isValidFunctionName(name))
        throw TypeErrors::invalidIdentifier(kFunctionPrototypeComponent, "make", "function", name);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& parameter = parameters[i];
        if (!ReservedWords::isValidParameterName(parameter.first))
            throw TypeErrors::invalidIdentifier(kFunctionPrototypeComponent, "make", "function parameter", parameter.first);
        // Compares with the earlier parameters only, so the error reports the later of two equal
        // names: for (a, b, a) it is raised at i = 2, j = 0.
        for (size_t j = 0; j < i; ++j) {
            if (parameters[j].first == parameter.first)
                throw FunctionErrors::parameterAlreadyDefined(kFunctionPrototypeComponent, parameter);
        }
    }
    return std::make_shared<FunctionPrototype>(Private{}, name, std::move(parameters), std::move(returnType));
}

std::shared_ptr<FunctionPrototype> FunctionPrototype::makeFromTypes(const std::string& name,
                                                                    const std::vector<std::shared_ptr<Type>>& types,
                                                                    std::shared_ptr<Type> returnType) {
    Parameters parameters;
    parameters.reserve(types.size());
    // Names taken from the index cannot repeat: three types give p0, p1 and p2.
    for (size_t i = 0; i < types.size(); ++i)
        parameters.emplace_back("p" + std::to_string(i), types[i]);
    return std::make_shared<FunctionPrototype>(Private{}, name, std::move(parameters), std::move(returnType));
}

std::string FunctionPrototype::representation() const {
    std::vector<std::string> items;
    items.reserve(_parameters.size());
    // A parameter with an empty name prints as its bare type, without the colon.
    for (const auto& [parameterName, type] : _parameters)
        items.push_back(parameterName.empty() ? type->representation()
                                              : parameterName + ": " + type->representation());
    // The return type is dereferenced, so a function that returns nothing needs the void type
    // here, not null.
    return _name + "(" + StringHelper::join(items, ", ") + ") -> " + _returnType->representation();
}

void FunctionPrototype::checkArguments(const std::vector<std::shared_ptr<Value>>& arguments) const {
    // Equal counts also keep _parameters[i] in range in the loop below.
    if (arguments.size() != _parameters.size())
        throw FunctionErrors::wrongArgumentCount(kFunctionPrototypeComponent, *this, arguments.size(), _parameters.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const auto& [parameterName, type] = _parameters[i];
        // Must come before checkType, which is called through this pointer.
        if (!arguments[i])
            throw ContainerErrors::unexpectedNullValue(kFunctionPrototypeComponent, "checkArguments");
        // The context names the exact parameter: for b of add it is "checkArguments.add.b".
        arguments[i]->checkType(kFunctionPrototypeComponent, "checkArguments." + _name + "." + parameterName, *type);
    }
}

std::shared_ptr<Value> FunctionPrototype::checkResult(const std::shared_ptr<Value>& result) const {
    if (!result)
        throw ContainerErrors::unexpectedNullValue(kFunctionPrototypeComponent, "checkResult");
    result->checkType(kFunctionPrototypeComponent, "checkResult." + _name, *_returnType);
    return result;
}

std::shared_ptr<Value> FunctionPrototype::checkVoidResult() const { return checkResult(ValueVoid::make()); }

bool FunctionPrototype::isCompatible(const std::shared_ptr<FunctionPrototype>& other) const {
    // The counts are settled before the loop, which indexes both parameter lists with the same i.
    // The return types get no leniency for any.
    if (!sameTypeInFunctionPrototype(_returnType, other->_returnType) || _parameters.size() != other->_parameters.size())
        return false;
    for (size_t i = 0; i < _parameters.size(); ++i) {
        const auto& mine = _parameters[i].second;
        // Only this side's any is a wildcard. A prototype taking any is compatible with one taking
        // int64, but the reverse call fails, since the two type codes differ.
        if (mine->typeCode() != TypeCode::Any && !sameTypeInFunctionPrototype(mine, other->_parameters[i].second))
            return false;
    }
    return true;
}

} // namespace Korvid
