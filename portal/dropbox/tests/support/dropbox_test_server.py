#!/usr/bin/python3
"""A local file service of the Dropbox tests (API version 1) over HTTP(S); oauthlib checks the
OAuth 1.0a signature of every request.

Prints "PORT <n> 0" once it accepts connections and serves until its standard input closes.
Consumer "ckey"/"csecret"; request token "rtok"/"rsec", verifier "ver"; access token
"atok"/"asec". The files are those of the folder TW_DROPBOX_FOLDER.

  POST /1/oauth/request_token, GET /1/oauth/authorize (302 to the callback),
  POST /1/oauth/access_token           the three steps of the login
  GET /1/account/info                  the account
  GET /1/metadata/dropbox/<path>       metadata, with "contents" for a folder unless list=false;
                                       "broken" answers 500, "revoke" revokes the access token
  GET /1/files/dropbox/<path>          the file's bytes
  GET /1/thumbnails/dropbox/<path>     a JPEG of the size asked for
  GET /counts                          requests per path, as JSON
"""
import email.utils
import json
import os
import sys
import threading

from werkzeug.wrappers import Request, Response

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
import service_support  # noqa: E402

FOLDER = os.environ["TW_DROPBOX_FOLDER"]
CONSUMERS = {"ckey": "csecret"}
TOKENS = {"rtok": "rsec", "atok": "asec"}
counts = {}
LOCK = threading.Lock()


def answer(value, status=200):
    return Response(json.dumps(value), status=status, mimetype="application/json")


def checked(request, token_required):
    return service_support.oauth_values(request, CONSUMERS, TOKENS, token_required)


def metadata(relative, listing):
    path = os.path.join(FOLDER, relative)
    if not os.path.exists(path):
        return None
    stat = os.stat(path)
    item = {
        "path": "/" + relative.rstrip("/"),
        "is_dir": os.path.isdir(path),
        "size": "%d bytes" % (0 if os.path.isdir(path) else stat.st_size),
        "modified": email.utils.formatdate(stat.st_mtime, usegmt=True)[:-3] + "+0000",
        "thumb_exists": relative.endswith(".jpg"),
    }
    if os.path.isdir(path) and listing:
        item["contents"] = [metadata(os.path.join(relative, name), False)
                            for name in sorted(os.listdir(path))]
    return item


@Request.application
def application(request):
    path = request.path
    with LOCK:
        counts[path] = counts.get(path, 0) + 1
    if path == "/counts":
        with LOCK:
            return answer(counts)
    if path == "/1/oauth/authorize":
        if request.args.get("oauth_token") != "rtok":
            return answer({"error": "unknown request token"}, 403)
        callback = request.args.get("oauth_callback", "")
        separator = "&" if "?" in callback else "?"
        return Response(status=302, headers={
            "Location": callback + separator + "oauth_token=rtok&oauth_verifier=ver"})
    if path == "/1/oauth/request_token":
        values = checked(request, False)
        if values is None or not values.get("oauth_callback"):
            return answer({"error": "bad request token request"}, 401)
        return Response("oauth_token=rtok&oauth_token_secret=rsec&oauth_callback_confirmed=true")
    if path == "/1/oauth/access_token":
        values = checked(request, True)
        if values is None or values.get("oauth_verifier") != "ver":
            return answer({"error": "bad access token request"}, 401)
        return Response("oauth_token=atok&oauth_token_secret=asec")
    values = checked(request, True)
    if values is None or values.get("oauth_token") != "atok":
        return answer({"error": "Invalid or expired token."}, 401)
    if path == "/1/account/info":
        return answer({"display_name": "Test User", "uid": 12345})
    for prefix in ("/1/metadata/dropbox/", "/1/files/dropbox/", "/1/thumbnails/dropbox/"):
        if path.startswith(prefix):
            relative = path[len(prefix):]
            break
    else:
        return answer({"error": "unknown call"}, 404)
    if relative == "broken":
        return answer({"error": "The service is having a rest."}, 500)
    if relative == "revoke":
        TOKENS.pop("atok", None)
        return answer({"error": "Invalid or expired token."}, 401)
    inside = os.path.realpath(os.path.join(FOLDER, relative))
    if not (inside + "/").startswith(os.path.realpath(FOLDER) + "/"):
        return answer({"error": "outside"}, 403)
    if path.startswith("/1/metadata/"):
        item = metadata(relative, request.args.get("list") != "false")
        return answer(item) if item else answer({"error": "Path not found"}, 404)
    if not os.path.isfile(inside):
        return answer({"error": "File not found"}, 404)
    if path.startswith("/1/thumbnails/"):
        if request.args.get("format") != "JPEG":
            return answer({"error": "format"}, 400)
        return Response(("thumbnail " + request.args.get("size", "")).encode(),
                        mimetype="image/jpeg")
    with open(inside, "rb") as source:
        return Response(source.read(), mimetype="application/octet-stream")


def main():
    service_support.serve(application)


if __name__ == "__main__":
    main()
