// The string value (code 15): immutable, always valid UTF-8 text with a cached hash.
#include "Korvid_ValueString.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeString.h"
#include "Korvid_ValueHash.h"
#include "Korvid_ValueRun.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Korvid {

namespace {
const std::string kValueStringComponent = "Korvid.ValueString";
}

ValueString::ValueString(Private, std::string&& text) : _text(std::move(text)) {}

ValueString::~ValueString() = default;

std::shared_ptr<ValueString> ValueString::make(std::string&& text) {
    if (!StringHelper::isValidUTF8(text))
        throw TypeErrors::invalidUTF8String(kValueStringComponent);
    return std::make_shared<ValueString>(Private{}, std::move(text));
}

void ValueString::makeRun(std::vector<std::string>& texts, std::vector<std::shared_ptr<Value>>& out) {
    // Nothing is gained from a run for fewer than two texts: none leaves `out` as it was, and a
    // single one goes through plain `make`, which tests it before moving it.
    if (texts.size() < 2) {
        for (std::string& text : texts)
            out.push_back(make(std::move(text)));
        return;
    }
    ValueRun<ValueString> run;
    makeRun(texts, out, run);
}

void ValueString::makeRun(std::vector<std::string>& texts, std::vector<std::shared_ptr<Value>>& out,
                          ValueRun<ValueString>& run) {
    // A loop of its own, ahead of the one that moves: with both in one loop, a bad third text
    // would throw after two had already been moved out and appended.
    for (const std::string& text : texts)
        if (!StringHelper::isValidUTF8(text))
            throw TypeErrors::invalidUTF8String(kValueStringComponent);
    out.reserve(out.size() + texts.size());
    const uint64_t count = texts.size();
    for (uint64_t i = 0; i < count; ++i) {
        // Passes how many texts are still to be made, this one included: for 3 texts the calls ask
        // for 3, 2 and 1.
        run.ensureRoom(count - i);
        out.push_back(run.add(Private{}, std::move(texts[i])));
    }
}

std::shared_ptr<Value> ValueString::make(std::string&& text, ValueRun<ValueString>& run) {
    if (!StringHelper::isValidUTF8(text))
        throw TypeErrors::invalidUTF8String(kValueStringComponent);
    run.ensureRoom(1);
    return run.add(Private{}, std::move(text));
}

std::shared_ptr<ValueString> ValueString::Empty() {
    // Made on the first call, under the language's guarantee that only one thread initialises a
    // local static. All callers then share this one object, which works because the text is
    // immutable.
    static const std::shared_ptr<ValueString> empty = std::make_shared<ValueString>(Private{}, std::string());
    return empty;
}

std::shared_ptr<ValueString> ValueString::cast(const std::shared_ptr<Value>& value) {
    // `value` is dereferenced at once, so it must not be null. This test is what entitles the
    // static cast below, which checks nothing at run time.
    if (value->typeCode() != TypeCode::String)
        throw TypeErrors::kindMismatch(kValueStringComponent, "cast", value->type(), KTLKeywords::stringKeyword);
    return std::static_pointer_cast<ValueString>(value);
}

std::shared_ptr<Type> ValueString::type() const { return TypeString::instance(); }

void ValueString::checkType(const std::string& component, const std::string& function, const Type& type) const {
    checkTypeCode(component, function, type);
}

std::string ValueString::representation() const { return "'" + StringHelper::quoted(_text, '\'') + "'"; }

std::string ValueString::description() const {
    return StringHelper::valueDescription(representation(), type()->representation());
}

std::string ValueString::descriptionIn(const NameSpace&) const { return description(); }

uint64_t ValueString::hash() const {
    // Relaxed order is enough: the number depends only on `_text`, which is const, and no other
    // data is published through `_hash`.
    uint64_t hash = _hash.load(std::memory_order_relaxed);
    if (hash == 0) {
        hash = ValueHash::bytes(_text.data(), _text.size());
        _hash.store(hash, std::memory_order_relaxed);
    }
    return hash;
}

bool ValueString::equal(const std::shared_ptr<Value>& other) const {
    if (auto decided = equalFirstSteps(kValueStringComponent, other))
        return *decided;
    // The unchecked cast relies on `equalFirstSteps` having decided every case in which `other` is
    // not a string. Lengths and bytes both count, so a byte 0 inside the text does not end the
    // comparison.
    return _text == static_cast<const ValueString&>(*other)._text;
}

int ValueString::compare(const std::shared_ptr<Value>& other) const {
    if (auto decided = compareFirstSteps(kValueStringComponent, other))
        return *decided;
    const std::string& theirs = static_cast<const ValueString&>(*other)._text;
    const std::size_t common = std::min(_text.size(), theirs.size());
    // memcmp compares bytes as unsigned and, unlike strcmp, goes on past a byte 0.
    const auto c = common == 0 ? 0 : std::memcmp(_text.data(), theirs.data(), common);
    if (c != 0)
        return c < 0 ? Compared::less : Compared::greater;
    // Reached only when the common part is the same, so length decides: "ab" against "abc"
    // compares 2 bytes, finds them equal, and 2 against 3 gives less.
    if (_text.size() == theirs.size())
        return Compared::equal;
    return threeWay(_text.size() <=> theirs.size());
}

} // namespace Korvid
