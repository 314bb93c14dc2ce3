"""The other end of the WebSocket tests, on a library that is not ours. usage: web_socket_peer.py ROLE PORT"""

import asyncio
import json
import sys

import websockets

role, port = sys.argv[1], int(sys.argv[2])
address = f"ws://127.0.0.1:{port}"


def pieces(text, count=7):
    size = len(text) // count + 1
    return [text[start:start + size] for start in range(0, len(text), size)]


async def echo():
    """Serves one client: sends every message back in fragments, and tells how the client closed."""
    closed = asyncio.Future()

    async def serve(socket):
        async for message in socket:
            await socket.send(pieces(message))
        closed.set_result(socket.close_code)

    async with websockets.serve(serve, "127.0.0.1", port, max_size=None):
        print(await closed)


async def record():
    """Serves one client: prints the text of its first message as it came, and closes."""
    first = asyncio.Future()

    async def serve(socket):
        first.set_result(await socket.recv())

    async with websockets.serve(serve, "127.0.0.1", port):
        print(await first)


async def talk():
    """Sends sound messages, small and large, between unsound ones, and checks the echoes."""
    async with websockets.connect(address, max_size=None) as socket:
        sound = [{"e": "echo", "d": data} for data in (1, "я" * 1_500_000, {"a": [None]})]
        for message, unsound in zip(sound, ("{", "[1]", "[" * 100_000)):
            await socket.send(unsound)
            await socket.send(pieces(json.dumps(message, ensure_ascii=False)))
        await (await socket.ping())
        print([json.loads(await socket.recv()) for _ in sound] == sound)


async def abuse():
    """Breaks the protocol in three ways, and prints how the server answered each."""
    for frame in (b"\x83\x80\0\0\0\0", b"\x81\xff" + (1 << 30).to_bytes(8, "big") + b"\0\0\0\0"):
        socket = await websockets.connect(address)
        socket.transport.write(frame)
        await socket.wait_closed()
        print(socket.close_code)
    try:
        await websockets.connect(address + "/other")
    except websockets.InvalidStatusCode as refusal:
        print(refusal.status_code)


asyncio.run({"echo": echo, "record": record, "talk": talk, "abuse": abuse}[role]())
