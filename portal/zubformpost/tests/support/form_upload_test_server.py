#!/usr/bin/python3
"""A local form-upload endpoint of the portal tests over HTTP(S).

  POST /upload   reads the multipart body in pieces; a whole body is parsed and noted with its
                 fields and the size and SHA-256 of each file part, a cut one with the bytes
                 that came
  GET /last      what the last upload left, as JSON (an empty object before any)
"""
import hashlib
import io
import json
import os
import sys
import threading

from werkzeug.formparser import parse_form_data
from werkzeug.wrappers import Request, Response

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
import oauth2_support  # noqa: E402
import service_support  # noqa: E402

last = {}
LOCK = threading.Lock()


def upload(request):
    body, whole = oauth2_support.read_body(request)
    content_type = request.headers.get("Content-Type", "")
    boundary = content_type.split("boundary=", 1)[-1].strip('"').encode()
    whole = whole and body.rstrip(b"\r\n").endswith(b"--" + boundary + b"--")
    record = {"whole": whole, "received": len(body)}
    if whole:
        environ = {"wsgi.input": io.BytesIO(body), "CONTENT_LENGTH": str(len(body)),
                   "CONTENT_TYPE": content_type, "REQUEST_METHOD": "POST"}
        _, form, files = parse_form_data(environ)
        record["form"] = form.to_dict()
        record["files"] = {}
        for name, storage in files.items(multi=True):
            data = storage.read()
            record["files"][name] = {"filename": storage.filename, "size": len(data),
                                     "sha256": hashlib.sha256(data).hexdigest()}
    with LOCK:
        last.clear()
        last.update(record)
    return Response(json.dumps(record), mimetype="application/json")


def app(environ, start_response):
    request = Request(environ)
    if request.path == "/upload" and request.method == "POST":
        response = upload(request)
    elif request.path == "/last":
        with LOCK:
            response = Response(json.dumps(last), mimetype="application/json")
    else:
        response = Response("not here", status=404)
    return response(environ, start_response)


if __name__ == "__main__":
    service_support.serve(app)
