/*
 * Checks how pools of remote functions look their functions up by name, print their signatures and
 * test arguments and results against a prototype. The helpers build prototypes, which the tests
 * wrap in pool functions, either plain or for attachments, and then place in a pool or question
 * directly. No function is run: only the lookups and the checks around a call are exercised.
 */
#include "Korvid_FunctionPrototype.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVoid.h"

#include <gtest/gtest.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using KorvidTest::caught;
using KorvidTest::expectError;

namespace {

std::shared_ptr<FunctionPrototype> prototype(const std::string& name, FunctionPrototype::Parameters parameters,
                                             std::shared_ptr<Type> returnType) {
    return FunctionPrototype::make(name, std::move(parameters), std::move(returnType));
}

// Builds a new prototype at each call, so two functions made from it are equal in name and
// signature yet distinct objects.
std::shared_ptr<FunctionPrototype> add() {
    return prototype("add", {{"a", TypeInt64::instance()}, {"b", TypeInt64::instance()}}, TypeInt64::instance());
}

} // namespace

TEST(ServiceRemotePools, TheFirstOfEqualNamesAnswersLookups) {
    const auto first = ServiceRemoteFunctionPoolFunction::make(add(), "first");
    const auto second = ServiceRemoteFunctionPoolFunction::make(add(), "second");
    const UUId id = UUId::parse("00112233-4455-6677-8899-aabbccddeeff");
    const auto pool = ServiceRemoteFunctionPool::make(id, "maths", {first, second}, "doc");
    // Equal names are neither refused nor merged: both functions stay listed, though a lookup
    // reaches just the first.
    EXPECT_EQ(pool->functions().size(), 2u);
    EXPECT_EQ(pool->query("add"), first);
    EXPECT_EQ(pool->check("add"), first);
    // For an unknown name query returns null, while check throws, as the end of this test shows.
    EXPECT_EQ(pool->query("sub"), nullptr);
    EXPECT_EQ(pool->uuid(), id);
    EXPECT_EQ(pool->name(), "maths");
    EXPECT_EQ(pool->documentation(), "doc");
    EXPECT_EQ(first->representation(), "add(a: int64, b: int64) -> int64");

    const auto empty = ServiceRemoteAttachmentFunctionPool::make(id, "none", {}, "");
    EXPECT_TRUE(empty->functions().empty());
    EXPECT_EQ(empty->query("f"), nullptr);
    expectError(caught([&] { empty->check("f"); }), "Korvid.ServiceRemoteAttachmentFunctionPool", "FunctionErrors", 1,
                "unregistered function f.");
    expectError(caught([&] { pool->check("f"); }), "Korvid.ServiceRemoteFunctionPool", "FunctionErrors", 1,
                "unregistered function f.");
}

TEST(ServiceRemotePools, AnAttachmentFunctionShowsTheAccessItIsGivenFirst) {
    const auto get = prototype("get", {}, TypeInt64::instance());
    // The prototype has no parameters, so the one printed comes from the flag: false gives
    // attachmentGetting, true gives attachmentMutating.
    EXPECT_EQ(ServiceRemoteAttachmentFunctionPoolFunction::make(false, get, "")->representation(),
              "get(attachmentGetting: attachmentGetting) -> int64");
    EXPECT_EQ(ServiceRemoteAttachmentFunctionPoolFunction::make(true, get, "")->representation(),
              "get(attachmentMutating: attachmentMutating) -> int64");
    const auto named = prototype("name", {{"k", TypeString::instance()}}, TypeVoid::instance());
    // The prototype's own parameters follow the access, so k comes second.
    EXPECT_EQ(ServiceRemoteAttachmentFunctionPoolFunction::make(true, named, "")->representation(),
              "name(attachmentMutating: attachmentMutating, k: string) -> void");
}

TEST(ServiceRemotePools, CallsAreCheckedAgainstThePrototype) {
    const auto function = ServiceRemoteFunctionPoolFunction::make(add(), "");
    function->checkArguments({ValueInt64::make(1), ValueInt64::make(2)});
    // One argument for two parameters: the count is checked.
    EXPECT_EQ(caught([&] { function->checkArguments({ValueInt64::make(1)}); }).domain(), "FunctionErrors");
    // The count is right but the second type is not: the string "2" is not converted to an int64.
    EXPECT_THROW(function->checkArguments({ValueInt64::make(1), ValueString::make("2")}), Error);
    const auto result = ValueInt64::make(3);
    // A result that fits is handed back as the same object, not as a copy.
    EXPECT_EQ(function->checkResult(result), result);
    // add returns an int64, so ending a call to it without a value is an error.
    EXPECT_THROW(function->checkVoidResult(), Error);
    const auto touch =
        ServiceRemoteAttachmentFunctionPoolFunction::make(true, prototype("t", {}, TypeVoid::instance()), "");
    // Pointers are compared here, so this also relies on make giving out one shared void value.
    EXPECT_EQ(touch->checkVoidResult(), ValueVoid::make());
}

} // namespace KORVID_UNITY_ID
