#pragma once

#include "Korvid_TypeCode.h"
#include "Korvid_WaitCheck.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace Korvid {

class Definitions;
class Type;
class TypeKey;
class TypeXArray;
class Value;

// Reads a value of a known type back from the XML form the encoder writes.
// The caller's type drives the reading; only held values of any and variant
// name their type, resolved against the registry and the namespace prefixes
// declared on the root element. Every refusal of its own names the place in
// the document as a path text ("$" at the root, else like "points[3].x").
// One decoder per call.
class XmlValueDecoder {
public:
    // How deep values, held values and type forms may nest; the document,
    // not only the type, decides the depth through any and variant values.
    static constexpr uint64_t maximumDepth = 256;

    // The text is read up to its first NUL byte.
    static std::shared_ptr<Value> from_string(const std::string& text, const std::shared_ptr<Type>& type,
                                              const std::shared_ptr<Definitions>& definitions);

    XmlValueDecoder(const XmlValueDecoder&) = delete;
    XmlValueDecoder& operator=(const XmlValueDecoder&) = delete;

private:
    XmlValueDecoder(std::shared_ptr<Definitions> definitions, uint64_t documentSize);

    class PathGuard;

    std::shared_ptr<Value> decodeValue(const pugi::xml_node& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeScalar(const std::string& text, TypeCode code);
    std::string pathText() const;
    PathGuard pushIndex(uint64_t index);
    PathGuard push(std::string element);
    std::vector<std::string> splitWords(std::string_view text);
    std::shared_ptr<Type> typeByName(const std::string& name);
    std::shared_ptr<Type> decodeType(const pugi::xml_node& node);
    std::shared_ptr<Type> decodeTypeIn(const pugi::xml_node& node, const char* childName);
    std::shared_ptr<Type> decodeHeldType(const pugi::xml_node& node);
    std::shared_ptr<Value> decodeHeldValue(const pugi::xml_node& node, const std::shared_ptr<Type>& type);
    std::shared_ptr<Value> decodeKey(const pugi::xml_node& node, const std::shared_ptr<TypeKey>& type);
    std::shared_ptr<Value> decodeXArray(const pugi::xml_node& node, const std::shared_ptr<TypeXArray>& type);
    void checkComponentCount(const std::string& kind, uint64_t count) const;

    std::shared_ptr<Definitions> definitions;
    std::vector<std::string> path;
    std::map<std::string, std::string> namespaceOfPrefix;
    // Bounds the vec and mat sizes a document's type forms may ask for.
    uint64_t _documentSize;
    uint64_t _depth = 0;
    // Every word split, type read and step into the document counts for the
    // thread's WaitCheck.
    WaitCheck::Countdown _countdown;
};

} // namespace Korvid
