#!/usr/bin/python3
"""A local photo service of the Flickr tests over HTTP(S); oauthlib checks the OAuth 1.0a
signature of every request.

Prints "PORT <n> 0" once it accepts connections and serves until its standard input closes.
Consumer "ckey"/"csecret"; request token "rtok"/"rsec", verifier "ver"; access token
"atok"/"asec".

  POST /services/oauth/request_token, GET /services/oauth/authorize (302 to the callback),
  POST /services/oauth/access_token      the login
  GET /services/rest/?method=...         flickr.photosets.getList, flickr.photosets.getPhotos,
                                         answered in the JSONP wrapper; the photoset "cut"
                                         answers a photo whose upload time is no number the
                                         first time, "fail98" refuses the token (code 98),
                                         "fail1" names no photoset, "http500" answers 500
  GET /<server>/<id>_<secret>_b_d.jpg    the photo's bytes on the host farm3.localhost
  GET /counts                            requests per path and photoset, as JSON
"""
import json
import os
import sys
import threading

from werkzeug.wrappers import Request, Response

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
import service_support  # noqa: E402

CONSUMERS = {"ckey": "csecret"}
TOKENS = {"rtok": "rsec", "atok": "asec"}
counts = {}
LOCK = threading.Lock()

PHOTOSETS = [
    {"id": "72157", "title": {"_content": "Harbour Days"}, "description": {"_content": "Boats"},
     "photos": 2, "videos": "1"},
    {"id": "a&b=c d", "title": {"_content": ""}, "photos": 1, "videos": 0},
    {"id": "cut", "title": {"_content": "Broken Set"}, "photos": 2, "videos": 0},
    {"id": "fail98", "title": {"_content": "Revoked"}, "photos": 0, "videos": 0},
    {"id": "fail1", "title": {"_content": "Gone"}, "photos": 0, "videos": 0},
    {"id": "http500", "title": {"_content": "Down"}, "photos": 0, "videos": 0},
]


def photo(pid, title, **extra):
    item = {"id": pid, "secret": "s" + pid, "server": "7", "farm": 3, "title": title,
            "media": "photo", "datetaken": "2024-05-01 10:20:30", "dateupload": "1700000000",
            "lastupdate": "1700000500",
            "url_sq": "https://farm3.example/sq.jpg", "width_sq": "75", "height_sq": 75,
            "url_t": "https://farm3.example/t.jpg", "width_t": 100, "height_t": "67"}
    item.update(extra)
    return item


def photos_of(photoset_id):
    if photoset_id == "72157":
        return [photo("9001", "Pier at dusk"),
                {"id": "9100", "media": "video", "title": "A clip"},
                photo("9002", "", dateupload=None, width_sq=None)]
    if photoset_id == "a&b=c d":
        return [photo("9200", "Odd id")]
    if photoset_id == "cut":
        first = counts.get("getPhotos cut", 0) == 1
        return [photo("9301", "Whole"), photo("9302", "Half", dateupload="soon" if first else
                                                                 "1700000000")]
    return None


def jsonp(value, status=200):
    return Response("  jsonFlickrApi(" + json.dumps(value) + ")  ", status=status,
                    mimetype="application/json")


def checked(request, token_required):
    return service_support.oauth_values(request, CONSUMERS, TOKENS, token_required)


def rest(request):
    values = checked(request, True)
    if values is None or values.get("oauth_token") != "atok":
        return jsonp({"stat": "fail", "code": 98, "message": "Invalid auth token"})
    method = request.args.get("method")
    if method == "flickr.photosets.getList":
        if request.args.get("per_page") != "500":
            return jsonp({"stat": "fail", "code": 2, "message": "per_page missing"})
        return jsonp({"photosets": {"photoset": PHOTOSETS}, "stat": "ok"})
    if method == "flickr.photosets.getPhotos":
        photoset_id = request.args.get("photoset_id")
        key = "getPhotos " + str(photoset_id)
        with LOCK:
            counts[key] = counts.get(key, 0) + 1
        if "url_sq" not in request.args.get("extras", ""):
            return jsonp({"stat": "fail", "code": 2, "message": "extras missing"})
        if photoset_id == "fail98":
            TOKENS.pop("atok", None)
            return jsonp({"stat": "fail", "code": 98, "message": "Invalid auth token"})
        if photoset_id == "fail1":
            return jsonp({"stat": "fail", "code": 1, "message": "Photoset not found"})
        if photoset_id == "http500":
            return Response("the service is down", status=500)
        items = photos_of(photoset_id)
        if items is None:
            return jsonp({"stat": "fail", "code": 1, "message": "Photoset not found"})
        items = [{k: v for k, v in item.items() if v is not None} for item in items]
        return jsonp({"photoset": {"id": photoset_id, "photo": items}, "stat": "ok"})
    return jsonp({"stat": "fail", "code": 112, "message": "Method not found"})


@Request.application
def application(request):
    path = request.path
    with LOCK:
        counts[path] = counts.get(path, 0) + 1
    if path == "/counts":
        with LOCK:
            return Response(json.dumps(counts), mimetype="application/json")
    if path == "/services/oauth/authorize":
        if request.args.get("oauth_token") != "rtok" or request.args.get("perms") != "read":
            return Response("unknown request token", status=403)
        callback = request.args.get("oauth_callback", "")
        separator = "&" if "?" in callback else "?"
        return Response(status=302, headers={
            "Location": callback + separator + "oauth_token=rtok&oauth_verifier=ver"})
    if path == "/services/oauth/request_token":
        values = checked(request, False)
        if values is None or not values.get("oauth_callback"):
            return Response("oauth_problem=signature_invalid", status=401)
        TOKENS["atok"] = "asec"
        return Response("oauth_token=rtok&oauth_token_secret=rsec&oauth_callback_confirmed=true")
    if path == "/services/oauth/access_token":
        values = checked(request, True)
        if values is None or values.get("oauth_verifier") != "ver":
            return Response("oauth_problem=verifier_invalid", status=401)
        return Response("oauth_token=atok&oauth_token_secret=asec")
    if path == "/services/rest/":
        return rest(request)
    if path.endswith("_b_d.jpg") and request.host.startswith("farm3.localhost"):
        values = checked(request, True)
        if values is None:
            return Response("unsigned", status=401)
        return Response(("photo " + path).encode() * 1000, mimetype="image/jpeg")
    return Response("not found", status=404)


def main():
    service_support.serve(application)


if __name__ == "__main__":
    main()
