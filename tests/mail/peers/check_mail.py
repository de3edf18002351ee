"""Reads the one message in a Maildir with Python's email package and compares it with what the
test sent: the decoded subject, the text body and the attachment's bytes. Prints each difference
and exits 1 when there is one."""
import argparse
import email
import mailbox
import sys
from email import policy

parser = argparse.ArgumentParser()
parser.add_argument("maildir")
parser.add_argument("--subject", required=True)
parser.add_argument("--body-file", required=True)
parser.add_argument("--attachment-file", required=True)
parser.add_argument("--type", required=True)
args = parser.parse_args()

box = mailbox.Maildir(args.maildir, create=False)
keys = box.keys()
if len(keys) != 1:
    sys.exit(f"{len(keys)} messages in the Maildir")
with box.get_file(keys[0]) as stored:
    message = email.message_from_binary_file(stored, policy=policy.default)

differences = []
if str(message["subject"]) != args.subject:
    differences.append(f"subject {str(message['subject'])!r} != {args.subject!r}")
parts = list(message.iter_parts())
if len(parts) != 2:
    sys.exit(f"{len(parts)} parts")
text, picture = parts
with open(args.body_file, encoding="utf-8") as f:
    expected_body = f.read()
def lines(s):
    return s.replace("\r\n", "\n").rstrip("\n")
if lines(text.get_content()) != lines(expected_body):
    differences.append(f"body {text.get_content()!r} != {expected_body!r}")
if text.get_content_charset() != "iso-2022-jp":
    differences.append(f"charset {text.get_content_charset()}")
with open(args.attachment_file, "rb") as f:
    expected_picture = f.read()
if picture.get_payload(decode=True) != expected_picture:
    differences.append("attachment bytes differ")
if picture.get_content_type() != args.type:
    differences.append(f"type {picture.get_content_type()} != {args.type}")
for difference in differences:
    print(difference)
sys.exit(1 if differences else 0)
