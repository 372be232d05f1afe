#!/usr/bin/python3
"""The update service of the portal tests: an HTTP(S) server on 127.0.0.1.

Prints "PORT <n> 0" once it accepts connections and serves until its standard input closes.
With --cert/--key it speaks HTTPS.

  POST /download   multipart form with the field "data": a JSON object of exactly the string
                   members "productnumber" and "filename"; answers the file of that name in
                   the folder TW_UPDATE_FOLDER, 404 when there is none, 400 for any other form
  GET /log         the JSON list of the "data" objects received, in order
"""
import json
import os
import threading

from werkzeug.wrappers import Request, Response

import service_support

FOLDER = os.environ["TW_UPDATE_FOLDER"]
LOG = []
LOCK = threading.Lock()


def download(request):
    if request.mimetype != "multipart/form-data" or list(request.form.keys()) != ["data"]:
        return Response("the form must hold the one field data", status=400)
    try:
        data = json.loads(request.form["data"])
    except ValueError:
        return Response("data is no JSON", status=400)
    if (not isinstance(data, dict) or sorted(data) != ["filename", "productnumber"]
            or not all(isinstance(v, str) for v in data.values())):
        return Response("data must name filename and productnumber", status=400)
    with LOCK:
        LOG.append(data)
    name = data["filename"]
    path = os.path.join(FOLDER, name)
    if "/" in name or name.startswith(".") or not os.path.isfile(path):
        return Response("no such file", status=404)
    with open(path, "rb") as source:
        return Response(source.read(), mimetype="application/octet-stream")


def app(environ, start_response):
    request = Request(environ)
    if request.path == "/download" and request.method == "POST":
        response = download(request)
    elif request.path == "/log":
        with LOCK:
            response = Response(json.dumps(LOG), mimetype="application/json")
    else:
        response = Response("unknown path", status=404)
    return response(environ, start_response)


def main():
    service_support.serve(app)


if __name__ == "__main__":
    main()
