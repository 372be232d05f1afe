#!/usr/bin/python3
"""A local CD-database server for the lookup tests, on the standard library's http.server.

Listens on 127.0.0.1 at a port the system picks and prints "PORT <n>" once it accepts
connections; serves until its standard input closes. Every request is answered from the
scenario file given as the first argument (JSON, read again for each request):

    {"query": {"status": 200, "body": "...", "stall": 0, "raw": null},
     "read":  {...}}

"query" answers a body starting "cmd=cddb+query", "read" one starting "cmd=cddb+read"; "stall"
holds the answer back for that many seconds; "raw" sends those bytes instead of an HTTP reply.
Each request is appended to the log file (second argument) as one JSON line: method, path,
content type and body.
"""
import http.server
import json
import sys
import threading
import time


def main():
    scenario_file, log_file = sys.argv[1], sys.argv[2]
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("latin-1")
            with lock:
                with open(log_file, "a", encoding="utf-8") as log:
                    log.write(json.dumps({
                        "method": "POST",
                        "path": self.path,
                        "type": self.headers.get("Content-Type", ""),
                        "body": body,
                    }) + "\n")
            with open(scenario_file, encoding="utf-8") as f:
                scenario = json.load(f)
            kind = "query" if body.startswith("cmd=cddb+query") else "read"
            answer = scenario.get(kind, {"status": 500, "body": ""})
            if answer.get("stall"):
                time.sleep(answer["stall"])
            if answer.get("raw") is not None:
                self.wfile.write(answer["raw"].encode("latin-1"))
                self.close_connection = True
                return
            data = answer.get("body", "").encode("utf-8")
            self.send_response(answer.get("status", 200))
            self.send_header("Content-Type", "text/plain; charset=UTF-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, args=(0.05,), daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
