# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""A time-stamp authority on the loopback interface, for the signing test:
answers RFC 3161 queries posted over HTTP with `openssl ts -reply`, as a
public time-stamp server does.

Listens on 127.0.0.1 on a free port, writes the port number to PORT_FILE once
it listens, answers at most MAX_REQUESTS queries and ends after LIFETIME
seconds in any case.

Usage: tsa-server.py OPENSSL TSA_CONFIG PORT_FILE MAX_REQUESTS LIFETIME
"""

import http.server
import os
import subprocess
import sys
import tempfile
import threading


def main():
    openssl, config, port_file = sys.argv[1:4]
    max_requests, lifetime = int(sys.argv[4]), float(sys.argv[5])
    answered = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with tempfile.TemporaryDirectory() as work:
                query_path = os.path.join(work, "query.tsq")
                reply_path = os.path.join(work, "reply.tsr")
                with open(query_path, "wb") as out:
                    out.write(query)
                result = subprocess.run([openssl, "ts", "-reply", "-config", config,
                                         "-queryfile", query_path, "-out", reply_path],
                                        capture_output=True)
                if result.returncode != 0:
                    sys.stderr.write(result.stderr.decode(errors="replace"))
                    self.send_error(500, "openssl ts -reply failed")
                    return
                with open(reply_path, "rb") as reply_file:
                    reply = reply_file.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)
            answered.append(1)
            if len(answered) >= max_requests:
                threading.Thread(target=server.shutdown).start()

        def log_message(self, format, *args):
            sys.stderr.write("tsa-server: " + format % args + "\n")

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    timer = threading.Timer(lifetime, server.shutdown)
    timer.start()
    with open(port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(port_file + ".part", port_file)
    server.serve_forever()
    timer.cancel()


if __name__ == "__main__":
    main()
