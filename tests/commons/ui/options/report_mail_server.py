"""A mail server on 127.0.0.1 for the report e-mail tests.

Usage: report_mail_server.py FOLDER MODE
MODE "starttls": the connection starts plain and offers STARTTLS, which it
requires before AUTH and MAIL; "implicit": TLS from the first byte; "plain":
no TLS at all. A test certificate authority and a server certificate for
127.0.0.1 are made in FOLDER (ca.pem, server.pem, server.key). Each message
received is written to FOLDER/mail-N.eml with the envelope and the login in
FOLDER/mail-N.txt; the port is written to FOLDER/port once the server
listens. Runs until its standard input closes.
"""
import os
import socket
import ssl
import subprocess
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, cert = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca, "-days", "2",
        "-subj", "/CN=Report Mail Test CA")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    run("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
        "-days", "2", "-extfile", ext)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.login = ""

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword):
            self.login = auth_data.login.decode() + ":" + auth_data.password.decode()
        return AuthResult(success=True)

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "mail-%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".txt", "w") as f:
            f.write("from=%s\nto=%s\nlogin=%s\n" % (envelope.mail_from, ",".join(envelope.rcpt_tos), self.login))
        return "250 OK"


def main():
    folder, mode = sys.argv[1], sys.argv[2]
    context = make_certificates(folder)
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    recorder = Recorder(folder)
    options = dict(authenticator=recorder.authenticate, auth_required=True)
    if mode == "starttls":
        options.update(tls_context=context, require_starttls=True, auth_require_tls=True)
    elif mode == "implicit":
        options.update(ssl_context=context, auth_require_tls=False)
    else:
        options.update(auth_require_tls=False)
    controller = Controller(recorder, hostname="127.0.0.1", port=port, ready_timeout=10,
                            server_hostname="127.0.0.1", **options)
    controller.start()
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(port))
    os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
