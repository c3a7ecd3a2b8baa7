"""The main job of korvid from Python, end to end: KTL text becomes a
registry; documents are committed to a commit database on a file; two
branches are merged and their conflict resolved; the file is served on a
UNIX socket, read remotely and synchronized back into a local copy.
Everything lives in a temporary folder, removed at the end, and every wait
is bounded."""
import os
import shutil
import socket
import sys
import tempfile
import threading

import korvid

KTL = '''
namespace Weather {6b6f7276-6964-4465-6d6f-000000000001} {
    """A place where the weather is measured."""
    concept Site;

    """What a site measures, and where."""
    struct Station {
        string name;
        double altitude = 0.0;
        set<string> tags = {"manual"};
    };

    attachment<Site, Station> station;
};
'''


def step(title):
    print(f"\n== {title}")


def registry_from_ktl():
    step("KTL text to a registry")
    builder = korvid.KTLBuilder()
    builder.append("weather.ktl", KTL)
    report, _, definitions = builder.parse()
    if report.has_error():
        sys.exit("\n".join(map(str, report.errors())))
    for declared in definitions.types():
        print(f"  {type(declared).__name__[4:].lower()} {declared}")
    (station,) = definitions.attachments()
    print(f"  attachment {station.identifier()}: key {station.key_type()}, document {station.document_type()}")
    return definitions, station


def documents(state, attachment):
    getting = state.attachment_getting()
    return {key: getting.get(attachment, key).unwrap() for key in getting.keys(attachment)}


def show(state, attachment, indent="  "):
    for document in documents(state, attachment).values():
        print(f"{indent}{document.at('name')}: {document.at('altitude')} m, tags {sorted(document.at('tags'))}")


def commit_documents(path, definitions, station):
    step("Documents committed to a commit database on a file")
    database = korvid.CommitDatabase.create(path)
    database.extend_definitions(definitions)
    store = korvid.CommitStore()
    store.use(database)
    lautaret, ventoux = station.create_key(), station.create_key()
    store.dispatch_set("add Lautaret", station, lautaret,
                       {"name": "Col du Lautaret", "altitude": 2058.0, "tags": {"alpine"}})
    store.dispatch_set("add Ventoux", station, ventoux, {"name": "Mont Ventoux", "altitude": 1909.0})
    print(f"  {os.path.basename(path)} holds {len(database.commit_ids())} commits; the last one, "
          f"{database.commit_header(store.state().commit_id()).label()!r}, sees:")
    show(store.state(), station, "    ")
    return database, store, lautaret


def branch_and_merge(database, store, station, lautaret):
    step("A branch, a merge and its conflict resolved")
    root = store.state().commit_id()
    altitude = korvid.Path.from_field("altitude").const()
    store.dispatch_update("surveyed", station, lautaret, altitude, 2057.5)
    ours = store.state().commit_id()
    store.use_commit(root)
    store.dispatch_update("from the map", station, lautaret, altitude, 2060.0)
    theirs = store.state().commit_id()
    print(f"  two branches off {database.commit_header(root).label()!r}: heads "
          f"{sorted(database.commit_header(c).label() for c in database.head_commit_ids())}")
    merge = database.merge_commit("merge the map", ours, theirs)
    analysis = korvid.CommitMergeAnalyzer.analyze_merge(database, merge)
    for conflict in analysis.conflicts():
        print(f"  conflict at {conflict.path()}: base {conflict.base_value().get()}, ours "
              f"{conflict.ours_value().get()}, theirs {conflict.theirs_value().get()}, merged "
              f"{conflict.merged_value().get()}")
    decrees = [korvid.CommitMergeResolution(c, c.ours_value().get()) for c in analysis.conflicts()]
    resolved = korvid.CommitMergeAnalyzer.reconcile(database, merge, decrees, "keep the survey")
    print(f"  resolved by {database.commit_header(resolved).label()!r}, one head left: "
          f"{database.head_commit_ids() == {resolved}}")
    show(korvid.CommitStateBuilder.state(database, resolved), station)
    return resolved


class Served:
    """The file served on a UNIX socket, its step loop on a thread."""

    def __init__(self, path, folder):
        self.address = os.path.join(folder, "socket")
        self.logger = korvid.LoggerReport()
        self.server = korvid.CommitDatabaseServer(path, korvid.Socket.create_passive_local(self.address),
                                                  self.logger.logging(), korvid.Cancelation())
        self.server.start()
        self.stopping = threading.Event()
        self.driver = threading.Thread(target=self.drive, daemon=True)
        self.driver.start()

    def drive(self):
        # A False step is an accept that failed (out of descriptors, say) and
        # is logged; the server still serves, so the loop steps on until
        # stop() ends it.
        while not self.stopping.is_set():
            self.server.step(1)

    def stop(self):
        self.stopping.set()
        # A client that leaves at once ends the current wait of the step.
        with socket.socket(socket.AF_UNIX) as wake:
            wake.settimeout(2)
            try:
                wake.connect(self.address)
            except OSError:
                pass
        self.driver.join(5)
        return self.server.finish_before(5)


def serve_read_and_sync(path, folder, station, resolved):
    step("Served on a UNIX socket, read remotely, synchronized into a local copy")
    served = Served(path, folder)
    try:
        print(f"  server: {served.logger.messages()[-1].split(':', 1)[1]}")
        remote = korvid.CommitDatabase.connect_local(served.address)
        print(f"  remote read: {len(remote.commit_ids())} commits, head {remote.commit_header(resolved).label()!r}")
        show(korvid.CommitStateBuilder.state(remote, resolved), station, "    ")
        copy_path = os.path.join(folder, "copy.db")
        copy = korvid.CommitDatabase.create(copy_path)
        info = korvid.CommitSynchronizer(remote.commit_databasing(), copy.commit_databasing(), "Fetch").sync()
        print(f"  synchronized: {info.need_transmit()}; {os.path.basename(copy_path)} holds "
              f"{len(copy.commit_ids())} commits, the same as the server: {copy.commit_ids() == remote.commit_ids()}")
        show(korvid.CommitStateBuilder.state(copy, resolved), station, "    ")
        copy.close()
        remote.close()
    finally:
        left = served.stop()
    print(f"  server stopped, {left} client threads left")


def main():
    print("korvid", korvid.version(), "on the runtime", korvid.korvid_version())
    folder = tempfile.mkdtemp(prefix="korvid-demo-", dir="/tmp")
    try:
        definitions, station = registry_from_ktl()
        path = os.path.join(folder, "weather.db")
        database, store, lautaret = commit_documents(path, definitions, station)
        resolved = branch_and_merge(database, store, station, lautaret)
        store.close()
        database.close()
        serve_read_and_sync(path, folder, station, resolved)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
