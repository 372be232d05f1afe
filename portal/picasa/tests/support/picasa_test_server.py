#!/usr/bin/python3
"""A local photo service of the Picasa tests over HTTPS (Google's accounts host and the data
API in one); every feed request and post must carry the escaped token of oauth2_support as
"oauth_token".

  GET /o/oauth2/auth                              the login (implicit grant)
  GET  /data/feed/api/user/default/?kind=album    the albums (raw query noted)
  GET  .../albumid/<a>?kind=photo                 the album's photos; album "revoked" answers
                                                  401, "down" 500
  GET  .../albumid/<a>/photoid/<p>                one photo
  POST .../default/                               a new album (Atom body noted)
  POST .../albumid/<a>                            a photo (multipart/related), read back with
                                                  Python's email parser and noted
  GET  /content/<name>                            the bytes of a photo or video
  GET  /last, /counts                             what was noted; requests per path
"""
import email.parser
import email.policy
import hashlib
import json
import os
import sys
import threading
import urllib.parse

from werkzeug.wrappers import Request, Response

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
import oauth2_support  # noqa: E402
import service_support  # noqa: E402

FEED = "/data/feed/api/user/default/"
noted = {}
LOCK = threading.Lock()


def note(key, value):
    with LOCK:
        noted[key] = value


def content(name):
    return hashlib.sha256(name.encode()).digest() * 4096


def text(value):
    return {"$t": value}


def album(aid, title, stamp):
    return {"title": text(title), "gphoto$id": text(aid), "gphoto$timestamp": text(stamp)}


def photo(host, pid, title, size, types=("image/jpeg",), thumbnails=()):
    return {"title": text(title), "gphoto$id": text(pid), "gphoto$size": text(str(size)),
            "gphoto$timestamp": text("1325376000000"),
            "media$group": {
                "media$thumbnail": [{"url": "https://%s/thumb/%s/%d" % (host, pid, w),
                                     "width": w, "height": h} for w, h in thumbnails],
                "media$content": [{"url": ("https://%s/content/%s-%d" % (host, pid, i))
                                   if t != "empty" else "", "type": t}
                                  for i, t in enumerate(types)]}}


def photos_of(host, aid):
    if aid == "123":
        return [photo(host, "456", "pier.jpg", 3000,
                      thumbnails=((72, 48), (144, 96), (288, 192))),
                photo(host, "789", "clip", 9000, types=("image/jpeg", "video/mpeg4")),
                photo(host, "790", "first empty", 10, types=("empty", "image/png"))]
    if aid == "a b&c":
        return [photo(host, "1", "odd.jpg", 5)]
    return []


def feed_answer(request, path):
    host = request.host
    rest = path[len(FEED):]
    if rest == "":
        note("albums query", request.query_string.decode())
        return {"feed": {"entry": [album("123", "Harbour", "1325376000000"),
                                   album("a b&c", "Odd & ends", "999"),
                                   album("revoked", "Revoked", "0"),
                                   album("down", "Down", "0")]}}
    parts = rest.split("/")
    aid = urllib.parse.unquote(parts[1])
    if aid == "revoked":
        return 401
    if aid == "down":
        return 500
    if len(parts) >= 4:
        for entry in photos_of(host, aid):
            if entry["gphoto$id"]["$t"] == urllib.parse.unquote(parts[3]):
                return {"feed": entry}
        return 404
    return {"feed": {"entry": photos_of(host, aid)}}


ANSWER = ("<entry xmlns='http://www.w3.org/2005/Atom' "
          "xmlns:gphoto='http://schemas.google.com/photos/2007'>%s</entry>")


def new_album(request):
    body = request.get_data()
    note("album body", body.decode("utf-8"))
    return Response(ANSWER % ("<gphoto:id>555</gphoto:id><title>made</title>"
                              "<published>2012-01-01T00:00:00.000Z</published>"),
                    status=201, mimetype="application/atom+xml")


def new_photo(request):
    body, whole = oauth2_support.read_body(request)
    content_type = request.headers.get("Content-Type", "")
    message = email.parser.BytesParser(policy=email.policy.default).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\n\n" + body)
    parts = list(message.iter_parts())
    image = parts[1].get_payload(decode=True) if len(parts) > 1 else b""
    note("photo", {"whole": whole, "type": content_type,
                   "boundary": message.get_boundary(), "parts": len(parts),
                   "entry": parts[0].get_payload(decode=True).decode("utf-8") if parts else "",
                   "image type": parts[1].get_content_type() if len(parts) > 1 else "",
                   "sha256": hashlib.sha256(image).hexdigest(),
                   "ends": body[-60:].decode("latin-1")})
    return Response(ANSWER % ("<gphoto:id>901</gphoto:id>"
                              "<gphoto:timestamp>1325376000000</gphoto:timestamp>"),
                    status=200, mimetype="application/atom+xml")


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
            response = Response(json.dumps(noted), mimetype="application/json")
    elif path.startswith("/content/"):
        response = Response(content(path), mimetype="application/octet-stream")
    elif not oauth2_support.token_param_ok(request, "oauth_token"):
        response = Response("Token invalid", status=401)
    elif path.startswith(FEED) and request.method == "GET":
        answer = feed_answer(request, path)
        response = Response("failed %d" % answer, status=answer) if isinstance(answer, int) \
            else Response(json.dumps(answer), mimetype="application/json")
    elif path == FEED and request.method == "POST":
        response = new_album(request)
    elif path.startswith(FEED + "albumid/") and request.method == "POST":
        response = new_photo(request)
    else:
        response = Response("not here", status=404)
    return response(environ, start_response)


if __name__ == "__main__":
    service_support.serve(app)
