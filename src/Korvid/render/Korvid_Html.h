#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class DocumentNode;
class Type;

// The pieces every HTML renderer builds its markup from: escaping, coloured
// spans, operator glyphs, divs, links, doc blocks, and the page: style
// sheet, body, document. Attribute values stand between single quotes;
// colours come only through the clr_ classes of `style`. Only `escape`
// makes entities; each operation says which argument passes through it.
// CSS class arguments never do: callers pass fixed names.
class Html {
public:
    Html() = delete;

    // & < > " ' as entities, the ampersand first: an entity in the text is
    // escaped again.
    static std::string escape(const std::string& text);

    static std::string emptySpan();
    static std::string divBegin();
    static std::string divEnd();
    static std::string nbsp();
    static std::string emptyLine();
    // ", &nbsp;": between the items of a list.
    static std::string separator();
    static std::string tripleQuotes();

    static std::string divBeginWithClass(const std::string& cssClass);
    // The id escaped.
    static std::string divBeginWithClassAndId(const std::string& cssClass, const std::string& id);
    // The text as given.
    static std::string span(const std::string& cssClass, const std::string& text);
    // Both escaped; the anchor names the id of a divBeginWithClassAndId.
    static std::string linkUserType(const std::string& anchor, const std::string& text);
    // The documentation escaped, between triple quotes, in a preformatted block.
    static std::string docstring(const std::string& documentation, const std::string& extraClass);

    // Texts as given.
    static std::string spanOperator(const std::string& text);
    static std::string spanKeyword(const std::string& text);
    static std::string spanBuiltinType(const std::string& text);
    static std::string spanNumber(const std::string& text);
    static std::string spanNumber(uint64_t number);
    static std::string spanUuid(const std::string& text);
    // Texts escaped.
    static std::string spanUserType(const std::string& text);
    static std::string spanString(const std::string& text);
    static std::string spanQuote(const std::string& text);
    static std::string spanComment(const std::string& text);

    // "{" uuid "}", the braces as operators.
    static std::string spanBracedUuid(const std::string& text);
    // Escaped; underlined when the name ends with "key" or "keys" in any case.
    static std::string spanKey(const std::string& text);

    static std::string openBrace();
    static std::string closeBrace();
    static std::string openAngle();
    static std::string closeAngle();
    static std::string openBracket();
    static std::string closeBracket();
    static std::string openParen();
    static std::string closeParen();
    static std::string equalSign();

    // The default style sheet, which defines every class above.
    static std::string style();
    static std::string body(const std::string& content);
    // An HTML5 page. The title is text, so it is escaped; style and body are
    // markup and go in as given.
    static std::string document(const std::string& title, const std::string& style, const std::string& body);

    // Document trees as nested details elements, roots unfolded; labels and
    // display texts are data and escaped. No line break anywhere.
    static std::string documentsDetails(const std::vector<std::shared_ptr<DocumentNode>>& documents, bool showType);
    static void renderDocumentNode(const std::shared_ptr<DocumentNode>& node, bool showType, std::ostream& out,
                                   uint64_t depth);
    // A leaf's value, coloured by the value's kind.
    static std::string documentNodeValue(const std::shared_ptr<DocumentNode>& node);
    // ":" &nbsp; and the type.
    static void typeAnnotation(const std::shared_ptr<Type>& type, std::ostream& out);
};

} // namespace Korvid
