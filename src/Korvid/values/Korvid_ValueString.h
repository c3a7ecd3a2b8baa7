#pragma once

#include "Korvid_Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

template <class Kind>
class ValueRun;

// The string value (code 15): immutable UTF-8 text, which may hold the byte
// 0. Every string value of the system is made here, so every one is valid
// UTF-8. The hash is computed on first use and cached.
class ValueString final : public Value {
    struct Private {
        explicit Private() = default;
    };

public:
    ValueString(Private, std::string&& text);
    ~ValueString() override;

    // Tests the text before moving it in; on failure (TypeErrors 130) the
    // text is left untouched.
    static std::shared_ptr<ValueString> make(std::string&& text);
    // A value of each text, appended to `out` in order and made in one
    // allocation, which lives while any of them does; for readers filling a
    // container at once. Every text is tested first: on a failure nothing is
    // made and the texts are left untouched.
    static void makeRun(std::vector<std::string>& texts, std::vector<std::shared_ptr<Value>>& out);
    // The same, made in `run`, which the caller keeps from call to call (see
    // ValueRun::ensureRoom); `make` of one text so too.
    static void makeRun(std::vector<std::string>& texts, std::vector<std::shared_ptr<Value>>& out,
                        ValueRun<ValueString>& run);
    static std::shared_ptr<Value> make(std::string&& text, ValueRun<ValueString>& run);
    static std::shared_ptr<ValueString> Empty();
    static std::shared_ptr<ValueString> cast(const std::shared_ptr<Value>& value);

    const std::string& string() const { return _text; }

    TypeCode typeCode() const override { return TypeCode::String; }
    std::shared_ptr<Type> type() const override;
    void checkType(const std::string& component, const std::string& function, const Type& type) const override;
    // The text between single quotes, escaped by StringHelper::quoted.
    std::string representation() const override;
    std::string description() const override;
    std::string descriptionIn(const NameSpace& nameSpace) const override;
    uint64_t hash() const override;
    bool equal(const std::shared_ptr<Value>& other) const override;
    // Bytes as unsigned values; a proper prefix orders first.
    int compare(const std::shared_ptr<Value>& other) const override;

private:
    const std::string _text;
    // 0 until computed: a text whose hash is 0 computes it on every call.
    // Threads computing it at once store the same number.
    mutable std::atomic<uint64_t> _hash{0};
};

} // namespace Korvid
