#!/usr/bin/env python3
"""An independent reader and writer of the backup archive format, for the tests.

read PREFIX DEST [PASSWORD_FILE]: checks every CRC and tag of the parts PREFIX.NNN.zubbak,
    unlocks the key record, and extracts the items into DEST.
write PREFIX SRC [PASSWORD_FILE]: writes a single-part archive of the files below SRC the
    simple way (one run, every item in it; with a password, packages without tags and 2,048
    iterations, as older writers made them).
Exit code 0 when everything checked out; a message and exit code 1 otherwise.
"""

import hashlib
import os
import struct
import sys
import zlib

from cryptography.hazmat.primitives import hashes, hmac
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.hkdf import HKDF

MAGIC = b"ZUBBACKUP"
START_CODE = bytes([0x61, 0xDE, 0x15, 0xE3, 0x86, 0x9C, 0xB1, 0xF5])
XOR_START = 0x5A


class Bad(Exception):
    pass


def crc(data):
    return zlib.crc32(data) & 0xFFFFFFFF


class Reader:
    def __init__(self, data, pos=0, end=None):
        self.data, self.pos = data, pos
        self.end = len(data) if end is None else end

    def take(self, n):
        if n < 0 or self.pos + n > self.end:
            raise Bad("read past end")
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def i64(self):
        return struct.unpack("<q", self.take(8))[0]

    def string(self):
        return self.take(self.u32())

    def left(self):
        return self.end - self.pos


def read_chunk(r, known_content=None):
    """Reads one chunk at r.pos; returns (id, content). Unknown lengths need known_content,
    a function that measures the content from its start."""
    header = r.take(16)
    if struct.unpack("<I", header[12:])[0] != crc(header[:12]):
        raise Bad("chunk header CRC")
    cid, length = header[:4], struct.unpack("<q", header[4:12])[0]
    start = r.pos
    if length == -1:
        length = known_content(cid, start)
    content = r.take(length)
    trailer = r.take(20)
    ccrc, tcrc = struct.unpack("<II", trailer[:8])
    if ccrc != crc(content):
        raise Bad("chunk content CRC of " + cid.decode("latin-1"))
    if tcrc != crc(trailer[8:]):
        raise Bad("chunk trailer CRC")
    if struct.unpack("<q", trailer[8:16])[0] != length or trailer[16:] != cid:
        raise Bad("chunk trailer fields")
    return cid, content


def chunks_backwards(data):
    """Content lengths from the trailers, walking back: [(id, start, length)] in order."""
    out, end = [], len(data)
    while end > 0:
        length = struct.unpack("<q", data[end - 12:end - 4])[0]
        cid = data[end - 4:end]
        start = end - length - 36
        if length < 0 or start < 0:
            raise Bad("bad trailer length")
        out.insert(0, (cid, start, length))
        end = start
    return out


def unpackage(r, size, header=1, trailer=4, exact_end=None):
    """Payload of packages starting at r.pos, each CRC-checked; returns (payload, flags)."""
    out = bytearray()
    while True:
        start = r.pos
        head = r.take(header)
        flags = head[0]
        length = size
        if flags & 1:
            length = r.u64()
            if length > size:
                raise Bad("package length")
        out += r.take(length)
        tail = r.take(trailer)
        if struct.unpack("<I", tail[-4:])[0] != crc(r.data[start:r.pos - 4]):
            raise Bad("package CRC")
        if flags & 1:
            return bytes(out), flags


def decompress(name, data):
    if name == b"zlib":
        d = zlib.decompressobj()
        out = d.decompress(data) + d.flush()
        if not d.eof or d.unused_data:
            raise Bad("zlib stream")
        return out
    if not data:
        return b""
    # Each byte is xored with the byte before it (the first with the start value).
    chained = bytes([XOR_START]) + data[:-1]
    return (int.from_bytes(data, "little") ^ int.from_bytes(chained, "little")).to_bytes(
        len(data), "little")


def parse_header(content):
    r = Reader(content)
    h = dict(data=r.string(), index=r.string(), id=r.u64(), part=r.u32(), count=r.i32(),
             osize=r.u64(), oh=r.u32(), ot=r.u32(), isize=r.u64(), ih=r.u32(), it=r.u32(),
             start=r.i32())
    n = r.u32()
    for _ in range(n):
        r.take(8)
        r.string()
    return h


def parse_record(content):
    r = Reader(content)
    kind = r.u32()
    rec = dict(kind=kind)
    if kind not in (1, 2):
        return rec
    rec.update(name=r.string().decode("utf-8"), ctime=r.u64(), mtime=r.u64(), atime=r.u64(),
               part=r.u32(), run=r.u64(), stream=r.u64(), offset=r.u64(), reserved=r.i64(),
               size=r.u64(), attributes=0, mode=None)
    for _ in range(r.u32()):
        kind, sub = r.take(4), r.take(4)
        block = r.string()
        if kind == b"Stnd" and sub == b"Wind":
            rec["attributes"] = struct.unpack("<I", block[:4])[0]
        if kind == b"Stnd" and sub == b"Posx":
            rec["mode"] = struct.unpack("<I", block[:4])[0]
    return rec


def inner_items(stream, h):
    """Records and item data of one decompressed run."""
    r = Reader(stream)
    items = []
    while r.left() > 0:
        def measure(cid, start):
            if cid != b"ARId":
                raise Bad("unknown chunk of unknown length")
            probe = Reader(r.data, start)
            unpackage(probe, h["isize"], h["ih"], h["it"])
            return probe.pos - start
        cid, content = read_chunk(r, measure)
        if cid == b"ARIT":
            items.append([parse_record(content), None, None])
        elif cid == b"ARId":
            data, flags = unpackage(Reader(content), h["isize"], h["ih"], h["it"])
            items[-1][1], items[-1][2] = data, bool(flags & 2)
    return items


def decrypt_part(data, password, state):
    r = Reader(data)
    chunks = []
    while r.left() > 0:
        def measure(cid, start):
            return chunks_backwards(data)[len(chunks)][2]
        chunks.append(read_chunk(r, measure))
    ids = [c[0] for c in chunks]
    if ids != [b"ENCH", b"ENCD", b"ENCT"]:
        raise Bad("encrypted part layout")
    heads = []
    for content in (chunks[0][1], chunks[2][1]):
        h = Reader(content)
        e = dict(cipher=h.string(), block=h.u32(), key=h.u32(), hash=h.string(), hsize=h.u32())
        records = []
        for _ in range(h.u32()):
            rec = dict(cipher=h.string(), block=h.u32(), key=h.u32(), deriver=h.string(),
                       iterations=h.u32())
            rec["salt"] = h.take(h.u32())
            rec["iv"] = h.take(rec["block"])
            n = rec["block"] * -(-(e["key"] + e["hsize"]) // rec["block"])
            rec["encrypted"] = h.take(n)
            records.append(rec)
        e.update(records=records, psize=h.u64(), ph=h.u32(), pt=h.u32(), payload=h.i64(),
                 iv=h.take(e["block"]))
        e["tag"] = False
        for _ in range(h.u32()):
            kind, sub = h.take(4), h.take(4)
            block = h.string()
            if kind == b"Auth" and sub == b"HMAC" and struct.unpack("<I", block[:4])[0] == 32:
                e["tag"] = True
        heads.append(e)
    e = heads[0]
    if "key" not in state:
        for rec in e["records"]:
            derived = hashlib.pbkdf2_hmac("sha1", password, rec["salt"], rec["iterations"],
                                          rec["key"])
            dec = Cipher(algorithms.AES(derived), modes.CBC(rec["iv"])).decryptor()
            plain = dec.update(rec["encrypted"]) + dec.finalize()
            key, check = plain[:e["key"]], plain[e["key"]:e["key"] + 20]
            if hashlib.sha1(key).digest() == check:
                state["key"] = key
                state["tagkey"] = HKDF(hashes.SHA256(), 32, None,
                                       b"zubarc package tag").derive(key)
                break
        else:
            raise Bad("wrong password")
    r = Reader(chunks[1][1])
    out, chain, number = bytearray(), e["iv"], 0
    while True:
        start = r.pos
        flags = r.take(e["ph"])[0]
        length = r.u64() if flags & 1 else e["psize"]
        ciphertext = r.take(-(-length // e["block"]) * e["block"])
        tail = r.take(e["pt"])
        if struct.unpack("<I", tail[-4:])[0] != crc(r.data[start:r.pos - 4]):
            raise Bad("encrypted package CRC")
        if e["tag"]:
            mac = hmac.HMAC(state["tagkey"], hashes.SHA256())
            mac.update(struct.pack("<IQ", state["part"], number) + bytes([flags]) +
                       struct.pack("<Q", length) + ciphertext)
            mac.verify(tail[:32])
        dec = Cipher(algorithms.AES(state["key"]), modes.CBC(chain)).decryptor()
        plain = dec.update(ciphertext) + dec.finalize()
        if ciphertext:
            chain = ciphertext[-16:]
        out += plain[:length]
        number += 1
        if flags & 1:
            break
    if len(out) != heads[1]["payload"]:
        raise Bad("payload size")
    state["part"] += 1
    return bytes(out)


def read_archive(prefix, dest, password):
    parts, n = [], 0
    while os.path.exists("%s.%03d.zubbak" % (prefix, n)):
        with open("%s.%03d.zubbak" % (prefix, n), "rb") as f:
            data = f.read()
        if data[:9] != MAGIC:
            raise Bad("magic")
        parts.append(data[9:])
        n += 1
    state = {"part": 0}
    items, index, archive_id = {}, [], None
    for number, data in enumerate(parts):
        if data[:4] == b"ENCH":
            data = decrypt_part(data, password, state)
        layout = chunks_backwards(data)
        r = Reader(data)
        chunks = []
        for cid, start, length in layout:
            chunks.append(read_chunk(r, lambda c, s, length=length: length))
        ids = [c[0] for c in chunks]
        if ids[0] != b"ARCH" or ids[-1] != b"ARCT":
            raise Bad("part layout")
        h = parse_header(chunks[0][1])
        t = parse_header(chunks[-1][1])
        archive_id = archive_id or h["id"]
        if h["id"] != archive_id or t["id"] != archive_id or h["part"] != number:
            raise Bad("part identity")
        for cid, content in chunks[1:-1]:
            c = Reader(content)
            if cid == b"ARCD":
                while True:
                    code = c.take(8)
                    if code == bytes(8):
                        break
                    if code != START_CODE:
                        raise Bad("start code")
                    packed, _ = unpackage(c, h["osize"], h["oh"], h["ot"])
                    for rec, data_bytes, continued in inner_items(decompress(h["data"], packed), h):
                        if rec["kind"] not in (1, 2):
                            continue
                        entry = items.setdefault(rec["name"], [rec, bytearray()])
                        if rec["offset"] != len(entry[1]):
                            raise Bad("continuation offset of " + rec["name"])
                        entry[1] += data_bytes or b""
            elif cid in (b"ARCI", b"ARGI"):
                if cid == b"ARGI":
                    c.take(8)
                packed, _ = unpackage(c, h["osize"], h["oh"], h["ot"])
                records = [x[0] for x in inner_items(decompress(h["index"], packed), h)]
                if cid == b"ARGI":
                    index += records
    if parts and t["count"] != len(parts):
        raise Bad("part count")
    names = sorted(items)
    if sorted(rec["name"] for rec in index) != names:
        raise Bad("global index does not match")
    os.makedirs(dest, exist_ok=True)
    folders, links = [], []
    for name in names:
        rec, data = items[name]
        if len(data) != rec["size"]:
            raise Bad("size of " + name)
        if ".." in name.split("/") or name.startswith("/"):
            raise Bad("unsafe name")
        path = os.path.join(dest, name)
        if rec["kind"] == 2:
            os.makedirs(path, exist_ok=True)
            folders.append((path, rec))
        elif rec["attributes"] & 0x400:
            links.append((path, rec, bytes(data)))
        else:
            with open(path, "wb") as f:
                f.write(data)
            apply(path, rec)
    for path, rec, target in links:
        os.symlink(target, path)
        apply(path, rec)
    for path, rec in reversed(folders):
        apply(path, rec)
    return len(names)


def apply(path, rec):
    base = 2208988800 * 10**9
    if rec["mode"] is not None and not os.path.islink(path):
        os.chmod(path, rec["mode"])
    os.utime(path, ns=(rec["atime"] - base, rec["mtime"] - base), follow_symlinks=False)


def chunk(cid, content, header_length=None):
    length = len(content) if header_length is None else header_length
    head = cid + struct.pack("<q", length)
    head += struct.pack("<I", crc(head))
    tail_fields = struct.pack("<q", len(content)) + cid
    return (head + content + struct.pack("<II", crc(content), crc(tail_fields)) + tail_fields)


def packages(payload, size=65536, trailer=b""):
    out, pieces = bytearray(), [payload[i:i + size] for i in range(0, len(payload), size)] or [b""]
    for i, piece in enumerate(pieces):
        body = (b"\x01" + struct.pack("<Q", len(piece)) if i == len(pieces) - 1 else b"\x00") + piece
        out += body + struct.pack("<I", crc(body))
    return bytes(out)


def write_archive(prefix, src, password):
    def header(cid, count, start):
        content = (struct.pack("<I", 4) + b"zlib") * 2 + struct.pack(
            "<QIiQIIQIIi", 4242, 0, count, 65536, 1, 4, 65536, 1, 4, start) + struct.pack("<I", 0)
        return chunk(cid, content)

    inner, records, base = bytearray(), [], 2208988800 * 10**9
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(dirs) + sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            st = os.lstat(path)
            folder = os.path.isdir(path)
            data = b"" if folder else open(path, "rb").read()
            extra = struct.pack("<I", 2) + b"StndWind" + struct.pack("<III", 8, 0x10 if folder else 0x20, 0xFFFFFFFF)
            extra += b"StndPosx" + struct.pack("<IIII", 12, st.st_mode & 0o7777, 0, 0)
            def record(stream):
                return (struct.pack("<I", 2 if folder else 1) + struct.pack("<I", len(rel.encode())) +
                        rel.encode() + struct.pack("<QQQIQQQqQ", base + st.st_mtime_ns, base + st.st_mtime_ns,
                                                   base + st.st_atime_ns, 0, 0, stream, 0, -1, len(data)) + extra)
            records.append(record(len(inner)))
            inner += chunk(b"ARIT", records[-1]) + chunk(b"ARId", packages(data), -1)
    data_chunk = chunk(b"ARCD", START_CODE + packages(zlib.compress(bytes(inner))) + bytes(8), -1)
    index = b"".join(chunk(b"ARIT", r) for r in records)
    part = (header(b"ARCH", -1, -1) + data_chunk + chunk(b"ARCI", packages(zlib.compress(index)), -1) +
            chunk(b"ARGI", struct.pack("<Ii", 0, -1) + packages(zlib.compress(index)) + struct.pack("<Ii", 0, 1), -1) +
            header(b"ARCT", 1, 0))
    if password is not None:
        part = encrypt_old_style(part, password)
    with open("%s.000.zubbak" % prefix, "wb") as f:
        f.write(MAGIC + part)


def encrypt_old_style(plain, password):
    key, salt, iv, record_iv = os.urandom(32), os.urandom(16), os.urandom(16), os.urandom(16)
    derived = hashlib.pbkdf2_hmac("sha1", password, salt, 2048, 32)
    enc = Cipher(algorithms.AES(derived), modes.CBC(record_iv)).encryptor()
    wrapped = enc.update(key + hashlib.sha1(key).digest() + bytes(12)) + enc.finalize()
    def header(payload):
        s = lambda t: struct.pack("<I", len(t)) + t
        return (s(b"AES") + struct.pack("<II", 16, 32) + s(b"SHA-1") + struct.pack("<II", 20, 1) +
                s(b"AES") + struct.pack("<II", 16, 32) + s(b"PKCS#5_PBKDF2_SHA-1_HMAC") +
                struct.pack("<II", 2048, 16) + salt + record_iv + wrapped +
                struct.pack("<QIIq", 65536, 1, 4, payload) + iv + struct.pack("<I", 0))
    padded = plain + os.urandom(-len(plain) % 16)
    enc = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    ciphertext = enc.update(padded) + enc.finalize()
    body = bytearray()
    pieces = [ciphertext[i:i + 65536] for i in range(0, len(ciphertext), 65536)]
    for i, piece in enumerate(pieces):
        last = i == len(pieces) - 1
        head = b"\x01" + struct.pack("<Q", len(plain) - 65536 * i) if last else b"\x00"
        body += head + piece + struct.pack("<I", crc(head + piece))
    return chunk(b"ENCH", header(-1)) + chunk(b"ENCD", bytes(body), -1) + chunk(b"ENCT", header(len(plain)))


def main():
    command, prefix, path = sys.argv[1:4]
    password = open(sys.argv[4], "rb").read().split(b"\n")[0] if len(sys.argv) > 4 else None
    try:
        if command == "read":
            print(read_archive(prefix, path, password), "items")
        else:
            write_archive(prefix, path, password)
    except Exception as error:  # every failure of the check is reported the same way
        print("check failed:", type(error).__name__, error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
