#!/usr/bin/env python3
"""Prints the four-byte range table of src/core/Gb18030.cpp.

GB18030 gives every BMP character outside its two-byte set a four-byte sequence, numbered
in the order of the code points. The numbering is read from Python's own GB18030 codec (the
mapping of GB18030-2000: U+1E3F has a four-byte sequence, U+E7C7 is A8BC, as in code page
936); a new range starts wherever a code point and its number stop rising together.
tests/core/Gb18030Test.cpp checks the table against the C library's GB18030 converter.
"""


def number(seq):
    b1, b2, b3, b4 = seq
    return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30)


ranges, previous = [], None
for c in range(0x80, 0x10000):
    if 0xD800 <= c < 0xE000:
        continue
    seq = chr(c).encode("gb18030")
    if len(seq) != 4:
        continue
    n = number(seq)
    if previous is None or previous != (c - 1, n - 1):
        ranges.append((c, n))
    previous = (c, n)

print(f"// {len(ranges)} ranges, numbers 0 to {previous[1]}.")
for i in range(0, len(ranges), 6):
    print("    " + " ".join(f"{{0x{c:04X}, {n}}}," for c, n in ranges[i:i + 6]))
