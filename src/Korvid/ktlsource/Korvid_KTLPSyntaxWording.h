#pragma once

#include <string>

namespace antlr4 {
class Parser;
class Token;
namespace misc {
class IntervalSet;
}
} // namespace antlr4

// The words of syntax errors: tokens and sets of expected tokens named for
// people rather than in the grammar's terms.
namespace Korvid::KTLP {

// "end of file" for none or the end of file, else the text in backticks.
std::string describeToken(const antlr4::Token* token);
// What may come here, such as "a type, `}` or a documentation comment";
// with the hint, also the construct being parsed when only closing tokens fit.
std::string describeExpected(antlr4::Parser* parser, const antlr4::misc::IntervalSet& expected, bool withRuleHint);

} // namespace Korvid::KTLP
