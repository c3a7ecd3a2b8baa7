#include "Korvid_JsonTextOutput.h"

#include "Korvid_StringHelper.h"

namespace Korvid {

void JsonTextOutput::string(const std::string& text) {
    static const char hexDigits[] = "0123456789abcdef";
    _out += '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t plain = 0;
    for (size_t i = 0; i < size;) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x80) {
            const size_t length = StringHelper::utf8SequenceLength(bytes + i, size - i);
            if (length == 0)
                throw InvalidText{};
            i += length;
            continue;
        }
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            ++i;
            continue;
        }
        _out.append(text, plain, i - plain);
        _out += '\\';
        switch (byte) {
        case '"':
            _out += '"';
            break;
        case '\\':
            _out += '\\';
            break;
        case '\b':
            _out += 'b';
            break;
        case '\f':
            _out += 'f';
            break;
        case '\n':
            _out += 'n';
            break;
        case '\r':
            _out += 'r';
            break;
        case '\t':
            _out += 't';
            break;
        default:
            _out += "u00";
            _out += hexDigits[byte >> 4];
            _out += hexDigits[byte & 15];
        }
        plain = ++i;
    }
    _out.append(text, plain, size - plain);
    _out += '"';
}


} // namespace Korvid
