"""What the local services of the portal tests share: serving on 127.0.0.1 and the check of an
OAuth 1.0a signature by oauthlib."""
import argparse
import sys
import threading

from oauthlib.common import Request as OAuthRequest
from oauthlib.oauth1.rfc5849 import signature
from werkzeug.serving import make_server


def oauth_values(request, consumers, tokens, token_required):
    """The request's OAuth parameters when its HMAC-SHA1 signature is right, else None. The
    path is taken as it was sent: the services sign their escapes ("%28") as they stand."""
    body = request.get_data(as_text=True) if request.method == "POST" else None
    headers = {"Content-Type": request.headers.get("Content-Type", "")}
    raw_path = request.environ.get("RAW_URI") or request.environ.get("REQUEST_URI")
    base_url = request.host_url.rstrip("/") + raw_path.split("?", 1)[0]
    oauth = OAuthRequest(base_url, http_method=request.method, body=body or None,
                         headers=headers)
    query = request.query_string.decode("ascii")
    values = dict(signature.collect_parameters(uri_query=query, body=oauth.body,
                                               exclude_oauth_signature=False))
    key = values.get("oauth_consumer_key")
    token = values.get("oauth_token")
    if key not in consumers or (token_required and token not in tokens):
        return None
    oauth.params = signature.collect_parameters(uri_query=query, body=oauth.body)
    oauth.signature = values.get("oauth_signature", "")
    if not signature.verify_hmac_sha1(oauth, consumers[key], tokens.get(token)):
        return None
    return values


def serve(application):
    """Serves on 127.0.0.1 at a port the system picks (HTTPS with --cert/--key), prints
    "PORT <n> 0" once it accepts connections and serves until standard input closes."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    ssl_context = (args.cert, args.key) if args.cert else None
    server = make_server("127.0.0.1", 0, application, threaded=True, ssl_context=ssl_context)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d 0" % server.server_port, flush=True)
    sys.stdin.read()
    server.shutdown()
