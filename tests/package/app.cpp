// A program of its own that takes korvid as a dependency: KTL text parsed,
// a commit database made from it on the file named, one document committed
// and read back as JSON.
#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_KTLParseReport.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include <iostream>

using namespace Korvid;

int main(int argc, char** argv) {
    auto builder = KTLBuilder::make();
    builder->append("notes.ktl", "namespace Notes {6b6f7276-6964-4170-7000-000000000001} {"
                                 " concept Page; struct Note { string text; }; attachment<Page, Note> note; };");
    std::shared_ptr<KTLDefinitions> ktl;
    std::shared_ptr<const Definitions> parsed;
    if (argc != 2 || !KTLHelper::parse(builder, KTLParseReport::make(), ktl, parsed, nullptr)) return 1;
    auto database = KTLHelper::createCommitDatabase(argv[1], ktl, "notes");
    auto note = database->definitions()->attachments().front();
    auto document = ValueStructure::cast(note->createDocument());
    document->set("text", ValueString::make("Hello, korvid"));
    auto page = note->createKey();
    auto state = CommitMutableState::make(CommitStateBuilder::initialState(database));
    state->set(note, page, document);
    auto commit = database->commitMutations("first note", state);
    auto stored = CommitStateBuilder::state(database, commit)->get(note, page)->unwrap();
    std::cout << JsonValueEncoder::json_encode(stored, -1) << "\n";
}
