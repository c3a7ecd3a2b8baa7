#include "Korvid_Attachment.h"
#include "Korvid_AttachmentFunction.h"
#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_AttachmentGettingFunction.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_Definitions.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueVoid.h"

#include "Korvid_TestDocuments.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

using Values = std::vector<std::shared_ptr<Value>>;

// Attachment functions whose bodies are lambdas and which count their runs.
template <class Base, class Access>
class Lambda final : public Base {
public:
    using Body = std::function<std::shared_ptr<Value>(const std::shared_ptr<Access>&, const Values&)>;

    Lambda(std::shared_ptr<FunctionPrototype> prototype, Body body, std::string documentation = "")
        : Base(std::move(prototype), std::move(documentation)), _body(std::move(body)) {}

    int runs = 0;
    std::shared_ptr<Access> seen;

protected:
    std::shared_ptr<Value> invoke(const std::shared_ptr<Access>& access, const Values& arguments) override {
        ++runs;
        seen = access;
        return _body(access, arguments);
    }

private:
    Body _body;
};

using Reader = Lambda<AttachmentGettingFunction, AttachmentGetting>;
using Writer = Lambda<AttachmentMutatingFunction, AttachmentMutating>;

std::shared_ptr<Value> text(const std::string& s) { return ValueString::make(std::string(s)); }

struct Store {
    std::shared_ptr<Attachment> profile =
        Attachment::make(TypeName(kApp, "profile"), conceptOf("User", 1), str(), idOf(90), "");
    std::shared_ptr<MemoryDocuments> documents = MemoryDocuments::make(Definitions::make(), {profile});
};

// count(prefix: string) -> uint64: the documents that begin with the prefix.
std::shared_ptr<Reader> counter(const std::shared_ptr<Attachment>& profile) {
    return std::make_shared<Reader>(
        FunctionPrototype::make("count", {{"prefix", str()}}, TypeUInt64::instance()),
        [profile](const std::shared_ptr<AttachmentGetting>& getter, const Values& arguments) {
            const std::string prefix = ValueString::cast(arguments[0])->string();
            uint64_t n = 0;
            const auto keys = getter->keys(profile);
            for (const auto& key : keys->elements()) {
                const auto document = getter->get(profile, ValueKey::cast(key))->unwrap();
                n += ValueString::cast(document)->string().rfind(prefix, 0) == 0;
            }
            return std::shared_ptr<Value>(ValueUInt64::make(n));
        });
}

std::shared_ptr<Reader> pingNamed(const std::string& name) {
    return std::make_shared<Reader>(FunctionPrototype::make(name, {}, TypeBool::instance()),
                                    [](const auto&, const Values&) { return ValueBool::make(true); });
}

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<AttachmentFunction>>& functions) {
    std::vector<std::string> names;
    for (const auto& function : functions)
        names.push_back(function->prototype()->name());
    return names;
}

} // namespace

TEST(AttachmentFunction, Signatures) {
    Store s;
    EXPECT_EQ(counter(s.profile)->representation(),
              "count(attachment_getting: AttachmentGetting, prefix: string) -> uint64");
    EXPECT_EQ(pingNamed("ping")->representation(), "ping(attachment_getting: AttachmentGetting) -> bool");
    const auto writer = std::make_shared<Writer>(
        FunctionPrototype::make("rename", {{"to", str()}, {"force", TypeBool::instance()}}, TypeVoid::instance()),
        [](const auto&, const Values&) { return ValueVoid::make(); });
    EXPECT_EQ(writer->representation(),
              "rename(attachment_mutating: AttachmentMutating, to: string, force: bool) -> void");
}

TEST(AttachmentFunction, ReadingCallChecksAroundTheBody) {
    Store s;
    s.documents->set(s.profile, s.profile->createKey(idOf(1)), text("alpha"));
    s.documents->set(s.profile, s.profile->createKey(idOf(2)), text("beta"));
    s.documents->set(s.profile, s.profile->createKey(idOf(3)), text("alps"));
    const auto count = counter(s.profile);

    EXPECT_EQ(ValueUInt64::cast(count->call(s.documents, {text("al")}))->value(), 2u);
    EXPECT_EQ(count->runs, 1);
    EXPECT_EQ(count->seen, s.documents);

    // Arguments that do not fit never reach the body.
    expectError(caught([&] { count->call(s.documents, {}); }), "Korvid.FunctionPrototype", "FunctionErrors", 10,
                "call of count, expects 1 argument(s), got 0.");
    auto refused = caught([&] { count->call(s.documents, {ValueUInt64::make(1)}); });
    EXPECT_EQ(refused.code(), 110);
    EXPECT_EQ(count->runs, 1);

    // A failing body's error arrives unchanged.
    const auto failing = std::make_shared<Reader>(
        FunctionPrototype::make("fail", {}, TypeBool::instance()),
        [](const auto&, const Values&) -> std::shared_ptr<Value> {
            throw Error::make("Test.Body", "TestErrors", 7, "body failed.");
        });
    expectError(caught([&] { failing->call(s.documents, {}); }), "Test.Body", "TestErrors", 7, "body failed.");
}

TEST(AttachmentFunction, WritingCallResultIsCheckedAfterTheWrites) {
    Store s;
    const auto key = s.profile->createKey(idOf(1));
    const auto store = [&](const std::string& name, std::shared_ptr<Value> result) {
        return std::make_shared<Writer>(FunctionPrototype::make(name, {{"value", str()}}, TypeVoid::instance()),
                                        [&s, key, result](const std::shared_ptr<AttachmentMutating>& mutating,
                                                          const Values& arguments) {
                                            mutating->set(s.profile, key, arguments[0]);
                                            return result;
                                        });
    };
    const auto good = store("store", ValueVoid::make());
    EXPECT_EQ(good->call(s.documents, {text("one")}), ValueVoid::make());
    EXPECT_EQ(ValueString::cast(s.documents->get(s.profile, key)->unwrap())->string(), "one");

    const auto bad = store("storeBadly", ValueBool::make(false));
    expectError(caught([&] { bad->call(s.documents, {text("two")}); }), "Korvid.FunctionPrototype", "TypeErrors",
                110, "expected void, got bool [checkResult.storeBadly].");
    EXPECT_EQ(bad->runs, 1);
    EXPECT_EQ(ValueString::cast(s.documents->get(s.profile, key)->unwrap())->string(), "two");
}

TEST(AttachmentFunction, DocumentationIsChecked) {
    const auto prototype = FunctionPrototype::make("ping", {}, TypeBool::instance());
    const auto body = [](const auto&, const Values&) { return ValueBool::make(true); };
    EXPECT_EQ(Reader(prototype, body, "Answers \"\" true.").documentation(), "Answers \"\" true.");
    expectError(caught([&] { Writer(prototype, body, "three \"\"\" quotes"); }), "Korvid.AttachmentFunction",
                "TypeErrors", 131, kBadDocumentation);
    expectError(caught([&] { Reader(prototype, body, "bad \xff byte"); }), "Korvid.AttachmentFunction",
                "TypeErrors", 131, kBadDocumentation);
}

TEST(AttachmentFunctionPool, MakeChecksNameThenDocumentation) {
    const UUId id = idOf(0xf1);
    const auto pool = AttachmentFunctionPool::make(id, "profiles", "Profile tools.");
    EXPECT_EQ(pool->uuid(), id);
    EXPECT_EQ(pool->name(), "profiles");
    EXPECT_EQ(pool->documentation(), "Profile tools.");
    EXPECT_TRUE(pool->functions().empty());

    // A target language's reserved word and a definitions keyword, each with
    // bad documentation too: the name is checked first.
    for (const std::string name : {"class", "concept", "2profiles"}) {
        expectError(caught([&] { AttachmentFunctionPool::make(id, name, "\"\"\""); }),
                    "Korvid.AttachmentFunctionPool", "TypeErrors", 81,
                    "the identifier '" + name + "' is invalid for a attachment function pool definition [make].");
    }
    expectError(caught([&] { AttachmentFunctionPool::make(id, "profiles", "\"\"\""); }),
                "Korvid.AttachmentFunctionPool", "TypeErrors", 131, kBadDocumentation);
}

TEST(AttachmentFunctionPool, AddQueryCheck) {
    const auto pool = AttachmentFunctionPool::make(UUId::create(), "profiles", "");
    const auto f = pingNamed("f");
    pool->add(pingNamed("zeta"));
    pool->add(f);
    pool->add(pingNamed("F"));
    pool->add(pingNamed("alpha"));
    EXPECT_EQ(namesOf(pool->functions()), (std::vector<std::string>{"zeta", "f", "F", "alpha"}));

    // A second function under a taken name is refused; the first stays.
    expectError(caught([&] { pool->add(pingNamed("f")); }), "Korvid.AttachmentFunctionPool",
                "AttachmentFunctionErrors", 0, "function f is already registered.");
    EXPECT_EQ(namesOf(pool->functions()), (std::vector<std::string>{"zeta", "f", "F", "alpha"}));
    EXPECT_EQ(pool->query("f"), f);
    EXPECT_EQ(pool->check("f"), f);
    EXPECT_NE(pool->query("F"), f);

    EXPECT_EQ(pool->query("beta"), nullptr);
    expectError(caught([&] { pool->check("beta"); }), "Korvid.AttachmentFunctionPool", "AttachmentFunctionErrors",
                1, "unregistered function beta.");
    expectError(caught([&] { pool->add(nullptr); }), "Korvid.AttachmentFunctionPool", "ContainerErrors", 0,
                "Unexpected null value [add].");
}

} // namespace KORVID_UNITY_ID
