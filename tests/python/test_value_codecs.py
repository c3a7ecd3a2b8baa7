"""The codec, digest and id-collection statics of korvid.Value, as far as they
need no class of a later binding (definitions, streams, hashing)."""
import xml.etree.ElementTree

import pytest

import korvid

V = korvid.Value
T = korvid.Type


def test_encode():
    blob = V.encode(korvid.ValueInt32(7))
    assert type(blob) is korvid.ValueBlob and blob.encoded() == b"\x07\x00\x00\x00"
    assert V.encode(value=korvid.ValueString("ab")).size() > 2
    with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
        V.encode(7)
    with pytest.raises(TypeError):
        V.encode(korvid.ValueInt32(7), stream_codec_instancing=None)


def test_text_forms():
    assert V.json_encode(korvid.ValueString("a")) == '"a"'
    assert V.json_encode(korvid.ValueInt8(3), 2) == "3"
    assert V.to_xml_string(korvid.ValueInt8(3)).endswith("<int8>3</int8>")
    for encoder in (V.json_encode, V.to_xml_string):
        with pytest.raises(RuntimeError, match="not a Korvid value|must be a Korvid value"):
            encoder("a")
        with pytest.raises(TypeError):
            encoder(korvid.ValueInt8(3), "2")


@pytest.mark.parametrize("text", ["a\x00", "\x01", "\x0b\x0c", "\x1f", "\ufffe", "x\uffff"])
def test_xml_refuses_what_xml_forbids(text):
    with pytest.raises(korvid.KorvidError) as caught:
        V.to_xml_string(korvid.ValueString(text))
    error = korvid.Error.parse(str(caught.value))
    assert (error.component(), error.domain(), error.code()) == ("Korvid.XmlValueEncoder", "TypeErrors", 132)


@pytest.mark.parametrize("text", ["\t\n\r", "\x7f\x85", "\ufffd\ufeff\ufffc", "\U0001fffe\U0010ffff", "<&>\"'"])
def test_xml_read_by_other_readers(text):
    root = xml.etree.ElementTree.fromstring(V.to_xml_string(korvid.ValueString(text)).encode())
    assert root.text == text


def test_hexdigest():
    digest = V.hexdigest(korvid.ValueInt32(7))
    assert len(digest) == 40 and digest == digest.lower() and digest == V.hexdigest(value=korvid.ValueInt32(7))
    # The same bytes under another type: the type's runtime id is hashed first.
    assert V.encode(korvid.ValueUInt32(7)).encoded() == V.encode(korvid.ValueInt32(7)).encoded()
    assert V.hexdigest(korvid.ValueUInt32(7)) != digest
    with pytest.raises(TypeError):
        V.hexdigest(korvid.ValueInt32(7), hashing=None)
    with pytest.raises(RuntimeError):
        V.hexdigest(7)


def test_collect_ids():
    assert V.collect_blob_ids(korvid.ValueInt8(1)) == set()
    assert V.collect_blob_ids(korvid.ValueBlobId.INVALID) == set()
    assert V.collect_commit_ids(korvid.ValueCommitId.INVALID) == set()
    commit = korvid.ValueCommitId("ab" * 20)
    ids = V.collect_commit_ids(object=commit)
    assert ids == {commit} and type(next(iter(ids))) is korvid.ValueCommitId
    assert V.collect_blob_ids(commit) == set()
    for collect in (V.collect_blob_ids, V.collect_commit_ids):
        with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
            collect(5)


@pytest.mark.parametrize("call", [
    lambda: V.decode(korvid.ValueBlob(), T.INT8, None),
    lambda: V.decode(b"", T.INT8, None),
    lambda: V.read(T.INT8, None, None),
    lambda: V.write(korvid.ValueInt8(1), None),
    lambda: V.json_decode("1", T.INT8, None),
    lambda: V.json_decode(1, T.INT8, None),
    lambda: V.from_xml_string("<int8>1</int8>", T.INT8, None),
    lambda: V.bson_encode(korvid.ValueInt8(1)),
    lambda: V.bson_decode(korvid.ValueBlob(), None, None),
])
def test_arguments_of_other_classes_are_checked(call):
    with pytest.raises(TypeError):
        call()
