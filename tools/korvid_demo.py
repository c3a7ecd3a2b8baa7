"""A short tour of the Python module: types, their texts and digests, and a
runtime error read back into its parts."""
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
