"""What the local OAuth 2 services of the portal tests share: the authorisation page of the
implicit grant, the check of a bearer header or token parameter, request counts, and the
reading of a request body in pieces (so a transfer cut short is seen as such)."""
import json
import threading
import urllib.parse

from werkzeug.wrappers import Response

CLIENT_ID = "cid"
TOKEN = "tok/+ en&="  # needs escaping in a query
counts = {}
_lock = threading.Lock()


def note(key):
    with _lock:
        counts[key] = counts.get(key, 0) + 1


def counts_response():
    with _lock:
        return Response(json.dumps(counts), mimetype="application/json")


def authorize(request, expected_redirect=None):
    """The authorisation page: a 302 to the redirect address with the token in the fragment,
    the request's state echoed; 400 for an unknown client or another redirect address."""
    note("authorize")
    args = request.args
    redirect = args.get("redirect_uri", "")
    if args.get("client_id") == "denied":
        return Response("", status=302, headers={
            "Location": redirect + "?error=access_denied&state=" + args.get("state", "")})
    if args.get("client_id") != CLIENT_ID or args.get("response_type") != "token":
        return Response("unknown client", status=400)
    if expected_redirect is not None and redirect != expected_redirect:
        return Response("wrong redirect", status=400)
    if args.get("scope"):
        note("scope " + args.get("scope"))
    fragment = urllib.parse.urlencode({"access_token": TOKEN, "token_type": "bearer",
                                       "expires_in": "3600", "state": args.get("state", "")},
                                      quote_via=urllib.parse.quote)
    return Response("", status=302, headers={"Location": redirect + "#" + fragment})


def bearer_ok(request):
    return request.headers.get("Authorization", "") == "Bearer " + TOKEN


def token_param_ok(request, name):
    """The token parameter as sent: one escaped value that decodes to the token."""
    raw = request.query_string.decode("ascii")
    values = [v for k, v in (p.split("=", 1) for p in raw.split("&") if "=" in p) if k == name]
    return len(values) == 1 and urllib.parse.unquote(values[0]) == TOKEN and "&" not in values[0]


def read_body(request, chunk=65536):
    """The body as far as it came, and whether it came whole (a cut connection ends it)."""
    stream = request.stream
    pieces = []
    try:
        while True:
            piece = stream.read(chunk)
            if not piece:
                break
            pieces.append(piece)
    except Exception:  # the client went away
        return b"".join(pieces), False
    body = b"".join(pieces)
    length = request.content_length
    return body, length is None or len(body) == length
