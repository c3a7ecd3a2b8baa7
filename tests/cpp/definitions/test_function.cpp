// Tests of functions, their prototypes and pools: texts, argument checks and calls.
#include "Korvid_Error.h"
#include "Korvid_Function.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_Value.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

using Values = std::vector<std::shared_ptr<Value>>;

std::shared_ptr<Type> i64() { return TypeInt64::instance(); }
std::shared_ptr<Type> str() { return TypeString::instance(); }
std::shared_ptr<Type> voidType() { return TypeVoid::instance(); }
std::shared_ptr<Type> any() { return TypeAny::instance(); }

std::shared_ptr<Value> int64Value(int64_t value) { return ValueInt64::make(value); }
std::shared_ptr<Value> stringValue(std::string text) { return ValueString::make(std::move(text)); }

// A value of a kind that holds a type of its own (as the container values
// do): its type check compares code and runtime id.
class TypedValue final : public Value {
public:
    // `type` must not be null: typeCode and description dereference it unchecked.
    explicit TypedValue(std::shared_ptr<Type> type) : _type(std::move(type)) {}

    TypeCode typeCode() const override { return _type->typeCode(); }
    std::shared_ptr<Type> type() const override { return _type; }
    // Leaves the comparison to the base class; `component` and `function` end up in the error, as
    // in "Korvid.FunctionPrototype" and "[checkArguments.take.items]".
    void checkType(const std::string& component, const std::string& function, const Type& type) const override {
        checkTypeIdentity(component, function, type);
    }
    std::string representation() const override { return "[]"; }
    std::string description() const override { return "[]:" + _type->representation(); }
    std::string descriptionIn(const NameSpace&) const override { return description(); }
    // A constant hash is enough beside identity equality: an object equal to this one is this one,
    // so equal values still share a hash.
    uint64_t hash() const override { return 0; }
    bool equal(const std::shared_ptr<Value>& other) const override { return other.get() == this; }
    int compare(const std::shared_ptr<Value>& other) const override {
        return other.get() == this ? 1 : 0;
    }

private:
    std::shared_ptr<Type> _type;
};

// A function whose body is a lambda and which counts its runs.
class LambdaFunction final : public Function {
public:
    // Function's constructor checks the documentation, so building this object can already throw
    // code 131; `_body` is set only after that check has passed.
    LambdaFunction(std::shared_ptr<FunctionPrototype> prototype, std::function<std::shared_ptr<Value>(const Values&)> body,
                   std::string documentation = "")
        : Function(std::move(prototype), std::move(documentation)), _body(std::move(body)) {}

    int runs = 0;

protected:
    // Function::call gets here only once checkArguments has passed, so the tests go through call.
    // The count rises before the body runs, so a body that throws is counted as well.
    std::shared_ptr<Value> invoke(const Values& arguments) override {
        ++runs;
        return _body(arguments);
    }

private:
    std::function<std::shared_ptr<Value>(const Values&)> _body;
};

std::shared_ptr<FunctionPrototype> addPrototype() { return FunctionPrototype::make("add", {{"a", i64()}, {"b", i64()}}, i64()); }

// A new function is made each time, with its own `runs`, so tests do not see each other's counts.
// The body reads arguments[0] and arguments[1] without checking, relying on call to have confirmed
// two int64 values.
std::shared_ptr<LambdaFunction> adder() {
    return std::make_shared<LambdaFunction>(addPrototype(), [](const Values& arguments) {
        return int64Value(ValueInt64::cast(arguments[0])->value() + ValueInt64::cast(arguments[1])->value());
    });
}

} // namespace

// The text is the name, the parameters as `name: type` joined by a comma and a space, then the
// return type. An empty list leaves bare parentheses, and void is written out.
TEST(FunctionPrototype, Texts) {
    EXPECT_EQ(addPrototype()->representation(), "add(a: int64, b: int64) -> int64");
    EXPECT_EQ(FunctionPrototype::make("reset", {}, voidType())->representation(), "reset() -> void");
    EXPECT_EQ(FunctionPrototype::make("wrap", {{"items", TypeVector::make(str())}}, any())->representation(),
              "wrap(items: vector<string>) -> any");

    // Without given names, parameters are called p plus their position from 0, so the third type
    // becomes p2.
    const auto generated = FunctionPrototype::makeFromTypes("f", {TypeBool::instance(), str(), i64()}, voidType());
    EXPECT_EQ(generated->representation(), "f(p0: bool, p1: string, p2: int64) -> void");
    ASSERT_EQ(generated->parameters().size(), 3u);
    EXPECT_EQ(generated->parameters()[2].first, "p2");
    EXPECT_EQ(generated->returnType()->typeCode(), TypeCode::Void);
    // Nothing is validated.
    EXPECT_EQ(FunctionPrototype::makeFromTypes("1 bad", {}, voidType())->name(), "1 bad");
}

// make checks the function name first, then the parameters from left to right, and stops at the
// first failure. So the list a, 9, a reports 9 with code 81: the second a is a duplicate, but it
// is not reached.
TEST(FunctionPrototype, MakeChecksNamesInOrder) {
    struct Case {
        const char* name;
        std::string function;
        FunctionPrototype::Parameters parameters;
        int64_t code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"invalid function name", "1add", {{"a", i64()}}, 81,
         "the identifier '1add' is invalid for a function definition [make]."},
        {"function name checked before parameters", "class", {{"1a", i64()}}, 81,
         "the identifier 'class' is invalid for a function definition [make]."},
        {"invalid parameter name", "f", {{"a", i64()}, {"b c", str()}}, 81,
         "the identifier 'b c' is invalid for a function parameter definition [make]."},
        {"duplicate parameter", "f", {{"a", i64()}, {"b", str()}, {"a", str()}}, 2,
         "function parameter a is already defined."},
        {"invalid name before a later duplicate", "f", {{"a", i64()}, {"9", str()}, {"a", str()}}, 81,
         "the identifier '9' is invalid for a function parameter definition [make]."},
    };
    for (const auto& c : cases) {
        const auto error = caught([&] { FunctionPrototype::make(c.function, c.parameters, voidType()); });
        // The error domain is derived from the code: 2 means FunctionErrors and anything else
        // TypeErrors. A new case with another FunctionErrors code needs this condition extended.
        expectError(error, "Korvid.FunctionPrototype", c.code == 2 ? "FunctionErrors" : "TypeErrors", c.code,
                    c.message);
    }
    // Names differing in letter case are different names.
    EXPECT_EQ(FunctionPrototype::make("f", {{"a", i64()}, {"A", i64()}}, voidType())->parameters().size(), 2u);
}

// The two failures differ in domain as well as code: a wrong count is FunctionErrors 10, a wrong
// type is TypeErrors 110. The bracketed part of a type error reads method, function, parameter, so
// `checkArguments.f.b` points to parameter b of f.
TEST(FunctionPrototype, CheckArgumentsCountFirstThenFirstMismatch) {
    const auto reset = FunctionPrototype::make("reset", {}, voidType());
    EXPECT_NO_THROW(reset->checkArguments({}));
    expectError(caught([&] { reset->checkArguments({int64Value(1)}); }), "Korvid.FunctionPrototype",
                "FunctionErrors", 10, "call of reset, expects 0 argument(s), got 1.");

    const auto f = FunctionPrototype::make("f", {{"a", i64()}, {"b", str()}, {"c", str()}}, voidType());
    EXPECT_NO_THROW(f->checkArguments({int64Value(1), stringValue("x"), stringValue("y")}));
    // One too many: the count decides though every type is wrong too.
    expectError(caught([&] { f->checkArguments({stringValue("x"), int64Value(1), int64Value(2), int64Value(3)}); }),
                "Korvid.FunctionPrototype", "FunctionErrors", 10, "call of f, expects 3 argument(s), got 4.");
    // The second position is reported; the third, also wrong, is not.
    expectError(caught([&] { f->checkArguments({int64Value(1), int64Value(2), int64Value(3)}); }),
                "Korvid.FunctionPrototype", "TypeErrors", 110, "expected string, got int64 [checkArguments.f.b].");
}

// Types are matched by code and runtime id, not by address. Two separately made vector<int64>
// objects share an id, while vector<int32> has the same code but another id. TypedValue carries
// such a type into the check without a real container.
TEST(FunctionPrototype, TypesMatchOnlyWhenTheSame) {
    const auto vectorOfInt64 = TypeVector::make(i64());
    const auto take = FunctionPrototype::make("take", {{"items", vectorOfInt64}}, voidType());
    // Another object of the same type passes.
    EXPECT_NO_THROW(take->checkArguments({std::make_shared<TypedValue>(TypeVector::make(i64()))}));
    // Same kind, other runtime id.
    expectError(caught([&] { take->checkArguments({std::make_shared<TypedValue>(TypeVector::make(TypeInt32::instance()))}); }),
                "Korvid.FunctionPrototype", "TypeErrors", 110,
                "expected vector<int64>, got vector<int32> [checkArguments.take.items].");

    // No widening to any.
    const auto anything = FunctionPrototype::make("anything", {{"x", any()}}, voidType());
    // Argument checking is stricter here than isCompatible: there a parameter of type any accepts
    // a string one, but here an int64 value does not pass for any.
    expectError(caught([&] { anything->checkArguments({int64Value(1)}); }), "Korvid.FunctionPrototype",
                "TypeErrors", 110, "expected any, got int64 [checkArguments.anything.x].");
}

// checkResult hands back the very value it was given. Its errors name the function but no
// parameter, and checkVoidResult reports under the same `checkResult` label, with void as the type
// it got.
TEST(FunctionPrototype, ResultChecks) {
    const auto add = addPrototype();
    const auto result = int64Value(3);
    EXPECT_EQ(add->checkResult(result), result);
    expectError(caught([&] { add->checkResult(stringValue("3")); }), "Korvid.FunctionPrototype", "TypeErrors", 110,
                "expected int64, got string [checkResult.add].");
    expectError(caught([&] { add->checkVoidResult(); }), "Korvid.FunctionPrototype", "TypeErrors", 110,
                "expected int64, got void [checkResult.add].");

    const auto reset = FunctionPrototype::make("reset", {}, voidType());
    // Shared pointers compare by address, so this holds only if ValueVoid::make gives out the same
    // object that checkVoidResult returns.
    EXPECT_EQ(reset->checkVoidResult(), ValueVoid::make());
}

// The receiver's parameters decide: its any accepts the other's string, but its string does not
// accept the other's any, so swapping self and other can change the answer. Counts and return
// types must match, and in a return type any has no special role.
TEST(FunctionPrototype, IsCompatibleIgnoresNamesAndIsAsymmetricForAny) {
    // Built through makeFromTypes, so the parameters are called p0 and p1. Against a and b of
    // addPrototype, the first case therefore differs in parameter names as well as in the function
    // name.
    const auto make = [](const std::string& name, const std::vector<std::shared_ptr<Type>>& types,
                         const std::shared_ptr<Type>& result) {
        return FunctionPrototype::makeFromTypes(name, types, result);
    };
    struct Case {
        const char* name;
        std::shared_ptr<FunctionPrototype> self;
        std::shared_ptr<FunctionPrototype> other;
        bool compatible;
    };
    const std::vector<Case> cases{
        {"other names, same types", addPrototype(), make("plus", {i64(), i64()}, i64()), true},
        {"other return type", addPrototype(), make("add", {i64(), i64()}, str()), false},
        {"other count", addPrototype(), make("add", {i64()}, i64()), false},
        {"other parameter type", addPrototype(), make("add", {i64(), str()}, i64()), false},
        {"any accepts a string", make("f", {any()}, voidType()), make("f", {str()}, voidType()), true},
        {"a string does not accept any", make("f", {str()}, voidType()), make("f", {any()}, voidType()), false},
        {"any in the result is not a wildcard", make("f", {}, any()), make("f", {}, str()), false},
        {"same-kind vectors differ", make("f", {TypeVector::make(i64())}, voidType()),
         make("f", {TypeVector::make(TypeInt32::instance())}, voidType()), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.self->isCompatible(c.other), c.compatible) << c.name;
}

// A call has three steps: checkArguments, then the body through invoke, then checkResult. `runs`
// shows how far it came: a refused argument leaves the count unchanged, while a refused result
// comes after it has risen.
TEST(Function, CallChecksAroundTheBody) {
    const auto add = adder();
    EXPECT_EQ(add->representation(), "add(a: int64, b: int64) -> int64");
    EXPECT_EQ(ValueInt64::cast(add->call({int64Value(2), int64Value(3)}))->value(), 5);
    EXPECT_EQ(add->runs, 1);

    // Refused arguments never reach the body.
    expectError(caught([&] { add->call({int64Value(2)}); }), "Korvid.FunctionPrototype", "FunctionErrors", 10,
                "call of add, expects 2 argument(s), got 1.");
    caught([&] { add->call({int64Value(2), stringValue("3")}); });
    EXPECT_EQ(add->runs, 1);

    // A void function returning the void value passes; any other result is
    // refused after the body has run.
    const auto reset = FunctionPrototype::make("reset", {}, voidType());
    const auto quiet = std::make_shared<LambdaFunction>(reset, [](const Values&) { return ValueVoid::make(); });
    EXPECT_EQ(quiet->call({}), ValueVoid::make());
    const auto noisy = std::make_shared<LambdaFunction>(reset, [](const Values&) { return int64Value(0); });
    expectError(caught([&] { noisy->call({}); }), "Korvid.FunctionPrototype", "TypeErrors", 110,
                "expected void, got int64 [checkResult.reset].");
    EXPECT_EQ(noisy->runs, 1);

    // A failing body's error arrives unchanged.
    const auto failing = std::make_shared<LambdaFunction>(reset, [](const Values&) -> std::shared_ptr<Value> {
        throw Error::make("Test.Body", "TestErrors", 7, "body failed.");
    });
    expectError(caught([&] { failing->call({}); }), "Test.Body", "TestErrors", 7, "body failed.");
}

// The check runs in the constructor, so no call is needed to trigger it. Two quotes in a row pass
// and three fail; the byte ff cannot occur in UTF-8. Both failures share one code and message.
TEST(Function, DocumentationIsChecked) {
    const auto reset = FunctionPrototype::make("reset", {}, voidType());
    const auto body = [](const Values&) { return ValueVoid::make(); };
    EXPECT_EQ(LambdaFunction(reset, body, "Resets the \"\" counter.").documentation(), "Resets the \"\" counter.");
    // The space after \xff ends the escape. A hex escape takes in every hex digit that follows, so
    // the b of "byte" written directly behind it would become part of the number.
    for (const std::string& bad : {std::string("three \"\"\" quotes"), std::string("bad \xff byte")}) {
        expectError(caught([&] { LambdaFunction(reset, body, bad); }), "Korvid.Function", "TypeErrors", 131,
                    "the documentation must be valid UTF-8 and must not contain \"\"\".");
    }
}

// With both name and documentation wrong, code 81 is reported, so the name is checked first. The
// documentation gets its turn, with code 131, once the name is valid.
TEST(FunctionPool, MakeChecksNameThenDocumentation) {
    const UUId id = UUId::parse("9e000000-0000-0000-0000-0000000000f1");
    const auto pool = FunctionPool::make(id, "math", "Arithmetic.");
    EXPECT_EQ(pool->uuid(), id);
    EXPECT_EQ(pool->name(), "math");
    EXPECT_EQ(pool->documentation(), "Arithmetic.");
    EXPECT_TRUE(pool->functions().empty());

    expectError(caught([&] { FunctionPool::make(id, "2math", "\"\"\""); }), "Korvid.FunctionPool", "TypeErrors", 81,
                "the identifier '2math' is invalid for a function pool definition [make].");
    expectError(caught([&] { FunctionPool::make(id, "math", "\"\"\""); }), "Korvid.FunctionPool", "TypeErrors", 131,
                "the documentation must be valid UTF-8 and must not contain \"\"\".");
}

// Functions are found by their prototype's name, matched exactly: add is there, Add is not. For an
// unknown name query gives null while check throws code 1, so a caller of query must test the
// result before using it.
TEST(FunctionPool, AddQueryCheck) {
    const auto pool = FunctionPool::make(UUId::create(), "math", "");
    const auto add = adder();
    pool->add(add);
    const auto reset = std::make_shared<LambdaFunction>(FunctionPrototype::make("reset", {}, voidType()),
                                                        [](const Values&) { return ValueVoid::make(); });
    pool->add(reset);

    // A second function under a taken name is refused; the first stays.
    expectError(caught([&] { pool->add(adder()); }), "Korvid.FunctionPool", "FunctionErrors", 0,
                "function add is already registered.");
    // The same pointer is expected: adder() made another function of that name for the refused
    // call, and the pool must still hold the first.
    EXPECT_EQ(pool->query("add"), add);
    EXPECT_EQ(pool->check("reset"), reset);

    EXPECT_EQ(pool->query("Add"), nullptr);
    expectError(caught([&] { pool->check("Add"); }), "Korvid.FunctionPool", "FunctionErrors", 1,
                "unregistered function Add.");

    // The names are sorted before comparing so that the test does not rest on the order in which
    // functions() lists them.
    auto functions = pool->functions();
    std::vector<std::string> names;
    for (const auto& function : functions)
        names.push_back(function->prototype()->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"add", "reset"}));
}

// Null arguments, results and functions are refused before anything
// dereferences them.
TEST(Function, NullsAreRefused) {
    // The count of two is right, so the check gets as far as the null itself. This error names the
    // method only, not the function or the parameter.
    const auto add = adder();
    expectError(caught([&] { add->call({int64Value(2), nullptr}); }), "Korvid.FunctionPrototype", "ContainerErrors",
                0, "Unexpected null value [checkArguments].");
    EXPECT_EQ(add->runs, 0);

    const auto reset = FunctionPrototype::make("reset", {}, voidType());
    // A null pointer is no substitute for the void value: even a function declared void has to
    // return ValueVoid.
    const auto empty = std::make_shared<LambdaFunction>(reset, [](const Values&) { return nullptr; });
    expectError(caught([&] { empty->call({}); }), "Korvid.FunctionPrototype", "ContainerErrors", 0,
                "Unexpected null value [checkResult].");

    const auto pool = FunctionPool::make(UUId::create(), "math", "");
    expectError(caught([&] { pool->add(nullptr); }), "Korvid.FunctionPool", "ContainerErrors", 0,
                "Unexpected null value [add].");
}

} // namespace KORVID_UNITY_ID
