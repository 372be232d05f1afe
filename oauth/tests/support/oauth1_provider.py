#!/usr/bin/python3
"""A local OAuth 1.0a service for the login tests; oauthlib checks every signature.

Listens on 127.0.0.1 at a port the system picks and prints "PORT <n> 0" once it accepts
connections; serves until its standard input closes. Consumer "ckey"/"csecret"; request token
"rtok"/"rsec"; verifier "ver"; access token "atok"/"asec". "/authorize" sends the browser on
at once; "/login" shows the page a user confirms first, as a real service does.
"""
import html
import json
import sys
import threading

from oauthlib.common import Request as OAuthRequest
from oauthlib.oauth1.rfc5849 import signature
from werkzeug.serving import make_server
from werkzeug.wrappers import Request, Response

CONSUMERS = {"ckey": "csecret"}
TOKENS = {"rtok": "rsec", "atok": "asec"}
counts = {}

PAGE_STYLE = """
body { margin: 0; font: 15px 'DejaVu Sans', sans-serif; color: #1d2733; background: #eef2f6; }
header { background: #24527a; color: #fff; padding: 14px 28px; font-size: 18px; }
main { max-width: 420px; margin: 48px auto; background: #fff; border-radius: 8px;
       padding: 28px 32px; box-shadow: 0 2px 10px rgba(0, 0, 0, 0.12); }
h1 { font-size: 21px; margin: 0 0 14px; }
p { line-height: 1.5; margin: 0 0 12px; }
ul { margin: 0 0 22px; padding-left: 20px; line-height: 1.6; }
.actions { display: flex; gap: 12px; justify-content: flex-end; }
a.button { padding: 9px 22px; border-radius: 5px; text-decoration: none; font-weight: bold; }
#allow { background: #2f7d4a; color: #fff; }
#deny { background: #e4e8ec; color: #1d2733; }
"""

LOGIN_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Authorise access</title>
<style>%s</style></head>
<body><header>Test Service</header>
<main><h1>Authorise access</h1>
<p>An application asks to use your Test Service account.</p>
<ul><li>read your profile</li><li>look up your saved items</li></ul>
<p>Signed in as <b>test user</b>.</p>
<div class="actions"><a class="button" id="deny" href="%s">Deny</a>
<a class="button" id="allow" href="%s">Allow</a></div></main></body></html>"""

CALLBACK_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Signed in</title><style>%s</style></head>
<body><header>Test Service</header><main><h1>Signed in</h1>
<p>You may close this window.</p></main></body></html>""" % PAGE_STYLE


def problem(name, status=401):
    return Response("oauth_problem=" + name, status=status,
                    content_type="application/x-www-form-urlencoded")


def checked(request, token_required):
    """The request's OAuth parameters when its signature is right, else the problem."""
    body = request.get_data(as_text=True) if request.method == "POST" else None
    headers = {"Content-Type": request.headers.get("Content-Type", "")}
    # The query as it came: request.url would give "%2B" back as "+".
    oauth = OAuthRequest(request.base_url, http_method=request.method, body=body or None,
                         headers=headers)
    query = request.query_string.decode("ascii")
    values = dict(signature.collect_parameters(uri_query=query, body=oauth.body,
                                               exclude_oauth_signature=False))
    params = signature.collect_parameters(uri_query=query, body=oauth.body)
    key = values.get("oauth_consumer_key")
    if key not in CONSUMERS:
        return None, "consumer_key_unknown"
    token = values.get("oauth_token")
    if token_required and token not in TOKENS:
        return None, "token_rejected"
    oauth.params = params
    oauth.signature = values.get("oauth_signature", "")
    if not signature.verify_hmac_sha1(oauth, CONSUMERS[key], TOKENS.get(token)):
        return None, "signature_invalid"
    return values, None


@Request.application
def application(request):
    path = request.path
    counts[path] = counts.get(path, 0) + 1
    if path == "/counts":
        return Response(json.dumps(counts), content_type="application/json")
    if path == "/request_token":
        values, failure = checked(request, False)
        if failure:
            return problem(failure)
        if not values.get("oauth_callback", "").startswith("http://127.0.0.1"):
            return problem("parameter_absent")
        return Response("oauth_token=rtok&oauth_token_secret=rsec&oauth_callback_confirmed=true")
    if path == "/authorize":
        values, failure = checked(request, True)
        if failure:
            return problem(failure)
        callback = request.args.get("oauth_callback")
        separator = "&" if "?" in callback else "?"
        return Response(status=302, headers={
            "Location": callback + separator + "oauth_token=rtok&oauth_verifier=ver"})
    if path == "/login":
        values, failure = checked(request, True)
        if failure:
            return problem(failure)
        callback = request.args.get("oauth_callback")
        separator = "&" if "?" in callback else "?"
        allow = html.escape(callback + separator + "oauth_token=rtok&oauth_verifier=ver")
        deny = html.escape(callback + separator + "oauth_problem=user_refused")
        return Response(LOGIN_PAGE % (PAGE_STYLE, deny, allow), content_type="text/html")
    if path == "/callback":
        return Response(CALLBACK_PAGE, content_type="text/html")
    if path == "/access_token":
        values, failure = checked(request, True)
        if failure:
            return problem(failure)
        if values.get("oauth_verifier") != "ver" or values.get("oauth_token") != "rtok":
            return problem("verifier_invalid")
        if values.get("x_mode") != "full":
            return problem("parameter_absent")
        return Response("oauth_token=atok&oauth_token_secret=asec")
    if path == "/expired_token":
        return problem("Token_Expired")
    if path == "/json_error":
        return Response(json.dumps({"error": "The service is closed."}), status=403)
    if path == "/resource":
        values, failure = checked(request, True)
        if failure:
            return problem(failure)
        return Response("resource for " + values.get("oauth_token", ""))
    return Response("not found", status=404)


def main():
    server = make_server("127.0.0.1", 0, application, threaded=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d 0" % server.server_port, flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
