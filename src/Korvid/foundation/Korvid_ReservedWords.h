#pragma once

#include <string>

namespace Korvid {

// The words a declared name must avoid so that it stays usable as an
// identifier in C++, Python and TypeScript and does not clash with the
// definitions language. Membership is exact: byte-wise and case-sensitive.
class ReservedWords {
public:
    // Membership in one word set.
    static bool isCppKeyword(const std::string& text);
    static bool isPythonKeyword(const std::string& text);
    static bool isTypeScriptKeyword(const std::string& text);
    static bool isReservedMemberName(const std::string& text);
    static bool isKTLKeyword(const std::string& text);

    // C++, Python or TypeScript.
    static bool isReserved(const std::string& text);
    // C++, Python or a reserved member name.
    static bool isReservedForField(const std::string& text);
    // An identifier, or a text holding "::".
    static bool isIdentifierOrQualifiedName(const std::string& text);

    // An identifier outside C++, Python, TypeScript and the definitions language.
    static bool isValidNameSpaceName(const std::string& text);
    static bool isValidTypeName(const std::string& text);
    static bool isValidFunctionPoolName(const std::string& text);
    static bool isValidParameterName(const std::string& text);
    // An identifier outside C++, Python, the member names and the definitions
    // language; TypeScript words are allowed.
    static bool isValidFieldName(const std::string& text);
    static bool isValidFunctionName(const std::string& text);
    // An identifier that is no word of the definitions language.
    static bool isValidCaseName(const std::string& text);
    static bool isValidAttachmentName(const std::string& text);
};

} // namespace Korvid
