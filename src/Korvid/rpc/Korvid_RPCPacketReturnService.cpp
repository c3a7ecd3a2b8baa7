// The packet a service host answers CallService with: its definitions, function pools and attachment pools.
#include "Korvid_RPCPacketReturnService.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsReader.h"
#include "Korvid_DefinitionsWriter.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_ServiceRemoteAttachmentFunctionPool.h"
#include "Korvid_ServiceRemoteFunctionPool.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeWriter.h"

namespace Korvid {

namespace {

// Turns a service description into bytes and back, each write function having a read function that
// takes the same fields in the same order. Encoding goes from the packet down through pools and
// functions to prototypes, and decoding descends the same way, with lambdas supplying what differs
// between the two pool kinds. The definitions go first, because the types read after them are
// resolved against them. The reading side reports to StreamReadingHelper the counts it has read
// and the sizes of what it builds.
const std::string kRPCPacketReturnServiceComponent = "Korvid.RPCPacketReturnService";

// The parameter count is what tells the reader where the return type begins. A prototype f with
// parameters a and b is written as f, 2, a, its type, b, its type, return type.
void writePrototype(const FunctionPrototype& prototype, StreamWriting& writer) {
    writer.writeString(prototype.name());
    writer.writeUInt64(prototype.parameters().size());
    for (const auto& [parameterName, type] : prototype.parameters()) {
        writer.writeString(parameterName);
        TypeWriter::write(type, writer);
    }
    TypeWriter::write(prototype.returnType(), writer);
}

// Mirrors writePrototype field by field; a change in one needs the same change in the other, or
// the fields after it are read out of step.
std::shared_ptr<FunctionPrototype> readPrototype(StreamReading& reader,
                                                 const std::shared_ptr<Definitions>& definitions) {
    std::string name = StreamReadingHelper::readString(reader);
    const uint64_t count = reader.readUInt64();
    FunctionPrototype::Parameters parameters;
    // Until the loop has read that many parameters, the count is only the sender's claim, so it
    // goes to the helper together with the reader.
    StreamReadingHelper::reserve(parameters, count, reader, "readPrototype");
    for (uint64_t i = 0; i < count; ++i) {
        // Name and type are read in separate statements because C++ fixes no order for evaluating
        // function arguments, and the name comes first in the stream.
        std::string parameterName = StreamReadingHelper::readString(reader);
        auto type = TypeReader::read(reader, definitions);
        parameters.emplace_back(std::move(parameterName), std::move(type));
    }
    auto returnType = TypeReader::read(reader, definitions);
    // Counts the prototype object itself, before make builds it.
    StreamReadingHelper::countBuilt(StreamReadingHelper::sharedBytes<FunctionPrototype>, "readPrototype");
    return FunctionPrototype::make(name, std::move(parameters), std::move(returnType));
}

// The pool record both kinds share; `writeFlag` and `readFunction` add what
// an attachment function has besides documentation and prototype.
template <class Pool, class WriteFlag>
void writePool(const Pool& pool, StreamWriting& writer, const WriteFlag& writeFlag) {
    writer.writeUUId(pool.uuid());
    writer.writeString(pool.name());
    writer.writeString(pool.documentation());
    writer.writeUInt64(pool.functions().size());
    for (const auto& function : pool.functions()) {
        // Runs before the documentation, so an attachment function's record opens with its flag.
        // For a plain function pool the lambda is empty and the record opens with the
        // documentation.
        writeFlag(*function);
        writer.writeString(function->documentation());
        writePrototype(*function->prototype(), writer);
    }
}

// Unlike writeFlag in writePool, readFunction reads a function's entire record, flag included,
// because the two kinds of function are built by different make calls.
template <class Pool, class ReadFunction>
std::shared_ptr<Pool> readPool(StreamReading& reader, const ReadFunction& readFunction) {
    const UUId uuid = reader.readUUId();
    std::string name = StreamReadingHelper::readString(reader);
    std::string documentation = StreamReadingHelper::readString(reader);
    const uint64_t count = reader.readUInt64();
    typename Pool::Functions functions;
    StreamReadingHelper::reserve(functions, count, reader, "readPool");
    // Each function, and its entry in the pool's index by name.
    using Function = typename Pool::Functions::value_type::element_type;
    using IndexEntry = std::pair<const std::string, std::shared_ptr<Function>>;
    // The fixed cost of one function: its shared object and its index node. Three functions with
    // names of 5 characters count 3 * perFunction + 15 here, plus the pool object; their
    // prototypes are counted in readPrototype.
    constexpr uint64_t perFunction =
        StreamReadingHelper::sharedBytes<Function> + StreamReadingHelper::nodeBytes<IndexEntry>;
    for (uint64_t i = 0; i < count; ++i) {
        StreamReadingHelper::countBuilt(perFunction, "readPool");
        auto function = readFunction();
        // The index key is a string of its own, so the name's characters are counted for it too.
        // This has to follow readFunction, as the length is unknown before.
        StreamReadingHelper::countBuilt(function->prototype()->name().size(), "readPool");
        functions.push_back(std::move(function));
    }
    // Counted once per pool, even for a pool without functions.
    StreamReadingHelper::countBuilt(StreamReadingHelper::sharedBytes<Pool>, "readPool");
    return Pool::make(uuid, std::move(name), std::move(functions), std::move(documentation));
}

// Calls readOne once per pool announced. A count of 0 gives an empty vector, and an exception from
// any pool drops those already read.
template <class Pool, class ReadPool>
std::vector<std::shared_ptr<Pool>> readPools(StreamReading& reader, const ReadPool& readOne) {
    const uint64_t count = reader.readUInt64();
    std::vector<std::shared_ptr<Pool>> pools;
    StreamReadingHelper::reserve(pools, count, reader, "readPools");
    for (uint64_t i = 0; i < count; ++i)
        pools.push_back(readOne());
    return pools;
}

} // namespace

void RPCPacketReturnService::encode(const std::shared_ptr<StreamWriting>& stream) const {
    StreamWriting& writer = *stream;
    // Checked before the first write, so a refused packet leaves the stream as it was.
    if (!definitions())
        throw ContainerErrors::unexpectedNullValue(kRPCPacketReturnServiceComponent, "encode");
    DefinitionsWriter::write(definitions(), writer);
    // Both pool counts are written even when their lists are empty, since decode reads both
    // unconditionally: a service without pools is its definitions, 0, 0.
    writer.writeUInt64(functionPools().size());
    for (const auto& pool : functionPools())
        writePool(*pool, writer, [](const ServiceRemoteFunctionPoolFunction&) {});
    writer.writeUInt64(attachmentFunctionPools().size());
    for (const auto& pool : attachmentFunctionPools())
        writePool(*pool, writer, [&](const ServiceRemoteAttachmentFunctionPoolFunction& function) {
            writer.writeBool(function.isMutable());
        });
}

std::shared_ptr<RPCPacket> RPCPacketReturnService::decode(const std::shared_ptr<StreamReading>& stream) {
    StreamReading& reader = *stream;
    auto definitions = DefinitionsReader::read(reader);
    auto functionPools = readPools<ServiceRemoteFunctionPool>(reader, [&] {
        return readPool<ServiceRemoteFunctionPool>(reader, [&] {
            // The stream has the documentation before the prototype while make takes them the
            // other way round, so both are read into locals first.
            std::string documentation = StreamReadingHelper::readString(reader);
            auto prototype = readPrototype(reader, definitions);
            return ServiceRemoteFunctionPoolFunction::make(std::move(prototype), std::move(documentation));
        });
    });
    auto attachmentFunctionPools = readPools<ServiceRemoteAttachmentFunctionPool>(reader, [&] {
        return readPool<ServiceRemoteAttachmentFunctionPool>(reader, [&] {
            const bool isMutable = reader.readBool();
            std::string documentation = StreamReadingHelper::readString(reader);
            auto prototype = readPrototype(reader, definitions);
            return ServiceRemoteAttachmentFunctionPoolFunction::make(isMutable, std::move(prototype),
                                                                     std::move(documentation));
        });
    });
    return make(std::move(definitions), std::move(functionPools), std::move(attachmentFunctionPools));
}

} // namespace Korvid
