#!/usr/bin/env python3
"""The local web server of the online tests.

Binds 127.0.0.1 on a free port (or --port), prints "PORT <n>" as its first line of standard output and
serves until it is terminated or its standard input closes. Handlers come from the modules beside this
file: every module with a register(router) function adds its routes with router.add(method,
path_prefix, handler). A handler gets the request (.method, .path, .query, .headers, .body,
.server_state, .base_address) and returns (status, headers, body bytes).

Built-in routes:
  POST /_control   {"fail": {"path_prefix": P, "mode": M}} makes later requests under P fail:
                   "status:<code>" answers that status, "malformed" answers 200 with a body that is
                   neither XML nor JSON, "slow:<ms>" sends the headers at once and then each 1024-byte
                   piece of the body after a pause of <ms>, "stall" sends the headers and then
                   nothing until the client goes away (or a minute has passed), "cut" sends the
                   headers and half of the body and closes the connection, "silent" answers
                   nothing at all until the client goes away (or a minute has passed),
                   "badlength" announces a length too long for any number and sends half of the body,
                   "slownolength:<ms>" is "slow" without the length. {"fail": null} or
                   {"clear": true} ends every failure.
  GET  /_state     the shared server state as JSON (byte values appear as "<n bytes>").
  ANY  /echo       the request as JSON: method, path, query, headers, body (text) and body length.
  GET  /bytes      ?size=N gives N bytes (byte i is i % 251); &nolength=1 leaves out the length.
  GET  /status     ?code=C&text=T answers status C with the body T.
  GET  /zipbomb    a ZIP archive made on the fly: ?size=N gives one entry "big.dat" of N zero bytes,
                   deflated; &count=C adds C tiny entries "f<i>.txt"; &world=1 adds a "World.xml"
                   that names a world; &repeat=R lists big.dat R more times under other names;
                   &claim=B makes big.dat's directory record claim B compressed bytes; &pieces=P
                   adds P entries "p<i>.dat" of &piece=B zero bytes each. Nothing of it is stored.
"""

import argparse
import importlib.util
import json
import os
import select
import socket
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

NO_LENGTH_HEADER = "X-Test-No-Length"


class Request:
    def __init__(self, method, path, query, headers, body, server_state, base_address):
        self.method = method
        self.path = path
        self.query = query
        self.headers = headers
        self.body = body
        self.server_state = server_state
        self.base_address = base_address


class Router:
    def __init__(self):
        self.routes = []

    def add(self, method, path_prefix, handler):
        self.routes.append((method.upper(), path_prefix, handler))

    def find(self, method, path):
        best = None
        for route_method, prefix, handler in self.routes:
            if route_method not in (method, "*") or not path.startswith(prefix):
                continue
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, handler)
        return best[1] if best else None


class ServerState:
    def __init__(self):
        self.lock = threading.RLock()
        self.data = {}
        self.failures = []

    def failure_for(self, path):
        with self.lock:
            matching = [f for f in self.failures if path.startswith(f["path_prefix"])]
        if not matching:
            return None
        return max(matching, key=lambda f: len(f["path_prefix"]))["mode"]


def state_json(state):
    def default(value):
        if isinstance(value, (bytes, bytearray)):
            return "<%d bytes>" % len(value)
        return str(value)

    with state.lock:
        return json.dumps(state.data, default=default, sort_keys=True).encode("utf-8")


def make_handler(router, state):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"
        server_version = "CellworldTestServer/1"

        def log_message(self, format, *args):
            pass

        def handle_any(self):
            parsed = urllib.parse.urlsplit(self.path)
            path = parsed.path
            query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            headers = {k: v for k, v in self.headers.items()}
            host = self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]
            request = Request(self.command, path, query, headers, body, state.data, "http://" + host)
            try:
                status, reply_headers, reply_body = self.route(request)
            except Exception as error:  # a broken handler answers 500 and keeps the server running
                status, reply_headers, reply_body = 500, {"Content-Type": "text/plain"}, ("handler error: %r" % error).encode()
            mode = state.failure_for(path) if not path.startswith("/_") else None
            self.reply(status, reply_headers, reply_body, mode)

        def route(self, request):
            if request.path == "/_control" and request.method == "POST":
                command = json.loads(request.body.decode("utf-8") or "{}")
                with state.lock:
                    if command.get("clear") or ("fail" in command and command["fail"] is None):
                        state.failures = []
                    elif command.get("fail"):
                        fail = command["fail"]
                        state.failures = [f for f in state.failures if f["path_prefix"] != fail["path_prefix"]]
                        state.failures.append({"path_prefix": fail["path_prefix"], "mode": fail["mode"]})
                return 200, {"Content-Type": "text/plain"}, b"OK"
            if request.path == "/_state" and request.method == "GET":
                return 200, {"Content-Type": "application/json"}, state_json(state)
            handler = router.find(request.method, request.path)
            if handler is None:
                return 404, {"Content-Type": "text/plain"}, b"Nothing here"
            with state.lock:
                return handler(request)

        def reply(self, status, headers, body, mode):
            if mode == "silent":
                # The request was read; no answer comes until the client goes away.
                select.select([self.connection], [], [], 60.0)
                self.close_connection = True
                return
            if mode and mode.startswith("slownolength:"):
                headers = dict(headers)
                headers[NO_LENGTH_HEADER] = "1"
                mode = "slow:" + mode.split(":", 1)[1]
            if mode == "badlength":
                headers = dict(headers)
                headers[NO_LENGTH_HEADER] = "1"
                headers["Content-Length"] = "9" * 30
                mode = "cut"
            if mode and mode.startswith("status:"):
                status, headers, body = int(mode[7:]), {"Content-Type": "text/plain"}, b"Injected failure"
            elif mode == "malformed":
                status, headers, body = 200, {"Content-Type": "text/plain"}, b"<<< this is not a reply { ]"
            huge = None
            if mode and (mode.startswith("huge:") or mode.startswith("hugenolength:")):
                huge = int(mode.split(":", 1)[1])
                status, headers, body = 200, {"Content-Type": "application/octet-stream"}, b""
                if mode.startswith("hugenolength:"):
                    headers[NO_LENGTH_HEADER] = "1"
            no_length = headers.pop(NO_LENGTH_HEADER, None) is not None
            self.send_response(status)
            for key, value in headers.items():
                self.send_header(key, value)
            if not no_length:
                self.send_header("Content-Length", str(huge if huge is not None else len(body)))
            self.end_headers()
            try:
                if huge is not None:
                    # Made piece by piece as it is sent: the client decides when enough is enough.
                    piece = bytes(i % 251 for i in range(65536))
                    left = huge
                    while left > 0:
                        self.wfile.write(piece[: min(left, len(piece))])
                        left -= min(left, len(piece))
                    self.wfile.flush()
                elif mode and mode.startswith("trickle:"):
                    pause = int(mode[8:]) / 1000.0
                    self.wfile.flush()
                    for offset in range(len(body)):
                        time.sleep(pause)
                        self.wfile.write(body[offset : offset + 1])
                        self.wfile.flush()
                elif mode == "cut":
                    self.wfile.write(body[: len(body) // 2])
                    self.wfile.flush()
                    self.connection.shutdown(socket.SHUT_RDWR)
                    self.close_connection = True
                elif mode == "stall":
                    # Nothing of the body until the client goes away (a cancelled request: its
                    # end of the connection becomes readable), or a minute has passed.
                    self.wfile.flush()
                    select.select([self.connection], [], [], 60.0)
                    self.wfile.write(body)
                elif mode and mode.startswith("slow:"):
                    pause = int(mode[5:]) / 1000.0
                    self.wfile.flush()
                    for offset in range(0, max(len(body), 1), 1024):
                        time.sleep(pause)
                        self.wfile.write(body[offset : offset + 1024])
                        self.wfile.flush()
                else:
                    self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the client went away (a cancelled request)

        do_GET = handle_any
        do_POST = handle_any
        do_PUT = handle_any
        do_DELETE = handle_any

    return Handler


def builtin_routes(router):
    def echo(request):
        reply = {
            "method": request.method,
            "path": request.path,
            "query": request.query,
            "headers": request.headers,
            "body": request.body.decode("utf-8", "replace"),
            "length": len(request.body),
        }
        return 200, {"Content-Type": "application/json"}, json.dumps(reply, sort_keys=True).encode("utf-8")

    def data(request):
        size = int(request.query.get("size", "0"))
        body = bytes(i % 251 for i in range(size))
        headers = {"Content-Type": "application/octet-stream"}
        if request.query.get("nolength"):
            headers[NO_LENGTH_HEADER] = "1"
        return 200, headers, body

    def status(request):
        return int(request.query.get("code", "500")), {"Content-Type": "text/plain"}, request.query.get("text", "").encode("utf-8")

    def zipbomb(request):
        q = request.query
        return 200, {"Content-Type": "application/zip"}, make_zip(
            int(q.get("size", "0")), int(q.get("count", "0")), bool(q.get("world")), repeat=int(q.get("repeat", "0")),
            claim=int(q["claim"]) if "claim" in q else None, pieces=int(q.get("pieces", "0")),
            piece=int(q.get("piece", "0")))

    router.add("*", "/echo", echo)
    router.add("GET", "/zipbomb", zipbomb)
    router.add("GET", "/bytes", data)
    router.add("GET", "/status", status)


def make_zip(size, count, world, repeat=0, claim=None, pieces=0, piece=0):
    """A ZIP archive whose big entry is deflated as it is made, so that no more than a megabyte of
    it is ever held uncompressed."""
    import struct

    out = bytearray()
    directory = bytearray()
    entries = 0

    def record(name, method, crc, compressed, length, offset):
        nonlocal entries
        encoded = name.encode("utf-8")
        directory.extend(struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0x21, crc, compressed, length,
                                     len(encoded), 0, 0, 0, 0, 0, offset))
        directory.extend(encoded)
        entries += 1

    def add_packed(name, method, crc, data, length, claimed=None):
        encoded = name.encode("utf-8")
        offset = len(out)
        out.extend(struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0x21, crc, len(data), length, len(encoded), 0))
        out.extend(encoded)
        out.extend(data)
        record(name, method, crc, len(data) if claimed is None else claimed, length, offset)
        return (method, crc, len(data), length, offset)

    def add(name, chunks, method, claimed=None):
        crc = 0
        length = 0
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15) if method == 8 else None
        data = bytearray()
        for chunk in chunks:
            crc = zlib.crc32(chunk, crc)
            length += len(chunk)
            data += compressor.compress(chunk) if compressor else chunk
        if compressor:
            data += compressor.flush()
        return add_packed(name, method, crc, bytes(data), length, claimed)

    if world:
        add("World.xml", [b'<?xml version="1.0" encoding="utf-8"?><World />'], 0)
    if size > 0:
        block = bytes(1 << 20)
        big = add("big.dat", (block[: min(len(block), size - start)] for start in range(0, size, len(block))), 8, claim)
        for i in range(repeat):
            record("big%d.dat" % i, *big)
    if pieces > 0:
        # Every piece is the same zeros: packed once.
        zeros = bytes(piece)
        packed = zlib.compressobj(9, zlib.DEFLATED, -15)
        data = packed.compress(zeros) + packed.flush()
        crc = zlib.crc32(zeros)
        for i in range(pieces):
            add_packed("p%d.dat" % i, 8, crc, data, piece)
    for i in range(count):
        add("f%d.txt" % i, [b"x"], 0)
    start = len(out)
    out.extend(directory)
    out.extend(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, entries % 65536, entries % 65536, len(directory), start, 0))
    return bytes(out)


def load_modules(router, folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name == os.path.basename(__file__):
            continue
        spec = importlib.util.spec_from_file_location("online_" + name[:-3], os.path.join(folder, name))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        if hasattr(module, "register"):
            module.register(router)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    arguments = parser.parse_args()

    router = Router()
    state = ServerState()
    builtin_routes(router)
    load_modules(router, os.path.dirname(os.path.abspath(__file__)))

    server = ThreadingHTTPServer(("127.0.0.1", arguments.port), make_handler(router, state))
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)

    def watch_input():
        # The test that started the server is gone when its end of standard input closes.
        try:
            while sys.stdin.buffer.read(1024):
                pass
        except OSError:
            pass
        os._exit(0)

    threading.Thread(target=watch_input, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
