#include "Korvid_XmlDocumentText.h"

#include <pugixml.hpp>

namespace Korvid::XmlDocumentText {

namespace {

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

} // namespace

std::string save(const pugi::xml_document& document, int indent) {
    StringWriter writer;
    if (indent < 0)
        document.save(writer, "", pugi::format_raw, pugi::encoding_auto);
    else
        document.save(writer, std::string(static_cast<size_t>(indent), ' ').c_str(), pugi::format_indent,
                      pugi::encoding_auto);
    return std::move(writer.text);
}

} // namespace Korvid::XmlDocumentText
