#!/usr/bin/python3
"""A local video service of the Dailymotion tests over HTTPS; every API request must carry the
bearer token of oauth2_support.

  GET /oauth/authorize           the login (implicit grant); after GET /mode/form_login a page
                                 whose form posts the request's parameters back
  POST /oauth/authorize          the form's answer: the login's redirect
  GET|POST /file/upload          {"upload_url": ...}; after GET /mode/no_upload_url without it
  POST /upload-target            the multipart file; noted with its part name, file name, size
                                 and SHA-256, or as cut; {"url": ...}
  POST /me/videos                the publishing form, noted
  GET /last                      what the service noted, as JSON
  GET /counts                    requests per path
"""
import hashlib
import html
import io
import json
import os
import sys
import threading
import types

from werkzeug.formparser import parse_form_data
from werkzeug.wrappers import Request, Response

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
import oauth2_support  # noqa: E402
import service_support  # noqa: E402

noted = {}
modes = set()
LOCK = threading.Lock()


def note(key, value):
    with LOCK:
        noted[key] = value


def json_response(value, status=200):
    return Response(json.dumps(value), status=status, mimetype="application/json")


LOGIN_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Sign in</title>
<style>
body {{ margin: 0; font: 15px sans-serif; color: #1d2733; background: #eef1f5; }}
header {{ background: #24527a; color: #fff; padding: 14px 28px; font-size: 20px; }}
main {{ width: 380px; margin: 48px auto; background: #fff; padding: 24px 28px;
        border: 1px solid #c9d2dc; border-radius: 6px; }}
label {{ display: block; margin: 12px 0 4px; }}
input[type=text], input[type=password] {{ width: 100%; box-sizing: border-box; padding: 6px; }}
button {{ margin-top: 20px; padding: 8px 22px; background: #24527a; color: #fff;
          border: 0; border-radius: 4px; font-size: 15px; }}
</style></head>
<body><header>Video service</header>
<main><h2>Allow the application to upload videos?</h2>
<form id="login" method="post" action="/oauth/authorize">
<label for="user">User name</label><input type="text" id="user" name="user">
<label for="password">Password</label><input type="password" id="password" name="password">
{hidden}<button id="allow" type="submit">Allow</button>
</form></main></body></html>
"""


def login_page(request):
    hidden = "".join('<input type="hidden" name="%s" value="%s">\n' % (
        html.escape(name), html.escape(value)) for name, value in request.args.items())
    return Response(LOGIN_PAGE.format(hidden=hidden), mimetype="text/html")


def upload_target(request):
    body, whole = oauth2_support.read_body(request)
    if not whole:
        note("upload", {"whole": False, "received": len(body)})
        return json_response({"error": "cut"}, 400)
    environ = {"wsgi.input": io.BytesIO(body), "CONTENT_LENGTH": str(len(body)),
               "CONTENT_TYPE": request.headers.get("Content-Type", ""), "REQUEST_METHOD": "POST"}
    _, _, files = parse_form_data(environ)
    parts = []
    for name, storage in files.items(multi=True):
        data = storage.read()
        parts.append({"name": name, "filename": storage.filename, "size": len(data),
                      "sha256": hashlib.sha256(data).hexdigest()})
    note("upload", {"whole": True, "parts": parts})
    return json_response({"url": "https://cdn.localhost/v/x7k"})


def app(environ, start_response):
    request = Request(environ)
    path = request.path
    oauth2_support.note(path)
    if path == "/oauth/authorize" and request.method == "POST":
        note("login_form", {"user": request.form.get("user", "")})
        response = oauth2_support.authorize(types.SimpleNamespace(args=request.form))
    elif path == "/oauth/authorize" and "form_login" in modes:
        response = login_page(request)
    elif path == "/oauth/authorize":
        response = oauth2_support.authorize(request)
    elif path == "/counts":
        response = oauth2_support.counts_response()
    elif path == "/last":
        with LOCK:
            response = json_response(noted)
    elif path.startswith("/mode/"):
        modes.add(path[len("/mode/"):])
        response = json_response({})
    elif not oauth2_support.bearer_ok(request):
        response = json_response({"error": "invalid_token"}, 401)
    elif path == "/file/upload":
        answer = {} if "no_upload_url" in modes else {
            "upload_url": request.host_url + "upload-target?seal=abc"}
        response = json_response(answer)
    elif path == "/upload-target" and request.method == "POST":
        response = upload_target(request)
    elif path == "/me/videos" and request.method == "POST":
        note("publish", {"form": list(request.form.items(multi=True))})
        response = json_response({"id": "x7k"})
    else:
        response = Response("not here", status=404)
    return response(environ, start_response)


if __name__ == "__main__":
    service_support.serve(app)
