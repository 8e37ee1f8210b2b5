#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A session bus that stalls: listens on SOCKET and, for each client, passes bytes to and from
the real bus at ADDRESS (a unix:path= address) only as far as MODE lets it:
  silent     takes the connection and never answers
  no-hello   answers the authentication, never the Hello
  no-calls   answers the authentication and the Hello, no call after it
  slow:N     answers nothing for N seconds after it started, then everything
Usage: stalled_bus.py MODE SOCKET ADDRESS"""
import os
import socket
import struct
import sys
import threading
import time

MODE, SOCKET, ADDRESS = sys.argv[1:4]
STARTED = time.monotonic()
HOLD = float(MODE.split(':', 1)[1]) if MODE.startswith('slow:') else 0.0


def real_bus():
    path = next(part[len('path='):] for part in ADDRESS.split(':', 1)[1].split(',')
                if part.startswith('path='))
    bus = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    bus.connect(path)
    return bus


def message_length(data):
    """The length of the D-Bus message at the front of data, once its fixed header is there."""
    if len(data) < 16:
        return None
    order = '<' if data[0:1] == b'l' else '>'
    body, = struct.unpack(order + 'I', data[4:8])
    fields, = struct.unpack(order + 'I', data[12:16])
    return 16 + (fields + 7) // 8 * 8 + body


def client_to_bus(client, bus):
    """Passes the client's bytes on: all of them, or up to where MODE stops."""
    pending = b''
    begun = False
    messages = 0
    while True:
        data = client.recv(65536)
        if not data:
            return
        if MODE not in ('no-hello', 'no-calls'):
            bus.sendall(data)
            continue
        pending += data
        if not begun:
            end = pending.find(b'BEGIN\r\n')
            if end < 0:
                bus.sendall(pending)
                pending = b''
                continue
            bus.sendall(pending[:end + len(b'BEGIN\r\n')])
            pending = pending[end + len(b'BEGIN\r\n'):]
            begun = True
        # After the authentication: the Hello only where MODE lets it, nothing more.
        while MODE == 'no-calls' and messages == 0:
            length = message_length(pending)
            if length is None or len(pending) < length:
                break
            bus.sendall(pending[:length])
            pending = pending[length:]
            messages += 1


def bus_to_client(bus, client):
    while True:
        data = bus.recv(65536)
        if not data:
            return
        client.sendall(data)


def serve(client):
    if MODE == 'silent':
        return  # kept open by main(), never read
    if HOLD:
        time.sleep(max(0.0, STARTED + HOLD - time.monotonic()))
    bus = real_bus()
    for direction in (lambda: client_to_bus(client, bus), lambda: bus_to_client(bus, client)):
        threading.Thread(target=direction, daemon=True).start()


def main():
    try:
        os.unlink(SOCKET)
    except FileNotFoundError:
        pass
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(SOCKET)
    server.listen(64)
    clients = []  # every connection stays open as long as the bus
    while True:
        client, _ = server.accept()
        clients.append(client)
        threading.Thread(target=serve, args=(client,), daemon=True).start()


main()
