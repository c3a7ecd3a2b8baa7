"""Every member of the container value classes and their iterators carries a
docstring that starts with its signature line."""
import pytest

import korvid

CLASSES = ["ValueVector", "ValueMap", "ValueSet", "ValueTuple", "ValueOptional", "ValueAny", "ValueVariant",
           "ValueVec", "ValueMat", "ValueXArray", "ValueKey", "ValueStructure"]
ITERATORS = ["ValueVectorIter", "ValueMapItemsIter", "ValueMapKeysIter", "ValueMapValuesIter", "ValueSetIter",
             "ValueTupleIter"]


@pytest.mark.parametrize("name", CLASSES)
def test_members_have_signature_lines(name):
    cls = getattr(korvid, name)
    assert issubclass(cls, korvid.Value) and cls.__doc__
    for member in vars(cls):
        function = getattr(cls, member)
        if (member.startswith("__") and member != "__dir__") or member.isupper():
            continue
        signature = getattr(function, "__text_signature__", None)
        assert signature is not None and signature.startswith(("($self", "($module")), (name, member)
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


@pytest.mark.parametrize("name", ITERATORS)
def test_iterators_are_made_by_their_containers(name):
    cls = getattr(korvid, name)
    assert cls.__doc__.endswith("\n\nNote: Not directly instantiable.") and cls.__base__ is object
    with pytest.raises(TypeError):
        cls()


@pytest.mark.parametrize("name, size", [
    ("ValueVectorIter", 32), ("ValueMapItemsIter", 40), ("ValueMapKeysIter", 40), ("ValueMapValuesIter", 40),
    ("ValueSetIter", 40), ("ValueTupleIter", 24), ("ValueVector", 24), ("ValueXArray", 24),
])
def test_object_sizes(name, size):
    assert getattr(korvid, name).__basicsize__ == size


def test_key_class_docstring_has_no_signature_line():
    assert korvid.ValueKey.__doc__.startswith("A value of type key<element_type>. Use the static factory method")
    with pytest.raises(TypeError):
        korvid.ValueKey()
