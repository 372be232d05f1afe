#!/usr/bin/python3
"""A CD-database server and an HTTP proxy for the cover editor's client tests.

Both listen on 127.0.0.1 at ports the system picks; "PORT <server> <proxy>" is printed once
they accept connections. They serve until standard input closes. The folder named by
TW_CDDB_SCENARIO_DIR holds scenario.json, read again for every request:

  {"query": REPLY, "read": REPLY}
  REPLY = {"status": 200, "reason": "OK", "body": "...", "repeat": ["text", count],
           "stall": false}

"repeat" appends count copies of text to the body; "stall" sends the head and the body and
then holds the connection open without a further byte. Every request the server or the proxy
sees is appended to requests.jsonl there as one JSON object.
"""
import http.client
import json
import os
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = os.environ["TW_CDDB_SCENARIO_DIR"]
STOP = threading.Event()
LOCK = threading.Lock()


def record(entry):
    with LOCK, open(os.path.join(FOLDER, "requests.jsonl"), "a", encoding="utf-8") as log:
        log.write(json.dumps(entry) + "\n")


def scenario():
    with open(os.path.join(FOLDER, "scenario.json"), encoding="utf-8") as source:
        return json.load(source)


class Quiet(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def read_body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))


class Server(Quiet):
    def do_POST(self):
        body = self.read_body()
        record({"role": "server", "target": self.path, "host": self.headers.get("Host"),
                "via": self.headers.get("X-Test-Proxy"), "body": body.decode("latin-1"),
                "type": self.headers.get("Content-Type"),
                "connection": self.headers.get("Connection")})
        fields = urllib.parse.parse_qs(body.decode("latin-1"))
        command = fields.get("cmd", [""])[0]
        reply = scenario()["read" if command.startswith("cddb read") else "query"]
        data = reply.get("body", "").encode("utf-8")
        if "repeat" in reply:
            text, count = reply["repeat"]
            data += text.encode("utf-8") * count
        self.send_response(reply.get("status", 200), reply.get("reason"))
        self.send_header("Content-Type", "text/plain; charset=UTF-8")
        if not reply.get("stall"):
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()
        if reply.get("stall"):
            STOP.wait(30)


class Proxy(Quiet):
    def do_POST(self):
        body = self.read_body()
        record({"role": "proxy", "target": self.path, "host": self.headers.get("Host")})
        url = urllib.parse.urlsplit(self.path)
        if url.scheme != "http" or not url.hostname:
            self.send_error(400, "Absolute URL expected")
            return
        upstream = http.client.HTTPConnection(url.hostname, url.port or 80, timeout=10)
        headers = {name: value for name, value in self.headers.items()
                   if name.lower() not in ("host", "connection")}
        headers["X-Test-Proxy"] = "1"
        upstream.request("POST", url.path or "/", body=body, headers=headers)
        answer = upstream.getresponse()
        data = answer.read()
        self.send_response(answer.status, answer.reason)
        self.send_header("Content-Type", answer.getheader("Content-Type", "text/plain"))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Server)
    proxy = ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
    server.daemon_threads = proxy.daemon_threads = True
    for each in (server, proxy):
        threading.Thread(target=each.serve_forever, daemon=True).start()
    print("PORT %d %d" % (server.server_address[1], proxy.server_address[1]), flush=True)
    sys.stdin.read()
    STOP.set()
    os._exit(0)


if __name__ == "__main__":
    main()
