#pragma once

#include <cstddef>
#include <cstdint>
#include <charconv>
#include <string>

namespace Korvid {

// Writes JSON text straight into a string, byte for byte as the JSON
// library's serializer writes it (numbers, escapes, blanks, line breaks), so
// that writers can skip the library's tree. Members come out in the order
// written: a writer of the library's objects writes them sorted by name.
// Floating-point numbers are left to the writer.
class JsonTextOutput {
public:
    // A negative indent writes one line without blanks.
    JsonTextOutput(int indent, std::string& out) : _indent(indent), _out(out) {}

    // Raised for a string that is not valid UTF-8: the caller lets the
    // library's serializer fail with its own error instead.
    struct InvalidText {};

    // The room of a text kept on a thread from one call to the next (see
    // JsonScratch): written into, then copied out once, instead of growing a
    // fresh string through every size.
    struct Room {
        static std::size_t size(const std::string& text) { return text.capacity(); }
        static void clear(std::string& text) { text.clear(); }
    };
    static constexpr std::size_t keptBytes = std::size_t{64} << 20;

    void literal(const char* text) { _out += text; }

    void unsignedNumber(uint64_t number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        _out.append(digits, end);
    }

    void signedNumber(int64_t number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        _out.append(digits, end);
    }

    // Quoted, with the library's escapes; InvalidText for bytes that are not UTF-8.
    void string(const std::string& text);
    void boolean(bool value) { literal(value ? "true" : "false"); }

    void name(const std::string& key) {
        string(key);
        if (_indent >= 0)
            _out += ": ";
        else
            _out += ':';
    }

    void lineBreak() {
        _out += '\n';
        _out.append(static_cast<size_t>(_indent) * _level, ' ');
    }

    template <class Each>
    void container(char open, char close, uint64_t count, Each&& each) {
        _out += open;
        if (count == 0) {
            _out += close;
            return;
        }
        ++_level;
        for (uint64_t i = 0; i < count; ++i) {
            if (i != 0)
                _out += ',';
            if (_indent >= 0)
                lineBreak();
            each(i);
        }
        --_level;
        if (_indent >= 0)
            lineBreak();
        _out += close;
    }

    template <class Each>
    void array(uint64_t count, Each&& each) {
        container('[', ']', count, each);
    }

    // `each` writes the name, then the value, of member i.
    template <class Each>
    void object(uint64_t count, Each&& each) {
        container('{', '}', count, each);
    }

protected:
    // The length of the well-formed UTF-8 sequence at `bytes` (its first
    // byte at least 0x80), or 0.
    static size_t utf8Length(const unsigned char* bytes, size_t available);

    const int _indent;
    size_t _level = 0;
    std::string& _out;
};

} // namespace Korvid
