/*
 * Converts between single precision and the 16-bit half layout by moving the sign, exponent and
 * mantissa bit fields. Each Python method parses one argument, passes it to the matching helper
 * and boxes the result, so a float becomes an int and an int a float. The trip loses precision:
 * 0.1 becomes 0x2E66, which reads back as 0.0999755859375.
 */
#include "P_KorvidUtilities.h"

#include <cstdint>
#include <cstring>

P_KORVID_STATIC_FAMILY(Float16)

namespace {
namespace KORVID_UNITY_ID {

// The fast conversion on the single-precision bits: it truncates, saturates
// at the largest finite half and has no half subnormals.
uint16_t halfFromSingle(float value) {
    // Copying the bytes reads the float's bits without breaking the aliasing rules.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    // Keeps the top 10 of the 23 mantissa bits; dropping the other 13 rounds toward zero.
    const uint32_t mantissa = (bits & 0x7FFFFFu) >> 13;
    // Zeros and single subnormals end here with their sign kept, so -0.0 gives 0x8000.
    if (exponent == 0)
        return static_cast<uint16_t>(sign);
    uint32_t half = 0;
    // The exponent biases are 127 and 15, hence the 112: 1.5 has exponent 127 and mantissa 0x200,
    // giving 0x3E00. Infinity and NaN come first, or the saturating branch would take them.
    // Exponent 143, as in 65536.0, saturates to 0x7BFF, and below 113 half stays 0.
    if (exponent == 255)
        half = 0x7C00u | mantissa;
    else if (exponent > 142)
        half = 0x7BFFu;
    else if (exponent >= 113)
        half = ((exponent - 112) << 10) | mantissa;
    return static_cast<uint16_t>(sign | half);
}

float singleFromHalf(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    uint32_t bits = 0;
    // Reverses the bias: 0x3C00 has exponent 15, which becomes 127 and gives 1.0. Exponent 31
    // keeps its mantissa, so a NaN stays a NaN.
    if (exponent == 0)
        bits = mantissa == 0 ? 0 : 0x38800000u;
    else if (exponent == 31)
        bits = 0x7F800000u | (mantissa << 13);
    else
        bits = ((exponent + 112) << 23) | (mantissa << 13);
    bits |= sign;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

PyObject* fromFloat(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"v", nullptr};
    float value = 0;
    // The f format narrows a double first, so 1e39 arrives as infinity and gives 0x7C00, while
    // 1e38 is still finite and gives 0x7BFF.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "f", P_KorvidKeywords(keywords), &value))
        return nullptr;
    return PyLong_FromLong(halfFromSingle(value));
}

PyObject* toFloat(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"v", nullptr};
    unsigned short half = 0;
    // The H format does no overflow check: 0x13C00 is read as 0x3C00.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "H", P_KorvidKeywords(keywords), &half))
        return nullptr;
    return PyFloat_FromDouble(static_cast<double>(singleFromHalf(half)));
}

PyMethodDef methods[] = {
    {"from_float", P_KORVID_KEYWORDS(fromFloat), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "from_float($module, v)\n--\n\nReturn the 16 bits (an int) of the half-precision float nearest below v: the "
     "value is narrowed to single precision, truncated, saturated at 65504 and flushed to zero below 2**-14."},
    {"to_float", P_KORVID_KEYWORDS(toFloat), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "to_float($module, v)\n--\n\nReturn the float that the low 16 bits of v hold as a half-precision float; a half "
     "subnormal reads as 2**-14 with its sign."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Converts between Python floats and the 16 bits of a half-precision float,\n"
                                  "as blobs of the data type half store their elements.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.Float16", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Float16, KORVID_UNITY_ID::spec, nullptr)
