#!/usr/bin/python3
"""The skin server of the download tests, on Python's http.server over HTTPS.

Listens on 127.0.0.1 at a port the system picks and prints "PORT <n> <n>" once it accepts
connections; serves until its standard input closes. Environment:
  TW_SKIN_SERVER_FILES  folder of the packages served below /skins/
  TW_SKIN_SERVER_LOG    file that gets one JSON line per posted page request
  TW_SKIN_SERVER_PROBE  status of /test.html (200 unless set)
The page (POST /) checks both form fields and answers 400 when one is missing or no JSON
of the expected shape; its links name the packages the tests choose from.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import urllib.parse

FILES = os.environ.get("TW_SKIN_SERVER_FILES", "")
LOG = os.environ.get("TW_SKIN_SERVER_LOG", "")
PROBE = int(os.environ.get("TW_SKIN_SERVER_PROBE", "200"))
TEXT_KEYS = {"techtwskin.pleaseSelectTheme", "techtwskin.sort.caption", "techtwskin.sort.name",
             "techtwskin.sort.latest", "techtwskin.sort.downloads",
             "techtwskin.alreadydownloaded", "techtwskin.download"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", content_type="text/html", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path == "/test.html":
            self.answer(PROBE, b"<html><body>ok</body></html>")
        elif path == "/skins/away.twskin":
            port = self.server.server_address[1]
            self.answer(302, headers=[("Location",
                                       "https://127.0.0.2:%d/skins/ocean.twskin" % port)])
        elif path.startswith("/skins/") and FILES:
            name = os.path.basename(path)
            file = os.path.join(FILES, name)
            if os.path.isfile(file):
                with open(file, "rb") as f:
                    self.answer(200, f.read(), "application/octet-stream")
            else:
                self.answer(404, b"<html><body>Not found</body></html>")
        else:
            self.answer(404, b"<html><body>Not found</body></html>")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = urllib.parse.parse_qs(self.rfile.read(length).decode("utf-8"))
        try:
            data = json.loads(form["data"][0])
            texts = json.loads(form["translations"][0])
            assert {"name", "version", "productcode", "language",
                    "installed_guids"} <= set(data)
            assert all(isinstance(guid, str) for guid in data["installed_guids"])
            assert set(texts) == TEXT_KEYS
        except (KeyError, ValueError, AssertionError):
            self.answer(400, b"<html><body>bad request</body></html>")
            return
        if LOG:
            with open(LOG, "a") as log:
                log.write(json.dumps({"data": data, "translations": texts}) + "\n")
        port = self.server.server_address[1]
        page = ('<html><body><h1>%s</h1>'
                '<a id="ocean" href="/skins/ocean.twskin?from=page">Ocean</a>'
                '<a id="missing" href="/skins/missing.twskin">Missing</a>'
                '<a id="away" href="/skins/away.twskin">Away</a>'
                '<a id="foreign" href="https://127.0.0.2:%d/skins/ocean.twskin">Foreign</a>'
                '</body></html>' % (texts["techtwskin.pleaseSelectTheme"], port))
        self.answer(200, page.encode("utf-8"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    print("PORT %d %d" % (port, port), flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
