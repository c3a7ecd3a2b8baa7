"""A short tour of the Python module: types, their texts and digests, typed
values checked on the way in, and a runtime error read back into its parts."""
import korvid

T = korvid.Type

print("korvid", korvid.version(), "on the runtime", korvid.korvid_version())
scores = korvid.TypeMap(T.STRING, korvid.TypeSet(T.INT32))
print("type:", scores, "- keys", scores.key_type(), "- elements", scores.element_type())
print("digest:", T.hexdigest(scores))
print("sized:", T.is_sized(korvid.TypeMat(T.DOUBLE, 3, 3)), "/", T.is_sized(scores))
print("order:", sorted([T.STRING, T.INT8, T.ANY, T.BOOL]))

colour = korvid.TypeEnumerationDescriptor("Colour", documentation="the colours we paint")
for case in ("red", "green", "blue"):
    colour.add_case(case)
print("enum descriptor:", colour)

try:
    korvid.TypeKey(T.INT64)
except korvid.KorvidError as exc:
    error = korvid.Error.parse(str(exc))
    print("refused:", error.component(), error.domain(), error.code(), "-", error.message())

# Values: Python data goes in only where it fits the type.
roster = korvid.ValueMap(scores, {"alice": {3, 1}, "bob": set()})
print("value:", roster, "- alice", roster["alice"], "-", len(korvid.Value.encode(roster)), "bytes encoded")
print("as JSON:", korvid.Value.json_encode(roster), "- digest", korvid.Value.hexdigest(roster))
print("back to Python:", korvid.Value.dumps(roster))
print("deduced:", korvid.Value.deduce([1, 2, 3]).type())
try:
    roster["carol"] = {"seven"}
except korvid.KorvidError as exc:
    print("refused:", korvid.Error.parse(str(exc)).message())
