#!/usr/bin/env python3
"""Synthesises the game's sound clips into data/sounds/ as small 8-bit mono WAV files.

Usage: scripts/make_sounds.py [output-folder]

Every clip is made from sine, square and noise voices with simple envelopes, so the files are a few kilobytes
each and the same on every run (the noise uses a fixed seed). Run it again after changing a recipe and commit
the files it writes. The table of sound types in data/sounds/SoundData.json names these clips.
"""
import math
import os
import random
import struct
import sys
import wave

EFFECT_RATE = 11025
MUSIC_RATE = 8000


def note(name):
    """Frequency of a note such as "A4" or "C#5"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


class Clip:
    def __init__(self, seconds, rate):
        self.rate = rate
        self.samples = [0.0] * int(seconds * rate)

    def add(self, start, seconds, voice, freq=0.0, freq_end=None, volume=0.5, attack=0.005, release=None):
        """Mixes one voice in: `freq` slides to `freq_end` over the note; linear attack, exponential decay."""
        rng = random.Random(int(start * 1000) + int(freq))
        n = int(seconds * self.rate)
        first = int(start * self.rate)
        phase = 0.0
        release = seconds if release is None else release
        for i in range(n):
            if first + i >= len(self.samples):
                break
            t = i / self.rate
            f = freq if freq_end is None else freq + (freq_end - freq) * (t / seconds)
            phase += 2 * math.pi * f / self.rate
            if voice == "sine":
                v = math.sin(phase)
            elif voice == "square":
                v = 1.0 if math.sin(phase) >= 0 else -1.0
                v *= 0.5
            elif voice == "triangle":
                v = 2 / math.pi * math.asin(math.sin(phase))
            else:  # noise
                v = rng.uniform(-1.0, 1.0)
            env = min(1.0, t / attack) if attack > 0 else 1.0
            env *= math.exp(-4.0 * t / release)
            self.samples[first + i] += v * env * volume

    def write(self, path):
        peak = max(1e-6, max(abs(s) for s in self.samples))
        gain = min(1.0, 0.9 / peak)
        frames = bytes(max(0, min(255, int(round(128 + 127 * s * gain)))) for s in self.samples)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(self.rate)
            w.writeframes(frames)


def effect(seconds):
    return Clip(seconds, EFFECT_RATE)


def click():
    c = effect(0.06)
    c.add(0, 0.06, "square", 1800, 900, 0.6, attack=0.001)
    return c


def wagon_buy():
    c = effect(0.3)
    for i, n in enumerate(["C5", "E5", "G5"]):
        c.add(i * 0.07, 0.16, "square", note(n), volume=0.4)
    return c


def wagon_merge():
    c = effect(0.4)
    c.add(0, 0.35, "sine", 300, 900, 0.6)
    c.add(0.05, 0.3, "triangle", note("G5"), volume=0.3)
    c.add(0.15, 0.25, "sine", note("C6"), volume=0.3)
    return c


def train_move():
    c = effect(0.4)
    c.add(0, 0.4, "noise", volume=0.25, attack=0.05)
    c.add(0, 0.4, "square", 70, 110, 0.3, attack=0.05)
    return c


def coin():
    c = effect(0.2)
    c.add(0, 0.06, "square", note("B5"), volume=0.4, attack=0.001)
    c.add(0.06, 0.14, "square", note("E6"), volume=0.4, attack=0.001)
    return c


def diamond():
    c = effect(0.3)
    for i, n in enumerate(["E6", "G#6", "B6"]):
        c.add(i * 0.05, 0.2, "sine", note(n), volume=0.4, attack=0.001)
    return c


def level_up():
    c = effect(0.45)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        c.add(i * 0.08, 0.2, "triangle", note(n), volume=0.5)
    return c


def reward():
    c = effect(0.35)
    c.add(0, 0.35, "sine", 500, 1500, 0.4)
    c.add(0.1, 0.25, "sine", note("E6"), volume=0.3)
    return c


def shoot():
    c = effect(0.12)
    c.add(0, 0.12, "noise", volume=0.5, attack=0.001, release=0.05)
    c.add(0, 0.08, "square", 600, 150, 0.3, attack=0.001)
    return c


def explosion():
    c = effect(0.45)
    c.add(0, 0.45, "noise", volume=0.7, attack=0.002, release=0.3)
    c.add(0, 0.3, "sine", 90, 40, 0.5, attack=0.002)
    return c


def hit(pitch):
    def make():
        c = effect(0.1)
        c.add(0, 0.1, "noise", volume=0.4, attack=0.001, release=0.04)
        c.add(0, 0.08, "triangle", pitch, pitch * 0.5, 0.5, attack=0.001)
        return c

    return make


def jingle(notes, step, voice):
    def make():
        c = Clip(step * len(notes) + 0.3, MUSIC_RATE)
        for i, n in enumerate(notes):
            c.add(i * step, step + 0.3, voice, note(n), volume=0.4)
        return c

    return make


def loop(melody, bass, step, voice):
    """A music loop: a melody over a bass line, one note per step, as long as the melody."""

    def make():
        c = Clip(step * len(melody), MUSIC_RATE)
        for i, n in enumerate(melody):
            if n:
                c.add(i * step, step, voice, note(n), volume=0.3, release=step * 2)
        per_bass = len(melody) // len(bass)
        for i, n in enumerate(bass):
            c.add(i * per_bass * step, per_bass * step, "triangle", note(n), volume=0.4, attack=0.01,
                  release=per_bass * step * 2)
        return c

    return make


RECIPES = {
    "sfx_click": click,
    "sfx_wagon_buy": wagon_buy,
    "sfx_wagon_merge": wagon_merge,
    "sfx_train_move": train_move,
    "sfx_coin": coin,
    "sfx_diamond": diamond,
    "sfx_level_up": level_up,
    "sfx_reward": reward,
    "sfx_shoot": shoot,
    "sfx_explosion": explosion,
    "sfx_hit_1": hit(220),
    "sfx_hit_2": hit(260),
    "sfx_hit_3": hit(180),
    "jingle_win": jingle(["C5", "E5", "G5", "C6"], 0.15, "square"),
    "jingle_lose": jingle(["G4", "F4", "D#4", "C4"], 0.2, "triangle"),
    "bgm_theme_snow": loop(["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5"], ["C3", "A2"], 0.25, "sine"),
    "bgm_boss": loop(["A4", "A4", "C5", "A4", "D#5", "D5", "C5", "B4"], ["A2", "F2"], 0.2, "square"),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, recipe in RECIPES.items():
        path = os.path.join(out, name + ".wav")
        recipe().write(path)
        print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
