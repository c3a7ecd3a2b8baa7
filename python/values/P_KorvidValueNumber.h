#pragma once
// The template of the boolean and numeric classes: the scalar constructor,
// try_parse, encoded and the class constants, on the members every value
// class shares.

#include "P_KorvidEncoder.h"
#include "P_KorvidValueKind.h"

#include "Korvid_NumericParser.h"

// Defines the family functions, the method table, the spec and the
// registration of one class. `what` is the article and keyword that the
// docstrings use ("an int8"); `parseDoc` the text of the try_parse docstring
// after the signature line; the constants follow as {name, function} pairs.
#define P_KORVID_NUMBER_VALUE(Name, Runtime_, decoder, parser, what, classDoc, representationText, parseDoc,  \
                              encodedDoc, ...)                                                     \
    P_KORVID_VALUE_FAMILY(Name)                                                                    \
    namespace {                                                                                    \
    namespace KORVID_UNITY_ID {                                                                    \
    struct Kind {                                                                                  \
        using Runtime = Runtime_;                                                                  \
        static constexpr const char* root = "P_Korvid_" #Name ".tp_new";                           \
        static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_##Name##_New(std::move(value)); } \
        static P_KorvidValuePtr defaultValue() { return P_KorvidNumberDefault<Runtime>(); }       \
        static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object) {            \
            return P_KorvidDecoder::decoder(path, object);                                         \
        }                                                                                          \
        static PyObject* encoded(PyObject* self, PyObject*) {                                      \
            return P_KorvidCall(                                                                   \
                [&] { return P_KorvidEncoder::encodeOrWrapValue(P_KorvidHolder<Korvid::Value>(self)); }); \
        }                                                                                          \
    };                                                                                             \
    PyMethodDef methods[] = {                                                                      \
        P_KORVID_VALUE_ROWS(Kind, representationText, what),                                       \
        {"encoded", Kind::encoded, METH_NOARGS, "encoded($self)\n--\n\n" encodedDoc},                     \
        P_KORVID_TRY_PARSE_ROW(Kind, Korvid::NumericParser::parser,                                \
                               "try_parse($self, string)\n--\n\n" parseDoc),                       \
        {nullptr, nullptr, 0, nullptr},                                                            \
    };                                                                                             \
    PyType_Slot slots[] = {                                                                        \
        P_KORVID_VALUE_SLOTS(Name, Kind),                                                          \
        {Py_tp_doc, const_cast<char*>(classDoc)},                                                  \
        {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewScalar<Kind>)},                             \
        {Py_tp_methods, methods},                                                                  \
        {0, nullptr},                                                                              \
    };                                                                                             \
    P_KORVID_SHARED_SPEC(Name, 0, slots)                                                           \
    }                                                                                             \
    }                                                                                              \
    P_KORVID_REGISTER_VALUE(Name, KORVID_UNITY_ID::spec, __VA_ARGS__)

// The default of a kind: false for bool, the shared zero otherwise.
template <class Runtime>
P_KorvidValuePtr P_KorvidNumberDefault() {
    if constexpr (Runtime::isBool)
        return Runtime::False();
    else
        return Runtime::Zero();
}

// The texts of the integer classes, from the class name, the keyword and the
// constant's name; `last` is " parse." or "\nparse." as the class writes it.
#define P_KORVID_INTEGER_VALUE(Name, Runtime_, decoder, parser, keyword, what, CONSTANT, last)     \
    P_KORVID_NUMBER_VALUE(Name, Runtime_, decoder, parser, what,                                   \
                          #Name "(initial_value=None)\n--\n\nA value of type " keyword             \
                                ". Seamless with a Python int.\n\nOr use Value.create(Type." CONSTANT \
                                " [, initial_value]).",                                            \
                          "Return the value written out: the number, in decimal.",                 \
                          "Return string parsed as " what ", or None if it does not" last,         \
                          "Return a Python int.", {"ZERO", P_KorvidConstant<&Runtime_::Zero>},      \
                          {"ONE", P_KorvidConstant<&Runtime_::One>})

// The five constants of float and double.
#define P_KORVID_REAL_CONSTANTS(Runtime_)                                                          \
    {"ZERO", P_KorvidConstant<&Runtime_::Zero>}, {"ONE", P_KorvidConstant<&Runtime_::One>},        \
        {"INF", P_KorvidConstant<&Runtime_::Inf>}, {"NEG_INF", P_KorvidConstant<&Runtime_::NegInf>}, { \
        "NAN", P_KorvidConstant<&Runtime_::NaN>                                                    \
    }
