#!/usr/bin/python3
"""A mail server on loopback for the tests: it keeps each message it takes as a file of its own.

smtp_sink.py FOLDER CERTIFICATE KEY [--implicit-tls] [--hang-after N [--keep-hung]] [--refuse PREFIX]

It speaks STARTTLS with the given certificate and requires it before anything is sent, takes any login once the
connection is encrypted, and prints its port when it is ready. With --hang-after it takes N messages and then stops
answering, as a server would that goes away in the middle of a run. With --keep-hung it keeps the message that it
stops answering, as a server would whose answer the sender never reads. With --refuse it refuses every recipient
whose address starts with PREFIX, and keeps a note of each refusal as a file of its own.
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Keep:
    def __init__(self, folder, hang_after, keep_hung, refuse):
        self.folder = folder
        self.hang_after = hang_after
        self.keep_hung = keep_hung
        self.refuse = refuse
        self.count = 0
        self.refused = 0

    def keep(self, name, content):
        with open(name + ".part", "wb") as out:
            out.write(content)
        os.rename(name + ".part", name)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and address.startswith(self.refuse):
            self.refused += 1
            self.keep(os.path.join(self.folder, "%05d.refused" % self.refused), address.encode())
            return "550 5.1.1 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        hangs = self.hang_after is not None and self.count >= self.hang_after
        if hangs and not self.keep_hung:
            await asyncio.sleep(3600)
        self.count += 1
        self.keep(os.path.join(self.folder, "%05d.eml" % self.count),
                  b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n" + envelope.original_content)
        if hangs:
            await asyncio.sleep(3600)
        return "250 OK"


def any_login(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=True)


def main():
    warnings.simplefilter("ignore")  # the library's notes on its own deprecations
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("certificate")
    parser.add_argument("key")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--hang-after", type=int)
    parser.add_argument("--keep-hung", action="store_true")
    parser.add_argument("--refuse")
    arguments = parser.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(arguments.certificate, arguments.key)
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    handler = Keep(arguments.folder, arguments.hang_after, arguments.keep_hung, arguments.refuse)
    if arguments.implicit_tls:
        controller = Controller(handler, hostname="127.0.0.1", port=port, ssl_context=context,
                                authenticator=any_login, auth_require_tls=False)
    else:
        controller = Controller(handler, hostname="127.0.0.1", port=port, tls_context=context, require_starttls=True,
                                authenticator=any_login, auth_require_tls=True)
    controller.start()
    print(port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
