// KTL definitions of 20,000 structures (from the registry of the KTL
// benchmark) as JSON, BSON and XML: encode and decode, best of a few runs,
// next to Python's json and xml.etree.ElementTree reading and writing the
// same texts (KORVID_PYTHON names the interpreter, /usr/bin/python3 by
// default). Each decoded model is checked against the one encoded.
#include "korvid_bench_ktl_models.h"
#include "korvid_bench_python_times.h"

#include "Korvid_Codec.h"
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"
#include "Korvid_JsonKTLDefinitionsDecoder.h"
#include "Korvid_JsonKTLDefinitionsEncoder.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_XmlKTLDefinitionsDecoder.h"
#include "Korvid_XmlKTLDefinitionsEncoder.h"

#include <cstdio>
#include <string>

using namespace Korvid;
using namespace KorvidBench;

namespace {

void line(const char* what, double bytes, double encode, double decode, const char* check) {
    std::printf("  %-34s encode %8.1f ms %7.1f MB/s   decode %8.1f ms %7.1f MB/s  %s\n", what, encode * 1e3,
                bytes / 1e6 / encode, decode * 1e3, bytes / 1e6 / decode, check);
}

} // namespace

int main() {
    const int count = 20000;
    const auto model = DefinitionsToKTLDefinitionsConverter::convert(registryOf(count));
    const auto binary = Codec::check(CodecNames::streamBinary);
    const Blob expected = KTLDefinitions::encode(model, binary);
    const auto same = [&](const std::shared_ptr<KTLDefinitions>& decoded) {
        return KTLDefinitions::encode(decoded, binary) == expected ? "equal" : "DIFFERENT";
    };
    std::printf("KTL definitions of %d structures of 10 fields\n", count);

    std::string json;
    std::shared_ptr<KTLDefinitions> fromJson;
    const double jsonEncode = bestSeconds(3, [&] { json = JsonKTLDefinitionsEncoder::json_encode(model, -1); });
    const double jsonDecode = bestSeconds(3, [&] { fromJson = JsonKTLDefinitionsDecoder::json_decode(json); });
    std::printf("JSON text: %zu bytes\n", json.size());
    line("korvid json_encode / json_decode", static_cast<double>(json.size()), jsonEncode, jsonDecode, same(fromJson));
    double loads = 0, dumps = 0;
    if (pythonTimes("import json\n"
                    "text = open(sys.argv[1], encoding='utf-8').read()\n"
                    "loads, data = best(lambda: json.loads(text))\n"
                    "dumps, _ = best(lambda: json.dumps(data, separators=(',', ':'), ensure_ascii=False))\n"
                    "print(dumps, loads)\n",
                    json, dumps, loads))
        line("Python json.dumps / json.loads", static_cast<double>(json.size()), dumps, loads, "");
    else
        std::printf("  Python: no interpreter ran (set KORVID_PYTHON)\n");

    Blob bson;
    std::shared_ptr<KTLDefinitions> fromBson;
    const double bsonEncode = bestSeconds(3, [&] { bson = JsonKTLDefinitionsEncoder::bson_encode(model); });
    const double bsonDecode = bestSeconds(3, [&] { fromBson = JsonKTLDefinitionsDecoder::bson_decode(bson); });
    std::printf("BSON: %zu bytes (the Python standard library reads no BSON)\n", bson.size());
    line("korvid bson_encode / bson_decode", static_cast<double>(bson.size()), bsonEncode, bsonDecode, same(fromBson));

    std::string xml;
    std::shared_ptr<KTLDefinitions> fromXml;
    const double xmlEncode = bestSeconds(3, [&] { xml = XmlKTLDefinitionsEncoder::to_string(model, -1); });
    const double xmlDecode = bestSeconds(3, [&] { fromXml = XmlKTLDefinitionsDecoder::from_string(xml); });
    std::printf("XML text: %zu bytes\n", xml.size());
    line("korvid to_string / from_string", static_cast<double>(xml.size()), xmlEncode, xmlDecode, same(fromXml));
    double parse = 0, write = 0;
    if (pythonTimes("import xml.etree.ElementTree as ET\n"
                    "text = open(sys.argv[1], encoding='utf-8').read()\n"
                    "parse, root = best(lambda: ET.fromstring(text))\n"
                    "write, _ = best(lambda: ET.tostring(root, encoding='unicode'))\n"
                    "print(write, parse)\n",
                    xml, write, parse))
        line("Python ET.tostring / ET.fromstring", static_cast<double>(xml.size()), write, parse, "");
    return 0;
}
