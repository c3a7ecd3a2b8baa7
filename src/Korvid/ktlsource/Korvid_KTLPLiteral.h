#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace antlr4 {
class Token;
}

// The default values of structure fields as parsed: one object per literal
// token and one per braced list, each with the token it begins at.
namespace Korvid::KTLP {

class Literal {
public:
    explicit Literal(antlr4::Token* token) : _token(token) {}
    virtual ~Literal() = default;

    // The text without decoration; a list's members' representations joined by ", ".
    virtual std::string value() const = 0;
    // The literal as messages show it.
    virtual std::string representation() const { return value(); }

    antlr4::Token* token() const { return _token; }

private:
    antlr4::Token* _token;
};

class LiteralValue : public Literal {
public:
    LiteralValue(antlr4::Token* token, std::string text) : Literal(token), _text(std::move(text)) {}
    std::string value() const override { return _text; }
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

class LiteralBoolFalse final : public LiteralValue {
public:
    explicit LiteralBoolFalse(antlr4::Token* token) : LiteralValue(token, "false") {}
    static std::shared_ptr<LiteralBoolFalse> make(antlr4::Token* token);
};

class LiteralBoolTrue final : public LiteralValue {
public:
    explicit LiteralBoolTrue(antlr4::Token* token) : LiteralValue(token, "true") {}
    static std::shared_ptr<LiteralBoolTrue> make(antlr4::Token* token);
};

// A case name without its point.
class LiteralEnumerationCase final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralEnumerationCase> make(antlr4::Token* token, std::string text);
    std::string representation() const override { return "." + text(); }
};

// A number as written; the default-value check settles a float or double one.
class LiteralNumber final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralNumber> make(antlr4::Token* token, std::string text);

    // 0 not settled (an integer as written), 1 float, 2 double.
    int32_t kind() const { return _kind; }
    const std::string& canonicalText() const { return _canonicalText; }
    void setKind(int32_t kind) { _kind = kind; }
    void setCanonicalText(std::string text) { _canonicalText = std::move(text); }

private:
    int32_t _kind = 0;
    std::string _canonicalText;
};

// The characters between the quotes, escapes as written.
class LiteralString final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralString> make(antlr4::Token* token, std::string text);
    std::string representation() const override { return "\"" + text() + "\""; }
};

// The uuid between the braces, letter case as written.
class LiteralUUId final : public LiteralValue {
public:
    using LiteralValue::LiteralValue;
    static std::shared_ptr<LiteralUUId> make(antlr4::Token* token, std::string text);
    std::string representation() const override { return "{" + text() + "}"; }
};

class LiteralList final : public Literal {
public:
    explicit LiteralList(antlr4::Token* token) : Literal(token) {}
    static std::shared_ptr<LiteralList> make(antlr4::Token* token);
    std::string value() const override;
    std::string representation() const override { return "{" + value() + "}"; }

    std::vector<std::shared_ptr<Literal>> members;
};

} // namespace Korvid::KTLP
