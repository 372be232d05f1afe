#!/usr/bin/python3
"""A local social network of the Facebook tests over HTTPS (web and Graph host in one); every
Graph request must carry the escaped token of oauth2_support as "access_token".

  GET /dialog/oauth                the login (implicit grant)
  GET /me/albums, /<album>/photos, /me/videos/uploaded, /<id>    lists and objects
  GET /me/feed                     three pages, then none; /other/feed names a next page on
                                   another host
  POST /me/albums                  a new album; POST /<album>/photos a photo (noted)
  GET /bad                         a Graph error (400)
  GET /content/<name>              the bytes of a source
  GET /times                       the photos' Graph times as Unix seconds (Python datetime)
  GET /mode/no_app_album, /last, /counts
"""
import datetime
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
made = {}
LOCK = threading.Lock()
TIMES = ["2012-03-25T01:30:00+0000", "2012-10-28T02:30:00+0100", "2013-07-01T12:00:00-0700",
         "2014-01-01T00:00:00+0000"]


def note(key, value):
    with LOCK:
        noted[key] = value


def json_response(value, status=200):
    return Response(json.dumps(value), status=status, mimetype="application/json")


def albums():
    listed = [{"id": "a2", "name": "My App Photos", "type": "normal"},
              {"id": "w1", "name": "Pictures", "type": "wall",
               "created_time": TIMES[0], "updated_time": TIMES[1]}]
    if "no_app_album" not in modes:
        listed.append({"id": "a1", "name": "MY APP", "type": "normal"})
    return listed


def photos(host):
    return [{"id": "p1", "name": "", "created_time": TIMES[i % 4], "updated_time": TIMES[3],
             "images": [{"width": 200, "height": 100, "source": "https://%s/content/s.jpg" % host},
                        {"width": 40000, "height": 60000,
                         "source": "https://%s/content/pic.jpg" % host}]}
            for i in range(1)] + [
        {"id": "p%d" % i, "name": "Photo %d" % i, "created_time": TIMES[i - 1]} for i in (2, 3, 4)]


def objects(host):
    found = {"cid": {"id": "cid", "name": "my app"},
             "v1": {"id": "v1", "name": "", "updated_time": TIMES[2],
                    "source": "https://%s/content/v1.mp4?dl=1" % host}}
    for photo in photos(host):
        found[photo["id"]] = photo
    for album in albums():
        found[album["id"]] = album
    found.update(made)
    return found


def feed(request, user):
    page = int(request.args.get("page", "1"))
    base = "https://%s/%s/feed" % (request.host, user)
    if user == "other":
        base = "https://127.0.0.1:%s/other/feed" % request.host.rsplit(":", 1)[1]
    answer = {"data": [{"id": "%s-%d-%d" % (user, page, i), "message": "post %d" % i}
                       for i in range(2)]}
    if page < 3:
        answer["paging"] = {"next": base + "?page=%d&limit=2" % (page + 1)}
    else:
        answer["paging"] = {"previous": base + "?page=2"}
    return json_response(answer)


def upload(request, album):
    stored = request.files.get("photo.png")
    data = stored.read() if stored else b""
    note("upload", {"album": album, "message": request.form.get("message"),
                    "filename": stored.filename if stored else None,
                    "type": stored.mimetype if stored else None,
                    "sha256": hashlib.sha256(data).hexdigest()})
    with LOCK:
        made["np1"] = {"id": "np1", "name": "uploaded", "images": []}
    return json_response({"id": "np1"})


def graph(request):
    path = request.path.strip("/")
    if request.method == "POST" and path == "me/albums":
        with LOCK:
            made["new1"] = {"id": "new1", "name": request.form.get("name"), "type": "normal"}
        note("album", request.form.get("name"))
        return json_response({"id": "new1"})
    if request.method == "POST" and path.endswith("/photos"):
        return upload(request, path.split("/")[0])
    if path == "me/albums":
        return json_response({"data": albums()})
    if path.endswith("/photos"):
        return json_response({"data": photos(request.host)})
    if path == "me/videos/uploaded":
        return json_response({"data": [objects(request.host)["v1"]]})
    if path.endswith("/feed"):
        return feed(request, path.split("/")[0])
    if path == "bad":
        return json_response({"error": {"type": "OAuthException", "message": "m"}}, 400)
    found = objects(request.host).get(path)
    return json_response(found) if found else json_response({"error": {"type": "X"}}, 404)


def app(environ, start_response):
    request = Request(environ)
    path = request.path
    oauth2_support.note(request.method + " " + path)
    if path == "/dialog/oauth":
        response = oauth2_support.authorize(request)
    elif path == "/counts":
        response = oauth2_support.counts_response()
    elif path == "/last":
        with LOCK:
            response = json_response(noted)
    elif path == "/times":
        response = json_response({t: datetime.datetime.strptime(t, "%Y-%m-%dT%H:%M:%S%z")
                                  .timestamp() for t in TIMES})
    elif path.startswith("/mode/"):
        modes.add(path[len("/mode/"):])
        response = json_response({})
    elif path.startswith("/content/"):
        response = Response(hashlib.sha256(path.encode()).digest() * 2048,
                            mimetype="application/octet-stream")
    elif not oauth2_support.token_param_ok(request, "access_token"):
        response = json_response({"error": {"type": "OAuthException", "message": "no token"}},
                                 401)
    else:
        response = graph(request)
    return response(environ, start_response)


if __name__ == "__main__":
    service_support.serve(app)
