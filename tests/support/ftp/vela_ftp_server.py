"""An FTP server for Vela's tests: the controller's FTP service as the client
meets it. One virtual user (KqzUser / lupKan) with every right on a root
folder the test can look into, active and passive mode as pyftpdlib serves
them, every command logged as received to a file the test reads.

Run by Debian's own interpreter (/usr/bin/python3, python3-pyftpdlib):
  vela_ftp_server.py ADDRESS PORT ROOT LOG [--throttle BYTES_PER_SECOND] [--no-listing]
With --no-listing the server knows no command that lists a folder (LIST,
NLST and MLSD answer 500), as a service that only stores and serves named files.
Prints "ready" on a line of its own once it listens. Exits with 13 when the
port is refused (a port below 1024 without the right to bind it) and with 98
when the address and port are taken.
"""
import argparse
import errno
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("address")
    parser.add_argument("port", type=int)
    parser.add_argument("root")
    parser.add_argument("log")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--no-listing", action="store_true")
    args = parser.parse_args()

    # Every command line as received ("<- STOR ./Modals/...") and every answer.
    logging.basicConfig(filename=args.log, level=logging.DEBUG, format="%(message)s")

    authorizer = DummyAuthorizer()
    authorizer.add_user("KqzUser", "lupKan", args.root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    # Paths keep their bytes on disk, whatever code page the client wrote them in.
    handler.unicode_errors = "surrogateescape"
    if args.no_listing:
        handler.proto_cmds = {name: command for name, command in FTPHandler.proto_cmds.items()
                              if name not in ("LIST", "NLST", "MLSD")}
    if args.throttle > 0:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle
        dtp.write_limit = args.throttle
        handler.dtp_handler = dtp

    try:
        server = FTPServer((args.address, args.port), handler)
    except OSError as error:
        print("listen failed: %s" % error, file=sys.stderr)
        # pyftpdlib hands the bind error on wrapped in another.
        while error.errno is None and error.args and isinstance(error.args[0], OSError):
            error = error.args[0]
        if error.errno == errno.EACCES:
            sys.exit(13)
        if error.errno == errno.EADDRINUSE:
            sys.exit(98)
        sys.exit(1)
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
