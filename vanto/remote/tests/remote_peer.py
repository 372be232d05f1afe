"""A peer of the remote-call protocol, written apart from the endpoint: it speaks the wire
format with struct over the pipe socket (each write a message: 32-bit little-endian length,
then the bytes).

Usage: remote_peer.py SOCKET_PATH
It calls the endpoint's function "add" (ints "a" = 2, "b" = 40; result int "sum"), checks the
reply, then serves one call of the function "echo" (string "text" in, string "text" out, upper
case), then the void call "note" (int "value"), and exits 0 on success.
"""
import socket
import struct
import sys
import time


class Peer:
    def __init__(self, path):
        deadline = time.time() + 30
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.sock.connect(path)
                break
            except OSError:
                self.sock.close()
                if time.time() > deadline:
                    raise
                time.sleep(0.02)
        self.pending = b""

    def send(self, payload):
        self.sock.sendall(struct.pack("<I", len(payload)) + payload)

    def _exact(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise EOFError("peer closed")
            data += chunk
        return data

    def read(self, count):
        while len(self.pending) < count:
            (size,) = struct.unpack("<I", self._exact(4))
            self.pending += self._exact(size)
        data, self.pending = self.pending[:count], self.pending[count:]
        return data

    def read_string(self):
        (size,) = struct.unpack("<I", self.read(4))
        return self.read(size).decode("utf-8")

    def read_int(self):
        return struct.unpack("<i", self.read(4))[0]


def string(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def main():
    peer = Peer(sys.argv[1])
    peer.send(string("function") + string("add") + string("a") + struct.pack("<i", 2) +
              string("b") + struct.pack("<i", 40))
    assert peer.read_string() == "return"
    assert peer.read_string() == "sum"
    assert peer.read_int() == 42

    assert peer.read_string() == "function"
    assert peer.read_string() == "echo"
    assert peer.read_string() == "text"
    text = peer.read_string()
    peer.send(string("return") + string("text") + string(text.upper()))

    assert peer.read_string() == "void"
    assert peer.read_string() == "note"
    assert peer.read_string() == "value"
    assert peer.read_int() == 7
    print("peer done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
