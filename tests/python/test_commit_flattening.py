"""Whole commit databases from Python: flattening one commit's state into
another commit database, converting it to a flat database, the tree of
commits and its layout on a grid, over a file and in memory."""
import threading
import time

import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, at, commit, documents, new_database, order

Error = korvid.KorvidError
Node = korvid.CommitNode
GridBuilder = korvid.CommitNodeGridBuilder


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=["file", "memory"])
def db(request, tmp_path, shop):
    database = new_database(shop, str(tmp_path / "source.db") if request.param == "file" else None)
    yield database
    database.close()


class Recorder(korvid.StepperDelegate):
    def __init__(self):
        self.steps = []

    def step(self, action, percent):
        self.steps.append((action, percent))


def history(db, shop):
    """Two orders with a picture each, one renamed later, and a blob no
    document refers to; the last commit's id."""
    keys = [shop.orders.create_key() for _ in range(2)]
    pictures = [db.create_blob_from_buffer(data) for data in (b"first picture", b"second picture")]
    db.create_blob_from_buffer(b"referenced by no document")
    first = commit(db, INVALID, "first", [(shop.orders, k, order("o%d" % i, i, p))
                                          for i, (k, p) in enumerate(zip(keys, pictures))])
    return commit(db, first, "rename", [(shop.orders, keys[0], at("label"), "renamed")])


def test_flatten_into_a_new_commit_database(db, shop, tmp_path):
    last = history(db, shop)
    target = korvid.CommitDatabase.create(str(tmp_path / "flat.db"))
    recorder = Recorder()
    flattener = korvid.CommitDatabaseFlattener(1, x=2)
    info = flattener.flatten(db, last, target, "flat", progress=recorder)
    assert type(info) is korvid.DatabaseTransferInfo and (info.documents, info.blobs) == (2, 2)
    (flat,) = target.commit_ids()
    header = target.commit_header(flat)
    assert (header.label(), header.commit_type(), header.parent_commit_id()) == ("flat", "Mutations", INVALID)
    assert target.definitions_hexdigest() == db.definitions_hexdigest()
    assert len(target.blob_ids()) == 2 and target.blob_ids() < db.blob_ids()
    source_state = Builder.state(db, last).attachment_getting()
    target_state = Builder.state(target, flat).attachment_getting()
    assert documents(target_state, shop.orders) == documents(source_state, shop.orders)
    actions = [action for action, _ in recorder.steps]
    assert actions[0] == "Copying Blobs ..." and actions[-1] == "Copying Documents ..."
    assert recorder.steps[-1][1] == 1.0

    # The same object again, into a target with history: one more root.
    again = flattener.flatten(source=db, commit_id=INVALID, target=target, label="empty")
    assert (again.documents, again.blobs) == (0, 0)
    flattener.flatten(db, last, target, "again")
    assert len(target.commit_ids()) == 2
    assert all(target.commit_header(c).parent_commit_id() == INVALID for c in target.commit_ids())
    target.close()


def test_convert_to_a_flat_database(db, shop, tmp_path):
    last = history(db, shop)
    flat = korvid.Database.create(str(tmp_path / "flat.db"))
    recorder = Recorder()
    info = korvid.CommitDatabaseToDatabaseConverter().convert(db, last, flat, recorder)
    assert repr(info) == "DatabaseTransferInfo(documents=2, blobs=2)"
    assert documents(flat, shop.orders) == documents(Builder.state(db, last).attachment_getting(), shop.orders)
    assert len(flat.blob_ids()) == 2
    assert recorder.steps[0][0] == "Copying Blobs ..." and recorder.steps[-1] == ("Copying Documents ...", 1.0)
    renamed = [d.at("label") for d in documents(flat, shop.orders).values()]
    assert sorted(renamed) == ["o1", "renamed"]
    # An earlier commit, into another flat database in memory.
    first = db.commit_header(last).parent_commit_id()
    memory = korvid.Database.create_in_memory()
    korvid.CommitDatabaseToDatabaseConverter().convert(source=db, commit_id=first, target=memory)
    assert sorted(d.at("label") for d in documents(memory, shop.orders).values()) == ["o0", "o1"]


def test_flatten_and_convert_refusals(db, shop):
    last = history(db, shop)
    target, flat = new_database(shop), korvid.Database.create_in_memory()
    flattener, converter = korvid.CommitDatabaseFlattener(), korvid.CommitDatabaseToDatabaseConverter()
    for progress in (42, object(), Recorder):
        with pytest.raises(TypeError, match="^progress must be a StepperDelegate or None$"):
            flattener.flatten(db, last, target, "x", progress)
        with pytest.raises(TypeError, match="^progress must be a StepperDelegate or None$"):
            converter.convert(db, last, flat, progress=progress)
    assert target.commit_ids() == set() and target.blob_ids() == set() and flat.blob_ids() == set()
    for call in (lambda: flattener.flatten(db, last, flat, "x"), lambda: flattener.flatten(db, "abc", target, "x"),
                 lambda: flattener.flatten(db, last, target), lambda: flattener.flatten(db, last, target, b"x"),
                 lambda: converter.convert(db, last, target), lambda: converter.convert(flat, last, flat),
                 lambda: converter.convert(db.commit_databasing(), last, flat)):
        with pytest.raises(TypeError):
            call()
    unknown = korvid.ValueCommitId("ab" * 20)
    with pytest.raises(Error, match=unknown.encoded()):
        converter.convert(db, unknown, flat)
    with pytest.raises(Error, match=unknown.encoded()):
        flattener.flatten(db, unknown, target, "x")
    assert target.commit_ids() == set()


def test_a_raising_delegate_is_ignored(db, shop):
    last = history(db, shop)

    class Failing(korvid.StepperDelegate):
        def step(self, action, percent):
            raise ValueError("ignored")
    target = new_database(shop)
    assert korvid.CommitDatabaseFlattener().flatten(db, last, target, "flat", Failing()).documents == 2
    assert korvid.CommitDatabaseToDatabaseConverter().convert(db, last, korvid.Database.create_in_memory(),
                                                               Failing()).blobs == 2


def labelled(tree):
    """label: [labels of the children, sorted], for every node below `tree`
    (children of equal timestamps come in no fixed order)."""
    out, stack = {}, [tree]
    while stack:
        node = stack.pop()
        children = node.children()
        out[node.header().label()] = sorted(child.header().label() for child in children)
        stack.extend(children)
    return out


def test_the_tree_of_commits(db, shop):
    root = Node.build(db)
    header = root.header()
    assert (header.label(), header.commit_id(), header.parent_commit_id(), header.timestamp()) == \
        ("Root", INVALID, INVALID, 0.0)
    assert root.children() == []
    key = shop.orders.create_key()
    a = commit(db, INVALID, "A", [(shop.orders, key, order("a", 1))])
    b = commit(db, a, "B", [(shop.orders, key, at("count"), 2)])
    db.merge_commit("M", b, commit(db, INVALID, "other", [(shop.name, key.to_parent_key(), "x")]))
    tree = Node.build(commit_database=db)
    # A Merge commit hangs from its parent alone.
    assert labelled(tree) == {"Root": ["A", "other"], "A": ["B"], "B": ["M"], "M": [], "other": []}
    assert tree.children()[0] is not tree.children()[0]
    for call in (Node, lambda: Node.build(db.commit_databasing()), lambda: GridBuilder.build(db)):
        with pytest.raises(TypeError):
            call()


def test_the_tree_refuses_a_history_whose_parent_is_not_stored(db, shop):
    key = shop.name.create_key()
    a = commit(db, INVALID, "a", [(shop.name, key, "a")])
    b = commit(db, a, "b", [(shop.name, key, "b")])
    commit(db, b, "c", [(shop.name, key, "c")])
    commit(db, INVALID, "other", [(shop.name, shop.name.create_key(), "x")])
    db.commit_databasing().delete_commit(a)  # the facade deletes heads only
    # A korvid error naming a and its child, not a tree without b and c.
    with pytest.raises(Error) as raised:
        Node.build(db)
    error = korvid.Error.parse(str(raised.value))
    assert (error.component(), error.domain(), error.code()) == ("Korvid.CommitNode", "CommitErrors", 0)
    assert error.message() == f"Missing commit {a.encoded()}. Commit {b.encoded()} needs it."


def test_the_grid_of_an_example(db, shop):
    key = shop.orders.create_key()
    made = {}

    def make(label, parent):
        made[label] = commit(db, made.get(parent, INVALID), label, [(shop.orders, key, order(label, len(made)))])
        time.sleep(0.002)  # children are ordered by timestamp
    for label, parent in [("A", None), ("B", "A"), ("C", "A"), ("D", None)]:
        make(label, parent)
    layout = GridBuilder.build(Node.build(db))
    cells = layout.nodes()
    assert len(cells) == 5 and cells[INVALID].commit_id() == INVALID
    assert all(type(k) is korvid.ValueCommitId for k in cells)
    places = {label: (cells[made[label]].row(), cells[made[label]].column()) for label in made}
    assert places == {"A": (1, 0), "B": (2, 0), "C": (2, 1), "D": (1, 2)}
    assert (layout.row_max(), layout.column_max()) == (2, 2)
    root = layout.root()
    assert root.parent() is None and (root.row(), root.column()) == (0, 0) and root.commit_id() == INVALID
    a, c = cells[made["A"]], cells[made["C"]]
    assert c.parent().commit_id() == made["A"] and a.child_count() == 2 and a.has_children()
    assert not cells[made["B"]].has_children() and cells[made["B"]].child_count() == 0
    assert [child.commit_id() for child in a.children()] == [made["B"], made["C"]]
    assert c.header().label() == "C"

    # A cell kept alone keeps its subtree, not its ancestors.
    del layout, cells, root, a
    assert c.parent() is None and (c.row(), c.column(), c.children()) == (2, 1, [])
    assert c.header().label() == "C"
    for cls in (korvid.CommitNodeGrid, GridBuilder):
        with pytest.raises(TypeError):
            cls()


def test_a_layout_of_one_commit(db, shop):
    only = commit(db, INVALID, "only", [(shop.name, shop.name.create_key(), "x")])
    layout = GridBuilder.build(commit_node=Node.build(db))
    assert (layout.row_max(), layout.column_max()) == (1, 0)
    assert set(layout.nodes()) == {INVALID, only}
    # A layout from an inner node starts its rows there.
    inner = GridBuilder.build(Node.build(db).children()[0])
    assert inner.root().commit_id() == only and (inner.row_max(), inner.column_max()) == (0, 0)


def test_a_long_history_lays_out_on_a_small_stack(shop):
    """Neither the walks nor the teardown of the trees recurse per commit:
    10^5 generations on a thread of 256 KiB of stack."""
    db = new_database(shop)
    first = commit(db, INVALID, "first", [(shop.name, shop.name.create_key(), "x")])
    parent, count = first, 100000
    for _ in range(count - 1):
        parent = db.disable_commit("d", parent, first)
    outcome = []

    def build():
        tree = Node.build(db)
        layout = GridBuilder.build(tree)
        outcome.append((layout.row_max(), layout.column_max(), len(layout.nodes())))
        deepest = layout.nodes()[parent]
        del tree, layout
        outcome.append(deepest.row())
    threading.stack_size(256 * 1024)
    try:
        worker = threading.Thread(target=build)
        worker.start()
        worker.join()
    finally:
        threading.stack_size(0)
    assert outcome == [(count, 0, count + 1), count]
