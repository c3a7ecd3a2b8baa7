"""Cost of the blob classes from Python, next to the standard library.

Run with the test interpreter, as the other benchmarks of this folder:
    build/python/korvid_pytest tools/korvid_bench_blobs.py
Prints, best of 5 runs in milliseconds, over 64 MiB: filling a
BlobArrayBuilder through its memoryview and building the blob, next to
filling a bytearray and taking bytes of it; a BlobArray over that blob read
through memoryview (hashlib.sha1 of it), next to sha1 of the bytes; the
same for a region of a blob pack; the SHA-256 of the blob by HashSHA256.hash
next to hashlib.sha256; and 10^5 Float16.from_float calls next to
struct.pack('<e').
"""
import hashlib
import os
import struct

import korvid
from korvid_bench_python import best  # this script's folder is on the path

SIZE = 64 * 2 ** 20


def main():
    source = os.urandom(SIZE)
    layout = korvid.BlobLayout("uchar", 1)

    def build_blob():
        builder = korvid.BlobArrayBuilder(layout, SIZE)
        view = memoryview(builder)
        view[:] = source
        view.release()
        return builder.build()

    def build_bytes():
        buffer = bytearray(SIZE)
        buffer[:] = source
        return bytes(buffer)

    blob = build_blob()
    assert bytes(blob) == source
    blob_array = korvid.BlobArray.from_blob(layout, blob)
    descriptor = korvid.BlobPackDescriptor()
    descriptor.add_region("data", layout, SIZE)
    pack_builder = korvid.BlobPackBuilder(descriptor)
    pack_builder.copy("data", source)
    pack = korvid.BlobPack.from_blob(pack_builder.build())
    region = pack["data"]

    rows = [
        ("build 64 MiB", build_blob, "bytearray + bytes", build_bytes),
        ("BlobArray sha1", lambda: hashlib.sha1(memoryview(korvid.BlobArray.from_blob(layout, blob))).digest(),
         "sha1 of bytes", lambda: hashlib.sha1(source).digest()),
        ("pack region sha1", lambda: hashlib.sha1(memoryview(pack["data"])).digest(),
         "sha1 of bytes", lambda: hashlib.sha1(source).digest()),
        ("HashSHA256.hash", lambda: korvid.HashSHA256.hash(blob),
         "hashlib.sha256", lambda: hashlib.sha256(source).hexdigest()),
    ]
    assert hashlib.sha1(memoryview(blob_array)).digest() == hashlib.sha1(memoryview(region)).digest()
    floats = [i * 0.37 for i in range(10 ** 5)]
    pack_half = struct.Struct("<e").pack
    rows.append(("Float16.from_float 1e5", lambda: [korvid.Float16.from_float(f) for f in floats],
                 "struct.pack('<e') 1e5", lambda: [pack_half(f) for f in floats]))
    for name, ours, other, theirs in rows:
        mine, peer = best(ours), best(theirs)
        print(f"{name:24} {mine:9.2f} ms   {other:22} {peer:9.2f} ms   ratio {mine / peer:5.2f}")


if __name__ == "__main__":
    main()
