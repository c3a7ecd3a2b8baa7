#pragma once

// Helpers shared by the C++ tests: catching and checking errors, building
// byte blobs, and in-memory byte sources and sinks.

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_Error.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_StreamRawReading.h"
#include "Korvid_StreamRawWriting.h"
#include "Korvid_WaitInterruption.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace KorvidTest {

// The Error that `f` throws; a test failure, and an empty Error, when it throws none.
template <class F>
Korvid::Error caught(F&& f) {
    try {
        f();
    } catch (const Korvid::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no Error raised";
    return Korvid::Error("", "", "", "", -1, "");
}

// What the interruption that `f` ends with says; a test failure, and an
// empty Error, when it ends otherwise (an Error would mean that a catch on
// the way reworded the stop).
template <class F>
Korvid::Error interruption(F&& f) {
    try {
        f();
    } catch (const Korvid::WaitInterruption& stop) {
        return stop.error();
    } catch (const Korvid::Error& error) {
        ADD_FAILURE() << "an Error instead of the interruption: " << error.what();
        return Korvid::Error("", "", "", "", -1, "");
    }
    ADD_FAILURE() << "no interruption";
    return Korvid::Error("", "", "", "", -1, "");
}

// The text of the standard exception, other than an Error, that `f` throws;
// a test failure, and an empty text, when it throws none or an Error.
template <class F>
std::string standardFailure(F&& f) {
    try {
        f();
    } catch (const Korvid::Error& e) {
        ADD_FAILURE() << "an Error raised: " << e.what();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
    ADD_FAILURE() << "no exception raised";
    return "";
}

inline void expectError(const Korvid::Error& e, const std::string& component, const std::string& domain,
                        int64_t code, const std::string& message) {
    EXPECT_EQ(e.component(), component);
    EXPECT_EQ(e.domain(), domain);
    EXPECT_EQ(e.code(), code);
    EXPECT_EQ(e.message(), message);
}

inline void expectStreamError(const Korvid::Error& e, const std::string& component, int64_t code,
                              const std::string& message) {
    expectError(e, component, "StreamErrors", code, message);
}

// The message of a premature end raised by `operation`.
inline std::string premature(const std::string& operation) {
    return "Prematurely reached the end of the stream [" + operation + "].";
}

inline Korvid::Blob repeat(uint8_t byte, std::size_t n) { return Korvid::Blob(n, byte); }

inline Korvid::Blob concat(std::initializer_list<Korvid::Blob> parts) {
    Korvid::Blob out;
    for (const Korvid::Blob& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// 20 bytes counting up from `first`.
inline Korvid::BlobId::Bytes sequence20(uint8_t first) {
    Korvid::BlobId::Bytes b;
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(first + i);
    return b;
}

inline Korvid::Blob asBlob(const Korvid::BlobId::Bytes& b) { return Korvid::Blob(b.begin(), b.end()); }

// The id of bytes 1, 2, ..., 20.
inline Korvid::BlobId sampleBlobId() { return Korvid::BlobId(sequence20(1)); }

inline std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0f];
    }
    return text;
}

inline const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Bytes 0, 1, ..., 250, 0, 1, ...: a message whose blocks all differ, so a
// block taken from the wrong offset shows.
inline std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 251);
    return s;
}

// An in-memory byte source that, like the real ones, is exact or raises
// without moving; it records the size of every read asked of it.
class FakeSource : public Korvid::StreamRawReading {
public:
    explicit FakeSource(Korvid::Blob bytes) : _bytes(std::move(bytes)) {}

    uint64_t read(uint8_t* buffer, uint64_t count) override {
        requests.push_back(count);
        if (count > _bytes.size() - _offset)
            throw Korvid::StreamErrors::prematureEnd("Test.FakeSource", "read");
        if (count != 0)
            std::memcpy(buffer, _bytes.data() + _offset, count);
        _offset += count;
        return _offset;
    }
    uint64_t offset() const override { return _offset; }
    uint64_t size() const override { return _bytes.size(); }

    std::vector<uint64_t> requests;

private:
    Korvid::Blob _bytes;
    uint64_t _offset = 0;
};

// An in-memory byte sink recording every write; it refuses to grow past `capacity`.
class FakeSink : public Korvid::StreamRawWriting {
public:
    explicit FakeSink(uint64_t capacity = std::numeric_limits<uint64_t>::max()) : _capacity(capacity) {}

    void write(const uint8_t* buffer, uint64_t count) override {
        calls.push_back(count);
        if (count > _capacity - bytes.size())
            throw Korvid::StreamErrors::prematureEnd("Test.FakeSink", "write");
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    uint64_t offset() const override { return bytes.size(); }

    Korvid::Blob bytes;
    std::vector<uint64_t> calls;

private:
    uint64_t _capacity;
};

} // namespace KorvidTest
