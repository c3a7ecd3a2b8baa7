// The renderers at work. KTL text and HTML of a diamond chain: structure
// S<i> holds S<i-1> twice, so a walk that expanded every use would visit
// 2^n structures; the time has to grow with n, not with 2^n. Then the HTML
// of a vector<int64> of 10^6 elements in the short, long and pretty forms,
// next to Python's json.dumps of a list of as many ints (/usr/bin/python3,
// or $KORVID_PYTHON). Each figure is the best of a few runs.
#include "Korvid_HtmlValueRenderer.h"
#include "Korvid_HtmlValueRendererPretty.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLDefinitionsRenderer.h"
#include "Korvid_KTLDefinitionsRendererHtml.h"
#include "Korvid_KTLDefinitionsRendererText.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeVector.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueVector.h"

#include "korvid_bench_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace Korvid;

namespace {

// Builds n + 1 structures from the bottom up, S0 to S<n>, and one attachment on the last. The
// definitions grow by one structure per level while the paths down to S0 double: with n = 2, S2
// uses S1 twice and each S1 uses S0 twice, so three structures give four uses of S0.
std::shared_ptr<KTLDefinitions> diamondChain(int n) {
    const NameSpace nameSpace(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"), "Bench");
    auto definitions = KTLDefinitions::make();
    const auto none = KTLLiteralValue::make(KTLLiteralDomain::None, "");
    // S0 stands outside the loop because it has no structure below it; with n = 0 it is the whole
    // chain and the attachment refers to it directly.
    definitions->structures.push_back(
        KTLStructure::make(TypeName(nameSpace, "S0"),
                           {KTLStructureField::make("x", KTLTypeReference::typeInt64(), none, "")}, "", UUId()));
    for (int i = 1; i <= n; ++i) {
        // The structure below is referred to by name, so the name built here has to match the one
        // pushed a turn earlier. Both fields take this same reference.
        auto below =
            KTLTypeReference::make(TypeName(nameSpace, "S" + std::to_string(i - 1)), KTLTypeReferenceDomain::Structure);
        // One use is direct and the other sits inside a vector, so the second is met only through
        // the vector's element type.
        definitions->structures.push_back(
            KTLStructure::make(TypeName(nameSpace, "S" + std::to_string(i)),
                               {KTLStructureField::make("left", below, none, ""),
                                KTLStructureField::make("right", KTLTypeVector::make(below), none, "")},
                               "", UUId()));
    }
    // The document type is the top of the chain, so each structure can be reached from this one
    // attachment.
    definitions->attachments.push_back(KTLAttachment::make(
        TypeName(nameSpace, "top"), KTLTypeReference::typeAnyConcept(),
        KTLTypeReference::make(TypeName(nameSpace, "S" + std::to_string(n)), KTLTypeReferenceDomain::Structure), "",
        UUId()));
    return definitions;
}

// Python's json.dumps of list(range(count)), best of three, in seconds;
// negative when no interpreter runs.
double pythonDumps(int count) {
    const char* configured = std::getenv("KORVID_PYTHON");
    const std::string python = configured ? configured : "/usr/bin/python3";
    // The list is built before the clock starts, so only json.dumps is timed. The script prints a
    // single number, which is what the fscanf below expects.
    const std::string script = "import json, time\n"
                               "data = list(range(" +
                               std::to_string(count) +
                               "))\n"
                               "times = []\n"
                               "for _ in range(3):\n"
                               "    t = time.perf_counter(); json.dumps(data); times.append(time.perf_counter() - t)\n"
                               "print(min(times))\n";
    // The script goes to the shell inside double quotes, so it has to stay free of double quotes,
    // dollar signs, backquotes and backslashes; its line breaks pass through unchanged. Error
    // output is dropped to keep a failed start out of the printed table.
    const std::string command = "'" + python + "' -c \"" + script + "\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1;
        // A nonzero exit status discards even a number that was read. pclose also waits for the
        // child, so the interpreter has ended before the caller goes on.
        if (pclose(pipe) != 0)
            seconds = -1;
    }
    return seconds;
}

} // namespace

int main() {
    const auto configuration = KTLDefinitionsRenderConfiguration::make(true, true);
    std::printf("diamond chain: S<i> holds S<i-1> twice (2^n uses of S0)\n");
    std::printf("%4s %12s %12s %14s %12s %14s\n", "n", "text bytes", "to_ktl us", "us per level", "html us",
                "us per level");
    // From n = 20 to n = 30 the uses of S0 grow 1024 times, from 1,048,576 to 1,073,741,824, while
    // the structures go from 21 to 31. With linear rendering the time per level stays about the
    // same in all three rows.
    for (const int n : {20, 25, 30}) {
        const auto definitions = diamondChain(n);
        std::string text, html;
        const double textSeconds = bestSeconds(20, [&] {
            text = KTLDefinitionsRenderer::render(definitions, configuration,
                                                  KTLDefinitionsRendererText::make(configuration), {});
        });
        const double htmlSeconds = bestSeconds(20, [&] {
            html = KTLDefinitionsRenderer::render(definitions, configuration,
                                                  KTLDefinitionsRendererHtml::make(configuration), {});
        });
        std::printf("%4d %12zu %12.1f %14.2f %12.1f %14.2f\n", n, text.size(), textSeconds * 1e6,
                    textSeconds * 1e6 / (n + 1), htmlSeconds * 1e6, htmlSeconds * 1e6 / (n + 1));
    }

    const int count = 1000000;
    // The vector is filled before any timing, so the figures cover rendering alone.
    auto vector = ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr);
    for (int i = 0; i < count; ++i)
        vector->append(ValueInt64::make(i));
    std::string shortForm, longForm, pretty;
    const double shortSeconds = bestSeconds(3, [&] { shortForm = HtmlValueRenderer::reprValue(vector); });
    const double longSeconds = bestSeconds(3, [&] { longForm = HtmlValueRenderer::descValue(vector); });
    const double prettySeconds = bestSeconds(3, [&] { pretty = HtmlValueRendererPretty::render(vector, false); });
    const double python = pythonDumps(count);
    std::printf("\nvector<int64> of %d elements\n", count);
    std::printf("  %-28s %12s %10s\n", "", "bytes", "ms");
    std::printf("  %-28s %12zu %10.1f\n", "Html value (short form)", shortForm.size(), shortSeconds * 1e3);
    std::printf("  %-28s %12zu %10.1f\n", "Html value (long form)", longForm.size(), longSeconds * 1e3);
    std::printf("  %-28s %12zu %10.1f\n", "Html value_pretty", pretty.size(), prettySeconds * 1e3);
    // Only a time comes back from Python, so its bytes column stays blank; a negative time means
    // there is nothing to compare with.
    if (python >= 0)
        std::printf("  %-28s %12s %10.1f\n", "python json.dumps", "", python * 1e3);
    else
        std::printf("  python json.dumps: no interpreter ran\n");
    return 0;
}
