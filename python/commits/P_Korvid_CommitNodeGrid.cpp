/*
 * Shows Python one cell of a laid-out commit tree and lets it move to the neighbours. Links down
 * are shares, so a cell keeps its children alive; the link up is weak and may have expired. Code
 * that climbs with parent() must therefore keep the CommitNodeGridBuilder, or the cells above, for
 * as long as it climbs. The header and commit id tell which commit the cell stands for, the row
 * and column where to draw it.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidWrap.h"

#include "Korvid_CommitHeader.h"
#include "Korvid_CommitNodeGrid.h"

P_KORVID_SHARED_FAMILY(CommitNodeGrid, Korvid::CommitNodeGrid)

namespace {
namespace KORVID_UNITY_ID {

using Grid = Korvid::CommitNodeGrid;

const Grid& grid(PyObject* self) { return *P_KorvidHolder<Grid>(self); }

PyObject* header(PyObject* self, PyObject*) {
    return P_KorvidCall(
        [self] { return P_Korvid_CommitHeader_New(std::shared_ptr<Korvid::CommitHeader>(grid(self).header())); });
}

// The parent is only observed: once its builder and every wrapper of it are
// gone, there is none.
PyObject* parent(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // lock() tests and takes a share in one step, so the parent cannot vanish between the test
        // and the wrapping. Were this link a share as well, parent and child would keep each other
        // alive for good.
        auto parent = grid(self).parent().lock();
        // None has two meanings here, a root cell or a parent that is gone; row() tells them
        // apart, being 0 for the root.
        if (!parent)
            Py_RETURN_NONE;
        return P_Korvid_CommitNodeGrid_New(std::move(parent));
    });
}

PyObject* row(PyObject* self, PyObject*) { return P_Korvid::sizeToPython(grid(self).row()); }

PyObject* column(PyObject* self, PyObject*) { return P_Korvid::sizeToPython(grid(self).column()); }

PyObject* children(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The pointer is taken by value, and that copy becomes the share the new wrapper keeps.
        return P_Korvid::listToPython(grid(self).children(), [](std::shared_ptr<Grid> child) {
            return P_Korvid_CommitNodeGrid_New(std::move(child));
        });
    });
}

PyObject* commitId(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapCommitId(grid(self).commitId()); });
}

PyObject* hasChildren(PyObject* self, PyObject*) { return P_Korvid::boolToPython(grid(self).hasChildren()); }

PyObject* childCount(PyObject* self, PyObject*) { return P_Korvid::sizeToPython(grid(self).childCount()); }

PyMethodDef methods[] = {
    {"header", header, METH_NOARGS, "header($self)\n--\n\nReturn the CommitHeader of the cell's commit."},
    {"parent", parent, METH_NOARGS,
     "parent($self)\n--\n\nReturn the CommitNodeGrid of the parent cell, or None for the root or when the parent "
     "no longer exists."},
    {"row", row, METH_NOARGS, "row($self)\n--\n\nReturn the row: the depth below the root, 0 for the root."},
    {"column", column, METH_NOARGS, "column($self)\n--\n\nReturn the column: the cell's lane."},
    {"children", children, METH_NOARGS,
     "children($self)\n--\n\nReturn a new list of the CommitNodeGrid of the child cells, in order."},
    {"commit_id", commitId, METH_NOARGS, "commit_id($self)\n--\n\nReturn the ValueCommitId of the cell's commit."},
    {"has_children", hasChildren, METH_NOARGS, "has_children($self)\n--\n\nReturn whether the cell has children."},
    {"child_count", childCount, METH_NOARGS, "child_count($self)\n--\n\nReturn the number of child cells."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One commit's cell on the grid of a commit DAG: its row, its column, its\n"
                                  "parent and its children.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitNodeGrid_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitNodeGrid", sizeof(P_KorvidShared<Grid>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitNodeGrid, KORVID_UNITY_ID::spec, nullptr)
