"""The cloud storage service of the local test server.

It answers the requests of the game's cloud provider as the real service's public API does, on the
paths of that API: the sign-in page and the token exchange, folder listing, download, upload and
shared links. File requests must carry a bearer token that the server gave out (or the fixture's
own token) and their JSON arguments; a request without them gets the service's error reply.

Everything lives in server_state["cloud"] so that GET /_state shows it: "files" maps each path to
its bytes in base64, "folders" lists the folders that hold no file, "tokens" the tokens that are
good, "uploads" what was uploaded (path, size, options), "links" the links made, "sign_ins"
and "token_requests" the queries of the sign-in page and the code exchange, "requests" the count
of file requests. A test puts a file in place with PUT /_cloud/file?path=/a/b.ext (the body is the
file).
"""

import base64
import json
import struct
import urllib.parse
import zlib

FIXTURE_TOKEN = "fixture-token"
SIGN_IN_TOKEN = "signed-in-token"
GOOD_CODE = "good-code"
APP_KEY = "test-app-key"
FILE_TIME = "2026-12-01T10:20:30Z"


def _png(size, rgb):
    """A plain RGB PNG of one colour, size x size pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * size
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * size)) + chunk(b"IEND", b""))


def _state(request):
    state = request.server_state.get("cloud")
    if state is None:
        files = {
            "/Packs/Stone.cwtex": _png(16, (120, 120, 120)),
            "/Packs/Moss.cwtex": _png(16, (60, 140, 60)),
            "/Packs/readme.txt": b"Two block texture packs.",
            "/Island.cwworld": b"PK\x05\x06" + b"\x00" * 18,
        }
        state = {
            "files": {path: base64.b64encode(data).decode("ascii") for path, data in files.items()},
            "folders": ["/Empty"],
            "tokens": [FIXTURE_TOKEN],
            "uploads": [],
            "links": [],
            "sign_ins": [],
            "token_requests": [],
            "requests": 0,
        }
        request.server_state["cloud"] = state
    return state


def _header(request, name):
    for key, value in request.headers.items():
        if key.lower() == name.lower():
            return value
    return None


def _json(status, value, headers=None):
    all_headers = {"Content-Type": "application/json"}
    all_headers.update(headers or {})
    return status, all_headers, json.dumps(value).encode("utf-8")


def _error(status, summary):
    return _json(status, {"error_summary": summary, "error": {".tag": summary.split("/")[0]}})


def _authorised(request):
    """None when the bearer token is good, else the error reply. Counts the file requests."""
    _state(request)["requests"] += 1
    auth = _header(request, "Authorization") or ""
    if not auth.startswith("Bearer "):
        return _error(400, "missing_authorization/")
    if auth[len("Bearer "):] not in _state(request)["tokens"]:
        return _error(401, "invalid_access_token/")
    return None


def _arguments(request, from_header):
    """The JSON arguments (from the body or the argument header), or the error reply."""
    if from_header:
        text = _header(request, "Dropbox-API-Arg")
        if text is None:
            return None, _error(400, "missing_argument_header/")
    else:
        kind = (_header(request, "Content-Type") or "").split(";")[0].strip()
        if kind != "application/json":
            return None, _error(400, "bad_content_type/")
        text = request.body.decode("utf-8", "replace")
    try:
        arguments = json.loads(text)
    except ValueError:
        return None, _error(400, "malformed_arguments/")
    if not isinstance(arguments, dict) or not isinstance(arguments.get("path"), str):
        return None, _error(400, "missing_path/")
    path = arguments["path"]
    if path and not path.startswith("/"):
        return None, _error(400, "malformed_path/")
    return arguments, None


def _checked(request, from_header):
    """(arguments, None) for a request with a good token and arguments, else (None, error reply)."""
    error = _authorised(request)
    if error:
        return None, error
    return _arguments(request, from_header)


def _existing_file(request, from_header):
    """(state, arguments, None) for a checked request naming a stored file, else (None, None, error)."""
    arguments, error = _checked(request, from_header)
    if error:
        return None, None, error
    state = _state(request)
    if arguments["path"] not in state["files"]:
        return None, None, _error(409, "path/not_found/")
    return state, arguments, None


def _file_entry(path, data_b64):
    return {".tag": "file", "name": path.rsplit("/", 1)[-1], "path_lower": path.lower(), "path_display": path,
            "id": "id:" + path, "client_modified": FILE_TIME, "server_modified": FILE_TIME,
            "size": len(base64.b64decode(data_b64))}


def _folder_entry(path):
    return {".tag": "folder", "name": path.rsplit("/", 1)[-1], "path_lower": path.lower(), "path_display": path,
            "id": "id:" + path}


def list_folder(request):
    arguments, error = _checked(request, False)
    if error:
        return error
    state = _state(request)
    folder = arguments["path"].rstrip("/")
    prefix = folder + "/"
    files, folders = [], set()
    for path in list(state["files"]) + [f + "/" for f in state["folders"]]:
        if not path.startswith(prefix):
            continue
        rest = path[len(prefix):]
        if "/" in rest:
            folders.add(prefix + rest.split("/", 1)[0])
        elif rest:
            files.append(path)
    known = folder == "" or folders or files or folder in state["folders"] or any(
        p.startswith(prefix) for p in state["files"])
    if not known:
        return _error(409, "path/not_found/")
    entries = [_folder_entry(f) for f in sorted(folders)] + [_file_entry(f, state["files"][f]) for f in sorted(files)]
    return _json(200, {"entries": entries, "cursor": "cursor-" + folder, "has_more": False})


def download(request):
    state, arguments, error = _existing_file(request, True)
    if error:
        return error
    path = arguments["path"]
    result = json.dumps(_file_entry(path, state["files"][path]))
    return 200, {"Content-Type": "application/octet-stream", "Dropbox-API-Result": result}, base64.b64decode(
        state["files"][path])


def upload(request):
    arguments, error = _checked(request, True)
    if error:
        return error
    if (_header(request, "Content-Type") or "") != "application/octet-stream":
        return _error(400, "bad_content_type/")
    state = _state(request)
    path = arguments["path"]
    if not path or path.endswith("/"):
        return _error(400, "malformed_path/")
    if arguments.get("mode", "add") == "add" and path in state["files"]:
        if not arguments.get("autorename", False):
            return _error(409, "path/conflict/file/")
        stem, dot, extension = path.rpartition(".")
        number = 1
        while True:
            candidate = "%s (%d).%s" % (stem, number, extension) if dot else "%s (%d)" % (path, number)
            if candidate not in state["files"]:
                path = candidate
                break
            number += 1
    state["files"][path] = base64.b64encode(request.body).decode("ascii")
    state["uploads"].append({"path": path, "size": len(request.body), "mode": arguments.get("mode"),
                             "autorename": arguments.get("autorename"), "mute": arguments.get("mute")})
    return _json(200, _file_entry(path, state["files"][path]))


def create_shared_link(request):
    state, arguments, error = _existing_file(request, False)
    if error:
        return error
    path = arguments["path"]
    host = _header(request, "Host") or "127.0.0.1"
    url = "http://%s/s/%d/%s?dl=0" % (host, len(state["links"]) + 1, urllib.parse.quote(path.rsplit("/", 1)[-1]))
    state["links"].append({"path": path, "url": url, "short_url": arguments.get("short_url")})
    return _json(200, {"url": url, "path": path, "visibility": {".tag": "public"}})


def shared_file(request):
    """GET /s/<n>/<name>: the file behind a shared link."""
    state = _state(request)
    for link in state["links"]:
        if urllib.parse.urlsplit(link["url"]).path == request.path:
            return 200, {"Content-Type": "application/octet-stream"}, base64.b64decode(state["files"][link["path"]])
    return 404, {"Content-Type": "text/plain"}, b"No such shared file."


def _loopback(address):
    parts = urllib.parse.urlsplit(address)
    return parts.scheme == "http" and parts.hostname in ("127.0.0.1", "localhost", "::1") and parts.port


def authorize(request):
    """The sign-in page. With a loopback redirect it signs in at once and redirects there with the
    token in the fragment (or, for the client key "refuse", with the error); without one it shows
    the code that the player types into the game."""
    state = _state(request)
    query = request.query
    state["sign_ins"].append(dict(query))
    if query.get("client_id") != APP_KEY and query.get("client_id") != "refuse":
        return 400, {"Content-Type": "text/plain"}, b"Unknown application key."
    redirect = query.get("redirect_uri")
    if query.get("response_type") == "code" and not redirect:
        page = "<html><body><p>Type this code into the game:</p><code id='code'>%s</code></body></html>" % GOOD_CODE
        return 200, {"Content-Type": "text/html"}, page.encode("utf-8")
    if query.get("response_type") != "token" or not redirect or not _loopback(redirect):
        return 400, {"Content-Type": "text/plain"}, b"The redirect address is not one this application may use."
    if query.get("client_id") == "refuse":
        fragment = {"error": "access_denied", "error_description": "The user chose not to give access."}
    else:
        state["tokens"].append(SIGN_IN_TOKEN)
        fragment = {"access_token": SIGN_IN_TOKEN, "token_type": "bearer", "uid": "12345"}
    if "state" in query:
        fragment["state"] = query["state"]
    location = redirect + "#" + urllib.parse.urlencode(fragment)
    # The body repeats the address, for clients that do not show headers.
    return 302, {"Location": location, "Content-Type": "text/plain"}, location.encode("utf-8")


def token(request):
    """The code exchange: POST with the code and the application key in the query."""
    state = _state(request)
    query = request.query
    state["token_requests"].append(dict(query))
    if query.get("grant_type") != "authorization_code" or query.get("client_id") != APP_KEY:
        return _json(400, {"error": "invalid_request", "error_description": "Bad token request."})
    if query.get("code") != GOOD_CODE:
        return _json(400, {"error": "invalid_grant", "error_description": "The code is not valid."})
    state["tokens"].append(SIGN_IN_TOKEN)
    return _json(200, {"access_token": SIGN_IN_TOKEN, "token_type": "bearer", "uid": "12345"})


def put_file(request):
    """PUT /_cloud/file?path=/a/b: the test puts a file in place."""
    path = request.query.get("path", "")
    if not path.startswith("/"):
        return 400, {"Content-Type": "text/plain"}, b"A path starts with a slash."
    _state(request)["files"][path] = base64.b64encode(request.body).decode("ascii")
    return 200, {"Content-Type": "text/plain"}, b"Stored."


def register(router):
    router.add("GET", "/oauth2/authorize", authorize)
    router.add("POST", "/oauth2/token", token)
    router.add("POST", "/2/files/list_folder", list_folder)
    router.add("GET", "/2/files/download", download)
    router.add("POST", "/2/files/download", download)
    router.add("POST", "/2/files/upload", upload)
    router.add("POST", "/2/sharing/create_shared_link", create_shared_link)
    router.add("GET", "/s/", shared_file)
    router.add("PUT", "/_cloud/file", put_file)
