/*
 * Lets Python walk the commits of a database as a tree. The walk starts at build(), which is
 * static and takes a database; from the root it returns, children() goes down one generation and
 * header() describes the commit at hand. The same nodes feed CommitNodeGridBuilder.build(), which
 * lays them out for display.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_CommitNode.h"

P_KORVID_SHARED_FAMILY(CommitNode, Korvid::CommitNode)

namespace {
namespace KORVID_UNITY_ID {

using Node = Korvid::CommitNode;

PyObject* header(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid_CommitHeader_New(std::shared_ptr<Korvid::CommitHeader>(P_KorvidHolder<Node>(self)->header()));
    });
}

PyObject* children(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Wraps the direct children and nothing deeper: for a node with 2 children that have 3
        // each, one call makes 2 wrappers, not 8. The lambda takes its child by value, so the move
        // empties that copy and the node keeps its own pointer.
        return P_Korvid::listToPython(P_KorvidHolder<Node>(self)->children(), [](std::shared_ptr<Node> child) {
            return P_Korvid_CommitNode_New(std::move(child));
        });
    });
}

PyObject* build(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_database", nullptr};
    PyObject* database = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidCommits::commitDatabaseClass(), &database))
        return nullptr;
    // The root returned stands for no commit and its ids are invalid, so a caller should set it
    // apart before looking ids up in the database.
    return P_KorvidCall(
        [database] { return P_Korvid_CommitNode_New(Node::build(P_KorvidHolder<Korvid::CommitDatabase>(database))); });
}

PyMethodDef methods[] = {
    {"header", header, METH_NOARGS, "header($self)\n--\n\nReturn the CommitHeader of the node's commit."},
    {"children", children, METH_NOARGS,
     "children($self)\n--\n\nReturn a new list of the CommitNode of the commits whose parent this commit is, "
     "oldest first."},
    {"build", P_KORVID_KEYWORDS(build), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "build($module, commit_database)\n--\n\nReturn the synthetic root (label 'Root', invalid ids) of the tree of "
     "every commit of the database, each under its parent."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One commit of the commit DAG with the commits that follow it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitNode_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitNode", sizeof(P_KorvidShared<Node>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitNode, KORVID_UNITY_ID::spec, nullptr)
