"""Mail servers that misbehave, for the mail tests: each --mode plays one on 127.0.0.1:--port and
appends every line it receives to --log.

  flood         greets, then sends "250 ok" replies as fast as the connection takes them
  drip          sends its greeting one byte every 0.2 s and never ends the line
  stall-data    answers as an SMTP server up to DATA, then reads nothing more
  greet-221     greets with 221 and closes
  pop-no-stls   a POP3 server whose CAPA offers no STLS
"""
import argparse
import socket
import threading
import time

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--mode", required=True,
                    choices=["flood", "drip", "stall-data", "greet-221", "pop-no-stls"])
parser.add_argument("--log")
args = parser.parse_args()
log_lock = threading.Lock()


def logged(line):
    if args.log:
        with log_lock, open(args.log, "ab") as log:
            log.write(line + b"\n")


def lines(connection):
    """The lines the client sends, each logged, without their line ends."""
    pending = b""
    while True:
        data = connection.recv(65536)
        if not data:
            return
        pending += data
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            line = line.rstrip(b"\r")
            logged(line)
            yield line


def drain(connection):
    for _ in lines(connection):
        pass


def flood(connection):
    connection.sendall(b"220 flood\r\n")
    threading.Thread(target=drain, args=(connection,), daemon=True).start()
    burst = b"250 ok\r\n" * 8192
    while True:
        connection.sendall(burst)


def drip(connection):
    threading.Thread(target=drain, args=(connection,), daemon=True).start()
    for byte in b"220 a greeting that never ends":
        connection.sendall(bytes([byte]))
        time.sleep(0.2)
    while True:
        connection.sendall(b".")
        time.sleep(0.2)


def stall_data(connection):
    connection.sendall(b"220 ready\r\n")
    for line in lines(connection):
        verb = line.split(b" ", 1)[0].upper()
        if verb == b"DATA":
            connection.sendall(b"354 go ahead\r\n")
            while True:
                time.sleep(1)
        connection.sendall(b"250 ok\r\n")


def greet_221(connection):
    connection.sendall(b"221 mail.example.jp closing\r\n")
    connection.close()


def pop_no_stls(connection):
    connection.sendall(b"+OK POP3 ready\r\n")
    for line in lines(connection):
        verb = line.split(b" ", 1)[0].upper()
        if verb == b"CAPA":
            connection.sendall(b"+OK\r\nUSER\r\nTOP\r\n.\r\n")
        elif verb in (b"USER", b"PASS"):
            connection.sendall(b"+OK\r\n")
        elif verb == b"QUIT":
            connection.sendall(b"+OK bye\r\n")
            connection.close()
            return
        else:
            connection.sendall(b"-ERR unknown\r\n")


MODES = {"flood": flood, "drip": drip, "stall-data": stall_data, "greet-221": greet_221,
         "pop-no-stls": pop_no_stls}


def serve(connection):
    try:
        MODES[args.mode](connection)
    except OSError:
        pass


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
# A small window, so that a client's message cannot hide in the buffers.
listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
listener.bind(("127.0.0.1", args.port))
listener.listen(8)
while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
