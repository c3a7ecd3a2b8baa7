#pragma once

#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLParseReport.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace Korvid {

class CommitDatabase;
class Database;
class Definitions;
class KTLDefinitions;
class KTLSourceMap;

namespace KTLP {
class Definitions;
}

// The road from KTL sources to registered definitions, and the helpers
// around it. Faults in sources go to the report; only text that is not
// UTF-8 and failures of conversion and registration are thrown.
class KTLHelper {
public:
    // One part for a file (named by its file name), or one per ".ktl" entry
    // of a folder (named by its path), in the order the folder lists them.
    static std::shared_ptr<KTLBuilder> assemble(const std::filesystem::path& path);
    // The whole file, bytes unchanged; raises StreamErrors 0 when it cannot
    // be opened or read.
    static std::string readFile(const std::filesystem::path& path);

    // Parses, checks, converts and registers; false when the report holds an
    // error after parsing or after the checks, the outputs then untouched.
    static bool parse(const std::shared_ptr<KTLBuilder>& builder, const std::shared_ptr<KTLParseReport>& report,
                      std::shared_ptr<KTLDefinitions>& ktlDefinitions, std::shared_ptr<const Definitions>& definitions,
                      const std::shared_ptr<KTLSourceMap>& sourceMap);
    // The five stages of checks; each later one only when the earlier found nothing.
    static void check(const std::shared_ptr<KTLP::Definitions>& nodes, const std::shared_ptr<KTLBuilder>& builder,
                      const std::shared_ptr<KTLParseReport>& report);

    // Raises KTLErrors 10 at the first declaration without a runtime id.
    static void checkRuntimeIds(const std::shared_ptr<KTLDefinitions>& definitions, const std::string& context);
    // One line per error, sorted and without duplicates; nothing without errors.
    static void printErrors(const std::shared_ptr<KTLParseReport>& report, std::ostream& out);
    static bool validatePath(const std::filesystem::path& path, std::ostream& out);
    static std::shared_ptr<KTLDefinitions> readDefinitions(const std::string& path);
    // Raises StreamErrors when the file cannot be opened, written or closed.
    static void writeDefinitions(const std::string& path, const std::shared_ptr<KTLDefinitions>& definitions);
    // A new flat database file holding the definitions converted; a file
    // created before a later step failed stays. Built by the storage layer,
    // so this layer needs none of its headers.
    static std::shared_ptr<Database> createDatabase(const std::string& path,
                                                    const std::shared_ptr<KTLDefinitions>& definitions,
                                                    const std::string& documentation);
    // The same for a commit database, built by the commit engine.
    static std::shared_ptr<CommitDatabase> createCommitDatabase(const std::string& path,
                                                                const std::shared_ptr<KTLDefinitions>& definitions,
                                                                const std::string& documentation);

    // How deep type expressions and literal lists may nest in a source.
    static constexpr uint64_t maximumNesting = 256;
};

} // namespace Korvid
