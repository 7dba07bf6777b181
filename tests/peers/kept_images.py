"""What a save keeps of the file that was read, judged on the bytes.

    kept_images.py first OUT.ico FIRST.ico
        writes the first image of OUT alone, as a one-image file at offset 22, with the
        palette's reserved bytes 0: the file check_written.sh judges (it expects the
        editor's one-image layout, and reserved bytes that the editor now keeps as read).
    kept_images.py compare SOURCE.ico OUT.ico
        OUT, written by the editor after reading SOURCE, holds every other image of
        SOURCE byte for byte, in the same order, each entry as read but for its offset,
        and the first image's palette reserved bytes as SOURCE had them.
Exit status 0 when all holds, 1 otherwise (with what differs)."""
import struct
import sys


def entries(data):
    count = struct.unpack_from("<H", data, 4)[0]
    return [data[6 + 16 * i:22 + 16 * i] for i in range(count)]


def image(data, entry):
    size, offset = struct.unpack_from("<II", entry, 8)
    return data[offset:offset + size]


def first(out, path):
    data = open(out, "rb").read()
    entry = entries(data)[0]
    body = bytearray(image(data, entry))
    for i in range(16):
        body[40 + 4 * i + 3] = 0
    one = bytearray(data[:6]) + entry[:12] + struct.pack("<I", 22) + body
    struct.pack_into("<H", one, 4, 1)
    open(path, "wb").write(one)
    return 0


def compare(source, out):
    src, got = open(source, "rb").read(), open(out, "rb").read()
    wanted, written = entries(src) or [src[6:22]], entries(got)
    faults = []
    if len(wanted) > 1 and len(written) != len(wanted):
        faults.append("%d images written, %d read" % (len(written), len(wanted)))
    for i, (a, b) in enumerate(zip(wanted[1:], written[1:]), 1):
        if a[:12] != b[:12]:
            faults.append("entry %d is %s, was %s (offset aside)" % (i, b[:12].hex(), a[:12].hex()))
        if image(src, a) != image(got, b):
            faults.append("image %d differs from the one read" % i)
    # The header as the reader takes it: 104 bytes from the offset, zero where the file ends.
    header = lambda data, e: (data[struct.unpack_from("<I", e, 12)[0]:][:104] + bytes(104))[:104]
    reserved = lambda data, e: bytes(header(data, e)[40 + 4 * i + 3] for i in range(16))
    if reserved(src, wanted[0]) != reserved(got, written[0]):
        faults.append("palette reserved bytes %s, were %s" % (reserved(got, written[0]).hex(), reserved(src, wanted[0]).hex()))
    for fault in faults:
        print("FAIL: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    command, a, b = sys.argv[1:4]
    sys.exit(first(a, b) if command == "first" else compare(a, b))
