#include "Korvid_JsonTextOutput.h"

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
            const size_t length = utf8Length(bytes + i, size - i);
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

size_t JsonTextOutput::utf8Length(const unsigned char* bytes, size_t available) {
    const unsigned char first = bytes[0];
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0)
            low = 0xA0;
        else if (first == 0xED)
            high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0)
            low = 0x90;
        else if (first == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (length > available)
        return 0;
    if (bytes[1] < low || bytes[1] > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (bytes[k] < 0x80 || bytes[k] > 0xBF)
            return 0;
    return length;
}

} // namespace Korvid
