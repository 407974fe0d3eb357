#!/usr/bin/env python3
"""Writes complex_oracle.txt: the elementary complex functions on a grid, by Python's cmath.

Run once from this folder (python3 make_oracle.py); the output is committed and read by
tests/numeric/ComplexOracleTest.cpp. Each line: name re im want_re want_im.

The grid covers the branch cuts (real axis beyond +-1 and below 0, imaginary axis beyond
+-i), +-1, +-i and zero. Points where cmath itself fails (log 0, atanh(+-1), atan(+-i), 1/0)
are left out: the value type gives its own deliberate infinities or NaNs or errors there,
which the table tests check.

Sides of the cuts. Our values never hold a negative zero (tiny parts are stored as +0), and
the inverse functions are built from ln and sqrt with the formulas of the value type. On most
cuts that lands on the side cmath gives for a +0 part. On four it does not, and there we take
cmath's value on the other side, which is what those formulas give:
  asin, acos   real x > 1       the side below the axis (imaginary part -0)
  atanh        real x > 1       the side below the axis
  atan, asinh  imaginary y < -1 the side left of the axis (real part -0)
The reciprocal functions (acot = atan(1/z), ...) are applied to 1/z with its tiny parts
snapped to +0 as the value type does between steps.
"""

import cmath
import math

GRID = [-3.0, -2.0, -1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0, 3.0]


def snap(z):
    re = 0.0 if abs(z.real) <= 1e-12 else z.real
    im = 0.0 if abs(z.imag) <= 1e-12 else z.imag
    return complex(re, im)


def below_if(z, cond):
    return complex(z.real, -0.0) if cond else z


def asin(z):
    return cmath.asin(below_if(z, z.imag == 0 and z.real > 1))


def acos(z):
    return cmath.acos(below_if(z, z.imag == 0 and z.real > 1))


def atanh(z):
    return cmath.atanh(below_if(z, z.imag == 0 and z.real > 1))


def left_if(z, cond):
    return complex(-0.0, z.imag) if cond else z


def atan(z):
    return cmath.atan(left_if(z, z.real == 0 and z.imag < -1))


def asinh(z):
    return cmath.asinh(left_if(z, z.real == 0 and z.imag < -1))


def inv(z):
    return snap(1 / z)


FUNCTIONS = {
    "exp": cmath.exp,
    "ln": cmath.log,
    "log10": cmath.log10,
    "log2": lambda z: cmath.log(z) / math.log(2),
    "sqrt": cmath.sqrt,
    "sqr": lambda z: z * z,
    "sin": cmath.sin,
    "cos": cmath.cos,
    "tan": cmath.tan,
    "cot": lambda z: cmath.cos(z) / cmath.sin(z),
    "csc": lambda z: 1 / cmath.sin(z),
    "sec": lambda z: 1 / cmath.cos(z),
    "arcsin": asin,
    "arccos": acos,
    "arctan": atan,
    "arccot": lambda z: atan(inv(z)),
    "arccsc": lambda z: asin(inv(z)),
    "arcsec": lambda z: acos(inv(z)),
    "sinh": cmath.sinh,
    "cosh": cmath.cosh,
    "tanh": cmath.tanh,
    "coth": lambda z: 1 / cmath.tanh(z),
    "csch": lambda z: 1 / cmath.sinh(z),
    "sech": lambda z: 1 / cmath.cosh(z),
    "arcsinh": asinh,
    "arccosh": cmath.acosh,
    "arctanh": atanh,
    "arccoth": lambda z: atanh(inv(z)),
    "arccsch": lambda z: asinh(inv(z)),
    "arcsech": lambda z: cmath.acosh(inv(z)),
}


def main():
    lines = ["# name re im want_re want_im (made by make_oracle.py from cmath)"]
    for name, fn in FUNCTIONS.items():
        for re in GRID:
            for im in GRID:
                z = complex(re, im)
                try:
                    w = fn(z)
                except (ValueError, ZeroDivisionError):
                    continue
                if cmath.isinf(w) or cmath.isnan(w):
                    continue
                lines.append(f"{name} {re!r} {im!r} {w.real!r} {w.imag!r}")
    with open("complex_oracle.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
