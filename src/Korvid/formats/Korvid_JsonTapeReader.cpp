/*
 * Turns JSON text or BSON bytes into a flat JsonTape, and can check the layout of BSON bytes
 * without building anything. JSON goes to JsonTapeScanner first and to the library's parser only
 * if the scanner declines; BSON goes straight to the library. In both cases the library reports
 * each value to a builder that appends it to the tape and fills in the containers' counts and
 * ends. The layout check is a separate walk over the raw bytes that reports a refusal as a result,
 * while the library's parse errors leave the readers as exceptions.
 */
#include "Korvid_JsonTapeReader.h"

#include "Korvid_JsonNode.h"
#include "Korvid_JsonTapeScanner.h"
#include "Korvid_WaitCheck.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

using jsonInJsonTapeReader = nlohmann::json;

const std::string kJsonTapeReaderComponent = "Korvid.JsonTapeReader";

// Lays the document out on a tape while the library's parser reads it.
class JsonTapeBuilder {
public:
    explicit JsonTapeBuilder(JsonTape& tape) : _tape(tape) {}

    // Like the other handlers it returns true, which tells the library's parser to go on.
    bool null() { return add(JsonTape::Kind::Null, 0); }
    bool boolean(bool value) { return add(JsonTape::Kind::Boolean, value ? 1 : 0); }
    bool number_integer(jsonInJsonTapeReader::number_integer_t value) { return add(JsonTape::Kind::Integer, bits(value)); }
    bool number_unsigned(jsonInJsonTapeReader::number_unsigned_t value) { return add(JsonTape::Kind::Unsigned, value); }
    bool number_float(jsonInJsonTapeReader::number_float_t value, const jsonInJsonTapeReader::string_t&) {
        return add(JsonTape::Kind::Float, bits(value));
    }
    // Does not go through add, because addString appends the entry itself, with the offset and
    // length of the bytes.
    bool string(jsonInJsonTapeReader::string_t& value) {
        _countdown.count();
        countElement();
        _tape.addString(value);
        return true;
    }
    // Only the kind is kept; the bytes are not copied to the tape.
    bool binary(jsonInJsonTapeReader::binary_t&) { return add(JsonTape::Kind::Binary, 0); }
    bool start_object(std::size_t) { return open(JsonTape::Kind::Object); }
    bool key(jsonInJsonTapeReader::string_t& name) {
        // The object's count goes up here, once per name, so {"a":1} gives an Object entry with
        // payload 1, a String and an Unsigned.
        ++_tape.entries[_open.back()].payload;
        _tape.addString(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonTape::Kind::Array); }
    bool end_array() { return close(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        // Throwing here is why the callers can ignore the result of sax_parse. The template keeps
        // the concrete exception type, so the copy thrown is not cut down to a base.
        throw error;
    }

private:
    template <class T>
    static uint64_t bits(T value) {
        uint64_t word;
        static_assert(sizeof word == sizeof value);
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
    // Array elements are counted as they come, object members by their names.
    void countElement() {
        // Looks at the innermost open container only; a value at the top level has none and is not
        // counted.
        if (!_open.empty() && _tape.entries[_open.back()].kind() == JsonTape::Kind::Array)
            ++_tape.entries[_open.back()].payload;
    }
    bool add(JsonTape::Kind kind, uint64_t payload) {
        _countdown.count();
        countElement();
        _tape.entries.push_back(JsonTape::entry(kind, payload));
        return true;
    }
    bool open(JsonTape::Kind kind) {
        // Added before it is pushed on _open, so that the container counts as an element of its
        // parent and not of itself.
        add(kind, 0);
        _open.push_back(_tape.entries.size() - 1);
        return true;
    }
    bool close() {
        // The end is the index after the last descendant. The bits above the kind are still zero,
        // so OR is enough. For [1,[2]] the arrays are entries 0 and 2, and both close with end 4.
        _tape.entries[_open.back()].tagged |= static_cast<uint64_t>(_tape.entries.size()) << 8;
        _open.pop_back();
        return true;
    }

    JsonTape& _tape;
    // Indexes of the containers still open, innermost last; pointers would dangle when the entries
    // vector grows.
    std::vector<uint64_t> _open;
    // Every value laid out counts for the thread's WaitCheck.
    WaitCheck::Countdown _countdown{kJsonTapeReaderComponent, "parse"};
};

// Walks the element layout of a BSON document without recursion; a refusal
// ends the walk with its shape and reason.
class BsonWalk {
public:
    struct Stop {
        JsonTapeReader::BsonShape shape;
        std::string reason;
    };

    BsonWalk(const Blob& bytes, uint64_t maximumDepth) : _bytes(bytes), _maximumDepth(maximumDepth) {}

    // Depth equals the number of open documents, so the loop ends when the outermost one closes.
    // The smallest document, 05 00 00 00 00, enters with length 5, reads the closing zero and
    // leaves after 5 bytes.
    void run() {
        uint64_t depth = 0;
        enter(depth);
        while (depth != 0) {
            _countdown.count();
            const uint8_t kind = byte();
            // A zero where an element type is expected closes the current document; no name
            // follows it.
            if (kind == 0) {
                leave(depth);
                continue;
            }
            // Array elements carry a name too, so it is skipped before the kind is looked at.
            name();
            switch (kind) {
            case 0x01: // double
            case 0x11: // uint64
            case 0x12: // int64
                skip(8);
                break;
            case 0x02: { // string: a length counting its terminator
                // "ab" is stored with length 3, so even an empty string has length 1.
                const int64_t length = int32();
                if (length < 1)
                    unfollowable("string length below 1");
                skip(static_cast<uint64_t>(length));
                break;
            }
            case 0x03: // document
            case 0x04: // array
                enter(depth);
                break;
            case 0x05: { // binary: length, subtype, bytes
                const int64_t length = int32();
                if (length < 0)
                    unfollowable("negative binary length");
                // The subtype byte is not part of the declared length and is skipped on its own.
                skip(1);
                skip(static_cast<uint64_t>(length));
                break;
            }
            case 0x08: // boolean
                skip(1);
                break;
            case 0x0A: // null
                break;
            case 0x10: // int32
                skip(4);
                break;
            // The size of an unknown kind cannot be told, so the walk has no way to reach the next
            // element.
            default: unfollowable("unsupported BSON record type 0x" + hex(kind));
            }
        }
        if (_at != _bytes.size())
            unfollowable("bytes after the end of the document");
    }

private:
    void enter(uint64_t& depth) {
        // Taken before the length is read, since the declared length includes its own four bytes.
        const uint64_t start = _at;
        const int64_t length = int32();
        // The outermost document is level 1, so a maximum of 1 admits no nested document and 0
        // refuses everything.
        if (++depth > _maximumDepth)
            throw Stop{JsonTapeReader::BsonShape::TooDeep,
                       "documents nest deeper than " + std::to_string(_maximumDepth) + " levels"};
        _open.push_back({start, length});
    }
    // After a document's closing byte: its declared length must be the
    // bytes it took, its length field and that byte included.
    void leave(uint64_t& depth) {
        const auto [start, length] = _open.back();
        _open.pop_back();
        --depth;
        // The sign is tested first, because a negative length would turn into a huge number in the
        // cast.
        if (length < 0 || static_cast<uint64_t>(length) != _at - start)
            unfollowable("document length " + std::to_string(length) + " differs from the " +
                         std::to_string(_at - start) + " bytes it spans");
    }
    uint8_t byte() {
        if (_at >= _bytes.size())
            unfollowable("unexpected end of input");
        return _bytes[_at++];
    }
    // Little-endian: 05 00 00 00 gives 5. Passing through int32_t restores the sign, so FF FF FF
    // FF gives -1 for the callers' range checks.
    int64_t int32() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
    void name() {
        while (byte() != 0) {
        }
    }
    void skip(uint64_t count) {
        // Compares with what is left instead of adding to _at, which could wrap around; _at never
        // passes the size, so the subtraction cannot.
        if (count > _bytes.size() - _at)
            unfollowable("unexpected end of input");
        _at += count;
    }
    static std::string hex(uint8_t value) {
        const char* digits = "0123456789abcdef";
        return std::string{digits[value >> 4], digits[value & 15]};
    }
    [[noreturn]] static void unfollowable(std::string reason) {
        throw Stop{JsonTapeReader::BsonShape::Unfollowable, std::move(reason)};
    }

    // Where a document's length field starts and the length it declares, kept until leave compares
    // them.
    struct Open {
        uint64_t start;
        int64_t length;
    };

    const Blob& _bytes;
    const uint64_t _maximumDepth;
    uint64_t _at = 0;
    // The documents entered and not yet closed, innermost last.
    std::vector<Open> _open;
    // Every element walked counts for the thread's WaitCheck.
    WaitCheck::Countdown _countdown{kJsonTapeReaderComponent, "measureBson"};
};

} // namespace

void JsonTapeReader::readJson(const std::string& text, JsonTape& tape) {
    Room::clear(tape);
    if (JsonTapeScanner::read(text, tape))
        return;
    // The scanner may have laid out part of the text before it gave up, and the library must start
    // on an empty tape.
    Room::clear(tape);
    JsonTapeBuilder builder(tape);
    // The flags make the parser refuse text after the document and refuse comments.
    jsonInJsonTapeReader::sax_parse(text, &builder, jsonInJsonTapeReader::input_format_t::json, true, false);
}

void JsonTapeReader::readBson(const Blob& bytes, JsonTape& tape) {
    Room::clear(tape);
    JsonTapeBuilder builder(tape);
    jsonInJsonTapeReader::sax_parse(bytes, &builder, jsonInJsonTapeReader::input_format_t::bson, true);
}

// Only the walk's own Stop becomes a result; other exceptions pass through. The reason is written
// on a refusal and left untouched when the bytes fit.
JsonTapeReader::BsonShape JsonTapeReader::measureBson(const Blob& bytes, uint64_t maximumDepth, std::string& reason) {
    try {
        BsonWalk(bytes, maximumDepth).run();
    } catch (BsonWalk::Stop& stop) {
        reason = std::move(stop.reason);
        return stop.shape;
    }
    return BsonShape::Fits;
}

std::size_t JsonTapeReader::Room::size(const JsonTape& tape) {
    // Measured in entries, with string bytes converted at 16 per entry: 100 entries and 800 bytes
    // of strings give 150.
    return tape.entries.size() + tape.charsUsed / sizeof(JsonTape::Entry);
}

// Empties the tape but keeps its memory for the next document.
void JsonTapeReader::Room::clear(JsonTape& tape) { tape.clear(); }

} // namespace Korvid
