#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the transport tests. Prints "PORT <n>" once it listens.

GET  /config/<name>   the document tests/services_platform wrote as <dir>/<name> (200)
GET  /slow            answers nothing for 20 s
GET  /missing         404
GET  /loop            a redirect to itself, for ever
GET  /big             a 10 MB body
POST /events          the first <fail> posts (argument 2) answer 500, later ones 200; bodies kept
GET  /received        the kept bodies and their Authorization headers, as one JSON array
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DOCS = sys.argv[1]
FAIL_FIRST = int(sys.argv[2]) if len(sys.argv) > 2 else 0
lock = threading.Lock()
posts = {"count": 0, "kept": []}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", kind="application/json", extra=None):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if body:
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

    def do_GET(self):
        if self.path.startswith("/config/"):
            name = os.path.basename(self.path)
            try:
                with open(os.path.join(DOCS, name), "rb") as f:
                    self.answer(200, f.read())
            except OSError:
                self.answer(404)
        elif self.path == "/slow":
            time.sleep(20)
            self.answer(200, b"{}")
        elif self.path == "/loop":
            self.answer(302, extra={"Location": "/loop"})
        elif self.path == "/big":
            self.answer(200, b"{\"a\": \"" + b"x" * (10 * 1024 * 1024) + b"\"}")
        elif self.path == "/received":
            with lock:
                self.answer(200, json.dumps(posts["kept"]).encode())
        else:
            self.answer(404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with lock:
            posts["count"] += 1
            failing = posts["count"] <= FAIL_FIRST
            if not failing:
                posts["kept"].append({"auth": self.headers.get("Authorization", ""),
                                      "body": json.loads(body)})
        self.answer(500 if failing else 200, b"{}")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT", server.server_address[1], flush=True)
server.serve_forever()
