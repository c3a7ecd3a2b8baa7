/*
 * Reads sources into a builder, stores and loads encoded definitions, and gives a verdict on a
 * path. A path becomes a KTLBuilder through assemble and readFile; validatePath takes that builder
 * through parse, prints what the report holds and drops the converted results. readDefinitions and
 * writeDefinitions must use the same codec, since the one decodes what the other encodes.
 */
#include "Korvid_KTLHelper.h"

#include "Korvid_Blob.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_StreamWriterFile.h"

#include <fstream>
#include <iterator>

namespace Korvid {

namespace {

const std::string kKTLHelperComponent = "Korvid.KTLHelper";

} // namespace

std::string KTLHelper::readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw StreamErrors::openFailed(kKTLHelperComponent, path.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        throw StreamErrors::openFailed(kKTLHelperComponent, path.string());
    return content;
}

std::shared_ptr<KTLBuilder> KTLHelper::assemble(const std::filesystem::path& path) {
    // A missing path comes back as not_found rather than as an exception, so it can be raised as a
    // KTLErrors here; the same status then serves the folder test.
    auto status = std::filesystem::status(path);
    if (status.type() == std::filesystem::file_type::not_found)
        throw KTLErrors::noSuchPath(kKTLHelperComponent, "assemble", path);
    auto builder = KTLBuilder::make();
    if (std::filesystem::is_directory(status)) {
        // Subfolders are not entered, and the listing order is unspecified, so the line ranges of
        // the parts can differ between machines. The extension is compared by case: a.KTL is
        // passed over, as is a file named just .ktl, whose extension is empty.
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            // A folder named *.ktl holds no source.
            if (entry.path().extension() != ".ktl" || entry.is_directory())
                continue;
            builder->append(entry.path().string(), readFile(entry.path()));
        }
    } else {
        builder->append(path.filename().string(), readFile(path));
    }
    return builder;
}

void KTLHelper::checkRuntimeIds(const std::shared_ptr<KTLDefinitions>& definitions, const std::string& context) {
    // Generic because the five lists hold different declaration types. The first invalid id
    // throws, so the order of the calls below decides which declaration is named when several lack
    // one.
    auto guard = [&](const auto& declarations, const std::string& kind) {
        for (const auto& declaration : declarations)
            if (!declaration->runtimeId().isValid())
                throw KTLErrors::missingRuntimeId(kKTLHelperComponent, context, kind, declaration->representation());
    };
    guard(definitions->concepts, KTLKeywords::conceptKeyword);
    guard(definitions->clubs, KTLKeywords::clubKeyword);
    guard(definitions->enumerations, KTLKeywords::enumKeyword);
    guard(definitions->structures, KTLKeywords::structKeyword);
    guard(definitions->attachments, KTLKeywords::attachmentKeyword);
}

void KTLHelper::printErrors(const std::shared_ptr<KTLParseReport>& report, std::ostream& out) {
    if (!report->hasError())
        return;
    for (const auto& error : report->errors())
        out << error->representation() << "\n";
}

bool KTLHelper::validatePath(const std::filesystem::path& path, std::ostream& out) {
    auto builder = assemble(path);
    auto report = KTLParseReport::make();
    std::shared_ptr<KTLDefinitions> ktlDefinitions;
    std::shared_ptr<const Definitions> definitions;
    // Conversion and registration run too, so what they throw reaches the caller instead of the
    // output stream.
    bool ok = parse(builder, report, ktlDefinitions, definitions, nullptr);
    if (report->hasError())
        printErrors(report, out);
    return ok;
}

// A file that cannot be opened reads as an empty blob, which the decoder refuses.
std::shared_ptr<KTLDefinitions> KTLHelper::readDefinitions(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    Blob blob((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return KTLDefinitions::decode(blob, StreamTokenBinaryCodec::instance());
}

void KTLHelper::writeDefinitions(const std::string& path, const std::shared_ptr<KTLDefinitions>& definitions) {
    // Encoded before the writer is made, so a failure to encode never touches the file.
    Blob blob = KTLDefinitions::encode(definitions, StreamTokenBinaryCodec::instance());
    auto file = StreamWriterFile::make(path);
    file->write(blob.data(), blob.size());
    // Closed explicitly so that a failure to close is raised to the caller.
    file->close();
}

} // namespace Korvid
