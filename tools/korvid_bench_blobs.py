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

    python3 tools/korvid_bench_blobs.py memory [--sizes 1,4] [--rows ROW,...]
        [--build FOLDER] [--folder FOLDER]

prints what storing a large blob holds: the peak resident memory (VmHWM,
each figure in a fresh process) and the time of each way a blob of each size
(in GiB) goes into a database file, next to a plain write of the same bytes
to a file in 16 MiB pieces and a plain copy of the source file. The rows:
buffer (create_blob_from_buffer of one buffer; the peak is also given
beyond the buffer, which the process held before), stream (the same bytes
appended in 16 MiB pieces), copy (DatabaseCopier from a flat file holding
the blob into a new file), fetch (CommitSynchronizer "Fetch" of a commit
that refers to the blob, file to file) and served (the same fetch from a
CommitDatabaseServer on a UNIX socket, in a process of its own, whose peak
is given too). --build names the build folder whose module is measured
(this tree's build/ by default); --folder where the files go (a temporary
folder by default, removed at the end).
"""
import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SIZE = 64 * 2 ** 20


def timings():
    import korvid
    from korvid_bench_python import best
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


# --- what storing a large blob holds ---------------------------------------

GIB = 2 ** 30
MIB = 2 ** 20
PIECE = 16 * MIB
ROWS = ("buffer", "stream", "copy", "fetch", "served")
CHILD_TIMEOUT = 3600


def status(pid="self"):
    """VmRSS and VmHWM of a process, in bytes."""
    found = {}
    with open(f"/proc/{pid}/status") as lines:
        for line in lines:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                found[name] = int(value.split()[0]) * 1024
    return found


def reset_peak():
    # Writing 5 sets the peak back to what the process holds now.
    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")


def patterned(size):
    """size bytes that differ from piece to piece, every page touched."""
    piece = bytes(range(256)) * (PIECE // 256)
    out = bytearray(size)
    for offset in range(0, size, PIECE):
        length = min(PIECE, size - offset)
        out[offset:offset + length] = piece[:length]
        out[offset:offset + 8] = struct.pack("<Q", offset)
    return out


def pieces(size):
    piece = bytearray(bytes(range(256)) * (PIECE // 256))
    for offset in range(0, size, PIECE):
        length = min(PIECE, size - offset)
        piece[0:8] = struct.pack("<Q", offset)
        yield offset, memoryview(piece)[:length]


def schema(korvid):
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-0000000000b1"), "Bench")
    definitions = korvid.Definitions()
    holder = definitions.create_concept(space, "Holder")
    picture = korvid.TypeStructureDescriptor("Picture")
    picture.add_field("blob", korvid.Type.BLOB_ID)
    structure = definitions.create_structure(space, picture)
    attachment = definitions.create_attachment(space, "pictures", holder, structure)
    return definitions.const(), attachment


def streamed(korvid, database, size):
    stream = database.blob_stream_create(korvid.BlobLayout("uchar", 1), size)
    for _, piece in pieces(size):
        database.blob_stream_append(stream, korvid.ValueBlob(piece))
    return database.blob_stream_close(stream)


def setup(kind, path, size):
    """The source file of a copy (flat) or of a fetch (a commit that refers
    to the blob)."""
    import korvid
    if kind == "flat":
        database = korvid.Database.create(path)
        database.begin_transaction()
        streamed(korvid, database, size)
        database.commit()
        database.close()
        return
    definitions, attachment = schema(korvid)
    database = korvid.CommitDatabase.create(path)
    database.extend_definitions(definitions)
    blob_id = streamed(korvid, database, size)
    state = korvid.CommitMutableState(korvid.CommitStateBuilder.initial_state(database))
    state.attachment_mutating().set(attachment, attachment.create_key(), {"blob": blob_id})
    database.commit_mutations("blob", state)
    database.close()


def measured(row, folder, size):
    """One row in this process: prints its peak, what it held before, and
    its seconds."""
    import korvid
    target = os.path.join(folder, "target.db")
    before = 0
    if row == "buffer":
        buffer = patterned(size)
        database = korvid.Database.create(target)
        database.begin_transaction()
        reset_peak()
        before = status()["VmRSS"]
        start = time.perf_counter()
        database.create_blob_from_buffer(buffer)
        database.commit()
    elif row == "stream":
        database = korvid.Database.create(target)
        database.begin_transaction()
        start = time.perf_counter()
        streamed(korvid, database, size)
        database.commit()
    elif row == "copy":
        source = korvid.Database.open(os.path.join(folder, "flat.db"), readonly=True)
        database = korvid.Database.create(target)
        start = time.perf_counter()
        assert korvid.DatabaseCopier().copy(source, database).blobs == 1
    elif row in ("fetch", "served"):
        source = (korvid.CommitDatabase.connect_local(os.path.join(folder, "socket")) if row == "served"
                  else korvid.CommitDatabase.open(os.path.join(folder, "commits.db")))
        database = korvid.CommitDatabase.create(target)
        start = time.perf_counter()
        korvid.CommitSynchronizer(source.commit_databasing(), database.commit_databasing(), "Fetch").sync()
        assert len(database.blob_ids()) == 1
    elif row == "write":
        with open(target, "wb") as out:
            start = time.perf_counter()
            for _, piece in pieces(size):
                out.write(piece)
            out.flush()
    elif row == "file copy":
        start = time.perf_counter()
        shutil.copyfile(os.path.join(folder, "flat.db"), target)
    seconds = time.perf_counter() - start
    print(status()["VmHWM"], before, seconds, flush=True)


def serve(path, socket_path):
    """A commit database server until stdin closes; prints its peak then."""
    import korvid
    socket = korvid.Socket.create_passive_local(socket_path)
    cancelation = korvid.Cancelation()
    server = korvid.CommitDatabaseServer(path, socket, korvid.LoggerNull().logging(), cancelation)
    server.start()
    print("ready", flush=True)
    import threading
    threading.Thread(target=lambda: (sys.stdin.readline(), cancelation.cancel()), daemon=True).start()
    while not cancelation.requested():
        server.step(1)
    server.finish_before(5)
    print(status()["VmHWM"], flush=True)


def child(environment, *arguments):
    done = subprocess.run([sys.executable, os.path.abspath(__file__), *arguments], env=environment,
                          capture_output=True, text=True, timeout=CHILD_TIMEOUT)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        return None
    return done.stdout.split()


def memory(arguments):
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="1")
    parser.add_argument("--rows", default=",".join(ROWS + ("write", "file copy")))
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--folder")
    options = parser.parse_args(arguments)
    environment = dict(os.environ, PYTHONPATH=os.path.join(os.path.abspath(options.build), "korvid_python"))
    rows = options.rows.split(",")
    folder = options.folder or tempfile.mkdtemp(prefix="korvid-bench-blobs-")
    os.makedirs(folder, exist_ok=True)
    print(f"{'row':10} {'GiB':>4} {'peak MiB':>9} {'beyond MiB':>10} {'seconds':>8} {'server MiB':>10}")
    try:
        for gib in options.sizes.split(","):
            size = int(float(gib) * GIB)
            if "copy" in rows or "file copy" in rows:
                child(environment, "setup", "flat", os.path.join(folder, "flat.db"), str(size))
            if "fetch" in rows or "served" in rows:
                child(environment, "setup", "commits", os.path.join(folder, "commits.db"), str(size))
            for row in rows:
                server = None
                if row == "served":
                    server = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve",
                                               os.path.join(folder, "commits.db"), os.path.join(folder, "socket")],
                                              env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                              text=True)
                    server.stdout.readline()
                figures = child(environment, "measured", row, folder, str(size))
                served_peak = ""
                if server is not None:
                    server.stdin.close()
                    served_peak = "%10.0f" % (int(server.stdout.readline()) / MIB)
                    server.wait(timeout=60)
                for name in ("target.db", "target.db-journal", "socket"):
                    if os.path.exists(os.path.join(folder, name)):
                        os.remove(os.path.join(folder, name))
                if figures is None:
                    print(f"{row:10} {gib:>4} failed")
                    continue
                peak, before, seconds = int(figures[0]), int(figures[1]), float(figures[2])
                beyond = "%10.0f" % ((peak - before) / MIB) if before else " " * 10
                print(f"{row:10} {gib:>4} {peak / MIB:9.0f} {beyond} {seconds:8.2f} {served_peak}", flush=True)
            for name in ("flat.db", "commits.db"):
                if os.path.exists(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
    finally:
        if not options.folder:
            shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "memory":
        memory(sys.argv[2:])
    elif len(sys.argv) > 1 and sys.argv[1] == "setup":
        setup(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif len(sys.argv) > 1 and sys.argv[1] == "measured":
        measured(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif len(sys.argv) > 1 and sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3])
    else:
        timings()


if __name__ == "__main__":
    main()
