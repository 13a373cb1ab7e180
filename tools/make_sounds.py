#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops.

Writes 22050 Hz mono 16-bit WAV files into resources/Audio/Sfx and resources/Audio/Music, and
resources/Audio/README.md listing them. Standard library only; every sound draws from its own
random stream seeded from its name, so the output is the same on every run and adding a sound
leaves the others untouched.

    python3 tools/make_sounds.py [output_dir]
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 22050
TAU = 2.0 * math.pi
SEED = 20240611


# ---------------------------------------------------------------- basics

def count(seconds):
    return max(1, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * count(seconds)


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def rng_for(name):
    return random.Random(zlib.crc32(name.encode()) ^ SEED)


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Mixes src into dst starting at `at` seconds; with wrap the tail folds to the start."""
    start = int(round(at * RATE))
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def scale(x, gain):
    return [v * gain for v in x]


def level(x, peak, max_rms=0.25):
    """Scales to `peak`, but no louder than `max_rms`, so sustained sounds do not shout."""
    top = max((abs(v) for v in x), default=0.0)
    rms = math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0
    if top == 0.0:
        return x
    return scale(x, min(peak / top, max_rms / rms))


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so one-shots start and stop without a click."""
    n = len(x)
    a, b = min(n, count(fade_in)), min(n, count(fade_out))
    for i in range(a):
        x[i] *= i / a
    for i in range(b):
        x[n - 1 - i] *= i / b
    return x


def soft_clip(x, drive=1.0):
    return [math.tanh(v * drive) for v in x]


# ---------------------------------------------------------------- oscillators and envelopes

def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(seconds, freq, shape="sine", phase=0.0):
    """An oscillator; `freq` is Hz or a function of time in seconds."""
    n = count(seconds)
    out = [0.0] * n
    f = freq if callable(freq) else (lambda t, c=freq: c)
    p = phase
    for i in range(n):
        hz = f(i / RATE)
        dt = min(hz / RATE, 0.5)
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "tri":
            v = 1.0 - 4.0 * abs(p - 0.5)
        elif shape == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        elif shape == "square":
            v = (1.0 if p < 0.5 else -1.0) + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt)
        else:
            raise ValueError(shape)
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count(seconds))]


def sweep(f0, f1, seconds, curve=1.0):
    """Exponential glide from f0 to f1 over `seconds`; `curve` > 1 glides faster at first."""
    ratio = f1 / f0

    def f(t):
        u = min(t / seconds, 1.0) ** (1.0 / curve)
        return f0 * ratio ** u
    return f


def env(x, attack=0.005, decay=0.2, sustain=0.0, release=0.02, hold=0.0):
    """Attack, hold, exponential decay towards `sustain`, and a linear release at the end."""
    n = len(x)
    a, h, r = count(attack), count(hold), count(release)
    for i in range(n):
        t = i / RATE
        if i < a:
            g = i / a
        elif i < a + h:
            g = 1.0
        else:
            g = sustain + (1.0 - sustain) * math.exp(-(t - attack - hold) / decay)
        if i > n - r:
            g *= (n - i) / r
        x[i] *= g
    return x


def shape_amp(x, fn):
    for i in range(len(x)):
        x[i] *= fn(i / RATE)
    return x


# ---------------------------------------------------------------- filters

def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` is Hz or a function of time."""
    out, y = [0.0] * len(x), 0.0
    f = cutoff if callable(cutoff) else (lambda t, c=cutoff: c)
    for i, v in enumerate(x):
        a = 1.0 - math.exp(-TAU * f(i / RATE) / RATE)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def biquad(x, kind, freq, q=0.707, gain_db=0.0):
    """RBJ biquad ("low", "band", "high"); `freq` may be a function of time (re-tuned every
    32 samples)."""
    f = freq if callable(freq) else (lambda t, c=freq: c)
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % 32 == 0:
            w = TAU * min(f(i / RATE), RATE * 0.45) / RATE
            alpha = math.sin(w) / (2.0 * q)
            cw = math.cos(w)
            a0 = 1.0 + alpha
            if kind == "low":
                b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            elif kind == "high":
                b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            else:  # band, 0 dB peak
                b0, b1, b2 = alpha, 0.0, -alpha
            b0, b1, b2 = b0 / a0, b1 / a0, b2 / a0
            a1, a2 = -2 * cw / a0, (1 - alpha) / a0
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def formant(x, peaks):
    """Sum of band-pass resonances [(Hz, q, gain)]: a vowel-like colour."""
    out = [0.0] * len(x)
    for freq, q, gain in peaks:
        add(out, biquad(x, "band", freq, q), gain=gain)
    return out


def crush(x, levels, hold):
    out, last = [0.0] * len(x), 0.0
    for i, v in enumerate(x):
        if i % hold == 0:
            last = round(v * levels) / levels
        out[i] = last
    return out


def slow_noise(seconds, rate, rng):
    """Smooth random wobble in [-1, 1] changing about `rate` times a second."""
    n = count(seconds)
    step = max(1, int(RATE / rate))
    points = [rng.uniform(-1, 1) for _ in range(n // step + 3)]
    out = [0.0] * n
    for i in range(n):
        k, u = divmod(i, step)
        u /= step
        u = u * u * (3 - 2 * u)
        out[i] = points[k] * (1 - u) + points[k + 1] * u
    return out


# ---------------------------------------------------------------- instruments

def kick(rng, gain=1.0):
    body = env(osc(0.32, sweep(150, 42, 0.12, 2.0)), 0.001, 0.14, release=0.03)
    click = env(highpass(noise(0.01, rng), 2000), 0.0005, 0.003)
    out = body
    add(out, click, gain=0.3)
    return scale(out, gain)


def snare(rng, gain=1.0):
    tone = env(osc(0.2, sweep(240, 170, 0.05)), 0.001, 0.05)
    rattle = env(biquad(noise(0.22, rng), "band", 3200, 0.8), 0.001, 0.07)
    out = scale(tone, 0.5)
    add(out, rattle, gain=1.3)
    return scale(out, gain)


def hat(rng, gain=1.0, length=0.04):
    return scale(env(highpass(noise(length * 3, rng), 6500), 0.0005, length), gain)


def tom(rng, freq, gain=1.0):
    body = env(osc(0.35, sweep(freq * 1.5, freq, 0.08)), 0.001, 0.15)
    add(body, env(lowpass(noise(0.05, rng), 1500), 0.001, 0.02), gain=0.2)
    return scale(body, gain)


def shaker(rng, gain=1.0):
    return scale(env(biquad(noise(0.08, rng), "band", 7000, 1.2), 0.012, 0.03), gain)


def pluck(freq, seconds, bright=3000.0, shape="saw"):
    x = osc(seconds, freq, shape)
    x = lowpass(x, lambda t: 250 + bright * math.exp(-t / 0.08))
    return env(x, 0.002, seconds * 0.35, release=0.03)


def bell(freq, seconds, ratio=3.5, index=2.0):
    """Two-operator FM: a soft bell."""
    n = count(seconds)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        k = index * math.exp(-t / 0.15)
        out[i] = math.sin(TAU * freq * t + k * math.sin(TAU * freq * ratio * t))
    return env(out, 0.003, seconds * 0.4, release=0.05)


def pad(freqs, seconds, cutoff=1400.0, detune=0.006, attack=0.25):
    out = silence(seconds)
    for f in freqs:
        for d in (-detune, detune):
            add(out, osc(seconds, f * (1 + d), "saw", phase=abs(d) * 37 % 1), gain=0.5 / len(freqs))
    out = lowpass(lowpass(out, cutoff), cutoff * 1.5)
    return env(out, attack, 10.0, sustain=1.0, release=min(0.3, seconds * 0.3))


def bass(freq, seconds, cutoff=700.0, shape="saw"):
    x = osc(seconds, freq, shape)
    add(x, osc(seconds, freq / 2, "sine"), gain=0.6)
    x = lowpass(x, lambda t: 150 + cutoff * math.exp(-t / 0.12))
    return env(x, 0.004, 0.3, sustain=0.5, release=0.03)


def voice(rng, seconds, f0, peaks, shape="saw", rough=0.0, breath=0.0, jitter=0.01, body=0.4):
    """A throat: a buzzing source at pitch `f0` (Hz or function), roughened, through formants,
    plus `body` of the low source itself so deep voices keep their chest."""
    wob = slow_noise(seconds, 12, rng)
    src = osc(seconds, lambda t: (f0(t) if callable(f0) else f0)
              * (1 + jitter * wob[min(int(t * RATE), len(wob) - 1)]), shape)
    if rough > 0:
        grit = slow_noise(seconds, 60, rng)
        src = [v * (1 - rough + rough * abs(g) * 1.6) for v, g in zip(src, grit)]
    out = formant(src, peaks)
    if body > 0:
        add(out, lowpass(lowpass(src, 350), 350), gain=body)
    if breath > 0:
        add(out, biquad(noise(seconds, rng), "band", peaks[0][0] * 1.5, 1.5), gain=breath)
    return out


# ---------------------------------------------------------------- shared effect pieces

def burst(rng, seconds, cutoff_from, cutoff_to, decay):
    """Noise with a falling low-pass: the body of a shot or an impact."""
    x = lowpass(noise(seconds, rng), sweep(cutoff_from, cutoff_to, seconds * 0.6))
    return env(x, 0.0008, decay, release=0.02)


def thump(rng, freq=90.0, seconds=0.16, gain=1.0):
    body = env(osc(seconds, sweep(freq * 1.8, freq * 0.6, seconds * 0.5)), 0.002, seconds * 0.3)
    add(body, env(lowpass(noise(seconds, rng), 600), 0.001, seconds * 0.15), gain=0.5)
    return scale(body, gain)


def click(rng, freq=2500.0, seconds=0.012):
    return env(biquad(noise(seconds * 2, rng), "band", freq, 2.0), 0.0005, seconds * 0.4)


def chord_notes(root, kind):
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "sus": (0, 5, 7), "dim": (0, 3, 6)}[kind]
    return [root + s for s in steps]


# ---------------------------------------------------------------- sound effects

def sfx_button_click(rng):
    x = env(osc(0.06, sweep(2200, 1500, 0.02)), 0.0005, 0.008)
    add(x, click(rng, 4000, 0.01), gain=0.4)
    return x, 0.5


def sfx_countdown_beep(rng):
    x = osc(0.2, 880)
    add(x, osc(0.2, 1760), gain=0.15)
    return env(x, 0.004, 0.07, release=0.03), 0.6


def sfx_countdown_go(rng):
    x = silence(0.5)
    for f in (660, 990, 1320):
        add(x, osc(0.5, f, "tri"), gain=0.33)
    return env(x, 0.004, 0.2, release=0.06), 0.7


def sfx_coin(rng):
    x = silence(0.38)
    add(x, env(osc(0.1, midi(83), "square"), 0.001, 0.05, release=0.01), gain=0.6)
    second = env(osc(0.3, midi(88), "square"), 0.001, 0.1, release=0.02)
    add(second, env(osc(0.3, midi(100)), 0.001, 0.06), gain=0.4)  # sparkle
    add(x, second, at=0.075, gain=0.6)
    return lowpass(x, 7000), 0.6


def sfx_key(rng):
    x = silence(0.5)
    for k, (f, at) in enumerate(((1568, 0.0), (2093, 0.06), (2637, 0.12))):
        add(x, bell(f, 0.36, ratio=2.76 + 0.1 * k, index=1.2), at=at, gain=0.5)
    add(x, click(rng, 5000, 0.02), gain=0.3)
    return x, 0.6


def sfx_pickup(rng):
    x = silence(0.36)
    for k, note in enumerate((72, 76, 79, 84)):
        add(x, env(osc(0.16, midi(note), "tri"), 0.002, 0.06, release=0.02), at=k * 0.055, gain=0.6)
    return x, 0.6


def sfx_weapon_pickup(rng):
    x = silence(0.42)
    add(x, thump(rng, 140, 0.12), gain=0.7)
    add(x, env(biquad(noise(0.06, rng), "band", 2400, 3.0), 0.001, 0.02), at=0.01, gain=1.6)
    add(x, env(biquad(noise(0.08, rng), "band", 1700, 3.0), 0.001, 0.03), at=0.13, gain=1.4)
    add(x, env(osc(0.22, sweep(500, 1000, 0.2), "tri"), 0.01, 0.1, release=0.03), at=0.18, gain=0.35)
    return x, 0.75


def sfx_booster(rng):
    d = 0.7
    x = lowpass(osc(d, sweep(220, 880, d * 0.8), "saw"), sweep(500, 5000, d))
    x = env(x, 0.03, 0.35, release=0.08)
    sparkle = silence(d)
    for k in range(7):
        add(sparkle, bell(midi(84 + 2 * k), 0.2, ratio=2.0, index=0.8), at=0.1 + k * 0.07, gain=0.25)
    add(x, sparkle)
    return x, 0.7


def sfx_jump(rng):
    x = env(osc(0.2, sweep(260, 640, 0.14), "tri"), 0.003, 0.08, release=0.03)
    add(x, env(highpass(noise(0.05, rng), 1500), 0.002, 0.015), gain=0.15)
    return x, 0.55


def sfx_land(rng):
    x = thump(rng, 70, 0.2)
    add(x, env(lowpass(noise(0.1, rng), 1200), 0.001, 0.03), gain=0.4)
    return x, 0.7


def sfx_hit(rng):
    d = 0.28
    body = env(osc(d, sweep(320, 110, 0.12), "square"), 0.001, 0.07)
    body = lowpass(body, 1800)
    add(body, burst(rng, d, 5000, 400, 0.05), gain=0.8)
    return soft_clip(body, 2.0), 0.8


def sfx_footstep(rng):
    x = thump(rng, 95, 0.13, 0.8)
    add(x, env(biquad(noise(0.05, rng), "band", 1800, 1.0), 0.001, 0.012), gain=0.25)
    return x, 0.5


def footstep_loop(rng, period, freq, weight, grit):
    """Two steps per period, rendered around a circle so the loop has no seam."""
    x = silence(period)
    for k in range(2):
        step = thump(rng, freq * (1.0 + 0.06 * k), 0.06 + 0.12 * weight, 1.0)
        add(step, env(biquad(noise(0.05, rng), "band", 1600 - 700 * weight, 1.0), 0.001, 0.012), gain=grit)
        add(x, step, at=k * period / 2 + 0.01, gain=0.85 + 0.15 * k, wrap=True)
    return x


def sfx_footsteps_human_loop(rng):
    return footstep_loop(rng, 0.64, 100, 0.2, 0.35), 0.5


def sfx_footsteps_monster_loop(rng):
    x = footstep_loop(rng, 1.0, 55, 1.0, 0.15)
    rumble = lowpass(noise(1.0, rng), 120)
    add(x, rumble, gain=0.15, wrap=True)
    return x, 0.6


def gunshot(rng, seconds, crack_hz, boom_hz, tail, bright, gain_boom):
    x = burst(rng, seconds, bright, 300, tail)
    add(x, env(osc(seconds, sweep(crack_hz, crack_hz * 0.25, 0.05)), 0.0005, 0.02), gain=0.5)
    add(x, env(osc(seconds, sweep(boom_hz * 2, boom_hz, 0.06)), 0.001, tail * 1.5), gain=gain_boom)
    return soft_clip(x, 1.5)


def sfx_shot_pistol(rng):
    return gunshot(rng, 0.3, 1100, 110, 0.05, 7000, 0.5), 0.85


def sfx_shot_rifle(rng):
    x = gunshot(rng, 0.4, 1600, 90, 0.07, 9000, 0.6)
    add(x, env(highpass(noise(0.4, rng), 3000), 0.001, 0.12), gain=0.08)  # ring of the room
    return x, 0.9


def sfx_shot_shotgun(rng):
    x = gunshot(rng, 0.55, 700, 60, 0.12, 5000, 0.9)
    add(x, burst(rng, 0.3, 3000, 200, 0.08), at=0.015, gain=0.6)
    return x, 0.95


def sfx_shot_bow(rng):
    # A plucked string (Karplus-Strong) and the arrow's whoosh.
    period = int(RATE / 98)
    ring = [rng.uniform(-1, 1) for _ in range(period)]
    string = []
    for i in range(count(0.35)):
        v = ring[i % period]
        ring[i % period] = 0.496 * (v + ring[(i + 1) % period])
        string.append(v)
    string = env(string, 0.001, 0.1)
    whoosh = env(biquad(noise(0.3, rng), "band", sweep(600, 2600, 0.25), 1.5), 0.04, 0.08)
    x = silence(0.4)
    add(x, string, gain=0.8)
    add(x, whoosh, at=0.02, gain=1.2)
    return x, 0.7


def sfx_shot_melee(rng):
    d = 0.28
    x = biquad(noise(d, rng), "band", lambda t: 500 + 2200 * math.sin(math.pi * min(t / d, 1.0)), 2.0)
    x = shape_amp(x, lambda t: math.sin(math.pi * min(t / d, 1.0)) ** 2)
    return x, 0.7


def sfx_reload_gun(rng):
    x = silence(0.5)
    add(x, env(biquad(noise(0.05, rng), "band", 1500, 2.0), 0.001, 0.015), at=0.0, gain=1.0)
    slide = env(biquad(noise(0.12, rng), "band", sweep(900, 2500, 0.12), 1.2), 0.02, 0.05)
    add(x, slide, at=0.12, gain=0.7)
    add(x, env(biquad(noise(0.05, rng), "band", 2600, 2.5), 0.001, 0.012), at=0.3, gain=1.2)
    add(x, thump(rng, 180, 0.08), at=0.3, gain=0.3)
    return x, 0.65


def sfx_reload_shotgun(rng):
    x = silence(0.55)
    for at, f in ((0.0, 900), (0.22, 1200)):
        add(x, env(biquad(noise(0.14, rng), "band", sweep(f, f * 1.8, 0.1), 1.4), 0.005, 0.04), at=at)
        add(x, thump(rng, 120, 0.1), at=at + 0.07, gain=0.5)
    return x, 0.7


def sfx_reload_bow(rng):
    creak = voice(rng, 0.4, sweep(90, 140, 0.35), [(600, 4, 1.0), (1400, 5, 0.5)], rough=0.8)
    creak = env(creak, 0.05, 0.2, release=0.05)
    add(creak, click(rng, 3000), at=0.36, gain=0.6)
    return creak, 0.55


def sfx_box_break(rng):
    x = silence(0.55)
    add(x, thump(rng, 110, 0.18), gain=0.8)
    for _ in range(9):
        at = rng.uniform(0.0, 0.3)
        f = rng.uniform(400, 1600)
        piece = env(biquad(noise(0.08, rng), "band", f, rng.uniform(2, 5)), 0.001, rng.uniform(0.01, 0.03))
        add(x, piece, at=at, gain=rng.uniform(0.5, 1.2))
    return soft_clip(x, 1.3), 0.8


def sfx_door_open(rng):
    d = 0.75
    x = silence(d)
    add(x, click(rng, 1800, 0.03), gain=0.8)  # latch
    wob = slow_noise(d, 9, rng)
    creak = osc(d - 0.05, lambda t: 170 + 60 * t + 25 * wob[min(int(t * RATE), len(wob) - 1)], "saw")
    creak = formant(creak, [(900, 6, 1.0), (1800, 8, 0.6)])
    creak = shape_amp(creak, lambda t: math.sin(math.pi * min(t / (d - 0.05), 1.0)))
    add(x, creak, at=0.05, gain=0.6)
    return x, 0.6


def jingle(notes, step, tail, shape="tri"):
    """Notes [(midi or chord list, beats)] as bells over a soft bed."""
    total = sum(b for _, b in notes) * step + tail
    x = silence(total)
    at = 0.0
    for k, (note, beats) in enumerate(notes):
        chord = note if isinstance(note, list) else [note]
        length = beats * step + (tail if k == len(notes) - 1 else 0.05)
        for m in chord:
            add(x, bell(midi(m), length, ratio=2.0, index=1.0), at=at, gain=0.4 / len(chord) ** 0.5)
            add(x, env(osc(length, midi(m), shape), 0.005, length * 0.5, release=0.05), at=at,
                gain=0.25 / len(chord) ** 0.5)
        at += beats * step
    return x


def sfx_win(rng):
    x = jingle([(72, 1), (76, 1), (79, 1), (84, 2), ([72, 76, 79, 84], 1)], 0.12, 0.9)
    add(x, pad([midi(60), midi(64), midi(67)], len(x) / RATE, 2000, attack=0.3), gain=0.25)
    return x, 0.75


def sfx_lose(rng):
    x = jingle([(67, 1.5), (66, 1.5), (65, 1.5), ([55, 58, 62], 2)], 0.2, 0.9, shape="saw")
    x = lowpass(x, 2500)
    return x, 0.7


def sfx_lucky_spin(rng):
    # Ratchet ticks that slow down, as a wheel coming to rest.
    d = 2.6
    x = silence(d)
    t, gap = 0.0, 0.045
    while t < d - 0.1:
        add(x, env(biquad(noise(0.03, rng), "band", 3000, 3.0), 0.0005, 0.006), at=t, gain=0.9)
        add(x, env(osc(0.03, 1400), 0.0005, 0.005), at=t, gain=0.3)
        t += gap
        gap *= 1.07
    return x, 0.55


def sfx_reward(rng):
    x = silence(0.9)
    for k, note in enumerate((79, 84, 88, 91, 96)):
        add(x, bell(midi(note), 0.6, ratio=3.0, index=1.0), at=k * 0.06, gain=0.35)
    return x, 0.65


# ---------------------------------------------------------------- monsters

VOWEL_AH = [(750, 5, 1.0), (1150, 6, 0.6), (2600, 8, 0.25)]
VOWEL_OH = [(450, 5, 1.0), (800, 6, 0.6), (2500, 8, 0.15)]
VOWEL_OO = [(320, 6, 1.0), (800, 8, 0.35)]
VOWEL_EE = [(300, 6, 0.7), (2300, 8, 0.6), (3000, 9, 0.4)]


def rise_fall(t, d):
    u = min(t / d, 1.0)
    return math.sin(math.pi * u) ** 0.6


def monster_brute(rng, d, pitch):
    f = lambda t: pitch * (55 + 18 * math.sin(math.pi * min(t / d, 1.0)))
    x = voice(rng, d, f, VOWEL_OH, rough=0.7, breath=0.1, body=0.8)
    return shape_amp(x, lambda t: rise_fall(t, d))


def monster_screamer(rng, d, pitch):
    f = lambda t: pitch * 620 * (2.0 ** min(t / d * 1.2, 1.0)) * (1 + 0.04 * math.sin(TAU * 7 * t))
    x = voice(rng, d, f, VOWEL_EE, rough=0.15, breath=0.1)
    return shape_amp(x, lambda t: rise_fall(t, d))


def monster_ghost(rng, d, pitch):
    f = lambda t: pitch * (330 + 120 * math.sin(math.pi * min(t / d, 1.0))) * (1 + 0.06 * math.sin(TAU * 5 * t))
    x = voice(rng, d, f, VOWEL_OO, shape="tri", body=0.6)
    add(x, biquad(noise(d, rng), "band", 700, 4.0), gain=0.15)  # airy breath
    return shape_amp(x, lambda t: rise_fall(t, d) ** 1.5)


def monster_cackler(rng, d, pitch):
    x = voice(rng, d, lambda t: pitch * (260 - 60 * t / d), VOWEL_AH, rough=0.2, breath=0.05)
    rate = 7.5
    return shape_amp(x, lambda t: (max(0.0, math.sin(TAU * rate * t)) ** 2) * (1 - 0.6 * t / d))


def monster_robot(rng, d, pitch):
    steps = [110, 147, 98, 131]
    f = lambda t: pitch * steps[int(t / d * len(steps)) % len(steps)]
    x = osc(d, f, "square")
    ring = osc(d, 47 * pitch)
    x = [a * b for a, b in zip(x, ring)]
    x = lowpass(crush(lowpass(x, 3000), 12, 3), 3500)
    return shape_amp(x, lambda t: rise_fall(t, d) ** 0.3)


def monster_hisser(rng, d, pitch):
    hiss = biquad(noise(d, rng), "band", sweep(2000 * pitch, 5200 * pitch, d), 1.5)
    hiss = shape_amp(hiss, lambda t: 0.6 + 0.4 * math.sin(TAU * 28 * t))
    under = voice(rng, d, 90 * pitch, VOWEL_OH, rough=0.8)
    add(hiss, under, gain=0.5)
    return shape_amp(hiss, lambda t: rise_fall(t, d))


def monster_roarer(rng, d, pitch):
    src = osc(d, lambda t: pitch * (80 + 25 * t / d), "saw")
    add(src, noise(d, rng), gain=0.5)
    grit = slow_noise(d, 45, rng)
    src = [v * (0.4 + 0.9 * abs(g)) for v, g in zip(src, grit)]
    x = biquad(src, "low", lambda t: 300 + 2600 * math.sin(math.pi * min(t / d, 1.0)), 2.5)
    return soft_clip(shape_amp(x, lambda t: min(1.0, t / (0.4 * d)) * min(1.0, (d - t) / (0.3 * d))), 1.5)


def monster_chirper(rng, d, pitch):
    x = silence(d)
    chirps = 3
    for k in range(chirps):
        c = d / chirps * 0.75
        f = sweep(500 * pitch * (1 + 0.15 * k), 1800 * pitch * (1 + 0.15 * k), c)
        n = count(c)
        one = [0.0] * n
        ph = 0.0
        for i in range(n):
            hz = f(i / RATE)
            ph += hz / RATE
            one[i] = math.sin(TAU * ph + 2.0 * math.sin(TAU * ph * 1.5))
        add(x, env(one, 0.01, c * 0.5, release=0.02), at=k * d / chirps)
    return x


MONSTERS = [
    ("brute", monster_brute, "deep, rough growl"),
    ("screamer", monster_screamer, "rising shriek"),
    ("ghost", monster_ghost, "hollow wail"),
    ("cackler", monster_cackler, "staccato cackle"),
    ("robot", monster_robot, "ring-modulated machine drone"),
    ("hisser", monster_hisser, "rattling hiss over a low growl"),
    ("roarer", monster_roarer, "swelling roar"),
    ("chirper", monster_chirper, "alien FM chirps"),
]


def monster_target(fn, dur):
    def make(rng):
        return fade(fn(rng, dur, 1.0), 0.01, 0.05), 0.8
    return make


def monster_attack(fn):
    def make(rng):
        x = silence(0.45)
        add(x, fn(rng, 0.3, 1.25), at=0.04, gain=0.8)
        chomp = thump(rng, 120, 0.12)
        add(chomp, burst(rng, 0.1, 6000, 500, 0.02), gain=0.7)
        add(x, chomp, at=0.0)
        return soft_clip(x, 1.4), 0.85
    return make


def sfx_monster_die_1(rng):
    d = 1.0
    x = voice(rng, d, sweep(180, 40, d, 1.5), VOWEL_AH, rough=0.6, breath=0.2)
    x = shape_amp(x, lambda t: math.exp(-t / 0.45))
    add(x, env(lowpass(noise(0.6, rng), 900), 0.05, 0.2), at=0.4, gain=0.3)
    return x, 0.8


def sfx_monster_die_2(rng):
    d = 1.1
    x = osc(d, sweep(900, 90, d), "tri")
    x = shape_amp(x, lambda t: (0.6 + 0.4 * math.sin(TAU * 14 * t)) * math.exp(-t / 0.4))
    add(x, env(highpass(noise(d, rng), 2500), 0.05, 0.35), gain=0.25)
    add(x, thump(rng, 80, 0.15), gain=0.6)
    return x, 0.75


def sfx_die_human_1(rng):
    x = voice(rng, 0.45, sweep(190, 115, 0.4), VOWEL_OH, shape="saw", rough=0.2, breath=0.08)
    x = shape_amp(x, lambda t: min(1.0, t / 0.03) * math.exp(-t / 0.18))
    add(x, thump(rng, 80, 0.2), at=0.05, gain=0.5)
    return x, 0.75


def sfx_die_human_2(rng):
    x = voice(rng, 0.7, sweep(270, 140, 0.65), VOWEL_AH, shape="saw", rough=0.15, breath=0.06)
    x = shape_amp(x, lambda t: min(1.0, t / 0.04) * math.exp(-t / 0.3))
    return x, 0.75


# ---------------------------------------------------------------- music

def song(bpm, bars, progression, parts, rng):
    """Renders `bars` bars looping over `progression` [(root midi, kind)]. Every part adds into
    a circular buffer, so tails wrap to the start and the loop has no seam."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    out = [0.0] * count(total)
    for bar in range(bars):
        root, kind = progression[bar % len(progression)]
        start = bar * 4 * beat
        for part in parts:
            part(out, start, beat, root, kind, bar, rng)
    echo = list(out)
    for delay, gain in ((beat * 0.75, 0.25), (beat * 1.5, 0.12)):
        add(out, echo, at=delay, gain=gain, wrap=True)
    return circular(out, lambda x: highpass(x, 30))  # no rumble or offset from cut-off bass notes


def circular(x, fn):
    """Applies a filter to a loop as if it had always been running, so the seam stays smooth."""
    return fn(x + x)[len(x):]


def part_pad(cutoff, gain, octave=0):
    def play(out, start, beat, root, kind, bar, rng):
        notes = [midi(n + 12 * octave) for n in chord_notes(root, kind)]
        add(out, pad(notes, 4 * beat + 0.3, cutoff, attack=0.3), at=start, gain=gain, wrap=True)
    return play


def part_bass(pattern, gain, cutoff=700.0, shape="saw"):
    """pattern: (beat offset, length in beats, semitones above the root)."""
    def play(out, start, beat, root, kind, bar, rng):
        for at, length, step in pattern:
            add(out, bass(midi(root - 24 + step), length * beat, cutoff, shape), at=start + at * beat,
                gain=gain, wrap=True)
    return play


def part_arp(order, step_beats, gain, octave=12, voice_fn=pluck):
    def play(out, start, beat, root, kind, bar, rng):
        notes = chord_notes(root, kind)
        notes = notes + [notes[0] + 12]
        k = 0
        t = 0.0
        while t < 4 - 1e-6:
            n = notes[order[k % len(order)]] + octave
            add(out, voice_fn(midi(n), step_beats * beat * 1.6), at=start + t * beat, gain=gain, wrap=True)
            k += 1
            t += step_beats
    return play


def part_drums(pattern, gain):
    """pattern: {instrument: [beat offsets within the bar]}"""
    def play(out, start, beat, root, kind, bar, rng):
        for name, offsets in pattern.items():
            for at in offsets:
                if name == "kick":
                    s = kick(rng)
                elif name == "snare":
                    s = snare(rng, 0.7)
                elif name == "hat":
                    s = hat(rng, 0.35)
                elif name == "openhat":
                    s = hat(rng, 0.3, 0.15)
                elif name == "shaker":
                    s = shaker(rng, 0.3)
                elif name == "tom":
                    s = tom(rng, 110, 0.8)
                elif name == "lowtom":
                    s = tom(rng, 70, 0.9)
                else:
                    raise ValueError(name)
                add(out, s, at=start + at * beat, gain=gain, wrap=True)
    return play


def music_home(rng):
    prog = [(60, "maj"), (67, "maj"), (69, "min"), (65, "maj")]  # C G Am F
    parts = [
        part_pad(1200, 0.35),
        part_bass([(0, 1.5, 0), (1.5, 0.5, 7), (2, 2, 0)], 0.5, 500, "tri"),
        part_arp([0, 1, 2, 3, 2, 1], 0.5, 0.22, 12, lambda f, d: bell(f, d, 2.0, 1.2)),
        part_drums({"kick": [0, 2.5], "shaker": [0.5, 1.5, 2.5, 3.5], "hat": [1, 3]}, 0.6),
    ]
    return song(100, 4, prog, parts, rng)


def music_match(rng):
    prog = [(57, "min"), (65, "maj"), (60, "maj"), (67, "maj")]  # Am F C G
    eighths = [(k * 0.5, 0.45, 0 if k % 4 != 3 else 12) for k in range(8)]
    parts = [
        part_pad(900, 0.22),
        part_bass(eighths, 0.45, 900),
        part_arp([0, 2, 1, 3, 2, 1, 0, 2], 0.5, 0.2, 12),
        part_drums({"kick": [0, 1, 2, 3], "snare": [1, 3], "hat": [k * 0.5 + 0.25 for k in range(8)],
                    "openhat": [3.5]}, 0.55),
    ]
    return song(128, 8, prog, parts, rng)


def music_match_2(rng):
    prog = [(64, "min"), (60, "maj"), (67, "maj"), (62, "maj")]  # Em C G D
    parts = [
        part_pad(1600, 0.2, -12),
        part_bass([(0, 0.75, 0), (0.75, 0.75, 0), (1.5, 0.5, 7), (2, 0.75, 0), (2.75, 0.75, 12),
                   (3.5, 0.5, 10)], 0.45, 800, "square"),
        part_arp([0, 1, 2, 1], 0.25, 0.14, 12, lambda f, d: pluck(f, d, 2000, "square")),
        part_drums({"kick": [0, 1.5, 2, 2.75], "snare": [1, 3], "hat": [k * 0.5 for k in range(8)],
                    "shaker": [k * 0.5 + 0.25 for k in range(8)]}, 0.55),
    ]
    return song(120, 4, prog, parts, rng)


def music_tense(rng):
    prog = [(62, "min"), (63, "maj"), (62, "min"), (61, "dim")]  # Dm Eb Dm C#dim
    sixteenths = [(k * 0.25, 0.22, 0) for k in range(16)]
    parts = [
        part_pad(700, 0.3, -12),
        part_bass(sixteenths, 0.4, 600),
        part_arp([3, 2, 1, 2], 1.0, 0.18, 12, lambda f, d: bell(f, d, 1.41, 2.5)),
        part_drums({"kick": [0, 0.75, 2, 2.75], "snare": [3], "tom": [1.5], "lowtom": [3.5],
                    "hat": [k * 0.5 + 0.25 for k in range(8)]}, 0.6),
    ]
    return song(140, 8, prog, parts, rng)


# ---------------------------------------------------------------- catalogue

def catalogue():
    """(folder, file name, maker, is loop, what it is for)."""
    items = [
        ("Sfx", "pickup", sfx_pickup, False, "Effect 0: booster or key picked up, map-mission progress."),
        ("Sfx", "weapon_pickup", sfx_weapon_pickup, False, "Effect 1: weapon picked up."),
        ("Sfx", "coin", sfx_coin, False, "Effect 2: coin collected (two bright tones)."),
        ("Sfx", "key", sfx_key, False, "Effect 3: key collected."),
        ("Sfx", "booster", sfx_booster, False, "Effect 4: booster switched on."),
        ("Sfx", "jump", sfx_jump, False, "Effect 5: player jump."),
        ("Sfx", "hit", sfx_hit, False, "Effect 6: player hit."),
        ("Sfx", "land", sfx_land, False, "Effect 7: player landing."),
        ("Sfx", "footstep", sfx_footstep, False, "One footstep."),
        ("Sfx", "footsteps_human_loop", sfx_footsteps_human_loop, True, "Looping footsteps of a Hider (BaseMoveClip)."),
        ("Sfx", "footsteps_monster_loop", sfx_footsteps_monster_loop, True, "Looping heavy steps of a Seeker (BaseMoveClip)."),
        ("Sfx", "shot_melee", sfx_shot_melee, False, "Melee weapon swing (AttackClip)."),
        ("Sfx", "shot_pistol", sfx_shot_pistol, False, "Pistol shot (AttackClip)."),
        ("Sfx", "shot_rifle", sfx_shot_rifle, False, "Rifle shot (AttackClip)."),
        ("Sfx", "shot_shotgun", sfx_shot_shotgun, False, "Shotgun blast (AttackClip)."),
        ("Sfx", "shot_bow", sfx_shot_bow, False, "Bow release and arrow whoosh (AttackClip)."),
        ("Sfx", "reload_gun", sfx_reload_gun, False, "Pistol and rifle reload (ReloadClip)."),
        ("Sfx", "reload_shotgun", sfx_reload_shotgun, False, "Shotgun pump reload (ReloadClip)."),
        ("Sfx", "reload_bow", sfx_reload_bow, False, "Bow string drawn (ReloadClip)."),
        ("Sfx", "die_human_1", sfx_die_human_1, False, "Hider death, short groan (BaseDieClip)."),
        ("Sfx", "die_human_2", sfx_die_human_2, False, "Hider death, falling cry (BaseDieClip)."),
        ("Sfx", "monster_die_1", sfx_monster_die_1, False, "Seeker death, sinking growl (BaseDieClip)."),
        ("Sfx", "monster_die_2", sfx_monster_die_2, False, "Seeker death, fading warble (BaseDieClip)."),
        ("Sfx", "box_break", sfx_box_break, False, "Breakable box smashed (breakAudio)."),
        ("Sfx", "door_open", sfx_door_open, False, "Door latch and creak."),
        ("Sfx", "button_click", sfx_button_click, False, "Button click (buttonClickAudio)."),
        ("Sfx", "countdown_beep", sfx_countdown_beep, False, "Count-down tick."),
        ("Sfx", "countdown_go", sfx_countdown_go, False, "Count-down end."),
        ("Sfx", "win", sfx_win, False, "Match won (winClip)."),
        ("Sfx", "lose", sfx_lose, False, "Match lost (loseClip)."),
        ("Sfx", "lucky_spin", sfx_lucky_spin, False, "Lucky-spin wheel ratchet slowing down (spinSound)."),
        ("Sfx", "reward", sfx_reward, False, "Reward claimed (chime)."),
    ]
    target_lengths = [1.3, 1.0, 1.6, 1.2, 1.0, 1.1, 1.5, 0.9]
    for k, ((name, fn, what), dur) in enumerate(zip(MONSTERS, target_lengths), start=1):
        items.append(("Sfx", "monster_%d_%s_target" % (k, name), monster_target(fn, dur), False,
                      "Seeker %d hunting cry, %s (TargetClip)." % (k, what)))
        items.append(("Sfx", "monster_%d_%s_attack" % (k, name), monster_attack(fn), False,
                      "Seeker %d strike, snap and %s (BaseAttackClip)." % (k, what)))
    items += [
        ("Music", "music_home", music_home, True, "Home screen loop: calm C major, 100 BPM."),
        ("Music", "music_match_1", music_match, True, "Match loop: driving A minor, 128 BPM."),
        ("Music", "music_match_2", music_match_2, True, "Match loop: bouncy E minor, 120 BPM."),
        ("Music", "music_tense", music_tense, True, "Tense or boss loop: dark D minor, 140 BPM."),
    ]
    return items


def write_wav(path, samples):
    frames = struct.pack("<%dh" % len(samples),
                         *(int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Audio")
    root = os.path.normpath(root)
    lines = {"Sfx": [], "Music": []}
    total = 0
    for folder, name, make, loop, what in catalogue():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        if folder == "Music":
            samples, peak = make(rng_for(name)), 0.8
        else:
            samples, peak = make(rng_for(name))
        samples = level(samples, peak)
        if not loop:
            samples = fade(samples)
        path = os.path.join(root, folder, name + ".wav")
        write_wav(path, samples)
        seconds = len(samples) / RATE
        total += os.path.getsize(path)
        lines[folder].append("| `%s/%s.wav` | %.2f s%s | %s |" % (folder, name, seconds,
                                                                  ", loop" if loop else "", what))
        print("%-40s %6.2f s" % (folder + "/" + name + ".wav", seconds))
    with open(os.path.join(root, "README.md"), "w") as readme:
        readme.write("# Audio\n\n")
        readme.write("Generated by `tools/make_sounds.py` (22050 Hz, mono, 16-bit WAV); run it again "
                     "after changing a sound. Effects 0-7 are the order of the audio manager's "
                     "effect list.\n\n")
        for folder in ("Sfx", "Music"):
            readme.write("## %s\n\n| File | Length | Use |\n|---|---|---|\n" % folder)
            readme.write("\n".join(lines[folder]) + "\n\n")
    print("total %.2f MB" % (total / 1e6))


if __name__ == "__main__":
    main()
