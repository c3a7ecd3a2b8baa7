#pragma once
// An output of the JSON library's serializers that fills a container and
// counts what it writes for the thread's WaitCheck.

#include "Korvid_WaitCheck.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace Korvid {

// The library's writers hand their bytes over in pieces (a name, a number,
// a run of text): each piece counts as an item, so that a stop of the
// thread's WaitCheck ends a long document. The bytes are those
// the library writes into a container of its own.
template <class Container>
class JsonCountedOutput : public nlohmann::detail::output_adapter_protocol<typename Container::value_type> {
public:
    using Char = typename Container::value_type;

    // `component` must outlive the output.
    JsonCountedOutput(Container& out, const std::string& component, const char* operation)
        : _out(out), _countdown(component, operation) {}

    void write_character(Char c) override { _out.push_back(c); }
    void write_characters(const Char* s, std::size_t length) override {
        _countdown.count();
        _out.insert(_out.end(), s, s + length);
    }

private:
    Container& _out;
    WaitCheck::Countdown _countdown;
};

} // namespace Korvid
