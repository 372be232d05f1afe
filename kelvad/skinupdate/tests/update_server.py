#!/usr/bin/python3
"""The skin and theme server of the update-check tests, on Python's http.server over HTTPS.

Listens on 127.0.0.1 at a port the system picks and prints "PORT <n> <n>" once it accepts
connections; serves until its standard input closes. Environment:
  TW_UPDATE_SERVER_LOG     file that gets one JSON line per request: method, path, content
                           type, the posted form fields with their order, and the field
                           "data" parsed
  TW_UPDATE_SERVER_STATUS  status of the answer (200 unless set)
  TW_UPDATE_SERVER_BODY    body of the answer ("false" unless set)
  TW_UPDATE_SERVER_STALL   when "1", requests are read and never answered
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse

LOG = os.environ.get("TW_UPDATE_SERVER_LOG", "")
STATUS = int(os.environ.get("TW_UPDATE_SERVER_STATUS", "200"))
BODY = os.environ.get("TW_UPDATE_SERVER_BODY", "false").encode("utf-8")
STALL = os.environ.get("TW_UPDATE_SERVER_STALL", "") == "1"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, pairs):
        if not LOG:
            return
        fields = dict(pairs)
        try:
            data = json.loads(fields.get("data", ""))
        except ValueError:
            data = None
        with open(LOG, "a") as log:
            log.write(json.dumps({"method": self.command,
                                  "path": self.path,
                                  "content_type": self.headers.get("Content-Type", ""),
                                  "order": [name for name, _ in pairs],
                                  "fields": fields,
                                  "data": data}) + "\n")

    def do_GET(self):
        self.record([])
        self.answer()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        pairs = urllib.parse.parse_qsl(self.rfile.read(length).decode("utf-8"),
                                       keep_blank_values=True)
        self.record(pairs)
        self.answer()

    def answer(self):
        if STALL:
            time.sleep(120)
            return
        self.send_response(STATUS)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(BODY)))
        self.end_headers()
        self.wfile.write(BODY)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    print("PORT %d %d" % (port, port), flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
