#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace Korvid {

class Value;

// One value of any kind as an indented HTML tree: scalars inline, the
// children of bracketed kinds one per line in a block indented by the
// "ch_indented" class, optionally each followed by ":" and its type.
// Stateless.
class HtmlValueRendererPretty {
public:
    HtmlValueRendererPretty() = delete;

    static std::string render(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderValue(const std::shared_ptr<Value>& value, bool showType);
    // ":" and the value's type into `out`, when `showType`.
    static void renderTypeSuffix(const std::shared_ptr<Value>& value, std::ostream& out, bool showType);

private:
    static std::string renderVec(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderMat(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderTuple(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderOptional(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderVector(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderSet(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderMap(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderXArray(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderAny(const std::shared_ptr<Value>& value, bool showType);
    static std::string renderStructure(const std::shared_ptr<Value>& value, bool showType);
};

} // namespace Korvid
