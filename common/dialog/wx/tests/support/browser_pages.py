#!/usr/bin/env python3
"""Pages for the web-browser dialog's tests, served on 127.0.0.1 only.

Two listeners run: the main one and a second one on another port, which is another origin for
the browser. The first line on standard output is "PORT <main> <other>". Every request is
appended to the file named by TW_BROWSER_REQUEST_LOG as one JSON line (method, path, a test's
"X-Tarnwell-Test" header and, for a POST, the form fields as the server parsed them). The server ends when its standard input
closes.
"""

import html
import http.server
import json
import os
import sys
import threading
import urllib.parse

LOG_LOCK = threading.Lock()

STYLE = """
body { margin: 0; font-family: 'DejaVu Sans', sans-serif; color: #1d2b36; background: #f4f7fa; }
header { background: #24527a; color: #fff; padding: 18px 24px; }
header h1 { margin: 0; font-size: 22px; font-weight: normal; }
main { padding: 12px 24px; }
.item { display: flex; align-items: center; background: #fff; border: 1px solid #d5dde5;
        border-radius: 4px; margin: 10px 0; padding: 10px 14px; }
.swatch { width: 56px; height: 36px; border-radius: 3px; margin-right: 14px; }
.item a { margin-left: auto; color: #24527a; }
dl { background: #fff; border: 1px solid #d5dde5; padding: 10px 14px; }
"""

ITEMS = [("Midnight", "#1f2a44", "Dark panels, light text"),
         ("Meadow", "#5c9e52", "Green accents on light grey"),
         ("Copper", "#b8733a", "Warm tones for long sessions")]


def page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%s</title>"
            "<style>%s</style></head><body><header><h1>%s</h1></header><main>%s</main>"
            "</body></html>" % (html.escape(title), STYLE, html.escape(title), body))


# Pages of the browser window's tests: links, a script error at a known line, calls of the
# external object.
EXTRA_PAGES = {
    "/links": ("Links", "<p><a id='next' href='/next'>Next</a> "
                        "<a id='blank' href='/other' target='_blank'>Other</a> "
                        "<input id='field' value='abc'></p>"
                        "<script>var keys = []; document.addEventListener('keydown', "
                        "function (e) { keys.push(e.key); });</script>"),
    "/script-error": ("Script error", "<p>Broken</p>\n<script>\nvar a = 1;\n"
                                      "undefinedFunction();\n</script>"),
    "/external": ("External", "<p id='result'>waiting</p><script>"
                              "window.external.layout(640, 480).then(function (v) {"
                              " document.title = 'settled:' + v; },"
                              " function (e) { document.title = 'refused:' + e.message; });"
                              "</script>"),
}


def log(entry):
    path = os.environ.get("TW_BROWSER_REQUEST_LOG")
    if not path:
        return
    with LOG_LOCK, open(path, "a", encoding="utf-8") as out:
        out.write(json.dumps(entry) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, text, headers=()):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        entry = {"method": "GET", "path": self.path}
        # A test's own request header is logged when it is sent.
        if "X-Tarnwell-Test" in self.headers:
            entry["header"] = self.headers["X-Tarnwell-Test"]
        log(entry)
        parts = urllib.parse.urlsplit(self.path)
        path = parts.path
        query = urllib.parse.parse_qs(parts.query)
        if path in ("/favicon.ico", "/missing"):
            self.reply(404, page("Not found", ""))
            return
        if path in EXTRA_PAGES:
            title, body = EXTRA_PAGES[path]
            self.reply(200, page(title, body))
            return
        if path == "/frame":
            src = html.escape(query.get("src", ["/"])[0], quote=True)
            self.reply(200, page("Framed", "<iframe id='inner' src='%s'></iframe>" % src))
            return
        if path == "/cached":
            # A page the browser may keep for an hour.
            self.reply(200, page("Cached", "<p>kept</p>"), [("Cache-Control", "max-age=3600")])
            return
        if path == "/hold":
            # A page whose answer does not come while a test needs its load under way: held
            # until the test ends it by another load, and answered after 20 s at the latest.
            threading.Event().wait(20)
            self.reply(200, page("Held", "<p>late</p>"))
            return
        if path == "/redirect":
            self.send_response(302)
            self.send_header("Location", query.get("to", ["/"])[0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        rows = "".join(
            "<div class='item'><div class='swatch' style='background:%s'></div>"
            "<div><b>%s</b><br>%s</div><a href='/download/%s.zip'>Download</a></div>"
            % (colour, name, text, name.lower()) for name, colour, text in ITEMS)
        self.reply(200, page("Skins and themes", rows))

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        fields = urllib.parse.parse_qs(body, keep_blank_values=True)
        entry = {"method": "POST", "path": self.path,
                 "contentType": self.headers.get("Content-Type", ""),
                 "fields": {name: values[0] for name, values in fields.items()}}
        if "X-Tarnwell-Test" in self.headers:
            entry["header"] = self.headers["X-Tarnwell-Test"]
        log(entry)
        listing = "".join("<dt>%s</dt><dd>%s</dd>" % (html.escape(name), html.escape(values[0]))
                          for name, values in sorted(fields.items()))
        self.reply(200, page("Request received", "<dl id='fields'>%s</dl>" % listing))


def serve():
    servers = [http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler) for _ in range(2)]
    for server in servers:
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d %d" % (servers[0].server_address[1], servers[1].server_address[1]), flush=True)
    sys.stdin.read()
    for server in servers:
        server.shutdown()


if __name__ == "__main__":
    serve()
