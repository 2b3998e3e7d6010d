#!/usr/bin/env python3
"""A local app server and push server for playing Kelvara against.

Serves sample ad pages with pictures (the footer banner, the rectangles, the interstitial),
the own full-screen ad, the own app wall (a page taller than its view), the ad address list,
the install report, the share-video address, the web share page and the push registration.
Every request is logged on standard error, one line each.

    tools/kelvara-appserver.py --port 8080 &
    build/kelvara --app-host 127.0.0.1:8080 --push-host 127.0.0.1:8080

--reply-bytes N makes every reply a body of N bytes instead (to see how the game copes
with oversized replies); --status S answers every request with status S; --delay-ms M
waits M milliseconds before each answer (a slow network).
"""
import argparse
import struct
import sys
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

PREFIX = "kel"
# A 1 x 1 red GIF: the smallest picture in the third format the game's pages may hold.
RED_GIF = bytes.fromhex(
    "474946383961010001008000" "00ff000000000021f90400000000002c" "00000000010001000002024401003b"
)


def png(width, height, rgb_at):
    """A truecolour PNG whose pixel (x, y) is rgb_at(x, y)."""
    raw = b"".join(
        b"\x00" + b"".join(bytes(rgb_at(x, y)) for x in range(width)) for y in range(height)
    )

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", head)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


PICTURES = {
    "/img/banner.png": png(320, 80, lambda x, y: (40 + x * 200 // 320, 90, 200 - y)),
    "/img/stripes.png": png(40, 40, lambda x, y: (250, 200, 60) if (x // 10) % 2 else (60, 160, 90)),
    "/img/card.png": png(200, 150, lambda x, y: (200, 60 + y, 80 + x // 2)),
    "/img/red.gif": RED_GIF,
}


def page(title, body, style=""):
    return (
        "<!DOCTYPE html><html><head><meta charset='utf-8'><title>%s</title><style>%s</style>"
        "</head><body style='margin:0'>%s</body></html>" % (title, style, body)
    )


def footer():
    return page(
        "Footer",
        "<div style='height:100px;background:url(/img/stripes.png)'>"
        "<a href='http://adv.example/footer'><img src='/img/banner.png' width='320' height='80'"
        " style='margin:10px;vertical-align:middle'></a> <span style='font-size:24px'>Kelvara</span></div>",
    )


def rectangle(query):
    width = query.get("width", ["600"])[0]
    return page(
        "Rectangle",
        "<div style='background:#fff8e0;padding:10px'><img src='/img/card.png'>"
        "<p>%s wide sample rectangle <img src='/img/red.gif' width='16' height='16'></p>"
        "<a href='http://adv.example/rect'>more</a></div>" % width,
    )


# The sample pages dress like the game: navy and teal, rounded cards with dark outlines and
# chunky buttons, so the own ads' frames can be judged against a page that belongs in them.
CARD = "background:#fdfcf7;border:3px solid #1d3557;border-radius:14px"
BUTTON = (
    "display:inline-block;padding:10px 26px;border-radius:24px;background:#2ec4b6;"
    "border:3px solid #ffffff;color:#ffffff;font-weight:bold;text-decoration:none"
)


def own_ad():
    return page(
        "Own ad",
        "<div style='padding:14px;text-align:center'>"
        "<div style='%s;padding:12px'>"
        "<div style='font-size:30px;font-weight:bold;color:#1d3557'>Kelvara 2</div>"
        "<div style='color:#5a6690;margin:4px 0 10px'>Turn the panels, lead the way: 54 new stages</div>"
        "<img src='/img/card.png' style='border:3px solid #1d3557;border-radius:10px'>"
        "<p style='margin:12px 0 4px'><a href='http://adv.example/own' style='%s'>PLAY FREE</a></p>"
        "</div></div>" % (CARD, BUTTON),
        "body{background:#2d6f86}",
    )


def wall():
    names = ["Kelvara 2", "Tile Drift", "Panel Post", "Night Stairs", "Warp Garden"]
    colours = ["#ff8a3d", "#ffd23f", "#4cc97a", "#3fa7f5", "#b06ee8"]
    rows = "".join(
        "<div style='%s;margin:10px;height:96px;padding:8px'>"
        "<img src='/img/card.png' width='100' height='75' style='float:left;margin:2px 14px 0 0;"
        "border:3px solid %s;border-radius:10px'>"
        "<div style='font-size:24px;font-weight:bold;color:#1d3557'>%s</div>"
        "<div style='color:#5a6690;margin:2px 0 8px'>Game %d of our puzzle shelf</div>"
        "<a href='http://adv.example/app%d' style='%s;padding:4px 16px'>GET</a></div>"
        % (CARD, colours[(i - 1) % 5], names[(i - 1) % 5], i, i, BUTTON)
        for i in range(1, 21)
    )
    return page("Our apps", rows, "body{background:#1d3557}")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    options = None

    def log_message(self, fmt, *args):
        sys.stderr.write("appserver: %s\n" % (fmt % args))

    def send(self, status, body, kind):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlparse(self.path)
        query = parse_qs(url.query, keep_blank_values=True)
        path = url.path
        opts = Handler.options
        if opts.delay_ms:
            time.sleep(opts.delay_ms / 1000.0)
        if opts.reply_bytes is not None:
            self.send_response(opts.status or 200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(opts.reply_bytes))
            self.end_headers()
            block = b"x" * 65536
            left = opts.reply_bytes
            try:
                while left > 0:
                    n = min(left, len(block))
                    self.wfile.write(block[:n])
                    left -= n
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        status = opts.status or 200
        html = "text/html; charset=utf-8"
        text = "text/plain; charset=utf-8"
        if path in PICTURES:
            kind = "image/gif" if path.endswith(".gif") else "image/png"
            return self.send(status, PICTURES[path], kind)
        if path == "/ad/%s/%s_fotter.php" % (PREFIX, PREFIX):
            return self.send(status, footer(), html)
        if path == "/ad/%s/%s_600_500.php" % (PREFIX, PREFIX):
            return self.send(status, rectangle(query), html)
        if path == "/app_cm/300x250_disp_ver2.php":
            return self.send(status, own_ad(), html)
        if path == "/prof/index.php":
            return self.send(status, wall(), html)
        if path == "/api_v1/ad_ng_list.php":
            return self.send(status, "adv.example/stay\r\n", text)
        if path == "/install/%s_install.php" % PREFIX:
            return self.send(status, "OK", text)
        if path == "/api_v1/get_movie_urlstall.php":
            return self.send(status, "http://%s/movie/1" % self.headers.get("Host", ""), text)
        if path == "/api_v1/tw_common.php":
            msg = query.get("in_msg", [""])[0]
            return self.send(status, page("Share", "<pre>%s</pre>" % msg), html)
        if path == "/APN/regist.php":
            missing = [k for k in ("registration_id", "app_id", "client_id", "apn_div") if k not in query]
            if missing:
                return self.send(400, "missing " + ",".join(missing), text)
            sys.stderr.write(
                "appserver: push registration %s\n"
                % " ".join("%s=%s" % (k, query[k][0]) for k in sorted(query))
            )
            return self.send(status, "OK", text)
        return self.send(404, page("404 Not Found", "<p>Not Found</p>"), html)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--reply-bytes", type=int, default=None, help="answer every request with N bytes")
    ap.add_argument("--status", type=int, default=None, help="answer every request with this status")
    ap.add_argument("--delay-ms", type=int, default=0, help="wait this long before each answer")
    opts = ap.parse_args()
    Handler.options = opts
    server = ThreadingHTTPServer((opts.bind, opts.port), Handler)
    sys.stderr.write("appserver: listening on %s:%d\n" % (opts.bind, server.server_port))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
