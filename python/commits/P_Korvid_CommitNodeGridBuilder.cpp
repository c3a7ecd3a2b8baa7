// The Python class korvid.CommitNodeGridBuilder: a tree of commits laid out on a grid for display.
#include "P_KorvidCommits.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitNode.h"
#include "Korvid_CommitNodeGrid.h"
#include "Korvid_CommitNodeGridBuilder.h"

P_KORVID_SHARED_FAMILY(CommitNodeGridBuilder, Korvid::CommitNodeGridBuilder)

namespace {
namespace KORVID_UNITY_ID {

using Builder = Korvid::CommitNodeGridBuilder;

const Builder& builder(PyObject* self) { return *P_KorvidHolder<Builder>(self); }

PyObject* root(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // auto makes a local copy of the pointer, so the move below empties the copy and a second
        // root() call still finds the cell. A layout without a root gives None.
        auto root = builder(self).root();
        if (!root)
            Py_RETURN_NONE;
        return P_Korvid_CommitNodeGrid_New(std::move(root));
    });
}

// This and columnMax() give the largest index and not a count: with rows 0 to 2 the result is 2,
// and a drawing needs 2 + 1 = 3 lines.
PyObject* rowMax(PyObject* self, PyObject*) { return P_Korvid::sizeToPython(builder(self).rowMax()); }

PyObject* columnMax(PyObject* self, PyObject*) { return P_Korvid::sizeToPython(builder(self).columnMax()); }

PyObject* nodes(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Takes one converter for the keys and one for the cells: wrapCommitId turns the id into
        // the Python key, the lambda wraps the cell. The dict is a fresh one, but its values share
        // the builder's cells.
        return P_Korvid::dictToPython(builder(self).nodes(), P_Korvid::wrapCommitId,
                                      [](std::shared_ptr<Korvid::CommitNodeGrid> cell) {
                                          return P_Korvid_CommitNodeGrid_New(std::move(cell));
                                      });
    });
}

// Any CommitNode will do as the start, not just the one from CommitNode.build(), so a branch can
// be laid out by itself; the parameter check looks at the class alone.
PyObject* build(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_node", nullptr};
    PyObject* node = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitNode)), &node))
        return nullptr;
    return P_KorvidCall(
        [node] { return P_Korvid_CommitNodeGridBuilder_New(Builder::build(P_KorvidHolder<Korvid::CommitNode>(node))); });
}

PyMethodDef methods[] = {
    {"root", root, METH_NOARGS, "root($self)\n--\n\nReturn the CommitNodeGrid of the root cell, or None."},
    {"row_max", rowMax, METH_NOARGS, "row_max($self)\n--\n\nReturn the largest row used: the deepest generation."},
    {"column_max", columnMax, METH_NOARGS,
     "column_max($self)\n--\n\nReturn the largest column used: the number of lanes beyond the first."},
    {"nodes", nodes, METH_NOARGS,
     "nodes($self)\n--\n\nReturn a new dict of every CommitNodeGrid by the uuid of its commit, the root under the "
     "invalid one."},
    {"build", P_KORVID_KEYWORDS(build), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "build($module, commit_node)\n--\n\nLay out on a grid the tree below the CommitNode commit_node: the first "
     "child keeps its parent's column, every further child opens the next one, rows count generations."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The layout of a tree of commits on a grid of rows and columns, for\n"
                                  "display.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitNodeGridBuilder_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Instances come from build() and not from a call of the class, which the flag refuses with
// TypeError.
PyType_Spec spec = {"korvid.CommitNodeGridBuilder", sizeof(P_KorvidShared<Builder>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitNodeGridBuilder, KORVID_UNITY_ID::spec, nullptr)
