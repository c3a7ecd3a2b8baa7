/*
 * Checks an error type that carries six fields and can be written as one line of text and read
 * back from it. The text has the form [process@host]:component:domain:code:message, with nothing
 * escaped, and that decides which errors survive the round trip. The tests cover writing, the
 * readable sentence, copying and throwing, the factory that fills in host and process name, and
 * then parsing: accepted texts, rejected texts and codes that make it throw. The process name is
 * state shared by the whole process, so one test changes it in a fixed order.
 */
#include "Korvid_Error.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

// Lists the process before the host, as the text form does. The Error constructor takes them the
// other way round.
struct Fields {
    std::string process;
    std::string host;
    std::string component;
    std::string domain;
    int64_t code;
    std::string message;
};

// The one place that swaps host and process into constructor order. Both are strings, so the
// compiler would not notice a mix-up.
Error build(const Fields& f) { return Error(f.host, f.process, f.component, f.domain, f.code, f.message); }

// Uses EXPECT for each field, so one run reports all fields that differ.
void expectFields(const Error& e, const Fields& f) {
    EXPECT_EQ(e.processName(), f.process);
    EXPECT_EQ(e.hostname(), f.host);
    EXPECT_EQ(e.component(), f.component);
    EXPECT_EQ(e.domain(), f.domain);
    EXPECT_EQ(e.code(), f.code);
    EXPECT_EQ(e.message(), f.message);
}

} // namespace

TEST(Error, WhatTextCarriesTheSixFieldsUnescaped) {
    const struct {
        Fields fields;
        // The separators inside fields are copied as they are: process "a:b" on host "h@i" becomes
        // [a:b@h@i]. The code is printed over the full 64-bit range, down to its minimum.
        const char* what;
    } cases[] = {
        {{"pid(77)", "node1", "Korvid.ValueMap", "ContainerErrors", -1, "Key 12 not found [at]."},
         "[pid(77)@node1]:Korvid.ValueMap:ContainerErrors:-1:Key 12 not found [at]."},
        {{"p", "h", "Korvid.ValueVector", "ContainerErrors", -2, "m"}, "[p@h]:Korvid.ValueVector:ContainerErrors:-2:m"},
        {{"p", "h", "c", "d", 0, ""}, "[p@h]:c:d:0:"},
        {{"", "h", "c", "d", 7, "x"}, "[@h]:c:d:7:x"},
        {{"a:b", "h@i", "c", "d", 9223372036854775807LL, "[x]:y\nz"},
         "[a:b@h@i]:c:d:9223372036854775807:[x]:y\nz"},
        {{"p", "h", "c", "d", INT64_MIN, "m"}, "[p@h]:c:d:-9223372036854775808:m"},
    };
    for (const auto& c : cases) {
        Error e = build(c.fields);
        // Compares the characters; EXPECT_EQ on two C strings would compare the pointers.
        EXPECT_STREQ(e.what(), c.what);
        expectFields(e, c.fields);
    }
}

TEST(Error, ExplainedSentence) {
    Error e("node1", "pid(77)", "Korvid.ValueMap", "ContainerErrors", -1, "Key 12 not found [at].");
    EXPECT_EQ(e.explained(), "The process pid(77) on host node1 has raised an exception in the component "
                             "Korvid.ValueMap shouting Key 12 not found [at]. [ContainerErrors:-1].");
    Error negative("h", "p", "c", "ContainerErrors", -2, "m");
    EXPECT_EQ(negative.explained(),
              "The process p on host h has raised an exception in the component c shouting m [ContainerErrors:-2].");
    // The sentence does not begin with the bracketed process and host, so parse reports no value
    // and does not throw.
    EXPECT_FALSE(Error::parse(e.explained()).has_value());
}

TEST(Error, IsAStandardExceptionAndCopiesKeepTheText) {
    const Fields f{"p", "h", "Korvid.X", "XErrors", 3, "boom"};
    Error original = build(f);
    Error copy = original;
    expectFields(copy, f);
    EXPECT_STREQ(copy.what(), original.what());
    try {
        // Throws the copy and catches it by its standard base class, so the text must come through
        // the virtual what().
        throw copy;
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "[p@h]:Korvid.X:XErrors:3:boom");
    }
}

TEST(Error, MakeFillsHostAndProcessName) {
    // One test for the whole life of the process-wide name: it cannot be unset.
    Error before = Error::make("Korvid.X", "XErrors", 4, "m");
    // Without a name set, the factory uses the process id, as in pid(77). An earlier
    // setProcessName call in the same process would break this line, so this check has to come
    // before the calls below.
    EXPECT_EQ(before.processName(), "pid(" + std::to_string(::getpid()) + ")");
    EXPECT_EQ(before.hostname(), queryHostName());
    EXPECT_EQ(before.component(), "Korvid.X");
    EXPECT_EQ(before.domain(), "XErrors");
    EXPECT_EQ(before.code(), 4);
    EXPECT_EQ(before.message(), "m");

    // An empty name counts as set: it is kept as it is and does not bring the pid form back.
    Error::setProcessName("");
    Error unnamed = Error::make("c", "d", 1, "m");
    EXPECT_EQ(unnamed.processName(), "");
    EXPECT_EQ(std::string(unnamed.what()).substr(0, 2), "[@");

    Error::setProcessName("first");
    Error::setProcessName("worker");
    Error named = Error::make("c", "d", 1, "m");
    // The later of two calls wins.
    EXPECT_EQ(named.processName(), "worker");
    EXPECT_EQ(std::string(named.what()), "[worker@" + queryHostName() + "]:c:d:1:m");
    // An error keeps the name it was made with, so later changes do not reach errors that already
    // exist.
    EXPECT_EQ(before.processName(), "pid(" + std::to_string(::getpid()) + ")");
}

TEST(Error, QueryHostNameIsTheSystemHostName) {
    char buffer[1024] = {};
    // One byte less than the buffer is offered, so the last byte stays zero and the text is
    // terminated even if the name had to be cut.
    ASSERT_EQ(::gethostname(buffer, sizeof buffer - 1), 0);
    EXPECT_EQ(queryHostName(), std::string(buffer));
}

TEST(Error, ParseReadsTheWhatTextForm) {
    const struct {
        const char* text;
        // No value means parse must turn the text down without throwing. The rows show that a
        // message keeps its inner colons but loses one final colon, so "m:" reads as "m" and "::"
        // as an empty message. The code follows std::stoi, which skips leading blanks, takes a
        // plus sign and stops at the first non-digit, so "7x" gives 7.
        std::optional<Fields> expected;
    } cases[] = {
        {"[p@h]:Korvid.X:XErrors:3:a:b:c", Fields{"p", "h", "Korvid.X", "XErrors", 3, "a:b:c"}},
        {"[p@h]:c:d:1::", Fields{"p", "h", "c", "d", 1, ""}},
        {"[p@h]:c:d:1:m:", Fields{"p", "h", "c", "d", 1, "m"}},
        {"[@h]:c:d:1:m", Fields{"", "h", "c", "d", 1, "m"}},
        {"[p@h]::d:1:m", Fields{"p", "h", "", "d", 1, "m"}},
        {"[p@h]:c:d:-2:m", Fields{"p", "h", "c", "d", -2, "m"}},
        {"[p@h]:c:d: 7:m", Fields{"p", "h", "c", "d", 7, "m"}},
        {"[p@h]:c:d:7x:m", Fields{"p", "h", "c", "d", 7, "m"}},
        {"[p@h]:c:d:+5:m", Fields{"p", "h", "c", "d", 5, "m"}},
        {"[p@]:c:d:1:m", std::nullopt},
        {"[]:c:d:1:m", std::nullopt},
        {"[a@b@c]:c:d:1:m", std::nullopt},
        {"p@h:c:d:1:m", std::nullopt},
        {"[p@h:c:d:1:m", std::nullopt},
        {"[:c:d:1:m", std::nullopt},
        {"[p@h]:c:d:1:", std::nullopt},
        {"[p@h]:c:d:1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Error> e = Error::parse(c.text);
        // Has to hold before the values are used: it stops the test when just one side is empty,
        // so a filled e guarantees a filled expected.
        ASSERT_EQ(e.has_value(), c.expected.has_value());
        if (e)
            expectFields(*e, *c.expected);
    }
}

TEST(Error, ParseLetsTheCodeConversionFailuresThrough) {
    const struct {
        const char* text;
        // Tells the two failures of std::stoi apart: true for digits beyond the range of int, such
        // as 3000000000 against a maximum of 2147483647, false for text with no number to read.
        bool outOfRange;
    } cases[] = {
        {"[p@h]:c:d:x:m", false},
        {"[p@h]:c:d::m", false},
        {"[p@h]:c:d:-:m", false},
        {"[p@h]:c:d:3000000000:m", true},
        {"[p@h]:c:d:-2147483649:m", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Error::parse(c.text);
            // Reached when parse returns at all, even with an empty result, so a bad code may not
            // be reported as a plain rejection.
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange);
            // "stoi" alone is the text libstdc++ gives; it shows that the exception arrives
            // unchanged and not wrapped in another.
            EXPECT_STREQ(e.what(), "stoi");
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_STREQ(e.what(), "stoi");
        }
    }
}

TEST(Error, WhatTextRoundTripsThroughParse) {
    // The codes include both ends of the int range, which is as far as parse can read although
    // Error stores 64 bits.
    const Fields cases[] = {
        {"pid(77)", "node1", "Korvid.ValueMap", "ContainerErrors", -1, "Key 12 not found [at]."},
        // A component of a nested namespace comes back whole.
        {"server", "db-host", "Korvid.KTLP.Listener", "PanicErrors", 10, "Panic: odd [enterRule]."},
        {"p", "h", "Korvid.JsonValueDecoder", "JsonValueDecoderErrors", 2147483647, "a: b :c"},
        {"p", "h", "c", "d", -2147483647 - 1, "m"},
    };
    for (const Fields& f : cases) {
        Error original = build(f);
        std::optional<Error> back = Error::parse(original.what());
        ASSERT_TRUE(back.has_value()) << original.what();
        expectFields(*back, f);
        // Comparing the text as well as the fields shows that writing the parsed error gives the
        // same line again.
        EXPECT_STREQ(back->what(), original.what());
    }
    // Made through the factory, with this process's host and name.
    Error made = Error::make("Korvid.KTLP.Listener", "PanicErrors", 1, "Panic: unhandled type code ??? [x].");
    // The process name here depends on whether an earlier test has set one, so the checks name
    // just the component and domain and compare the rest through the whole text.
    std::optional<Error> back = Error::parse(made.what());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->component(), "Korvid.KTLP.Listener");
    EXPECT_EQ(back->domain(), "PanicErrors");
    EXPECT_STREQ(back->what(), made.what());
}

TEST(Error, TextsParseCannotReadBack) {
    const Fields cases[] = {
        {"p:q", "h", "c", "d", 1, "m"},  // colon in the process name
        {"p@q", "h", "c", "d", 1, "m"},  // at sign in the process name
        {"p", "h", "c", "d", 1, ""},     // empty message
    };
    // In "[p:q@h]" the first colon cuts the bracketed part short, and "[p@q@h]" has two at signs,
    // so it is unclear where the host begins. An empty message leaves the text ending in "1:",
    // which parse turns down.
    for (const Fields& f : cases)
        EXPECT_FALSE(Error::parse(build(f).what()).has_value()) << build(f).what();
}

} // namespace KORVID_UNITY_ID
