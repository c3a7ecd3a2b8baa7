// The runtime side of korvid's main job: KTL text parsed into a registry,
// documents committed to a commit database on a file, two branches merged
// and their conflict resolved. The Python demo goes on to a server.
#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzer.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeResolution.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_Error.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_KTLParseReport.h"
#include "Korvid_Path.h"
#include "Korvid_Type.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

using namespace Korvid;

namespace {

// The code below depends on two things in this text: it declares a single attachment, which
// commitsAndMerge takes as the first in the registry, and its field names `name` and `altitude`
// are repeated as plain strings in station() and commitAltitude(). Renaming a field here means
// changing those strings too.
const char* const kWeather = R"(
namespace Weather {6b6f7276-6964-4465-6d6f-000000000001} {
    """A place where the weather is measured."""
    concept Site;

    struct Station {
        string name;
        double altitude = 0.0;
        set<string> tags = {"manual"};
    };

    attachment<Site, Station> station;
};
)";

std::shared_ptr<Definitions> registryFromKTL() {
    std::cout << "== KTL text to a registry\n";
    auto builder = KTLBuilder::make();
    builder->append("weather.ktl", kWeather);
    auto report = KTLParseReport::make();
    std::shared_ptr<KTLDefinitions> ktl;
    std::shared_ptr<const Definitions> parsed;
    // The results come back through `ktl` and `parsed`, and errors are gathered in `report`, so
    // `parsed` is read only after a true return.
    if (!KTLHelper::parse(builder, report, ktl, parsed, nullptr)) {
        KTLHelper::printErrors(report, std::cerr);
        std::exit(1);
    }
    for (const auto& type : parsed->types())
        std::cout << "  " << type->representation() << "\n";
    // `parsed` points to const definitions, while commitsAndMerge takes a mutable registry, so the
    // types are added to a new one.
    auto registry = Definitions::make();
    registry->extend(parsed);
    return registry;
}

// Sets two of the three fields; `tags` stays as createDocument() left it.
std::shared_ptr<ValueStructure> station(const std::shared_ptr<Attachment>& attachment, const std::string& name,
                                        double altitude) {
    auto document = ValueStructure::cast(attachment->createDocument());
    document->set("name", ValueString::make(std::string(name)));
    document->set("altitude", ValueDouble::make(altitude));
    return document;
}

// Writes a whole document under `key`. commitMutations gets no parent argument: the new commit's
// place in the history comes from the state, which is built on `parent`.
CommitId commitSet(const std::shared_ptr<CommitDatabase>& database, const CommitId& parent, const std::string& label,
                   const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                   const std::shared_ptr<Value>& document) {
    auto state = CommitMutableState::make(CommitStateBuilder::state(database, parent));
    state->set(attachment, key, document);
    return database->commitMutations(label, state);
}

// Unlike commitSet, this changes one field by its path, so `key` must already hold a document at
// `parent`. Two such commits from one parent touch the same path, which is what gives the merge
// its conflict.
CommitId commitAltitude(const std::shared_ptr<CommitDatabase>& database, const CommitId& parent,
                        const std::string& label, const std::shared_ptr<Attachment>& attachment,
                        const std::shared_ptr<ValueKey>& key, double altitude) {
    auto state = CommitMutableState::make(CommitStateBuilder::state(database, parent));
    state->update(attachment, key, Path::fromField("altitude"), ValueDouble::make(altitude));
    return database->commitMutations(label, state);
}

std::string labelOf(const std::shared_ptr<CommitDatabase>& database, const CommitId& commitId) {
    return "'" + database->commitHeader(commitId)->label() + "'";
}

void show(const std::shared_ptr<CommitDatabase>& database, const CommitId& commitId,
          const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) {
    // The state is rebuilt from the commit id, so this prints what was committed. get() yields an
    // optional, and unwrap() relies on the key being present at that commit.
    const auto document = CommitStateBuilder::state(database, commitId)->get(attachment, key)->unwrap();
    std::cout << "  at " << labelOf(database, commitId) << ": " << document->representation() << "\n";
}

void commitsAndMerge(const std::filesystem::path& path, const std::shared_ptr<Definitions>& registry) {
    std::cout << "\n== Documents committed to a commit database on a file\n";
    const auto attachment = registry->attachments().front();
    auto database = CommitDatabase::create(path, "The demo's weather stations.");
    // The database gets the definitions before the first commit that uses their types.
    database->extendDefinitions(registry);
    // Every later commit reuses this one key, so they all address the same document.
    const auto lautaret = attachment->createKey();
    // The first commit has no parent to build on, so it passes the invalid id.
    const auto root = commitSet(database, CommitId::Invalid(), "add Lautaret", attachment, lautaret,
                                station(attachment, "Col du Lautaret", 2058.0));
    show(database, root, attachment, lautaret);
    const auto document = CommitStateBuilder::state(database, root)->get(attachment, lautaret)->unwrap();
    std::cout << "  as JSON: " << JsonValueEncoder::json_encode(document, -1) << "\n";

    std::cout << "\n== A branch, a merge and its conflict resolved\n";
    const auto ours = commitAltitude(database, root, "surveyed", attachment, lautaret, 2057.5);
    // The parent is `root` again, not `ours`; chaining the two would give a straight history with
    // nothing to merge. From 2058.0, one branch goes to 2057.5 and the other to 2060.0.
    const auto theirs = commitAltitude(database, root, "from the map", attachment, lautaret, 2060.0);
    std::cout << "  " << database->headCommitIds().size() << " heads off " << labelOf(database, root) << "\n";
    // The merge is committed first and its conflicts are then analysed from its id. Argument order
    // decides which side is reported as ours.
    const auto merge = database->mergeCommit("merge the map", ours, theirs);
    CommitMergeAnalyzer::Resolutions decrees;
    for (const auto& conflict : CommitMergeAnalyzer::analyzeMerge(database, merge)->conflicts()) {
        std::cout << "  conflict at " << conflict->path()->representation() << ": ours "
                  << conflict->oursValue()->unwrap()->representation() << ", theirs "
                  << conflict->theirsValue()->unwrap()->representation() << ", merged "
                  << conflict->mergedValue()->unwrap()->representation() << "\n";
        // Each conflict is settled with our side's value, so the altitude shown at the end is
        // 2057.5, not 2060.0.
        decrees.push_back(CommitMergeResolution::make(conflict, conflict->oursValue()->unwrap()));
    }
    const auto resolved = CommitMergeAnalyzer::reconcile(database, merge, decrees, "keep the survey");
    std::cout << "  " << database->commitIds().size() << " commits, " << database->headCommitIds().size()
              << " head\n";
    show(database, resolved, attachment, lautaret);
    // Closed here because main deletes the folder holding the file once this returns.
    database->close();
}

} // namespace

int main() {
    // mkdtemp needs a template ending in six X characters and overwrites them in place, so the
    // string is mutable and `folder` is built from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvid-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    // A caught Error is recorded here instead of returned at once, so the temporary folder is
    // removed on that path as well.
    int status = 0;
    try {
        const auto registry = registryFromKTL();
        commitsAndMerge(folder / "weather.db", registry);
    } catch (const Error& e) {
        std::cerr << e.what() << "\n" << e.explained() << "\n";
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
