// Raises the errors the conversions from Python objects detect, each naming the decoding path.
#include "P_KorvidDecoderErrors.h"

#include "Korvid_StringHelper.h"

namespace P_KorvidDecoderErrors {

namespace {

// Builds the errors of the conversions: the functions return a Korvid::Error and leave the
// throwing to the caller. All but requireBuffer go through raise, which appends the dotted path,
// so their texts must read on into "while decoding". For the path struct('P'), x, with str found
// and Key wanted, expectedType gives: expected type 'Key', got 'str' while decoding
// 'struct('P').x'.
Korvid::Error raise(Code code, const Path& path, const std::string& text) {
    return Korvid::Error::make(component, domain, code,
                               text + " while decoding '" + Korvid::StringHelper::join(path, ".") + "'.");
}

} // namespace

// The type found comes first and the wanted one second, the reverse of the message. Both are
// strings, so swapped arguments would compile and mislead.
Korvid::Error expectedType(const Path& path, const std::string& got, const std::string& expected) {
    return raise(Code::expectedType, path, "expected type '" + expected + "', got '" + got + "'");
}
// The actual size comes first: 2 and 3 give "expected seq of size 3, got 2".
Korvid::Error expectedSeqOfSize(const Path& path, uint64_t actual, uint64_t expected) {
    return raise(Code::expectedSeqOfSize, path,
                 "expected seq of size " + std::to_string(expected) + ", got " + std::to_string(actual));
}
Korvid::Error pythonAsFailed(const Path& path, const std::string& conversion) {
    return raise(Code::pythonAsFailed, path, "Python As " + conversion + " failed");
}
Korvid::Error notInRange(const Path& path, const std::string& kind) {
    return raise(Code::notInRange, path, "value is not in the range of '" + kind + "'");
}
Korvid::Error malformedXArrayLayout(const Path& path, const std::string& fault) {
    return raise(Code::malformedXArrayLayout, path, fault);
}
Korvid::Error malformedEnumerationCase(const Path& path, const std::string& text) {
    return raise(Code::malformedEnumerationCase, path, "malformed enumeration case '" + text + "'");
}
Korvid::Error emptyEnumerationCase(const Path& path) {
    return raise(Code::emptyEnumerationCase, path, "empty enumeration case");
}
Korvid::Error expectedEnumerationNamed(const Path& path, const std::string& given, const std::string& enumeration) {
    return raise(Code::expectedEnumerationNamed, path,
                 "expected enumeration named '" + enumeration + "', got '" + given + "'");
}
// decodeStructure passes as field the key it met in the input, one for which the structure's type
// has no field.
Korvid::Error expectedField(const Path& path, const std::string& structure, const std::string& field) {
    return raise(Code::expectedField, path, "expected field '" + field + "' for structure '" + structure + "'");
}
// Its code has the same number as that of expectedField, so only the text tells the two apart.
Korvid::Error unhandledPythonType(const Path& path, const std::string& got) {
    return raise(Code::unhandledPythonType, path, "unhandled Python type '" + got + "'");
}
Korvid::Error notAMemberOfClub(const Path& path, const std::string& club, const std::string& conceptName) {
    return raise(Code::notAMemberOfClub, path,
                 "the concept '" + conceptName + "' is neither a member of club '" + club +
                     "' nor a descendant of a member");
}
Korvid::Error notADescendant(const Path& path, const std::string& conceptName, const std::string& expected) {
    return raise(Code::notADescendant, path, "concept '" + conceptName + "' is not a descendant of '" + expected + "'");
}
// Does without raise because its own sentence ends in the path.
Korvid::Error requireBuffer(const Path& path) {
    return Korvid::Error::make(component, domain, Code::requireBuffer,
                               "require a not empty continuous buffer of unsigned byte '" +
                                   Korvid::StringHelper::join(path, ".") + "'.");
}

} // namespace P_KorvidDecoderErrors
