"""An SMTP server for the mail tests, built on aiosmtpd: stores what it receives in a Maildir.

Options make it stricter: --cert/--key offer STARTTLS and require it, --user/--password require
AUTH (after STARTTLS when it is offered), --pop-log refuses recipients until the POP server's
log shows a login (POP before SMTP), --helo-log stores the name the client gave in EHLO or HELO.
"""
import argparse
import signal
import ssl

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--maildir", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--user")
parser.add_argument("--password")
parser.add_argument("--pop-log")
parser.add_argument("--helo-log")
args = parser.parse_args()


class Handler(Mailbox):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.helo_log:
            with open(args.helo_log, "w", encoding="utf-8") as log:
                log.write(session.host_name)
        if args.pop_log:
            with open(args.pop_log, encoding="utf-8", errors="replace") as log:
                if "Login: user=<" not in log.read():
                    return "553 5.7.1 POP before SMTP first"
        envelope.rcpt_tos.append(address)
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login.decode() == args.user
          and auth_data.password.decode() == args.password)
    return AuthResult(success=ok)


options = {}
if args.cert:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    options.update(tls_context=context, require_starttls=True)
if args.user:
    options.update(authenticator=authenticate, auth_required=True,
                   auth_require_tls=bool(args.cert))

controller = Controller(Handler(args.maildir), hostname="127.0.0.1", port=args.port,
                        ready_timeout=10, **options)
controller.start()
signal.sigwait({signal.SIGTERM, signal.SIGINT})
controller.stop()
