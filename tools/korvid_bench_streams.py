"""Cost of the typed stream calls from Python, next to the standard library.

Run with the test interpreter, which has korvid and korvid_testing built in:
    build/python/korvid_pytest tools/korvid_bench_streams.py
Prints, best of 5 runs in milliseconds: 10^6 write_int64 calls on a binary
encoding, then 10^6 read_int64 calls on its decoding, next to
struct.pack_into / struct.unpack_from in the same Python loop; write_doubles
of a list of 10^6 floats next to array('d', L).tobytes(); read_doubles(10**6)
next to array('d').frombytes(b) and a plain copy of the same 8 MB (memcpy
bandwidth); and the memory blocks one read_doubles leaves allocated.
"""
import array
import struct
import sys

import korvid
import korvid_testing as t
from korvid_bench_python import best  # this script's folder is on the path

N = 10**6


def binary_codec():
    codec = getattr(korvid, "Codec", None)
    if codec is not None:
        return codec.STREAM_BINARY
    # The value classes stand in until their binding files exist.
    t.install_stand_ins()
    return t.codec("StreamBinary")


def main():
    codec = binary_codec()
    values = list(range(-N // 2, N // 2))
    floats = [i * 0.5 for i in range(N)]

    def write_int64():
        encoding = codec.create_encoder()
        write = encoding.write_int64
        for v in values:
            write(v)
        return encoding.end_encoding()

    def pack_into():
        buffer = bytearray(8 * N)
        pack = struct.pack_into
        offset = 0
        for v in values:
            pack("<q", buffer, offset, v)
            offset += 8
        return buffer

    blob = write_int64()
    packed = bytes(pack_into())

    def read_int64():
        read = codec.create_decoder(blob).read_int64
        for _ in range(N):
            read()

    def unpack_from():
        unpack = struct.unpack_from
        for offset in range(0, 8 * N, 8):
            unpack("<q", packed, offset)

    def write_doubles():
        encoding = codec.create_encoder()
        encoding.write_doubles(floats, N)
        return encoding.end_encoding()

    def array_tobytes():
        return array.array("d", floats).tobytes()

    doubles = write_doubles()
    raw = array_tobytes()

    def read_doubles():
        return codec.create_decoder(doubles).read_doubles(N)

    def array_frombytes():
        a = array.array("d")
        a.frombytes(raw)
        return a

    def copy():
        return bytearray(raw)

    rows = [
        ("write_int64 x 10^6", best(write_int64), "struct.pack_into", best(pack_into)),
        ("read_int64 x 10^6", best(read_int64), "struct.unpack_from", best(unpack_from)),
        ("write_doubles(L, 10^6)", best(write_doubles), "array('d', L).tobytes()", best(array_tobytes)),
        ("read_doubles(10^6)", best(read_doubles), "array('d').frombytes(b)", best(array_frombytes)),
        ("read_doubles(10^6)", best(read_doubles), "copy of 8 MB (memcpy)", best(copy)),
    ]
    for name, ours, other, theirs in rows:
        print(f"{name:24} {ours:9.2f} ms   {other:26} {theirs:9.2f} ms   ratio {ours / theirs:5.2f}")
    megabytes = 8 * N / 1e6
    print(f"read_doubles bandwidth {megabytes / best(read_doubles) :.2f} GB/s, copy {megabytes / best(copy):.2f} GB/s")

    # Python objects per element: the blocks a read leaves allocated.
    decoder = codec.create_decoder(doubles)
    before = sys.getallocatedblocks()
    vec = decoder.read_doubles(N)
    print(f"blocks allocated by one read_doubles(10^6): {sys.getallocatedblocks() - before}")
    del vec


if __name__ == "__main__":
    main()
