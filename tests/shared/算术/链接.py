# The example library through python3 ctypes: the same calls and output as
# 链接.c.
import ctypes
import math
import sys

lib = ctypes.CDLL(sys.argv[1])
I, D = ctypes.c_int64, ctypes.c_double
for name, res, args in [("tk_add", I, [I, I]), ("tk_scale", D, [D, D]), ("tk_counter", I, [I]),
                        ("tk_store", None, [ctypes.c_void_p, I]), ("tk_divide", D, [D, D]),
                        ("tk_last_error", ctypes.c_char_p, [])]:
    f = getattr(lib, name)
    f.restype, f.argtypes = res, args


def err():
    print(" [%s]" % lib.tk_last_error().decode())


def whole(v):
    sys.stdout.write("%d" % v)
    err()


def real(v):
    sys.stdout.write("nan" if math.isnan(v) else ("inf" if v > 0 else "-inf") if math.isinf(v) else "%.17g" % v)
    err()


print("首次 [%s]" % lib.tk_last_error().decode())
whole(lib.tk_counter(5))
whole(lib.tk_counter(-2))
whole(lib.tk_counter(0))
whole(lib.tk_add(2**63 - 1, 1))
whole(lib.tk_add(-4, 9))
real(lib.tk_scale(1e308, 10.0))
real(lib.tk_scale(1.5, -2.0))
real(lib.tk_divide(1.0, 0.0))
real(lib.tk_divide(1.0, -0.0))
real(lib.tk_divide(0.0, 0.0))
real(lib.tk_divide(1.0, float("nan")))
real(lib.tk_divide(7.0, 2.0))
cell = I(0)
lib.tk_store(None, 1)
err()
lib.tk_store(ctypes.addressof(cell), -77)
sys.stdout.write("%d" % cell.value)
err()
whole(lib.tk_counter(2**63 - 1))
whole(lib.tk_counter(0))
