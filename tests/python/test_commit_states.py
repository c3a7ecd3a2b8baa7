"""States of a commit database from Python: korvid.CommitState with its
cache and its traced opcodes, korvid.CommitMutableState and its live
program, korvid.CommitStateBuilder at a commit and at a virtual merge, the
trace classes, and the ids a state or a mutable state refers to."""
import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, at, commit, documents, order
from korvid_served import KINDS, database_of_kind
from korvid_shop import blob, uchar

Error = korvid.KorvidError
State = korvid.CommitState
MutableState = korvid.CommitMutableState


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=KINDS)
def db(request, tmp_path, shop):
    """Every test of a database runs against a file, memory and a server of a file."""
    with database_of_kind(request.param, shop, tmp_path, "states.db") as database:
        yield database


def test_a_state_over_definitions_alone(shop):
    state = State(shop.const)
    assert state.commit_id() == INVALID
    assert state.eval_actions() == [] and state.traced_opcodes() == []
    assert (state.cache_requests(), state.cache_hits(), state.cache_hit_rate()) == (0, 0, 0.0)
    assert state.definitions() is not state.definitions()
    assert state.definitions().hexdigest() == shop.const.hexdigest()
    getting = state.attachment_getting()
    assert type(getting) is korvid.AttachmentGetting and len(getting.keys(shop.orders)) == 0
    for wrong in ((shop.definitions,), (), (state,)):
        with pytest.raises(TypeError):
            State(*wrong)


def test_the_cache_counts_in_single_precision(db, shop):
    alice, bob = shop.orders.create_key(), shop.orders.create_key()
    head = commit(db, INVALID, "two", [(shop.orders, alice, order("a", 1)), (shop.orders, bob, order("b", 2))])
    state = Builder.state(db, commit_id=head)
    getting = state.attachment_getting()
    getting.get(shop.orders, alice)
    getting.get(shop.orders, alice)
    getting.get(shop.orders, bob)
    assert (state.cache_requests(), state.cache_hits()) == (3, 1)
    assert state.cache_hit_rate() == 0.3333333432674408
    # Tracing reads around the cache.
    state.commit_state_tracing().trace(shop.orders, bob)
    state.traced_opcodes()
    assert (state.cache_requests(), state.cache_hits()) == (3, 1)

    fresh = Builder.state(db, head)
    first, second = fresh.cache_preload(), fresh.cache_preload()
    assert isinstance(first, float) and first >= 0.0 and second >= 0.0
    assert round(first * 1e6) == pytest.approx(first * 1e6)
    assert (fresh.cache_requests(), fresh.cache_hits()) == (4, 2)


def test_eval_actions_and_traced_opcodes(db, shop):
    key = shop.orders.create_key()
    party = key.to_parent_key()
    first = commit(db, INVALID, "first", [(shop.orders, key, order("one", 1)), (shop.name, party, "Ann")])
    second = commit(db, first, "second", [(shop.orders, key, at("count"), 2)])
    hidden = db.disable_commit("hide the second", second, second)
    state = Builder.state(db, hidden)
    actions = state.eval_actions()
    assert sorted(action.header().label() for action in actions) == ["first", "second"]
    by_label = {action.header().label(): action for action in actions}
    assert by_label["first"].enabled() is True
    # A disabled commit still counts among the actions, with its opcodes.
    assert by_label["second"].enabled() is False
    assert len(by_label["second"].program().all_opcodes()) == 1
    assert documents(state.attachment_getting(), shop.orders) == {key: order("one", 1)}

    traced = Builder.state(db, second).traced_opcodes()
    # Document by document, attachments in the order of their key types'
    # runtime ids: the order's set and update, the name's set.
    opcodes_of = {shop.orders.runtime_id(): [korvid.ValueOpcodeDocumentSet, korvid.ValueOpcodeDocumentUpdate],
                  shop.name.runtime_id(): [korvid.ValueOpcodeDocumentSet]}
    by_key_type = sorted([(shop.customer.runtime_id(), shop.orders.runtime_id()),
                          (shop.party.runtime_id(), shop.name.runtime_id())])
    expected = [(attachment, kind) for _, attachment in by_key_type for kind in opcodes_of[attachment]]
    assert [(opcode.key().attachment_runtime_id(), type(opcode)) for opcode in traced] == expected


def test_a_mutable_state_records_a_live_program(db, shop):
    key = shop.orders.create_key()
    base = Builder.state(db, commit(db, INVALID, "base", [(shop.orders, key, order("base", 0))]))
    one, two = MutableState(base), MutableState(commit_state=base)
    assert one.commit_state().commit_id() == base.commit_id()
    program = one.mutations()
    assert program.all_opcodes() == []
    one.attachment_mutating().update(shop.orders, key, at("count"), 1)
    # The program taken earlier shows the mutation made later.
    assert len(program.all_opcodes()) == 1 and two.mutations().all_opcodes() == []
    assert one.attachment_getting().get(shop.orders, key).unwrap() == order("base", 1)
    assert two.attachment_getting().get(shop.orders, key).unwrap() == order("base", 0)
    assert base.attachment_getting().get(shop.orders, key).unwrap() == order("base", 0)

    programs = one.commit_state_tracing().trace(shop.orders, key).programs()
    assert [p.header() is None for p in programs] == [False, True]
    assert programs[0].header().label() == "base"
    with pytest.raises(TypeError):
        MutableState(one)


def test_traces_of_documents(db, shop):
    key, untouched = shop.orders.create_key(), shop.orders.create_key()
    first = commit(db, INVALID, "first", [(shop.orders, key, order("one", 1))])
    second = commit(db, first, "second", [(shop.orders, key, at("label"), "two")])
    tracing = Builder.state(db, second).commit_state_tracing()
    trace = tracing.trace(attachment=shop.orders, key=key)
    assert type(trace) is korvid.CommitStateTrace
    assert trace.attachment().runtime_id() == shop.orders.runtime_id() and trace.key() == key
    assert type(trace.value()) is korvid.ValueOptional and trace.value().unwrap() == order("two", 1)
    programs = trace.programs()
    assert [p.header().label() for p in programs] == ["first", "second"]
    assert all(type(p.trace()) is korvid.ValueProcessorTrace and p.trace().enabled() for p in programs)
    assert [type(step.opcode()) for step in programs[1].trace().opcodes()] == [korvid.ValueOpcodeDocumentUpdate]
    # A program that sets the document whole replays alone.
    third = commit(db, second, "third", [(shop.orders, key, order("three", 3))])
    assert [p.header().label() for p in Builder.state(db, third).commit_state_tracing().trace(
        shop.orders, key).programs()] == ["third"]
    again = trace.programs()
    assert again is not programs and again[0] is not programs[0]

    empty = tracing.trace(shop.orders, untouched)
    assert empty.programs() == [] and empty.value().is_nil()
    with pytest.raises(TypeError):
        tracing.trace(key, shop.orders)
    stranger = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000002"), "Other")
    elsewhere = stranger.create_attachment(space, "notes", stranger.create_concept(space, "Thing"),
                                           korvid.Type.STRING)
    with pytest.raises(Error, match=":TypeErrors:85:unregistered "):
        tracing.trace(elsewhere, elsewhere.create_key())
    nil = shop.orders.create_key(korvid.ValueUUId("00000000-0000-0000-0000-000000000000"))
    with pytest.raises(Error, match=r":KeyErrors:10:the instanceId of the key is invalid \[trace\]\.$"):
        tracing.trace(shop.orders, nil)


def test_states_from_the_builder(db, shop):
    key = shop.orders.create_key()
    party = key.to_parent_key()
    initial = Builder.initial_state(db)
    assert initial.commit_id() == INVALID and initial.eval_actions() == []
    assert initial.definitions().hexdigest() == db.definitions_hexdigest()
    same = Builder.state(db, INVALID)
    assert same.commit_id() == INVALID and same.eval_actions() == []
    assert Builder.enabled_by_commit_id(db, INVALID) == {}

    root = commit(db, INVALID, "root", [(shop.orders, key, order("root", 0))])
    ours = commit(db, root, "ours", [(shop.orders, key, order("ours", 1))])
    theirs = commit(db, root, "theirs", [(shop.name, party, "Theirs")])
    virtual = Builder.merge_state(db, ours=ours, theirs=theirs)
    assert virtual.commit_id() == INVALID
    expected = {"orders": documents(virtual.attachment_getting(), shop.orders),
                "name": documents(virtual.attachment_getting(), shop.name)}
    assert expected == {"orders": {key: order("ours", 1)}, "name": {party: "Theirs"}}
    enabled = Builder.merge_enabled_by_commit_id(db, ours, theirs)
    merged = db.merge_commit("merge", ours, theirs)
    written = Builder.state(db, merged).attachment_getting()
    assert {"orders": documents(written, shop.orders), "name": documents(written, shop.name)} == expected
    at_merge = Builder.enabled_by_commit_id(db, merged)
    assert all(isinstance(k, korvid.ValueCommitId) and v is True for k, v in at_merge.items())
    assert {root, ours, theirs} <= set(at_merge) and set(enabled) == {root, ours, theirs}

    unknown = korvid.ValueCommitId("12" * 20)
    for call in (lambda: Builder.state(db, unknown), lambda: Builder.merge_state(db, unknown, ours),
                 lambda: Builder.merge_state(db, ours, unknown),
                 lambda: Builder.merge_enabled_by_commit_id(db, ours, unknown)):
        with pytest.raises(Error, match=f":CommitErrors:0:Missing commit {unknown.encoded()}."):
            call()
    with pytest.raises(Error, match=r":CommitErrors:2:.* is not mergeable \(one is the ancestor of the other\)\."):
        Builder.merge_state(db, root, ours)
    for call in (lambda: Builder.state(db.commit_databasing(), root), lambda: Builder.initial_state(),
                 lambda: Builder.state(db, root.encoded()), Builder):
        with pytest.raises(TypeError):
            call()


def test_the_ids_states_refer_to(db, shop):
    key = shop.orders.create_key()
    picture = db.create_blob(uchar(), blob(b"picture"))
    other = db.create_blob(uchar(), blob(b"other"))
    head = commit(db, INVALID, "pictured", [(shop.orders, key, order("pictured", 1, picture))])
    state = Builder.state(db, head)
    assert korvid.Value.collect_blob_ids(state) == {picture}
    assert korvid.Value.collect_commit_ids(state) == set()
    mutable = MutableState(state)
    assert korvid.Value.collect_blob_ids(mutable) == set()
    mutable.attachment_mutating().set(shop.orders, shop.orders.create_key(), order("other", 2, other))
    assert korvid.Value.collect_blob_ids(object=mutable) == {other}
    with pytest.raises(RuntimeError, match="^type must be a Korvid value, not korvid.CommitDatabase$"):
        korvid.Value.collect_commit_ids(db)


def test_accessors_share_the_runtime_objects(db, shop):
    key = shop.orders.create_key()
    state = Builder.state(db, commit(db, INVALID, "one", [(shop.orders, key, order("one", 1))]))
    mutable = MutableState(state)
    mutable.attachment_mutating().set(shop.orders, key, order("two", 2))
    # Every view reads the one runtime object behind it.
    assert mutable.attachment_getting().get(shop.orders, key).unwrap() == order("two", 2)
    assert type(mutable.attachment_mutating()) is korvid.AttachmentMutating
    assert mutable.commit_state().attachment_getting().get(shop.orders, key).unwrap() == order("one", 1)
    # commit_state() is the very state: its read above counted here.
    state.attachment_getting().get(shop.orders, key)
    assert state.cache_requests() == 2
    assert type(state.commit_state_tracing()) is korvid.CommitStateTracing
