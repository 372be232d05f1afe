#!/usr/bin/python3
"""A local video service of the YouTube tests over HTTPS (Google's accounts, API and web hosts
in one); the upload requests must carry the bearer token of oauth2_support.

  GET /o/oauth2/auth                       the login (implicit grant)
  POST /upload/youtube/v3/videos?...       the announcement: its JSON and headers are noted;
                                           200 with "Location" (after GET /mode/other_host a
                                           URL on 127.0.0.1, after /mode/plain_http an http
                                           URL, after /mode/refuse 401)
  PUT /upload/youtube/v3/videos?upload_id  the file, noted with size and SHA-256; {"id": ...}
                                           (after /mode/put500 500, after /mode/no_id "")
  GET /last, GET /counts                   what was noted; requests per method and path
"""
import hashlib
import json
import os
import sys
import threading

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


def json_response(value, status=200, headers=None):
    return Response(json.dumps(value), status=status, mimetype="application/json",
                    headers=headers or {})


def announce(request):
    if "refuse" in modes:
        return Response("denied here", status=401)
    note("announce", {"json": json.loads(request.get_data(as_text=True)),
                      "query": request.query_string.decode(),
                      "type": request.headers.get("Content-Type"),
                      "length": request.headers.get("X-Upload-Content-Length"),
                      "upload_type": request.headers.get("X-Upload-Content-Type")})
    port = request.host.rsplit(":", 1)[1]
    host = "127.0.0.1" if "other_host" in modes else "localhost"
    scheme = "http" if "plain_http" in modes else "https"
    location = "%s://%s:%s/upload/youtube/v3/videos?upload_id=u1" % (scheme, host, port)
    return json_response({}, headers={"Location": location})


def put(request):
    body, whole = oauth2_support.read_body(request)
    note("put", {"whole": whole, "size": len(body), "sha256": hashlib.sha256(body).hexdigest(),
                 "type": request.headers.get("Content-Type")})
    if "put500" in modes:
        return Response("broken", status=500)
    return json_response({"id": "" if "no_id" in modes else "vid 12"})


def app(environ, start_response):
    request = Request(environ)
    path = request.path
    oauth2_support.note(request.method + " " + path)
    if path == "/o/oauth2/auth":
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
    elif path == "/upload/youtube/v3/videos" and request.method == "POST":
        response = announce(request)
    elif path == "/upload/youtube/v3/videos" and request.method == "PUT":
        response = put(request)
    else:
        response = Response("not here", status=404)
    return response(environ, start_response)


if __name__ == "__main__":
    service_support.serve(app)
