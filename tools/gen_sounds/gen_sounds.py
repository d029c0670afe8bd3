#!/usr/bin/env python3
"""Synthesises the client's sound effects and music loops into assets/sounds/ (WAV, 22050 Hz, mono, 16 bit).

    python3 tools/gen_sounds/gen_sounds.py [assets/sounds]

Standard library only. Every sound is computed from a fixed seed, so a rerun writes the same files. The
instruments are small additive and noise voices with envelopes: a soft bell, a plucked string, a felt-muted
piano-like tone, a warm pad, a bass, and filtered noise for card slides and shuffles. The music loops wrap
their note tails around the end, so they loop without a seam.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """'A4' -> frequency in Hz (equal temperament, A4 = 440)."""
    names = {"C": -9, "C#": -8, "Db": -8, "D": -7, "D#": -6, "Eb": -6, "E": -5, "F": -4, "F#": -3, "Gb": -3,
             "G": -2, "G#": -1, "Ab": -1, "A": 0, "A#": 1, "Bb": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


class Buffer:
    def __init__(self, seconds, loop=False):
        self.samples = [0.0] * int(seconds * RATE)
        self.loop = loop

    def add(self, start, values):
        n = len(self.samples)
        first = int(start * RATE)
        for i, v in enumerate(values):
            j = first + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            self.samples[j] += v

    def normalise(self, peak):
        top = max(1e-9, max(abs(s) for s in self.samples))
        scale = peak / top
        self.samples = [s * scale for s in self.samples]

    def fade(self, in_seconds=0.002, out_seconds=0.01):
        n = len(self.samples)
        a, b = int(in_seconds * RATE), int(out_seconds * RATE)
        for i in range(min(a, n)):
            self.samples[i] *= i / a
        for i in range(min(b, n)):
            self.samples[n - 1 - i] *= i / b

    def write(self, path):
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in self.samples)
            out.writeframes(frames)


def envelope(i, attack, decay):
    t = i / RATE
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def bell(freq, seconds, level=1.0, decay=0.45):
    """A soft bell: a few inharmonic partials, the high ones fading first."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (3.01, 0.22, 0.4), (4.2, 0.12, 0.25), (5.43, 0.06, 0.18)]
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = 0.0
        for ratio, amp, dec in partials:
            v += amp * math.sin(TAU * freq * ratio * t) * math.exp(-t / (decay * dec))
        out.append(level * v * min(1.0, t / 0.004))
    return out


def pluck(freq, seconds, level=1.0, brightness=0.5, seed=1):
    """A plucked string (Karplus-Strong), darker with lower brightness."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    ring = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    out = []
    blend = 0.5 + 0.49 * brightness
    prev = 0.0
    for i in range(int(seconds * RATE)):
        k = i % period
        cur = ring[k]
        nxt = ring[(k + 1) % period]
        ring[k] = 0.996 * (blend * cur + (1.0 - blend) * nxt)
        prev = 0.7 * prev + 0.3 * cur
        out.append(level * prev)
    return out


def keys(freq, seconds, level=1.0):
    """A muted, piano-like tone: harmonics with a quick hammer and a felt decay."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.006) * math.exp(-t / 0.55)
        v = math.sin(TAU * freq * t) + 0.35 * math.sin(TAU * 2 * freq * t) * math.exp(-t / 0.2) \
            + 0.12 * math.sin(TAU * 3 * freq * t) * math.exp(-t / 0.1)
        out.append(level * env * v)
    return out


def pad(freqs, seconds, level=1.0):
    """A warm pad: slightly detuned sines with a slow swell and release."""
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.35) * min(1.0, (seconds - t) / 0.45)
        v = 0.0
        for f in freqs:
            v += math.sin(TAU * f * t) + 0.6 * math.sin(TAU * f * 1.004 * t + 1.3) + 0.15 * math.sin(TAU * 2 * f * t)
        out.append(level * env * v / len(freqs))
    return out


def bass(freq, seconds, level=1.0):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.01) * math.exp(-t / 0.5)
        v = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t)
        out.append(level * env * v)
    return out


def noise_burst(seconds, level, seed, cutoff_from, cutoff_to, attack=0.002, decay=0.05):
    """Noise through a one-pole low-pass whose cut-off glides: the rustle of a card."""
    rng = random.Random(seed)
    out = []
    y = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        frac = i / max(1, n - 1)
        cutoff = cutoff_from + (cutoff_to - cutoff_from) * frac
        alpha = 1.0 - math.exp(-TAU * cutoff / RATE)
        y += alpha * (rng.uniform(-1.0, 1.0) - y)
        out.append(level * y * envelope(i, attack, decay))
    return out


def tone_glide(f0, f1, seconds, level, decay):
    out = []
    phase = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        frac = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** frac
        phase += TAU * f / RATE
        out.append(level * math.sin(phase) * envelope(i, 0.005, decay))
    return out


# Effects -------------------------------------------------------------------------------------------------

def logo():
    b = Buffer(1.6)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        b.add(0.07 * k, bell(note(name), 1.45 - 0.07 * k, 0.8 - 0.1 * k, decay=0.55))
    b.add(0.0, pad([note("C4"), note("G4")], 1.5, 0.25))
    b.normalise(0.7)
    b.fade(0.002, 0.15)
    return b


def button_tap():
    b = Buffer(0.09)
    b.add(0.0, tone_glide(1250.0, 820.0, 0.09, 0.8, 0.018))
    b.add(0.0, noise_burst(0.03, 0.25, 11, 5000.0, 2000.0, 0.001, 0.006))
    b.normalise(0.55)
    b.fade(0.001, 0.01)
    return b


def popup(show):
    b = Buffer(0.3)
    if show:
        b.add(0.0, noise_burst(0.26, 0.5, 21, 600.0, 5000.0, 0.08, 0.06))
        b.add(0.05, bell(note("E5"), 0.25, 0.35, decay=0.25))
        b.add(0.09, bell(note("B5"), 0.21, 0.3, decay=0.25))
    else:
        b.add(0.0, noise_burst(0.24, 0.5, 22, 4500.0, 500.0, 0.02, 0.07))
        b.add(0.02, bell(note("B5"), 0.25, 0.3, decay=0.2))
        b.add(0.06, bell(note("E5"), 0.22, 0.3, decay=0.2))
    b.normalise(0.5)
    b.fade(0.002, 0.04)
    return b


def settings_switch(on):
    b = Buffer(0.24)
    first, second = ("E5", "A5") if on else ("A5", "E5")
    b.add(0.0, keys(note(first), 0.12, 0.7))
    b.add(0.07, keys(note(second), 0.17, 0.8))
    b.normalise(0.5)
    b.fade(0.002, 0.04)
    return b


def card_played():
    b = Buffer(0.2)
    # The slide over the felt, then the snap as the card lands.
    b.add(0.0, noise_burst(0.14, 0.5, 31, 1800.0, 700.0, 0.02, 0.05))
    b.add(0.11, noise_burst(0.08, 0.9, 32, 6000.0, 2500.0, 0.0008, 0.012))
    b.add(0.11, tone_glide(240.0, 150.0, 0.06, 0.35, 0.02))
    b.normalise(0.7)
    b.fade(0.001, 0.02)
    return b


def gameplay_loading():
    b = Buffer(1.1)
    rng = random.Random(41)
    # A riffle shuffle: many card edges flicking past each other, faster towards the middle, then a tap.
    t = 0.02
    k = 0
    while t < 0.8:
        b.add(t, noise_burst(0.025, rng.uniform(0.3, 0.55), 100 + k, 7000.0, 3500.0, 0.0005, 0.006))
        t += 0.018 + 0.012 * abs(math.cos(t * 3.5))
        k += 1
    b.add(0.86, noise_burst(0.12, 0.9, 42, 1500.0, 400.0, 0.001, 0.03))
    b.add(0.86, tone_glide(180.0, 120.0, 0.1, 0.4, 0.03))
    b.normalise(0.6)
    b.fade(0.003, 0.05)
    return b


# Music ---------------------------------------------------------------------------------------------------

def music(bpm, progression, melody, bass_notes, seed, swing=0.0):
    beat = 60.0 / bpm
    bars = len(progression)
    b = Buffer(bars * 4 * beat, loop=True)
    for bar, chord in enumerate(progression):
        start = bar * 4 * beat
        b.add(start, pad([note(n) for n in chord], 4 * beat + 0.3, 0.22))
        # Arpeggio in eighths on a plucked string.
        order = [0, 1, 2, 1, 0, 2, 1, 2]
        for k in range(8):
            offset = k * beat / 2 + (swing * beat / 2 if k % 2 else 0.0)
            name = chord[order[k]]
            freq = note(name) * 2
            b.add(start + offset, pluck(freq, 0.6, 0.16, brightness=0.35, seed=seed + bar * 8 + k))
        for k, name in enumerate(bass_notes[bar]):
            b.add(start + k * 2 * beat, bass(note(name), 2 * beat, 0.35))
    for when, name, length in melody:
        b.add(when * beat, keys(note(name), length * beat + 0.4, 0.3))
    b.normalise(0.55)
    return b


def lobby_music():
    progression = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C3", "E3", "G3"], ["G3", "B3", "D4"]]
    melody = [(0, "E5", 1.5), (1.5, "D5", 0.5), (2, "C5", 1), (3, "B4", 1), (4, "A4", 2), (6, "C5", 1),
              (7, "F5", 1), (8, "E5", 1.5), (9.5, "D5", 0.5), (10, "C5", 1), (11, "G4", 1), (12, "B4", 1.5),
              (13.5, "C5", 0.5), (14, "D5", 2)]
    bass_notes = [["A2", "E2"], ["F2", "C3"], ["C2", "G2"], ["G2", "D3"]]
    return music(100, progression, melody, bass_notes, 500, swing=0.12)


def gameplay_music():
    progression = [["D4", "F4", "A4"], ["Bb3", "D4", "F4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"]]
    melody = [(0, "A4", 0.5), (0.5, "D5", 0.5), (1, "F5", 1), (2.5, "E5", 0.5), (3, "D5", 1), (4, "F5", 1),
              (5, "D5", 0.5), (5.5, "Bb4", 0.5), (6, "D5", 2), (8, "C5", 0.5), (8.5, "F5", 0.5), (9, "A5", 1),
              (10, "G5", 1), (11, "F5", 1), (12, "E5", 1.5), (13.5, "G5", 0.5), (14, "C5", 2)]
    bass_notes = [["D2", "A2"], ["Bb1", "F2"], ["F2", "C3"], ["C2", "G2"]]
    return music(112, progression, melody, bass_notes, 900)


SOUNDS = {
    "Logo": logo,
    "ButtonTap": button_tap,
    "PopupShow": lambda: popup(True),
    "PopupHide": lambda: popup(False),
    "SettingsOn": lambda: settings_switch(True),
    "SettingsOff": lambda: settings_switch(False),
    "GameplayLoading": gameplay_loading,
    "CardPlayed": card_played,
    "LobbyMusic": lobby_music,
    "GameplayMusic": gameplay_music,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        path = os.path.join(folder, name + ".wav")
        make().write(path)
        print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
