"""Merge analysis from Python: the merge base, the loci where a head's
intent was lost in a stored or a virtual merge, the decrees that make a
chosen value survive, and the survival commits written from them, over a
file and in memory."""
import pytest

import korvid
from korvid_history import INVALID, Builder, Shop, at, commit, documents, new_database, order

Error = korvid.KorvidError
Analyzer = korvid.CommitMergeAnalyzer
Resolution = korvid.CommitMergeResolution


@pytest.fixture
def shop():
    return Shop()


@pytest.fixture(params=["file", "memory"])
def db(request, tmp_path, shop):
    database = new_database(shop, str(tmp_path / "merges.db") if request.param == "file" else None)
    yield database
    database.close()


class Fork:
    """A root, ours and theirs both renaming the order and the party, theirs
    also counting, and the Merge commit of theirs into ours."""

    def __init__(self, db, shop, merged=True):
        self.key = shop.orders.create_key()
        self.party = self.key.to_parent_key()
        self.root = commit(db, INVALID, "root", [(shop.orders, self.key, order("base", 0)),
                                                 (shop.name, self.party, "Ann")])
        self.ours = commit(db, self.root, "ours", [(shop.orders, self.key, at("label"), "o"),
                                                   (shop.name, self.party, "Olga")])
        self.theirs = commit(db, self.root, "theirs", [(shop.orders, self.key, at("label"), "t"),
                                                       (shop.orders, self.key, at("count"), 5),
                                                       (shop.name, self.party, "Tom")])
        self.merge = db.merge_commit("merge", self.ours, self.theirs) if merged else None


def plain(optional):
    return None if optional.is_nil() else optional.get()


def loci(analysis):
    """(attachment, path, base, ours, theirs, merged) per conflict, sorted."""
    return sorted((c.attachment().type_name().name(), str(c.path()), plain(c.base_value()),
                   plain(c.ours_value()), plain(c.theirs_value()), plain(c.merged_value()))
                  for c in analysis.conflicts())


def test_merge_base(db, shop):
    fork = Fork(db, shop)
    lone = commit(db, INVALID, "lone", [(shop.name, fork.party, "Lone")])
    # Criss-cross: the two heads merged each way round.
    crossed = db.merge_commit("crossed", fork.theirs, fork.ours)
    for x, y, expected in [(fork.ours, fork.theirs, fork.root), (fork.ours, fork.ours, fork.ours),
                           (fork.merge, fork.theirs, fork.theirs), (fork.ours, lone, None),
                           (fork.merge, crossed, None)]:
        found = Analyzer.merge_base(db, x, y)
        assert found == expected and (expected is None or type(found) is korvid.ValueCommitId)
    assert Analyzer.merge_base(db=db, a=fork.ours, b=fork.theirs) == fork.root


def test_stored_and_virtual_analyses(db, shop):
    fork = Fork(db, shop)
    expected = [("name", ".", "Ann", "Olga", "Tom", "Tom"), ("orders", ".label", "base", "o", "t", "t")]
    stored = Analyzer.analyze_merge(db, fork.merge)
    virtual = Analyzer.analyze_virtual_merge(db=db, ours=fork.ours, theirs=fork.theirs)
    assert stored.merge_commit() == fork.merge and virtual.merge_commit() is None
    for analysis in (stored, virtual):
        assert (analysis.ours(), analysis.theirs(), analysis.base()) == (fork.ours, fork.theirs, fork.root)
        assert analysis.two_way() is False and analysis.has_conflicts() is True
        assert loci(analysis) == expected
        documents_ = analysis.documents()
        assert [type(d) for d in documents_] == [korvid.CommitMergeDocument] * 2
        assert [c for d in documents_ for c in d.conflicts()] != []
        for document in documents_:
            (conflict,) = document.conflicts()
            assert document.attachment().type_name() == conflict.attachment().type_name()
            assert document.key() == conflict.key()
            assert type(document.key()) is korvid.ValueKey and type(conflict.path()) is korvid.PathConst
            assert type(document.merged_value()) is korvid.ValueOptional
        merged = {d.attachment().type_name().name(): d.merged_value().get() for d in documents_}
        assert merged["name"] == "Tom" and merged["orders"].at("count") == 5
    # Every accessor makes a new object over the same runtime object.
    assert stored.conflicts()[0] is not stored.conflicts()[0]
    assert stored.documents()[0] is not stored.documents()[0]


def test_analyses_without_conflicts_or_base(db, shop):
    key = shop.orders.create_key()
    root = commit(db, INVALID, "root", [(shop.orders, key, order("base", 0))])
    ours = commit(db, root, "ours", [(shop.orders, key, at("label"), "o")])
    theirs = commit(db, root, "theirs", [(shop.orders, key, at("count"), 7)])
    clean = Analyzer.analyze_merge(db, db.merge_commit("merge", ours, theirs))
    assert clean.has_conflicts() is False and clean.conflicts() == [] and clean.documents() == []

    # Two roots: no base, a two-way scan of what the histories left different.
    left = commit(db, INVALID, "left", [(shop.orders, key, order("left", 1))])
    right = commit(db, INVALID, "right", [(shop.orders, key, order("right", 1))])
    two_way = Analyzer.analyze_merge(db, db.merge_commit("roots", left, right))
    assert two_way.two_way() is True and two_way.base() is None and two_way.has_conflicts()
    for conflict in two_way.conflicts():
        assert type(conflict.base_value()) is korvid.ValueOptional and conflict.base_value().is_nil()


def test_analysis_refusals(db, shop):
    fork = Fork(db, shop)
    with pytest.raises(Error, match=fork.ours.encoded()):
        Analyzer.analyze_merge(db, fork.ours)
    unknown = korvid.ValueCommitId("ab" * 20)
    with pytest.raises(Error, match=unknown.encoded()):
        Analyzer.analyze_merge(db, unknown)
    with pytest.raises(Error, match=r":CommitErrors:2:.* is not mergeable \(one is the ancestor of the other\)\."):
        Analyzer.analyze_virtual_merge(db, fork.root, fork.ours)
    for call in (lambda: Analyzer.merge_base(db.commit_databasing(), fork.ours, fork.theirs),
                 lambda: Analyzer.analyze_merge(db, "abc"), lambda: Analyzer.merge_base(db, fork.ours),
                 lambda: Analyzer()):
        with pytest.raises(TypeError):
            call()


def test_reconcile_makes_the_decrees_survive(db, shop):
    fork = Fork(db, shop)
    conflicts = {c.attachment().type_name().name(): c for c in Analyzer.analyze_merge(db, fork.merge).conflicts()}
    decrees = [Resolution(conflicts["orders"], "o"), Resolution(conflict=conflicts["name"], chosen="Olga")]
    before = db.commit_ids()
    # Decrees in a generator, as any iterable.
    survival = Analyzer.reconcile(db, fork.merge, (d for d in decrees), "survive")
    assert db.commit_ids() == before | {survival}
    header = db.commit_header(survival)
    assert (header.label(), header.commit_type(), header.parent_commit_id()) == ("survive", "Mutations", fork.merge)
    state = Builder.state(db, survival).attachment_getting()
    assert documents(state, shop.orders)[fork.key].at("label") == "o"
    assert documents(state, shop.orders)[fork.key].at("count") == 5
    assert documents(state, shop.name)[fork.party] == "Olga"

    # Accepting what the merge produced writes nothing.
    assert Analyzer.reconcile(db, fork.merge, [], "none") == fork.merge
    assert Analyzer.reconcile(db, fork.merge, [Resolution(conflicts["name"], "Tom")], "same") == fork.merge
    assert db.commit_ids() == before | {survival}


def test_reconcile_state_writes_nothing(db, shop):
    fork = Fork(db, shop)
    (conflict,) = [c for c in Analyzer.analyze_merge(db, fork.merge).conflicts() if str(c.path()) == ".label"]
    merge_state = Builder.state(db, fork.merge)
    empty = Analyzer.reconcile_state(merge_state, [])
    assert type(empty) is korvid.CommitMutableState and empty.mutations().all_opcodes() == []
    pending = Analyzer.reconcile_state(merge_state=Builder.merge_state(db, fork.ours, fork.theirs),
                                       resolutions=[Resolution(conflict, "decreed")])
    assert documents(pending.attachment_getting(), shop.orders)[fork.key].at("label") == "decreed"
    before = db.commit_ids()
    survival = db.commit_mutations("pending", Analyzer.reconcile_state(merge_state, [Resolution(conflict, "x")]))
    assert db.commit_ids() == before | {survival}
    with pytest.raises(TypeError):
        Analyzer.reconcile_state(korvid.CommitMutableState(merge_state), [])


def test_materialize_merge(db, shop):
    fork = Fork(db, shop, merged=False)
    conflict = [c for c in Analyzer.analyze_virtual_merge(db, fork.ours, fork.theirs).conflicts()
                if str(c.path()) == "."][0]
    merge, survival = Analyzer.materialize_merge(db, fork.ours, fork.theirs, [Resolution(conflict, "Olga")],
                                                 "merge again", "keep ours")
    assert merge != survival and db.commit_header(merge).commit_type() == "Merge"
    assert db.commit_header(merge).label() == "merge again" and db.commit_header(survival).label() == "keep ours"
    assert documents(Builder.state(db, survival).attachment_getting(), shop.name)[fork.party] == "Olga"
    # Nothing survives: the pair names the merge twice, and only it was written.
    before = db.commit_ids()
    pair = Analyzer.materialize_merge(db=db, ours=fork.theirs, theirs=fork.ours, resolutions=(),
                                      merge_label="m", survival_label="s")
    assert type(pair) is tuple and pair[0] == pair[1] and db.commit_ids() == before | {pair[0]}
    with pytest.raises(Error, match=r":CommitErrors:2:"):
        Analyzer.materialize_merge(db, fork.root, fork.ours, [], "m", "s")


@pytest.mark.parametrize("resolutions, message", [
    (42, "^resolutions must be an iterable of CommitMergeResolution$"),
    (None, "^resolutions must be an iterable of CommitMergeResolution$"),
    ("conflict", "^each resolution must be a CommitMergeResolution$"),
    ([object()], "^each resolution must be a CommitMergeResolution$"),
])
def test_resolution_lists_are_checked_before_anything_runs(db, shop, resolutions, message):
    fork = Fork(db, shop)
    conflict = Analyzer.analyze_merge(db, fork.merge).conflicts()[0]
    good = Resolution(conflict, plain(conflict.ours_value()))
    given = [good, *resolutions] if isinstance(resolutions, list) else resolutions
    before = db.commit_ids()
    calls = [lambda: Analyzer.reconcile(db, fork.merge, given, "x"),
             lambda: Analyzer.reconcile_state(Builder.state(db, fork.merge), given),
             lambda: Analyzer.materialize_merge(db, fork.ours, fork.theirs, given, "m", "s")]
    for call in calls:
        with pytest.raises(TypeError, match=message):
            call()
    # A resolution's conflict is not itself a resolution.
    with pytest.raises(TypeError, match="^each resolution must be a CommitMergeResolution$"):
        Analyzer.reconcile(db, fork.merge, [good, conflict], "x")
    assert db.commit_ids() == before


def test_errors_raised_while_iterating_pass_unchanged(db, shop):
    fork = Fork(db, shop)

    def failing():
        yield Resolution(Analyzer.analyze_merge(db, fork.merge).conflicts()[0], "x")
        raise LookupError("in the generator")
    with pytest.raises(LookupError, match="^in the generator$"):
        Analyzer.reconcile(db, fork.merge, failing(), "x")


def test_resolutions_read_the_type_of_their_locus(db, shop):
    fork = Fork(db, shop)
    conflicts = {str(c.path()): c for c in Analyzer.analyze_merge(db, fork.merge).conflicts()}
    label, root = conflicts[".label"], conflicts["."]
    assert Resolution(label, "x").chosen() == "x"
    assert type(Resolution(label, korvid.ValueString("x")).chosen(encoded=False)) is korvid.ValueString
    for conflict, wrong in [(label, 3), (root, 3), (label, korvid.ValueInt64(3))]:
        with pytest.raises(Error, match=":P_KorvidDecoderErrors:"):
            Resolution(conflict, wrong)
    with pytest.raises(TypeError):
        Resolution(label)
    with pytest.raises(TypeError):
        Resolution("conflict", "x")
    with pytest.raises(TypeError):
        Resolution(label, "x").chosen(False)
    resolution = Resolution(label, "x")
    assert resolution.conflict() is not resolution.conflict() and resolution.conflict() != resolution.conflict()
    assert str(resolution.conflict().path()) == ".label"


def test_a_root_locus_takes_a_whole_document(db, shop):
    key = shop.orders.create_key()
    left = commit(db, INVALID, "left", [(shop.orders, key, order("left", 1))])
    right = commit(db, INVALID, "right", [(shop.orders, key, order("right", 2))])
    merge = db.merge_commit("merge", left, right)
    (conflict,) = [c for c in Analyzer.analyze_merge(db, merge).conflicts() if str(c.path()) == "."]
    decree = Resolution(conflict, order("decreed", 3))
    assert decree.chosen().at("label") == "decreed"
    with pytest.raises(Error, match=":P_KorvidDecoderErrors:"):
        Resolution(conflict, 3)
    survival = Analyzer.reconcile(db, merge, [decree], "decree")
    assert documents(Builder.state(db, survival).attachment_getting(), shop.orders)[key] == \
        documents(korvid_state_of(db, decree), shop.orders)[key]


def korvid_state_of(db, decree):
    """A state holding the decree's document alone, to compare against."""
    state = korvid.CommitMutableState(Builder.state(db, INVALID))
    state.attachment_mutating().set(decree.conflict().attachment(), decree.conflict().key(), decree.chosen())
    return state.attachment_getting()


def test_chosen_is_a_fresh_copy_every_time(db):
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000004"), "Lists")
    listing = korvid.TypeStructureDescriptor("Listing")
    listing.add_field("items", korvid.TypeVector(korvid.Type.INT64))
    listing.add_field("extra", korvid.Type.ANY)
    structure = definitions.create_structure(space, listing)
    lists = definitions.create_attachment(space, "lists", definitions.create_concept(space, "List"), structure)
    db.extend_definitions(definitions.const())
    key = lists.create_key()

    def loose(n):
        return korvid.ValueAny(korvid.ValueStructure.create(
            structure, {"items": [], "extra": korvid.ValueAny(korvid.ValueInt64(n))}))
    root = commit(db, INVALID, "root", [(lists, key, {"items": [1], "extra": loose(0)})])
    ours = commit(db, root, "ours", [(lists, key, at("items"), [1, 2]), (lists, key, at("extra"), loose(1))])
    theirs = commit(db, root, "theirs", [(lists, key, at("items"), [1, 3]), (lists, key, at("extra"), loose(2))])
    conflicts = {str(c.path()): c for c in Analyzer.analyze_merge(db, db.merge_commit("m", ours, theirs)).conflicts()}
    assert sorted(conflicts) == [".extra", ".items"]

    given = korvid.ValueVector.create(korvid.TypeVector(korvid.Type.INT64), [4])
    decree = Resolution(conflicts[".items"], given)
    given.append(5)
    first = decree.chosen(encoded=False)
    assert type(first) is korvid.ValueVector
    first.append(6)
    assert decree.chosen() == [4] and decree.chosen(encoded=False) is not first
    with pytest.raises(Error, match=r"expected type 'long', got 'str' while decoding 'checkValue\.vector\.at\(0\)"):
        Resolution(conflicts[".items"], ["four"])
    # A locus whose own type is any takes native values.
    assert str(Resolution(conflicts[".extra"], 5).chosen(encoded=False)) == "Any(5)"
