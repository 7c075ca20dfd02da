#!/usr/bin/env python3
"""make_seeds.py OUT : writes the starting corpus of each fuzz target into OUT/<target>/.

The shapes are those the tests use: the history file as the app writes it (and the damaged ones
the history tests read), the services' replies as the stand-in servers send them, the smallest
whisper.cpp model file the model check accepts, and recordings as the app makes them (sox
turns one WAV into the other formats when it is installed)."""
import json, os, shutil, struct, subprocess, sys, wave

out = sys.argv[1]

def put(target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())

# The history file.
entry = {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "createdAt": "2026-03-01T09:30:00Z", "text": "Hello there.",
         "durationSeconds": 12.5, "chunkCount": 2, "source": "listen", "engine": "whisper-local"}
put("fuzz_history_file", "one.json", json.dumps([entry], separators=(",", ":"), sort_keys=True))
put("fuzz_history_file", "three.json", json.dumps([entry, dict(entry, id="0B4E7F61-1A2B-4C3D-9E8F-001122334455",
    source="dictate", engine=None, text="Grüße 👋"), dict(entry, id="00000000-0000-0000-0000-000000000000",
    source="rewrite", chunkCount=1)], sort_keys=True))
put("fuzz_history_file", "damaged.json", json.dumps([entry, {"id": "nope", "text": 3}, dict(entry, chunkCount=1.5)]))
put("fuzz_history_file", "minimal.json", '[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","createdAt":"2026-03-01T09:30:00+02:00","text":""}]')
put("fuzz_history_file", "empty.json", "[]")
put("fuzz_history_file", "cut.json", json.dumps([entry])[:70])

# The services' replies; the first byte picks the reader.
replies = [
    (0, '{"language_code":"en","language_probability":0.98,"text":" Hello, world. \\u4f60\\u597d ","words":[]}'),
    (0, '{"detail":{"status":"invalid_api_key"}}'),
    (1, "Hallo  Welt — привет  ünd ß"),
    (2, '{"text":" Hello from my own server. "}'),
    (2, '{"choices":[{"index":0,"message":{"role":"assistant","content":"Tidied."}}]}'),
    (3, '{"object":"list","data":[{"id":"whisper-1"},{"id":"gpt-4o-mini"},{"id":""},{"name":"x"}]}'),
    (4, "bytes 100-199/1000"),
    (4, "bytes 0-0/*"),
]
for i, (kind, body) in enumerate(replies):
    put("fuzz_service_replies", f"reply{i}", bytes([kind]) + body.encode())

# The command lines.
for i, line in enumerate(["press pasteDictate", "release pasteDictate", "toggle toggleListen", "cancel",
                          "press", "cancel now", "toggle  rewriteSelection ", "show", "press nothing"]):
    put("fuzz_instance_commands", f"line{i}", line)

# Desktop facts and keyboard layouts: any bytes make facts; a few to start from.
for i, b in enumerate([b"\x00", b"\x01\x01GNOME\x00", b"\x02\x01\x00sway\x01\x01\x02\x03", bytes(range(64))]):
    put("fuzz_desktop_routes", f"facts{i}", b)
for i, (letter, recent, configured) in enumerate([
        (21, "[('xkb', 'us')]", "[('xkb', 'us'), ('xkb', 'de+nodeadkeys')]"),
        (21, "[('xkb', 'ru')]", "[('xkb', 'ru'), ('xkb', 'us')]"),
        (2, "[]", "[('ibus', 'anthy'), ('xkb', 'gr')]"),
        (0, "[('xkb', 'us+dvorak')]", "[]")]):
    # FuzzedDataProvider: the recent list up to a lone backslash, the configured list, and the
    # letter taken from the last byte.
    put("fuzz_keyboard_layout", f"layouts{i}", recent.encode() + b"\\ " + configured.encode() + bytes([letter]))

# The smallest whisper.cpp model the check accepts: English-only small dimensions, the one-space
# word, and one-element F32 tensors, as many as one audio and one text layer need.
n_vocab, n_mels, audio_layers, text_layers = 51864, 80, 1, 1
header = struct.pack("<I11i", 0x67676D6C, n_vocab, 1500, 64, 2, audio_layers, 448, 64, 2, text_layers, n_mels, 0)
mel = struct.pack("<ii", n_mels, 201) + bytes(n_mels * 201 * 4)
vocab = struct.pack("<i", 2) + struct.pack("<i", 1) + b" " + struct.pack("<i", 2) + b"hi"
tensors = b""
for t in range(7 + 15 * audio_layers + 4 + 24 * text_layers):
    name = f"t{t}".encode()
    tensors += struct.pack("<iii", 1, len(name), 0) + struct.pack("<i", 1) + name + struct.pack("<f", 0.5)
model = header + mel + vocab + tensors
put("fuzz_whisper_model", "tiny.bin", model)
put("fuzz_whisper_model", "cut.bin", model[: len(model) - 3])
put("fuzz_whisper_model", "header.bin", header)

# Recordings: 16 kHz mono 16-bit as the app records, and what sox makes of it.
audio = os.path.join(out, "fuzz_audio_file")
os.makedirs(audio, exist_ok=True)
import math
frames = b"".join(struct.pack("<h", int(8000 * math.sin(i / 8.0))) for i in range(1600))
with wave.open(os.path.join(audio, "take16k.wav"), "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(16000); w.writeframes(frames)
with wave.open(os.path.join(audio, "stereo44k.wav"), "wb") as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100); w.writeframes(frames * 2)
with open(os.path.join(audio, "take16k.wav"), "rb") as f:
    whole = f.read()
put("fuzz_audio_file", "cut.wav", whole[:300])
if shutil.which("sox"):
    src = os.path.join(audio, "take16k.wav")
    for name, args in [("take.flac", []), ("take.ogg", []), ("take8k.wav", ["rate", "8000"]), ("float.wav", ["-e", "floating-point"])]:
        dst = os.path.join(audio, name)
        if args and args[0] == "-e":
            subprocess.run(["sox", src] + args + [dst], check=False)
        else:
            subprocess.run(["sox", src, dst] + args, check=False)
