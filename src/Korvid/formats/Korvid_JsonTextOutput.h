#pragma once

#include "Korvid_WaitCheck.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Korvid {

// A text that JSON writers fill: room is taken ahead without being cleared
// and written in place, and the text is copied out once at the end.
class JsonText {
public:
    JsonText() = default;
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;
    JsonText(JsonText&&) = default;
    JsonText& operator=(JsonText&&) = default;

    std::size_t size() const { return _size; }
    std::size_t capacity() const { return _capacity; }
    const char* data() const { return _data.get(); }
    std::string str() const { return std::string(_data.get(), _size); }
    void clear() { _size = 0; }

    // At least `count` bytes of room after the text; what is written there
    // counts once `commit` moves the end past it.
    char* room(std::size_t count) {
        if (count > _capacity - _size)
            grow(count);
        return _data.get() + _size;
    }
    void commit(const char* end) { _size = static_cast<std::size_t>(end - _data.get()); }

    [[gnu::always_inline]] void put(char c) {
        if (_size == _capacity) [[unlikely]]
            grow(1);
        _data.get()[_size++] = c;
    }
    void append(const char* text, std::size_t count) {
        std::memcpy(room(count), text, count);
        _size += count;
    }
    void append(const std::string& text) { append(text.data(), text.size()); }
    void fill(std::size_t count, char c) {
        std::memset(room(count), c, count);
        _size += count;
    }

private:
    struct Free {
        void operator()(char* data) const { std::free(data); }
    };
    void grow(std::size_t count);

    std::unique_ptr<char, Free> _data;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

// Writes JSON text straight into a JsonText, byte for byte as the JSON
// library's serializer writes it (numbers, escapes, blanks, line breaks), so
// that writers can skip the library's tree. Members come out in the order
// written: a writer of the library's objects writes them sorted by name.
// Floating-point numbers are left to the writer. Every member written
// counts for the thread's WaitCheck, so that a stop ends a long text.
class JsonTextOutput {
public:
    static const std::string component;

    // A negative indent writes one line without blanks.
    JsonTextOutput(int indent, JsonText& out) : _indent(indent), _out(out) {}

    // Raised for a string that is not valid UTF-8: the caller lets the
    // library's serializer fail with its own error instead.
    struct InvalidText {};

    // The room of a text kept on a thread from one call to the next (see
    // JsonScratch): written into, then copied out once, instead of growing a
    // fresh text through every size.
    struct Room {
        static std::size_t size(const JsonText& text) { return text.capacity(); }
        static void clear(JsonText& text) { text.clear(); }
    };
    static constexpr std::size_t keptBytes = std::size_t{64} << 20;

    void literal(const char* text) { _out.append(text, std::strlen(text)); }

    void unsignedNumber(uint64_t number) {
        char* first = _out.room(24);
        _out.commit(std::to_chars(first, first + 24, number).ptr);
    }

    void signedNumber(int64_t number) {
        char* first = _out.room(24);
        _out.commit(std::to_chars(first, first + 24, number).ptr);
    }

    // Quoted, with the library's escapes; InvalidText for bytes that are not UTF-8.
    void string(const std::string& text);
    void boolean(bool value) { literal(value ? "true" : "false"); }

    void name(const std::string& key) {
        string(key);
        if (_indent >= 0)
            _out.append(": ", 2);
        else
            _out.put(':');
    }

    void lineBreak() {
        _out.put('\n');
        _out.fill(static_cast<size_t>(_indent) * _level, ' ');
    }

    template <class Each>
    void container(char open, char close, uint64_t count, Each&& each) {
        _out.put(open);
        if (count == 0) {
            _out.put(close);
            return;
        }
        ++_level;
        for (uint64_t i = 0; i < count; ++i) {
            _countdown.count();
            if (i != 0)
                _out.put(',');
            if (_indent >= 0)
                lineBreak();
            each(i);
        }
        --_level;
        if (_indent >= 0)
            lineBreak();
        _out.put(close);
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
    const int _indent;
    size_t _level = 0;
    JsonText& _out;
    WaitCheck::Countdown _countdown{component, "write"};
};

} // namespace Korvid
