#!/usr/bin/env python3
"""Serves the page's folder as a plain static server does, and by default with the two headers
that make the page cross-origin isolated (Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp): only such a page may share its memory, which the
build with threads needs to mix the sound on a thread of its own. --plain leaves them out (the
page then runs the build without threads).

    tools/web/serve.py FOLDER PORT [--bind ADDRESS] [--plain]
"""
import argparse
import functools
import http.server


class Handler(http.server.SimpleHTTPRequestHandler):
    isolate = True

    def end_headers(self):
        if self.isolate:
            self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
            self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('folder')
    parser.add_argument('port', type=int)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--plain', action='store_true', help='no cross-origin isolation headers')
    options = parser.parse_args()
    Handler.isolate = not options.plain
    handler = functools.partial(Handler, directory=options.folder)
    server = http.server.ThreadingHTTPServer((options.bind, options.port), handler)
    print(f'serving {options.folder} on http://{options.bind}:{options.port}/'
          f'{" (not cross-origin isolated)" if options.plain else " (cross-origin isolated)"}', flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
