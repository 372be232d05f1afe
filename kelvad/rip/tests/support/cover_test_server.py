#!/usr/bin/python3
"""A local picture server for the cover-art tests.

Serves the files of the folder named by TW_COVER_FOLDER on 127.0.0.1 at a port the system picks
and prints "PORT <n> 0" once it accepts connections; serves until its standard input closes.

  GET /<path>                 the file at the path below the served folder
  GET /cut/<path>             the head of a 200 answer for the whole file, half of its body,
                              then the connection closes
  GET /slow/<path>            the file after half a second
  GET /missing/<path>         404 with the body "no cover here" (as every path without a file)
  GET /hits/<path>            how many requests the path has had (a decimal text)
"""
import http.server
import os
import sys
import threading
import time
import urllib.parse

FOLDER = os.environ["TW_COVER_FOLDER"]
HITS = {}
LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, length=None):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        parts = self.path.lstrip("/").split("/", 1)
        if parts[0] == "hits" and len(parts) == 2:
            with LOCK:
                count = HITS.get("/" + parts[1], 0)
            self.answer(200, str(count).encode())
            return
        with LOCK:
            HITS[self.path] = HITS.get(self.path, 0) + 1
        mode = parts[0] if parts[0] in ("cut", "slow", "missing") and len(parts) == 2 else ""
        relative = parts[1] if mode else self.path.lstrip("/")
        file = os.path.realpath(os.path.join(FOLDER, urllib.parse.unquote(relative.split("?")[0])))
        inside = file.startswith(os.path.realpath(FOLDER) + os.sep)
        if mode == "missing" or not inside or not os.path.isfile(file):
            self.answer(404, b"no cover here")
            return
        with open(file, "rb") as source:
            data = source.read()
        if mode == "cut":
            self.answer(200, data[: len(data) // 2], length=len(data))
            self.close_connection = True
            return
        if mode == "slow":
            time.sleep(0.5)
        self.answer(200, data)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d 0" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
