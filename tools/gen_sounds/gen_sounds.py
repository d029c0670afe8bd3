#!/usr/bin/env python3
"""Synthesises the client's sound effects and music into assets/sounds/ (Ogg Vorbis, 44100 Hz, stereo).

    python3 tools/gen_sounds/gen_sounds.py [assets/sounds]        # writes the .ogg files
    python3 tools/gen_sounds/gen_sounds.py --wav DIR              # writes the .wav masters only (no encoder)
    python3 tools/gen_sounds/gen_sounds.py --loudness [assets/sounds]  # prints each file's peak and RMS level

Standard library only, plus `oggenc` (Debian's vorbis-tools) for the encoding. Every sound is computed from
fixed seeds and encoded with a fixed stream serial, so a rerun writes the same files.

The music is written as note data for a small sequencer: sections of bars with a chord each, a bass line, an
arpeggio or comping pattern, a melody made of motifs fitted to the chords, and soft percussion. The
instruments are additive and plucked voices with envelopes, panned across the stereo field and sent through
one feedback delay. A piece's buffer wraps around its end (note tails and the delay's echoes continue at the
start), so the loop has no seam.
"""

import array
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi
SERIAL = 20261224


def note(name):
    """'A4' -> frequency in Hz (equal temperament, A4 = 440)."""
    names = {"C": -9, "C#": -8, "Db": -8, "D": -7, "D#": -6, "Eb": -6, "E": -5, "F": -4, "F#": -3, "Gb": -3,
             "G": -2, "G#": -1, "Ab": -1, "A": 0, "A#": 1, "Bb": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def midi(name):
    names = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
             "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
    return names[name[:-1]] + 12 * (int(name[-1]) + 1)


def freq_of(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


class Buffer:
    """A stereo mix buffer. With loop=True, whatever runs past the end continues at the start."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.left = array.array("d", bytes(8 * self.n))
        self.right = array.array("d", bytes(8 * self.n))
        self.loop = loop

    def add(self, start, values, pan=0.0, gain=1.0):
        """Adds a mono voice at `start` seconds, panned from -1 (left) to 1 (right) with equal power."""
        angle = (pan + 1.0) * math.pi / 4.0
        gl, gr = gain * math.cos(angle), gain * math.sin(angle)
        n = self.n
        j = int(start * RATE)
        left, right = self.left, self.right
        for v in values:
            if j >= n:
                if not self.loop:
                    break
                j -= n
            left[j] += gl * v
            right[j] += gr * v
            j += 1

    def delay(self, seconds_left, seconds_right, feedback, mix, tone=0.35):
        """A ping-pong feedback delay with a darkening filter; on a loop the echoes wrap around."""
        dl, dr = int(seconds_left * RATE), int(seconds_right * RATE)
        n = self.n
        passes = 3 if self.loop else 1
        wet_l = array.array("d", bytes(8 * n))
        wet_r = array.array("d", bytes(8 * n))
        fl = fr = 0.0
        for _ in range(passes):
            for i in range(n):
                il, ir = i - dl, i - dr
                if self.loop:
                    el = wet_r[ir] * feedback + self.left[il] * (1.0 - feedback)
                    er = wet_l[il] * feedback + self.right[ir] * (1.0 - feedback)
                else:
                    el = (wet_r[ir] * feedback + self.left[il] * (1.0 - feedback)) if ir >= 0 and il >= 0 else 0.0
                    er = (wet_l[il] * feedback + self.right[ir] * (1.0 - feedback)) if ir >= 0 and il >= 0 else 0.0
                fl += tone * (el - fl)
                fr += tone * (er - fr)
                wet_l[i] = fl
                wet_r[i] = fr
        for i in range(n):
            self.left[i] += mix * wet_l[i]
            self.right[i] += mix * wet_r[i]

    def peak(self):
        return max(1e-9, max(max(abs(v) for v in self.left), max(abs(v) for v in self.right)))

    def normalise(self, peak):
        scale = peak / self.peak()
        for i in range(self.n):
            self.left[i] *= scale
            self.right[i] *= scale

    def fade(self, in_seconds=0.002, out_seconds=0.01):
        a, b = int(in_seconds * RATE), int(out_seconds * RATE)
        for i in range(min(a, self.n)):
            self.left[i] *= i / a
            self.right[i] *= i / a
        for i in range(min(b, self.n)):
            k = self.n - 1 - i
            self.left[k] *= i / b
            self.right[k] *= i / b

    def write_wav(self, path):
        frames = array.array("h", bytes(4 * self.n))
        for i in range(self.n):
            frames[2 * i] = int(max(-1.0, min(1.0, self.left[i])) * 32767)
            frames[2 * i + 1] = int(max(-1.0, min(1.0, self.right[i])) * 32767)
        if sys.byteorder != "little":
            frames.byteswap()
        with wave.open(path, "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(frames.tobytes())


# Voices: each returns a list of mono samples ----------------------------------------------------------------

def env_ad(i, attack, decay):
    t = i / RATE
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def bell(freq, seconds, level=1.0, decay=0.45):
    """A soft bell: a few inharmonic partials, the high ones fading first."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.42, 0.6), (3.01, 0.2, 0.4), (4.2, 0.1, 0.25), (5.43, 0.05, 0.18)]
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, amp, dec in partials:
        w = TAU * freq * ratio / RATE
        k = math.exp(-1.0 / (RATE * decay * dec))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    attack = int(0.004 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return [level * v for v in out]


def pluck(freq, seconds, level=1.0, brightness=0.5, seed=1, damping=0.996):
    """A plucked string (Karplus-Strong), darker with lower brightness."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    ring = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # A softened excitation (the string is plucked with a finger, not a pick): no broadband click at the start.
    for _ in range(3):
        ring = [0.5 * ring[k] + 0.25 * (ring[k - 1] + ring[(k + 1) % period]) for k in range(period)]
    n = int(seconds * RATE)
    out = [0.0] * n
    blend = 0.5 + 0.49 * brightness
    prev = 0.0
    attack = int(0.002 * RATE)
    for i in range(n):
        k = i % period
        cur = ring[k] * (i / attack if i < attack else 1.0)
        ring[k] = damping * (blend * cur + (1.0 - blend) * ring[(k + 1) % period])
        prev = 0.6 * prev + 0.4 * cur
        out[i] = level * prev
    release = int(0.03 * RATE)
    for i in range(min(release, n)):
        out[n - 1 - i] *= i / release
    return out


def keys(freq, seconds, level=1.0, decay=0.7):
    """A felt-muted piano-like tone: harmonics with a quick hammer and a soft decay."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for h, amp, dec in ((1, 1.0, decay), (2, 0.38, decay * 0.4), (3, 0.14, decay * 0.2), (4, 0.05, decay * 0.12)):
        w = TAU * freq * h * 1.0006 ** (h - 1) / RATE
        k = math.exp(-1.0 / (RATE * dec))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    attack = int(0.005 * RATE)
    release = int(0.06 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    for i in range(min(release, n)):
        out[n - 1 - i] *= i / release
    return [level * v for v in out]


def pad(freqs, seconds, level=1.0, swell=0.6, release=0.8, brightness=0.25):
    """A warm pad: detuned voices with a few harmonics, a slow swell and a slow release."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for f in freqs:
        for detune, phase in ((1.0, 0.0), (1.0035, 1.3), (0.9968, 2.1)):
            for h, amp in ((1, 1.0), (2, brightness), (3, brightness * 0.4)):
                w = TAU * f * detune * h / RATE
                a = amp / (3.0 * len(freqs))
                for i in range(n):
                    out[i] += a * math.sin(w * i + phase * h)
    s, r = int(swell * RATE), int(release * RATE)
    for i in range(n):
        e = 1.0
        if i < s:
            e = (i / s) ** 1.5
        if n - i < r:
            e *= (n - i) / r
        out[i] *= level * e
    return out


def bass(freq, seconds, level=1.0):
    """A round bass: a sine with a little second harmonic and a soft pluck at the start."""
    n = int(seconds * RATE)
    out = [0.0] * n
    w1, w2 = TAU * freq / RATE, TAU * 2 * freq / RATE
    k = math.exp(-1.0 / (RATE * 0.9))
    k2 = math.exp(-1.0 / (RATE * 0.12))
    a, a2 = 1.0, 0.45
    release = int(0.05 * RATE)
    for i in range(n):
        v = a * math.sin(w1 * i) + a2 * math.sin(w2 * i)
        a *= k
        a2 *= k2
        if i < 400:
            v *= i / 400
        if n - i < release:
            v *= (n - i) / release
        out[i] = level * v
    return out


def noise(seconds, level, seed, cutoff_from, cutoff_to, attack=0.002, decay=0.05, highpass=0.0):
    """Noise through a one-pole low-pass whose cut-off glides (and an optional high-pass)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    y = 0.0
    hp = 0.0
    for i in range(n):
        frac = i / max(1, n - 1)
        cutoff = cutoff_from + (cutoff_to - cutoff_from) * frac
        alpha = 1.0 - math.exp(-TAU * cutoff / RATE)
        y += alpha * (rng.uniform(-1.0, 1.0) - y)
        v = y
        if highpass > 0.0:
            hp += highpass * (y - hp)
            v = y - hp
        out[i] = level * v * env_ad(i, attack, decay)
    return out


def glide(f0, f1, seconds, level, decay, attack=0.003):
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        frac = i / max(1, n - 1)
        phase += TAU * f0 * (f1 / f0) ** frac / RATE
        out[i] = level * math.sin(phase) * env_ad(i, attack, decay)
    return out


def kick(level=1.0):
    return glide(120.0, 48.0, 0.32, level, 0.11)


def shaker(level, seed):
    return noise(0.07, level, seed, 9000.0, 6000.0, 0.004, 0.018, highpass=0.5)


def rim(level, seed):
    out = noise(0.05, level, seed, 4000.0, 2500.0, 0.0008, 0.01, highpass=0.3)
    tone = glide(900.0, 800.0, 0.05, level * 0.5, 0.012, 0.0005)
    return [a + b for a, b in zip(out, tone)]


# Effects -----------------------------------------------------------------------------------------------------

def logo():
    b = Buffer(1.8)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        b.add(0.07 * k, bell(note(name), 1.6 - 0.07 * k, 0.8 - 0.1 * k, decay=0.6), pan=-0.45 + 0.3 * k)
    b.add(0.0, pad([note("C4"), note("G4")], 1.7, 0.3, swell=0.2, release=0.9))
    b.delay(0.19, 0.23, 0.3, 0.25)
    b.normalise(0.6)
    b.fade(0.002, 0.2)
    return b


def button_tap():
    """A soft click: a short felt tap with a muted wooden tone."""
    b = Buffer(0.1)
    b.add(0.0, glide(1050.0, 760.0, 0.06, 0.6, 0.012, 0.0008))
    b.add(0.0, noise(0.03, 0.35, 11, 3800.0, 1500.0, 0.0006, 0.005))
    b.normalise(0.45)
    b.fade(0.001, 0.015)
    return b


def popup(show):
    """A paper whoosh with two soft bell notes, rising to open and falling to close."""
    b = Buffer(0.34)
    if show:
        b.add(0.0, noise(0.28, 0.5, 21, 500.0, 4200.0, 0.09, 0.06), pan=-0.3)
        b.add(0.06, bell(note("E5"), 0.26, 0.3, decay=0.25), pan=-0.15)
        b.add(0.1, bell(note("B5"), 0.22, 0.26, decay=0.25), pan=0.2)
    else:
        b.add(0.0, noise(0.26, 0.5, 22, 3800.0, 450.0, 0.02, 0.07), pan=0.3)
        b.add(0.02, bell(note("B5"), 0.26, 0.26, decay=0.2), pan=0.2)
        b.add(0.06, bell(note("E5"), 0.24, 0.26, decay=0.2), pan=-0.15)
    b.normalise(0.42)
    b.fade(0.002, 0.05)
    return b


def settings_switch(on):
    b = Buffer(0.26)
    first, second = ("E5", "A5") if on else ("A5", "E5")
    b.add(0.0, keys(note(first), 0.13, 0.7, decay=0.3), pan=-0.1)
    b.add(0.07, keys(note(second), 0.18, 0.8, decay=0.3), pan=0.1)
    b.normalise(0.42)
    b.fade(0.002, 0.04)
    return b


def card_played(variant):
    """A card slid over the felt and laid down: a rustle, then the soft snap of paper on cloth.
    Each variant has its own grain, length and landing, so a fast round does not sound mechanical."""
    rng = random.Random(300 + variant)
    slide = rng.uniform(0.09, 0.15)
    b = Buffer(slide + 0.12)
    pan = rng.uniform(-0.25, 0.25)
    b.add(0.0, noise(slide, 0.45, 31 + variant, rng.uniform(1500, 2200), rng.uniform(550, 800), 0.02, 0.05), pan=pan)
    b.add(slide - 0.01, noise(0.08, 0.85, 60 + variant, rng.uniform(5200, 6800), rng.uniform(2000, 2800), 0.0008,
                              rng.uniform(0.009, 0.014)), pan=pan)
    b.add(slide - 0.01, glide(rng.uniform(210, 260), rng.uniform(130, 160), 0.07, 0.4, 0.02), pan=pan)
    b.normalise(0.62)
    b.fade(0.001, 0.02)
    return b


def gameplay_loading():
    b = Buffer(1.15)
    rng = random.Random(41)
    # A riffle shuffle: card edges flicking past each other, faster towards the middle, then a tap on the felt.
    t = 0.02
    k = 0
    while t < 0.8:
        b.add(t, noise(0.025, rng.uniform(0.3, 0.55), 100 + k, 7000.0, 3500.0, 0.0005, 0.006),
              pan=-0.5 + t * 1.2)
        t += 0.018 + 0.012 * abs(math.cos(t * 3.5))
        k += 1
    b.add(0.86, noise(0.12, 0.9, 42, 1500.0, 400.0, 0.001, 0.03))
    b.add(0.86, glide(180.0, 120.0, 0.1, 0.4, 0.03))
    b.normalise(0.55)
    b.fade(0.003, 0.05)
    return b


# The sequencer -------------------------------------------------------------------------------------------------

CHORDS = {
    "Am": ("A", [0, 3, 7]), "F": ("F", [0, 4, 7]), "C": ("C", [0, 4, 7]), "G": ("G", [0, 4, 7]),
    "E": ("E", [0, 4, 7]), "Em": ("E", [0, 3, 7]), "Dm": ("D", [0, 3, 7]), "Bb": ("Bb", [0, 4, 7]),
    "Gm": ("G", [0, 3, 7]), "A": ("A", [0, 4, 7]), "Fmaj7": ("F", [0, 4, 7, 11]), "Am7": ("A", [0, 3, 7, 10]),
    "G7": ("G", [0, 4, 7, 10]), "Dm7": ("D", [0, 3, 7, 10]), "Cmaj7": ("C", [0, 4, 7, 11]),
    "Esus": ("E", [0, 5, 7]), "Asus": ("A", [0, 5, 7]), "Gsus": ("G", [0, 5, 7]),
}


def chord_midis(symbol, octave):
    root, intervals = CHORDS[symbol]
    base = midi(root + str(octave))
    return [base + i for i in intervals]


def fit_to(m, allowed, low, high):
    """The allowed pitch class nearest to `m`, kept within [low, high]."""
    best = None
    for d in range(0, 12):
        for cand in (m - d, m + d):
            if cand % 12 in allowed and low <= cand <= high:
                best = cand
                break
        if best is not None:
            return best
    return m


class Piece:
    """One loopable piece: bars of 4 beats, each with a chord symbol, rendered voice by voice."""

    def __init__(self, bpm, bars, scale, seed):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.scale = scale  # pitch classes of the key
        self.rng = random.Random(seed)
        self.buffer = Buffer(len(bars) * 4 * self.beat, loop=True)

    def at(self, bar, beat):
        return (bar * 4 + beat) * self.beat

    def pads(self, level, octave=3, pan=0.0):
        for bar, symbol in enumerate(self.bars):
            notes = [freq_of(m) for m in chord_midis(symbol, octave)]
            self.buffer.add(self.at(bar, 0), pad(notes, 4 * self.beat + 0.9, level), pan=pan)

    def bass_line(self, level, pattern):
        """`pattern`: (beat, degree, length in beats) per bar; degree 0 root, 1 fifth, 2 octave, 3 approach."""
        for bar, symbol in enumerate(self.bars):
            root = chord_midis(symbol, 2)[0]
            nxt = chord_midis(self.bars[(bar + 1) % len(self.bars)], 2)[0]
            for beat, degree, length in pattern:
                m = {0: root, 1: root + 7, 2: root + 12, 3: nxt - 1 if nxt > root else nxt + 2}[degree]
                while m > midi("E3"):
                    m -= 12
                self.buffer.add(self.at(bar, beat), bass(freq_of(m), length * self.beat + 0.05, level), pan=0.0)

    def arpeggio(self, level, pattern, octave=4, pan=0.35, brightness=0.4, bars=None):
        """`pattern`: chord-tone indices per eighth note (None for a rest)."""
        for bar, symbol in enumerate(self.bars):
            if bars is not None and bar not in bars:
                continue
            tones = chord_midis(symbol, octave)
            for k, idx in enumerate(pattern):
                if idx is None:
                    continue
                m = tones[idx % len(tones)] + 12 * (idx // len(tones))
                seed = self.rng.randrange(1 << 30)
                self.buffer.add(self.at(bar, k * 0.5), pluck(freq_of(m), 0.9, level, brightness, seed), pan=pan)

    def comp(self, level, beats, octave=4, pan=-0.3, bars=None):
        """Soft chord stabs on the keys at the given beats of each bar."""
        for bar, symbol in enumerate(self.bars):
            if bars is not None and bar not in bars:
                continue
            for beat in beats:
                for m in chord_midis(symbol, octave):
                    self.buffer.add(self.at(bar, beat), keys(freq_of(m), self.beat * 0.9, level, decay=0.35), pan=pan)

    def melody(self, level, phrases, voice="keys", pan=-0.1, low="A4", high="E6"):
        """`phrases`: (first bar, motif) where a motif is [(beat offset, scale step, length)]; the steps are
        walked from the chord's top note and fitted to the chord on strong beats, to the key elsewhere."""
        lo, hi = midi(low), midi(high)
        for first_bar, motif in phrases:
            prev = None
            for offset, step, length in motif:
                bar = first_bar + int(offset // 4)
                beat = offset % 4
                symbol = self.bars[bar % len(self.bars)]
                tones = chord_midis(symbol, 5)
                start = prev if prev is not None else tones[-1]
                m = start + step
                strong = abs(beat - round(beat)) < 1e-6 and int(round(beat)) % 2 == 0
                allowed = {t % 12 for t in tones} if strong else set(self.scale)
                m = fit_to(m, allowed, lo, hi)
                prev = m
                seconds = length * self.beat
                if voice == "bell":
                    v = bell(freq_of(m), seconds + 0.6, level, decay=0.5)
                else:
                    v = keys(freq_of(m), seconds + 0.35, level, decay=0.9)
                self.buffer.add(self.at(bar % len(self.bars), beat), v, pan=pan)

    def drums(self, level, kick_beats, shaker_eighths, rim_beats, bars=None):
        for bar in range(len(self.bars)):
            if bars is not None and bar not in bars:
                continue
            for beat in kick_beats:
                self.buffer.add(self.at(bar, beat), kick(level), pan=0.0)
            for k in shaker_eighths:
                accent = 1.0 if k % 2 == 0 else 0.7
                self.buffer.add(self.at(bar, k * 0.5) + self.rng.uniform(0.0, 0.008),
                                shaker(level * 0.35 * accent, self.rng.randrange(1 << 30)), pan=0.4)
            for beat in rim_beats:
                self.buffer.add(self.at(bar, beat), rim(level * 0.4, self.rng.randrange(1 << 30)), pan=-0.35)


MOTIFS = {
    # (beat offset, step in semitones from the previous note, length in beats)
    "rise": [(0, 0, 1.5), (1.5, -2, 0.5), (2, -1, 1), (3, -2, 1), (4, -3, 2), (6, 3, 1), (7, 5, 1)],
    "answer": [(0, -1, 1.5), (1.5, -2, 0.5), (2, -1, 1), (3, -4, 1), (4, 2, 1.5), (5.5, 1, 0.5), (6, 2, 2)],
    "turn": [(0, 4, 1), (1, -2, 0.5), (1.5, -2, 0.5), (2, -1, 2), (4, 0, 1), (5, -2, 1), (6, -3, 2)],
    "lift": [(0, 5, 0.5), (0.5, 2, 0.5), (1, 0, 1), (2.5, -2, 0.5), (3, -1, 1), (4, 2, 1), (5, -3, 1),
             (6, -2, 2)],
    "close": [(0, 0, 1), (1, -2, 1), (2, -1, 1), (3, -2, 1), (4, -3, 3)],
    "drive": [(0, 0, 0.5), (0.5, 3, 0.5), (1, 2, 1), (2.5, -1, 0.5), (3, -2, 1), (4, 3, 1), (5, -2, 0.5),
              (5.5, -2, 0.5), (6, -3, 2)],
    "drive2": [(0, 2, 0.5), (0.5, -2, 0.5), (1, 5, 1), (2, -1, 1), (3, -2, 1), (4, -2, 1.5), (5.5, 4, 0.5),
               (6, -1, 2)],
}


def lobby_music():
    """Unhurried and warm: C major with its relative minor, 84 bpm, 32 bars (about 91 s)."""
    a = ["Am7", "Fmaj7", "C", "G", "Am7", "Fmaj7", "C", "Esus"]
    b = ["Fmaj7", "G", "Em", "Am7", "Dm7", "G7", "Cmaj7", "E"]
    bars = a + a + b + a
    p = Piece(84, bars, [0, 2, 4, 5, 7, 9, 11], seed=500)
    p.pads(0.2)
    p.bass_line(0.32, [(0, 0, 1.5), (1.5, 1, 0.5), (2, 0, 1.5), (3.5, 3, 0.5)])
    p.arpeggio(0.12, [0, 1, 2, 3, 2, 1, 0, 1], octave=4, pan=0.4, brightness=0.35)
    p.comp(0.05, [1.5, 3.5], octave=4, pan=-0.35, bars=set(range(8, 32)))
    phrases = [(0, MOTIFS["rise"]), (2, MOTIFS["answer"]), (4, MOTIFS["rise"]), (6, MOTIFS["close"]),
               (8, MOTIFS["turn"]), (10, MOTIFS["answer"]), (12, MOTIFS["lift"]), (14, MOTIFS["close"]),
               (16, MOTIFS["lift"]), (18, MOTIFS["turn"]), (20, MOTIFS["drive"]), (22, MOTIFS["answer"]),
               (24, MOTIFS["rise"]), (26, MOTIFS["answer"]), (28, MOTIFS["turn"]), (30, MOTIFS["close"])]
    p.melody(0.24, phrases, voice="keys", pan=-0.12)
    p.melody(0.07, [(16, MOTIFS["rise"]), (20, MOTIFS["turn"]), (24, MOTIFS["answer"])], voice="bell", pan=0.5,
             low="E5", high="G6")
    p.drums(0.5, [0], [1, 3, 5, 7], [], bars=set(range(8, 32)))
    p.buffer.delay(p.beat * 0.75, p.beat * 0.5, 0.35, 0.28)
    p.buffer.normalise(0.7)
    return p.buffer


def gameplay_music():
    """Moving but out of the way: D minor, 104 bpm, 40 bars (about 92 s), a plucked groove under a bell line."""
    a = ["Dm", "Bb", "F", "C", "Dm", "Bb", "C", "A"]
    b = ["Gm", "Bb", "F", "C", "Gm", "Bb", "Asus", "A"]
    bars = a + a + b + a + b
    p = Piece(104, bars, [2, 4, 5, 7, 9, 10, 0, 1], seed=900)
    p.pads(0.15, octave=3)
    p.bass_line(0.34, [(0, 0, 0.75), (1, 0, 0.5), (1.5, 1, 0.5), (2, 2, 0.75), (3, 1, 0.5), (3.5, 3, 0.5)])
    p.arpeggio(0.11, [0, None, 2, 1, None, 2, 0, 1], octave=4, pan=0.4, brightness=0.5)
    p.comp(0.045, [1, 3], octave=4, pan=-0.4, bars=set(range(16, 40)))
    phrases = [(0, MOTIFS["drive"]), (2, MOTIFS["drive2"]), (4, MOTIFS["drive"]), (6, MOTIFS["close"]),
               (8, MOTIFS["drive2"]), (10, MOTIFS["answer"]), (12, MOTIFS["drive"]), (14, MOTIFS["close"]),
               (16, MOTIFS["lift"]), (18, MOTIFS["turn"]), (20, MOTIFS["lift"]), (22, MOTIFS["answer"]),
               (24, MOTIFS["drive"]), (26, MOTIFS["drive2"]), (28, MOTIFS["turn"]), (30, MOTIFS["close"]),
               (32, MOTIFS["turn"]), (34, MOTIFS["lift"]), (36, MOTIFS["answer"]), (38, MOTIFS["close"])]
    p.melody(0.17, phrases, voice="bell", pan=-0.15, low="D5", high="D6")
    p.melody(0.09, [(16, MOTIFS["answer"]), (24, MOTIFS["rise"]), (32, MOTIFS["answer"])], voice="keys",
             pan=0.45, low="A4", high="A5")
    p.drums(0.55, [0, 2.5], range(8), [1, 3], bars=set(range(8, 40)))
    p.drums(0.4, [0, 2], [], [], bars=set(range(0, 8)))
    p.buffer.delay(p.beat * 0.75, p.beat * 0.5, 0.3, 0.22)
    p.buffer.normalise(0.7)
    return p.buffer


SOUNDS = {
    "Logo": logo,
    "ButtonTap": button_tap,
    "PopupShow": lambda: popup(True),
    "PopupHide": lambda: popup(False),
    "SettingsOn": lambda: settings_switch(True),
    "SettingsOff": lambda: settings_switch(False),
    "GameplayLoading": gameplay_loading,
    "CardPlayed1": lambda: card_played(1),
    "CardPlayed2": lambda: card_played(2),
    "CardPlayed3": lambda: card_played(3),
    "CardPlayed4": lambda: card_played(4),
    "LobbyMusic": lobby_music,
    "GameplayMusic": gameplay_music,
}

MUSIC = {"LobbyMusic", "GameplayMusic"}


def encode(wav_path, ogg_path, quality):
    subprocess.run(["oggenc", "--quiet", "-q", str(quality), "--serial", str(SERIAL), "--discard-comments",
                    "-o", ogg_path, wav_path], check=True)


def read_ogg_levels(path):
    """Decodes with oggdec and returns (peak dBFS, RMS dBFS, seconds)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "decoded.wav")
        subprocess.run(["oggdec", "--quiet", "-o", wav_path, path], check=True)
        with wave.open(wav_path, "rb") as w:
            frames = w.readframes(w.getnframes())
            seconds = w.getnframes() / w.getframerate()
        samples = array.array("h")
        samples.frombytes(frames)
        peak = max(1, max(abs(s) for s in samples))
        rms = math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))
        return 20 * math.log10(peak / 32768.0), 20 * math.log10(max(rms, 1e-9) / 32768.0), seconds


def main():
    args = sys.argv[1:]
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")
    if args and args[0] == "--loudness":
        folder = args[1] if len(args) > 1 else default
        for name in sorted(SOUNDS):
            path = os.path.join(folder, name + ".ogg")
            peak, rms, seconds = read_ogg_levels(path)
            print(f"{name:16s} {seconds:6.2f} s  peak {peak:6.1f} dBFS  rms {rms:6.1f} dBFS  "
                  f"{os.path.getsize(path):7d} bytes")
        return
    wav_only = bool(args) and args[0] == "--wav"
    if wav_only:
        args = args[1:]
    folder = args[0] if args else default
    os.makedirs(folder, exist_ok=True)
    if not wav_only and shutil.which("oggenc") is None:
        sys.exit("oggenc not found: apt-get install vorbis-tools")
    only = set(os.environ.get("CARDROOM_SOUNDS", "").split(",")) - {""}
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in SOUNDS.items():
            if only and name not in only:
                continue
            wav_path = os.path.join(folder if wav_only else tmp, name + ".wav")
            make().write_wav(wav_path)
            if wav_only:
                print(f"{wav_path}: {os.path.getsize(wav_path)} bytes")
                continue
            ogg_path = os.path.join(folder, name + ".ogg")
            encode(wav_path, ogg_path, 3 if name in MUSIC else 5)
            print(f"{ogg_path}: {os.path.getsize(ogg_path)} bytes")


if __name__ == "__main__":
    main()
