// The text of a whole XML document, written in pieces that a stop of the
// thread's WaitCheck can end.
#include "Korvid_XmlDocumentText.h"

#include "Korvid_WaitCheck.h"

#include <pugixml.hpp>

namespace Korvid::XmlDocumentText {

namespace {

const std::string kXmlDocumentTextComponent = "Korvid.XmlDocumentText";

// Bytes of text that count as one item for the thread's WaitCheck: as long
// to write as a member of a value is to walk.
constexpr size_t kBytesPerItem = 64;

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override {
        _countdown.count(size / kBytesPerItem + 1);
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;

private:
    WaitCheck::Countdown _countdown{kXmlDocumentTextComponent, "save"};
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
