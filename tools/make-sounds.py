#!/usr/bin/env python3
# Writes the game's three short sounds (data/sounds/*.wav): plucked sine tones, 8-bit mono.
import math
import struct
import sys
import wave

RATE = 22050


def tone(path, parts, volume=0.35):
    frames = bytearray()
    for freq, ms in parts:
        n = int(RATE * ms / 1000)
        for i in range(n):
            t = i / RATE
            envelope = min(1.0, i / (RATE * 0.004)) * math.exp(-5.0 * i / n)
            v = volume * envelope * (math.sin(2 * math.pi * freq * t) +
                                     0.3 * math.sin(4 * math.pi * freq * t))
            frames += struct.pack('<B', max(0, min(255, int(128 + 127 * v))))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


folder = sys.argv[1] if len(sys.argv) > 1 else 'data/sounds'
tone(folder + '/snap.wav', [(880, 70)])
tone(folder + '/join.wav', [(660, 50), (990, 70)])
tone(folder + '/completion.wav', [(523, 110), (659, 110), (784, 110), (1047, 260)])
