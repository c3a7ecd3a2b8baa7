/*
 * Runs a table of fifteen keyword predicates over a table of words. A word's row names the
 * predicates that must accept it, so the same row also demands that the remaining ones refuse it.
 * Nothing is shared between runs, and a new word needs just one row.
 */
#include "Korvid_KTLKeywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

TEST(TypeKeywords, Predicates) {
    struct Predicate {
        // Joins the two tables: the loop looks this name up in a word's trueFor set. A name in a
        // set that fits no predicate is never looked up, so spell both alike.
        const char* name;
        bool (*test)(const std::string&);
    };
    const std::vector<Predicate> predicates{
        {"any", KTLKeywords::isAnyKeyword},
        {"anyConcept", KTLKeywords::isAnyConceptKeyword},
        {"conceptLike", KTLKeywords::isConceptLikeKeyword},
        {"void", KTLKeywords::isVoidKeyword},
        {"bool", KTLKeywords::isBoolKeyword},
        {"integer", KTLKeywords::isIntegerKeyword},
        {"floatingPoint", KTLKeywords::isFloatingPointKeyword},
        {"numeric", KTLKeywords::isNumericKeyword},
        {"boolOrNumeric", KTLKeywords::isBoolOrNumericKeyword},
        {"blobId", KTLKeywords::isBlobIdKeyword},
        {"commitId", KTLKeywords::isCommitIdKeyword},
        {"uuid", KTLKeywords::isUUIdKeyword},
        {"string", KTLKeywords::isStringKeyword},
        {"blob", KTLKeywords::isBlobKeyword},
        {"primitive", KTLKeywords::isPrimitiveKeyword},
    };
    // An integer word must satisfy the wider groups too, hence four names for "int8" and its seven
    // siblings.
    const std::set<std::string> integer{"integer", "numeric", "boolOrNumeric", "primitive"};
    const std::set<std::string> real{"floatingPoint", "numeric", "boolOrNumeric", "primitive"};
    struct Word {
        std::string text;
        std::set<std::string> trueFor;
    };
    // Matching is exact. "Int32" differs in case, "int64 " has a trailing space and "int" lacks a
    // width, so their sets are empty.
    const std::vector<Word> words{
        {"any", {"any"}},
        {"any_concept", {"anyConcept", "conceptLike"}},
        {"concept", {"conceptLike"}},
        {"club", {"conceptLike"}},
        {"void", {"void", "primitive"}},
        {"bool", {"bool", "boolOrNumeric", "primitive"}},
        {"uint8", integer},
        {"uint16", integer},
        {"uint32", integer},
        {"uint64", integer},
        {"int8", integer},
        {"int16", integer},
        {"int32", integer},
        {"int64", integer},
        {"float", real},
        {"double", real},
        {"blob_id", {"blobId", "primitive"}},
        {"commit_id", {"commitId", "primitive"}},
        {"uuid", {"uuid", "primitive"}},
        {"string", {"string", "primitive"}},
        {"blob", {"blob", "primitive"}},
        {"key", {}},
        {"vector", {}},
        {"Int32", {}},
        {"int64 ", {}},
        {"int", {}},
        {"", {}},
        {"Any", {}},
        {"is a", {}},
    };
    // For "bool" three calls must return true and twelve false; a failure prints, say,
    // numeric("bool").
    for (const auto& word : words)
        for (const auto& p : predicates)
            EXPECT_EQ(p.test(word.text), word.trueFor.count(p.name) == 1) << p.name << "(\"" << word.text << "\")";
}

} // namespace KORVID_UNITY_ID
