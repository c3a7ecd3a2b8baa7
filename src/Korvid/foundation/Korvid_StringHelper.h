#pragma once

#include "Korvid_Blob.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Korvid {

class NameSpace;
class TypeStructureField;
class Value;

// The named enumerations belong to the layers above; their underlying types
// are all a name table needs.
enum class TypeCode : uint8_t;
enum class StreamToken : uint8_t;
enum class PathComponentType : int32_t;
enum class CommitType : int32_t;
enum class KTLTypeReferenceDomain : int32_t;
enum class KTLLiteralDomain : int32_t;
enum class TransactionMode : int32_t;
enum class ValueOpcodeType : int32_t;
enum class DocumentNodeType : int32_t;

// Stateless text operations shared by every layer. Text is a byte string
// holding UTF-8; nothing here decodes characters. Letters, digits and case
// are the C library's classification of one byte.
class StringHelper {
public:
    // Cutting and replacing.

    // Replaces every match of `from`, resuming behind the inserted text; returns the count.
    static uint64_t replaceAll(std::string& text, const std::string& from, const std::string& to);
    // Without the first n and the last n bytes; a text shorter than n throws std::out_of_range.
    static std::string trimEnds(const std::string& text, uint64_t n);
    // From byte n to the end; n past the size throws std::out_of_range.
    static std::string dropFirst(const std::string& text, uint64_t n);
    static std::string trimStart(const std::string& text, uint64_t n) { return dropFirst(text, n); }
    static std::string truncate(std::string text, uint64_t maxLength, bool withEllipsis);

    // Case and shape.

    static std::string toLower(const std::string& text);
    static std::string lowercase(const std::string& text) { return toLower(text); }
    static std::string toUpper(const std::string& text);
    static std::string lowerFirst(const std::string& text);
    static std::string upperFirst(const std::string& text);
    // CamelCase words joined by "_"; letterCase 1 upper, 2 lower, otherwise unchanged.
    static std::string snakeCase(const std::string& text, int letterCase);

    // Composition.

    static std::string join(const std::vector<std::string>& strings, const std::string& separator);
    // Pieces between separators, read as std::getline reads lines.
    static std::vector<std::string> split(const std::string& text, char separator);
    // Lines as std::getline reads them with "\n".
    static int64_t countLines(const std::string& text);
    static std::string prefixLines(const std::string& text, const std::string& prefix);
    static std::string dotIndent(uint64_t level, const std::string& text);
    static std::string valueDescription(const std::string& left, const std::string& right);
    static std::string fieldAssignment(const std::string& name, const std::string& value);
    static std::string mapEntryRepresentation(const std::string& key, const std::string& value);
    static std::string optionalRepresentation(const std::string& text);

    // Structure fields. These ask types and values for their texts, so the
    // model layer builds them; a program calling them links korvid_model.

    // "{a:int64, count:uint8=3}": each field's type written from `nameSpace`,
    // followed by its defaultValueSuffix; no fields give "{}".
    static std::string structureFieldsDescription(const NameSpace& nameSpace,
                                                  const std::vector<std::shared_ptr<TypeStructureField>>& fields);
    // "=" and the value's representation; empty for a null value.
    static std::string defaultValueSuffix(const std::shared_ptr<Value>& defaultValue);

    // Numbers, bytes and identifiers.

    static std::string floatText(float x);
    static std::string floatRepresentation(float x) { return floatText(x); }
    static std::string doubleText(double x);
    static std::string doubleRepresentation(double x) { return doubleText(x); }
    static std::string floatLiteral(float x);
    static std::string doubleLiteral(double x);
    static std::string byteSizeText(uint64_t size);
    static std::string durationText(double seconds);
    static std::vector<uint8_t> toBytes(const std::string& text);
    static std::string fromBytes(const std::vector<uint8_t>& bytes);
    // Cuts a hex digest 8-4-4-4-rest; under 20 bytes throws std::out_of_range.
    static std::string formatAsUUId(const std::string& hex);
    // A C array declaration of the bytes, 12 per line.
    static std::string embed(const std::string& name, const Blob& bytes);
    static std::filesystem::path toPath(const std::string& text);

    // Name tables: a value outside its enumeration gives "???". Each takes the
    // enumeration's underlying integer, or the enumeration itself.

    // A type code's name is its kind's keyword, from the table of kinds; a
    // stream token names the single-value kind it stands for.
    static std::string typeCodeName(uint8_t code);
    static std::string streamTokenName(uint8_t token);
    static std::string pathComponentTypeName(int32_t type);
    static std::string commitTypeName(int32_t type);
    static std::string ktlTypeReferenceDomainName(int32_t domain);
    static std::string ktlLiteralDomainName(int32_t domain);
    static std::string transactionModeName(int32_t mode);
    static std::string opcodeTypeName(int32_t type);
    static std::string synchronizationModeName(int32_t mode);
    static std::string documentNodeTypeName(int32_t type);

    // The same tables over the enumerations themselves.
    static std::string typeCodeName(TypeCode code) { return typeCodeName(static_cast<uint8_t>(code)); }
    static std::string streamTokenName(StreamToken token) { return streamTokenName(static_cast<uint8_t>(token)); }
    static std::string pathComponentTypeName(PathComponentType type) {
        return pathComponentTypeName(static_cast<int32_t>(type));
    }
    static std::string commitTypeName(CommitType type) { return commitTypeName(static_cast<int32_t>(type)); }
    static std::string ktlTypeReferenceDomainName(KTLTypeReferenceDomain domain) {
        return ktlTypeReferenceDomainName(static_cast<int32_t>(domain));
    }
    static std::string ktlLiteralDomainName(KTLLiteralDomain domain) {
        return ktlLiteralDomainName(static_cast<int32_t>(domain));
    }
    static std::string transactionModeName(TransactionMode mode) {
        return transactionModeName(static_cast<int32_t>(mode));
    }
    static std::string opcodeTypeName(ValueOpcodeType type) { return opcodeTypeName(static_cast<int32_t>(type)); }
    // The synchronizer's mode is nested in its class, out of reach here.
    template <class Mode>
        requires std::is_enum_v<Mode> && std::is_same_v<std::underlying_type_t<Mode>, int32_t>
    static std::string synchronizationModeName(Mode mode) {
        return synchronizationModeName(static_cast<int32_t>(mode));
    }
    static std::string documentNodeTypeName(DocumentNodeType type) {
        return documentNodeTypeName(static_cast<int32_t>(type));
    }

    // Text checks and escapes.

    static bool isValidUTF8(const std::string& text);
    // The length of the well-formed UTF-8 sequence starting at `bytes`
    // within `available` bytes (1 for ASCII), 0 when none starts there.
    static size_t utf8SequenceLength(const unsigned char* bytes, size_t available);
    // Well-formed UTF-8 without three double quotes in a row.
    static bool isValidDocumentation(const std::string& text);
    // No control byte other than tab, line feed and carriage return.
    static bool isXmlText(const std::string& text);
    static bool isXmlCompatible(const std::string& text) { return isXmlText(text); }
    // A letter, then letters, digits and "_".
    static bool isIdentifier(const std::string& text);
    static bool isQualifiedName(const std::string& text);
    static bool endsWith(const std::string& text, const std::string& suffix);
    // Escapes the text for use between two quote bytes; adds no quote itself.
    static std::string quoted(const std::string& text, char quote);
    // Resolves the escapes that quoted writes; a \u without a hex number throws
    // std::invalid_argument("stoul").
    static std::string unescaped(const std::string& text);
};

} // namespace Korvid
