// Tests of the raisers of the shared error domains: their codes, messages and library error texts.
#include "Korvid_ContainerErrors.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// One expected outcome, filled by position: the label shown when a check fails, the Error a raiser
// returned, then the component, domain, code and message that Error must carry. The message is a
// std::string because some rows join it from kBraced.
struct Row {
    const char* raiser;
    Error error;
    const char* component;
    const char* domain;
    int64_t code;
    std::string message;
};

// The form in which the position messages show a UUId, in lower case and within braces. rows()
// parses the same digits from upper case without braces, so the three position rows also check
// that the text is normalised and not echoed.
const std::string kBraced = "{0123abcd-4567-89ef-0123-456789abcdef}";

std::vector<Row> rows() {
    // One position serves all three position rows, so their messages differ only in the words
    // around kBraced and in the method name.
    const UUId position = UUId::parse("0123ABCD-4567-89EF-0123-456789ABCDEF");
    // In this list the index UINT64_MAX must print as 18446744073709551615, which shows that it is
    // never taken as signed. The key it's must come out quoted and with its apostrophe escaped,
    // while the value -5 appears without quotes.
    return {
        {"GeneralErrors::error", GeneralErrors::error("Korvid.Socket", "plain [text]"), "Korvid.Socket",
         "GeneralErrors", 0, "plain [text]"},
        {"GeneralErrors::functionFailed",
         GeneralErrors::functionFailed("Korvid.Semaphore", "open", "sem_open", "No such file or directory"),
         "Korvid.Semaphore", "GeneralErrors", 1,
         "the function sem_open failed with error No such file or directory [open]."},
        {"GeneralErrors::failedAssertion",
         GeneralErrors::failedAssertion("Korvid.StreamTokenBinaryDecoder", "count == size",
                                        "Korvid_StreamTokenBinaryDecoder", 131),
         "Korvid.StreamTokenBinaryDecoder", "GeneralErrors", 2,
         "Korvid_StreamTokenBinaryDecoder:131: failed assertion count == size"},

        {"PanicErrors::unhandledTypeCode string", PanicErrors::unhandledTypeCode("Korvid.TypeWriter", "write", 15),
         "Korvid.TypeWriter", "PanicErrors", 1, "Panic: unhandled type code string [write]."},
        {"PanicErrors::unhandledTypeCode void", PanicErrors::unhandledTypeCode("Korvid.TypeWriter", "write", 0),
         "Korvid.TypeWriter", "PanicErrors", 1, "Panic: unhandled type code void [write]."},
        {"PanicErrors::unhandledTypeCode any_concept",
         PanicErrors::unhandledTypeCode("Korvid.TypeWriter", "write", 32), "Korvid.TypeWriter", "PanicErrors", 1,
         "Panic: unhandled type code any_concept [write]."},
        {"PanicErrors::unhandledTypeCode 33", PanicErrors::unhandledTypeCode("Korvid.TypeWriter", "write", 33),
         "Korvid.TypeWriter", "PanicErrors", 1, "Panic: unhandled type code ??? [write]."},
        {"PanicErrors::unhandledTypeCode 200", PanicErrors::unhandledTypeCode("Korvid.TypeWriter", "write", 200),
         "Korvid.TypeWriter", "PanicErrors", 1, "Panic: unhandled type code ??? [write]."},
        {"PanicErrors::unhandledOpcodeType 0", PanicErrors::unhandledOpcodeType("Korvid.ValueProcessor", "apply", 0),
         "Korvid.ValueProcessor", "PanicErrors", 2, "Panic: unhandled opcode type 0 [apply]."},
        {"PanicErrors::unhandledOpcodeType 255",
         PanicErrors::unhandledOpcodeType("Korvid.ValueProcessor", "apply", 255), "Korvid.ValueProcessor",
         "PanicErrors", 2, "Panic: unhandled opcode type 255 [apply]."},
        {"PanicErrors::panic", PanicErrors::panic("Korvid.KTLP.Listener", "exitRule", "no node"),
         "Korvid.KTLP.Listener", "PanicErrors", 10, "Panic: no node [exitRule]."},

        {"ContainerErrors::containerIsEmpty", ContainerErrors::containerIsEmpty("Korvid.ValueVector", "pop"),
         "Korvid.ValueVector", "ContainerErrors", -2, "container is empty [pop]."},
        {"ContainerErrors::unexpectedNullValue", ContainerErrors::unexpectedNullValue("Korvid.ValueMap", "insert"),
         "Korvid.ValueMap", "ContainerErrors", 0, "Unexpected null value [insert]."},
        {"ContainerErrors::positionNotFound", ContainerErrors::positionNotFound("Korvid.ValueXArray", "at", position),
         "Korvid.ValueXArray", "ContainerErrors", 30, "Position " + kBraced + " not found [at]."},
        {"ContainerErrors::positionAlreadyDefined",
         ContainerErrors::positionAlreadyDefined("Korvid.ValueXArray", "insert", position), "Korvid.ValueXArray",
         "ContainerErrors", 31, "Position " + kBraced + " is ready defined [insert]."},
        {"ContainerErrors::noElementAtPosition",
         ContainerErrors::noElementAtPosition("Korvid.Path", "apply", position), "Korvid.Path", "ContainerErrors",
         32, "no element at position " + kBraced + " [apply]."},
        {"ContainerErrors::indexOutOfRange", ContainerErrors::indexOutOfRange("Korvid.ValueVector", "at", 5),
         "Korvid.ValueVector", "ContainerErrors", -2, "Index 5 is out of range [at]."},
        {"ContainerErrors::indexOutOfRange max",
         ContainerErrors::indexOutOfRange("Korvid.ValueVector", "at", UINT64_MAX), "Korvid.ValueVector",
         "ContainerErrors", -2, "Index 18446744073709551615 is out of range [at]."},
        {"ContainerErrors::indexPairOutOfRange", ContainerErrors::indexPairOutOfRange("Korvid.ValueMat", "set", 3, 1),
         "Korvid.ValueMat", "ContainerErrors", -2, "Index (3, 1) is out of range [set]."},
        {"ContainerErrors::keyNotFound",
         ContainerErrors::keyNotFound("Korvid.ValueMap", "at", ValueString::make("it's")), "Korvid.ValueMap",
         "ContainerErrors", -1, "Key 'it\\'s' not found [at]."},
        {"ContainerErrors::unwrapEmpty",
         ContainerErrors::unwrapEmpty("Korvid.ValueAny", "unwrap", TypeAny::instance()), "Korvid.ValueAny",
         "ContainerErrors", 10, "Try to unwrap empty any [unwrap]."},
        {"ContainerErrors::notInContainer",
         ContainerErrors::notInContainer("Korvid.ValueVector", "remove", ValueInt64::make(-5)), "Korvid.ValueVector",
         "ContainerErrors", 20, "-5 not in container [remove]."},
    };
}

} // namespace

// Checks each row twice: field by field through expectError, then as the tail of the text that
// what() gives.
TEST(Raisers, CodesAndMessagesOfTheSharedDomains) {
    // The vector returned by rows() is bound to the loop and lives until the loop ends, so the
    // reference to each row stays valid.
    for (const Row& row : rows()) {
        // Adds the raiser's label to any failure below, since all rows fail on the same source
        // lines.
        SCOPED_TRACE(row.raiser);
        expectError(row.error, row.component, row.domain, row.code, row.message);
        // Raisers build through Error::make, so the what-text is complete.
        const std::string tail = std::string("]:") + row.component + ":" + row.domain + ":" +
                                 std::to_string(row.code) + ":" + row.message;
        // For the first row the tail is "]:Korvid.Socket:GeneralErrors:0:plain [text]". Only this
        // end is compared; what stands before the bracket is left open. Matching from the end also
        // keeps brackets inside a message from confusing the check.
        const std::string what = row.error.what();
        // Must be fatal and come before the substr. With a shorter text the unsigned subtraction
        // would wrap to a huge offset, and substr would throw instead of reporting a plain
        // failure.
        ASSERT_GE(what.size(), tail.size());
        EXPECT_EQ(what.substr(what.size() - tail.size()), tail);
        EXPECT_EQ(row.error.hostname(), queryHostName());
    }
}

// The expected strings are the English glibc texts, so the test depends on that library and on a
// locale that leaves them untranslated.
TEST(Raisers, ErrorTextIsTheLibraryTextOfTheNumber) {
    EXPECT_EQ(GeneralErrors::errorText(ENOENT), "No such file or directory");
    EXPECT_EQ(GeneralErrors::errorText(EACCES), "Permission denied");
    // glibc names numbers it does not know rather than giving no text.
    EXPECT_EQ(GeneralErrors::errorText(123456), "Unknown error 123456");
    // Zero is not an error, yet it has a text as well, so errorText needs no special case from its
    // callers.
    EXPECT_EQ(GeneralErrors::errorText(0), "Success");
}

} // namespace KORVID_UNITY_ID
