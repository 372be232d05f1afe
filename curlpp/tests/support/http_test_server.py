#!/usr/bin/python3
"""A local HTTP(S) server for the network tests.

Listens on 127.0.0.1 at a port the system picks and prints "PORT <n>" once it accepts
connections; serves until its standard input closes (the test ends or dies). With
--cert/--key it speaks HTTPS.
"""
import argparse
import gzip
import hashlib
import json
import socket
import sys
import threading
import time

from werkzeug.serving import make_server
from werkzeug.wrappers import Request, Response

BLOCK = 1 << 20


def base_block():
    # A fixed pseudo-random megabyte; block i carries i in its first eight bytes.
    out = bytearray()
    counter = 0
    while len(out) < BLOCK:
        out += hashlib.sha256(counter.to_bytes(8, "little")).digest()
        counter += 1
    return bytes(out[:BLOCK])


BASE = base_block()


def generated(size):
    index = 0
    sent = 0
    while sent < size:
        block = index.to_bytes(8, "little") + BASE[8:]
        piece = block[: min(BLOCK, size - sent)]
        yield piece
        sent += len(piece)
        index += 1


def generated_digest(size):
    digest = hashlib.sha256()
    for piece in generated(size):
        digest.update(piece)
    return digest.hexdigest()


def echo(request):
    files = {}
    for name, storage in request.files.items(multi=True):
        data = storage.read()
        files[name] = {
            "filename": storage.filename,
            "type": storage.mimetype,
            "size": len(data),
            "sha256": hashlib.sha256(data).hexdigest(),
        }
    body = request.get_data() if not request.files and not request.form else b""
    result = {
        "method": request.method,
        "args": request.args.to_dict(),
        "form": request.form.to_dict(),
        "files": files,
        "headers": {k.lower(): v for k, v in request.headers.items()},
        "body_size": len(body),
        "body_sha256": hashlib.sha256(body).hexdigest(),
        "body": body.decode("utf-8", "replace") if len(body) < 4096 else "",
    }
    return Response(json.dumps(result), mimetype="application/json")


def app(environ, start_response):
    request = Request(environ)
    path = request.path
    if path == "/hello":
        response = Response("hello, world", mimetype="text/plain")
    elif path == "/echo":
        response = echo(request)
    elif path.startswith("/redirect/"):
        code = int(path.split("/")[2])
        response = Response("", status=code, headers={"Location": "/hello"})
    elif path == "/missing":
        response = Response("no such page", status=404, mimetype="text/plain")
    elif path == "/auth":
        auth = request.authorization
        if auth and auth.username == "user" and auth.password == "p&ss:w=rd":
            response = Response("welcome")
        else:
            response = Response("denied", status=401,
                                headers={"WWW-Authenticate": 'Basic realm="t"'})
    elif path == "/gzip":
        text = ("compressed text " * 500).encode()
        response = Response(gzip.compress(text), headers={"Content-Encoding": "gzip"})
    elif path == "/json":
        response = Response(request.args.get("text", '{"a": 1}'), mimetype="application/json")
    elif path == "/bytes":
        size = int(request.args["size"])
        response = Response(generated(size), headers={"Content-Length": str(size)},
                            mimetype="application/octet-stream", direct_passthrough=True)
    elif path == "/bytes-digest":
        response = Response(generated_digest(int(request.args["size"])))
    elif path == "/nolength":
        response = Response(generated(int(request.args["size"])),
                            mimetype="application/octet-stream", direct_passthrough=True)
    elif path == "/drop":
        # Promises size bytes, sends cut of them, then closes the connection.
        size, cut = int(request.args["size"]), int(request.args["cut"])

        def partial():
            yield next(generated(cut))
            raise ConnectionAbortedError("dropped on purpose")

        response = Response(partial(), headers={"Content-Length": str(size)},
                            direct_passthrough=True)
    elif path == "/stall":
        # Sends a little, then nothing for a long time.
        def stalled():
            yield b"x" * 100
            time.sleep(float(request.args.get("seconds", "30")))
            yield b"y"

        response = Response(stalled(), headers={"Content-Length": "101"},
                            direct_passthrough=True)
    elif path == "/header":
        name = request.args["name"]
        response = Response("", headers={name: request.args["value"]})
    else:
        response = Response("unknown path", status=500)
    return response(environ, start_response)


RAW_RESPONSE = (b"HTTP/1.1 200 OK\r\nContent-Length:5\r\nX-Tight:value\r\n"
                b"X-Spaced: \t spaced value\r\nConnection: close\r\n\r\nhello")


def serve_raw(listener):
    # Answers every connection with one fixed response whose header lines have no blank or
    # several blanks after the colon (Werkzeug always writes one).
    while True:
        connection, _ = listener.accept()
        with connection:
            connection.recv(65536)
            connection.sendall(RAW_RESPONSE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    ssl_context = (args.cert, args.key) if args.cert else None
    server = make_server("127.0.0.1", 0, app, threaded=True, ssl_context=ssl_context)
    server.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    raw = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    raw.bind(("127.0.0.1", 0))
    raw.listen(8)
    threading.Thread(target=serve_raw, args=(raw,), daemon=True).start()
    print("PORT %d %d" % (server.server_port, raw.getsockname()[1]), flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
