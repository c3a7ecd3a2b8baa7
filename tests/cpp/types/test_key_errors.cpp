/*
 * Compares component, domain, code and message of the key errors. The functions of KeyErrors
 * return the Error instead of throwing it, so the results can sit in a table and be checked in one
 * loop.
 */
#include "Korvid_KeyErrors.h"
#include "Korvid_Type.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeString.h"
#include "test_type_stand_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

TEST(KeyErrors, EveryRaiserCodeAndMessage) {
    // The name space gets a new uuid on each run, which the fixed texts can stand because the
    // message shows the qualified name and not the id.
    const auto team = Testing::standIn(TypeCode::Club, NameSpace(UUId::create(), "app"), "Team");
    struct Row {
        // Only a label for failure output; it takes no part in the comparison.
        const char* raiser;
        Error error;
        int64_t code;
        std::string message;
    };
    const std::vector<Row> rows{
        {"expectedConceptLikeType", KeyErrors::expectedConceptLikeType("Korvid.Attachment", "make",
                                                                        TypeString::instance()),
         1, "Expected a type for a concept, a club or any_concept, got string [make]."},
        {"notConcept", KeyErrors::notConcept("Korvid.Attachment", "createKey", team), 2,
         "the type app::Team is not a concept [createKey]."},
        {"invalidInstanceId", KeyErrors::invalidInstanceId("Korvid.Attachment", "get"), 10,
         "the instanceId of the key is invalid [get]."},
        {"invalidInstanceId empty context", KeyErrors::invalidInstanceId("Korvid.Attachment", ""), 10,
         "the instanceId of the key is invalid []."},
    };
    // The component is the first argument of each call and the bracketed word the second. An empty
    // context keeps its brackets and ends the message in "[].".
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.component(), "Korvid.Attachment") << row.raiser;
        EXPECT_EQ(row.error.domain(), "KeyErrors") << row.raiser;
        EXPECT_EQ(row.error.code(), row.code) << row.raiser;
        EXPECT_EQ(row.error.message(), row.message) << row.raiser;
    }
}

} // namespace KORVID_UNITY_ID
