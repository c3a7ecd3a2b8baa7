// Growth of the KTL front end: a generated source of about 5 MB (20,000
// structures of 8 fields with defaults, 2,000 attachments, a club of 2,000
// memberships), then twice and four times as large, timed phase by phase;
// a second parse in the same process; json.loads of a JSON text of the same
// size (by /usr/bin/python3); and the checks of chains of 10,000 structures
// and of 10,000 concepts.
#include "KTLLexer.h"
#include "KTLParser.h"
#include "Korvid_Definitions.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_KTLPConverter.h"
#include "Korvid_KTLPErrorListener.h"
#include "Korvid_KTLPErrorStrategy.h"
#include "Korvid_KTLPListener.h"

#include <antlr4-runtime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Korvid;

namespace {

const std::string kNameSpace = "namespace Bench {6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e} {\n";

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string source(int scale) {
    int structures = 20000 * scale, attachments = 2000 * scale, concepts = 2000 * scale;
    std::string text = kNameSpace + "enum Color { red, green, blue };\nclub Members;\n";
    for (int i = 0; i < concepts; ++i)
        text += "concept C" + std::to_string(i) + ";\nmembership Members C" + std::to_string(i) + ";\n";
    for (int i = 0; i < structures; ++i) {
        std::string n = std::to_string(i);
        text += "\"\"\"S" + n + "\"\"\"\nstruct S" + n + " {\n  int32 count = " + n +
                ";\n  double ratio = 0.25;\n  string label = \"label " + n +
                "\";\n  vector<int32> values = {1, 2, 3};\n  optional<string> note = \"x\";\n"
                "  vec<float, 3> position = {1, 2.5, -3};\n  Color color = .green;\n  map<string, uint8> "
                "table = {{\"a\", 1}, {\"b\", 2}};\n};\n";
    }
    for (int i = 0; i < attachments; ++i)
        text += "attachment<C" + std::to_string(i % concepts) + ", S" + std::to_string(i) + "> doc" +
                std::to_string(i) + ";\n";
    return text + "};\n";
}

struct Phases {
    double parse = 0, walk = 0, checks = 0, convert = 0, registration = 0;
};

// The steps of KTLHelper::parse, timed one by one.
Phases phases(const std::string& text) {
    auto builder = KTLBuilder::make();
    builder->append("bench.ktl", text);
    auto report = KTLParseReport::make();
    Phases result;
    antlr4::ANTLRInputStream input(builder->content());
    ::KTLP::KTLLexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    ::KTLP::KTLParser parser(&tokens);
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    parser.setErrorHandler(std::make_shared<Korvid::KTLP::ErrorStrategy>());
    Korvid::KTLP::ErrorListener errors(builder, report);
    lexer.addErrorListener(&errors);
    parser.addErrorListener(&errors);
    ::KTLP::KTLParser::DefinitionsContext* tree = nullptr;
    result.parse = seconds([&] {
        tokens.fill();
        tree = parser.definitions();
    });
    if (report->hasError())
        throw std::runtime_error(report->errors().front()->representation());
    Korvid::KTLP::Listener listener;
    result.walk = seconds([&] { antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, tree); });
    result.checks = seconds([&] { KTLHelper::check(listener.definitions, builder, report); });
    if (report->hasError())
        throw std::runtime_error(report->errors().front()->representation());
    std::shared_ptr<KTLDefinitions> ktl;
    result.convert = seconds([&] { ktl = Korvid::KTLP::Converter::convert(listener.definitions, nullptr); });
    result.registration = seconds([&] { KTLDefinitionsToDefinitions::convert(ktl); });
    return result;
}

double wholeParse(const std::string& text) {
    auto builder = KTLBuilder::make();
    builder->append("bench.ktl", text);
    return seconds([&] {
        auto report = KTLParseReport::make();
        std::shared_ptr<KTLDefinitions> ktl;
        std::shared_ptr<const Definitions> definitions;
        if (!KTLHelper::parse(builder, report, ktl, definitions, nullptr))
            throw std::runtime_error(report->errors().front()->representation());
    });
}

double jsonLoads(size_t bytes) {
    std::string command = "/usr/bin/python3 -c 'import json, time\n"
                          "item = {\"count\": 1, \"ratio\": 0.25, \"label\": \"label 1\", \"values\": [1, 2, 3], "
                          "\"note\": \"x\", \"position\": [1, 2.5, -3], \"color\": \"green\", \"table\": {\"a\": 1}}\n"
                          "one = len(json.dumps(item)) + 2\n"
                          "text = json.dumps([item] * (" +
                          std::to_string(bytes) +
                          " // one))\n"
                          "start = time.perf_counter(); json.loads(text); print(time.perf_counter() - start)'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double result = -1;
    if (std::fscanf(pipe, "%lf", &result) != 1)
        result = -1;
    pclose(pipe);
    return result;
}

double chainChecks(const std::string& body) {
    return phases(kNameSpace + body + "};\n").checks;
}

} // namespace

// Arguments, when given, choose the scales (the chains are then left out).
int main(int argc, char** argv) {
    std::vector<int> scales = {1, 2, 4};
    if (argc > 1) {
        scales.clear();
        for (int i = 1; i < argc; ++i)
            scales.push_back(std::atoi(argv[i]));
    }
    std::printf("%-6s %8s %11s %9s %9s %9s %9s %11s %10s\n", "scale", "MB", "lex+parse", "walk", "checks",
                "convert", "register", "json.loads", "2nd parse");
    for (int scale : scales) {
        std::string text = source(scale);
        Phases p = phases(text);
        double second = wholeParse(text);
        std::printf("%-6d %8.2f %10.3fs %8.3fs %8.3fs %8.3fs %8.3fs %10.3fs %9.3fs\n", scale, text.size() / 1e6,
                    p.parse, p.walk, p.checks, p.convert, p.registration, jsonLoads(text.size()), second);
    }
    if (argc > 1)
        return 0;
    std::string structures, concepts;
    for (int i = 0; i < 10000; ++i) {
        structures += "struct S" + std::to_string(i) + " { " +
                      (i + 1 < 10000 ? "optional<S" + std::to_string(i + 1) + ">" : std::string("int32")) + " next; };\n";
        concepts += "concept C" + std::to_string(i) + (i ? " is a C" + std::to_string(i - 1) : std::string()) + ";\n";
    }
    std::printf("checks of a chain of 10,000 structures: %.3fs\n", chainChecks(structures));
    std::printf("checks of a chain of 10,000 concepts:   %.3fs\n", chainChecks(concepts));
    return 0;
}
