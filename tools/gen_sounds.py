#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop into assets/Sound/.

Usage:
    python3 tools/gen_sounds.py            write every clip to assets/Sound/
    python3 tools/gen_sounds.py --out DIR  write them to another folder

Every clip is 16-bit PCM mono at 22050 Hz with the plain 44-byte WAV header
(the game reads a clip's length from that header). The output is the same,
byte for byte, on every run: all noise comes from seeded generators.

Retune the numbers in the "Parameters" section and run the script again.

Standard library only.
"""
import argparse
import math
import random
import struct
import sys
import wave
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
DEFAULT_OUT = ROOT / "assets" / "Sound"


# =============================================================================
# Parameters
# =============================================================================

RATE = 22050                 # samples per second
PEAK_DBFS = -3.0             # every clip is scaled so its peak sits here
FADE_IN_MS = 2.0             # effects: raised-cosine fade at the start ...
FADE_OUT_MS = 12.0           # ... and at the end, so no clip starts or stops with a click
SEED = 20241227              # base seed; each effect adds its own offset

# --- Effects (lengths in seconds, pitches in Hz or note names) ---------------
CLICK_LEN = 0.040
CLICK_FREQ = 1700.0          # the tick's body
CLICK_DECAY = 0.006          # time constant of the tick's decay

COLLECT_NOTES = ("B5", "E6")  # the coin: a short note, then a higher ringing one
COLLECT_GAP = 0.070           # start of the second note
COLLECT_LEN = 0.380

UPGRADE_NOTES = ("C5", "E5", "G5", "C6")
UPGRADE_STEP = 0.075          # time between arpeggio notes
UPGRADE_LEN = 0.420

BREAK_LEN = 0.300
BREAK_THUMP_HZ = (140.0, 55.0)  # the low knock under the crunch sweeps down
BREAK_GRAINS = 26               # crackles scattered over the clip

DIAMOND_NOTE = "A6"             # chime fundamental
DIAMOND_PARTIALS = ((1.0, 1.0), (2.76, 0.45), (5.40, 0.20), (8.93, 0.08))  # (ratio, gain): bell-like
DIAMOND_SPARKLES = ("E7", "G7", "A7", "C8", "D8", "E8")  # quick glints from a pentatonic set
DIAMOND_LEN = 0.650

COMPLETE_RUN = ("G4", "C5", "E5")      # three quick pick-up notes ...
COMPLETE_RUN_STEP = 0.090
COMPLETE_CHORD = ("C5", "E5", "G5", "C6")  # ... into a held major chord
COMPLETE_LEN = 0.800

DEATH_HZ = (620.0, 110.0)       # start and end of the falling tone
DEATH_LEN = 0.650
DEATH_WOBBLE_HZ = 7.0           # a gentle wobble on the way down

FIRE_LEN = 0.220
FIRE_SNAP_LEN = 0.008           # the bright snap at the front of the burst

HIT_HZ = (150.0, 55.0)          # the thump's pitch drops quickly
HIT_LEN = 0.200

# --- Music loop ----------------------------------------------------------------
BGM_TEMPO = 90                  # beats per minute (90 gives a whole number of samples per beat)
BGM_BEATS_PER_BAR = 4
# One chord per bar, as note names; the loop runs through them once (8 bars = 21.3 s).
BGM_CHORDS = (
    ("C3", ("C4", "E4", "G4")),
    ("A2", ("C4", "E4", "A4")),
    ("F2", ("C4", "F4", "A4")),
    ("G2", ("B3", "D4", "G4")),
    ("C3", ("C4", "E4", "G4")),
    ("A2", ("C4", "E4", "A4")),
    ("D3", ("D4", "F4", "A4")),
    ("G2", ("B3", "D4", "G4")),
)
# The melody, one string per bar: "note:beats", "-" is a rest.
BGM_MELODY = (
    "E5:1 G5:1 A5:1 G5:1",
    "E5:2 C5:1 D5:1",
    "C5:1 A4:1 C5:1 F5:1",
    "D5:2 B4:1 D5:1",
    "E5:1 G5:1 C6:1 B5:1",
    "A5:2 E5:2",
    "F5:1 E5:1 D5:1 A4:1",
    "B4:2 D5:1 -:1",
)
# A soft pluck walking the chord in eighths: indexes into (bass, chord tones...) raised an octave.
BGM_ARP_PATTERN = (1, 2, 3, 2, 1, 2, 3, 2)
BGM_MIX = {"pad": 0.20, "bass": 0.34, "melody": 0.30, "arp": 0.09}
BGM_PAD_ATTACK = 0.45           # seconds; the pad swells in and out under each chord
BGM_PAD_RELEASE = 0.70
BGM_ZERO_SEARCH_MS = 30.0       # how far the loop start may move to land on a zero crossing


# =============================================================================
# Building blocks
# =============================================================================

TAU = 2.0 * math.pi
NYQUIST_GUARD = 0.45 * RATE
_NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """'A4' -> 440.0; accepts sharps ('F#4') and flats ('Bb3')."""
    step = _NOTE_STEPS[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        step, rest = step + 1, rest[1:]
    elif rest[0] == "b":
        step, rest = step - 1, rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((step + 12 * (octave - 4)) / 12.0)


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    """Adds src into dst starting at the given time; whatever runs past the end is cut."""
    start = samples(at_seconds)
    end = min(len(dst), start + len(src))
    for i in range(start, end):
        dst[i] += gain * src[i - start]


def tone(freq, seconds, partials=((1.0, 1.0),), attack=0.005, decay=None, sweep_to=None,
         wobble=(0.0, 0.0)):
    """A sum of sine partials with a linear attack and an exponential decay.

    decay is the time constant in seconds (None holds the level). sweep_to glides the
    pitch exponentially to that frequency over the note. wobble=(rate Hz, depth in
    semitones) adds a slow vibrato.
    """
    n = samples(seconds)
    out = [0.0] * n
    a = max(1, samples(attack))
    phase = 0.0
    wob_rate, wob_depth = wobble
    for i in range(n):
        t = i / RATE
        f = freq
        if sweep_to is not None:
            f = freq * (sweep_to / freq) ** (i / max(1, n - 1))
        if wob_depth:
            f *= 2.0 ** (wob_depth * math.sin(TAU * wob_rate * t) / 12.0)
        phase += TAU * f / RATE
        v = 0.0
        for ratio, g in partials:
            if f * ratio < NYQUIST_GUARD:   # a partial above half the rate folds back as a whine
                v += g * math.sin(phase * ratio)
        env = min(1.0, i / a)
        if decay is not None:
            env *= math.exp(-t / decay)
        out[i] = v * env
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def lowpass(x, cutoff_hz):
    """One-pole low-pass. cutoff_hz may be a number or a function of the sample index."""
    out = [0.0] * len(x)
    y = 0.0
    for i, v in enumerate(x):
        c = cutoff_hz(i) if callable(cutoff_hz) else cutoff_hz
        k = 1.0 - math.exp(-TAU * c / RATE)
        y += k * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff_hz):
    lp = lowpass(x, cutoff_hz)
    return [v - l for v, l in zip(x, lp)]


def envelope(x, decay, attack=0.0):
    a = samples(attack)
    return [v * (min(1.0, i / a) if a else 1.0) * math.exp(-(i / RATE) / decay)
            for i, v in enumerate(x)]


def fade_edges(x, fade_in_ms=FADE_IN_MS, fade_out_ms=FADE_OUT_MS):
    """Raised-cosine fades so the clip starts and ends at exactly zero."""
    n = len(x)
    fi = min(n // 2, samples(fade_in_ms / 1000.0))
    fo = min(n // 2, samples(fade_out_ms / 1000.0))
    for i in range(fi):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return x


def normalise(x, peak_dbfs=PEAK_DBFS):
    peak = max(abs(v) for v in x)
    if peak == 0.0:
        return x
    g = 10.0 ** (peak_dbfs / 20.0) / peak
    return [v * g for v in x]


def to_pcm16(x):
    return [max(-32768, min(32767, int(round(v * 32767.0)))) for v in x]


def write_wav(path, pcm):
    # The standard module writes the plain 44-byte RIFF/fmt/data header for PCM.
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))


def finish_effect(x):
    """Effects: drop any DC, fade the edges, then set the peak (after the fade, so a
    sharp attack inside the fade-in still reaches it)."""
    x = highpass(x, 20.0)
    return normalise(fade_edges(x))


# =============================================================================
# Effects
# =============================================================================

def make_click(rng):
    body = tone(CLICK_FREQ, CLICK_LEN, partials=((1.0, 1.0), (2.0, 0.25)), attack=0.0008,
                decay=CLICK_DECAY)
    tick = envelope(lowpass(noise(rng, CLICK_LEN), 5000.0), decay=0.002)
    mix_into(body, tick, gain=0.35)
    return finish_effect(body)


def make_collect(rng):
    out = silence(COLLECT_LEN)
    coin = ((1.0, 1.0), (2.0, 0.18), (3.0, 0.10))
    first, second = (note_hz(n) for n in COLLECT_NOTES)
    mix_into(out, tone(first, COLLECT_GAP + 0.02, coin, attack=0.002, decay=0.05), 0.0, 0.8)
    mix_into(out, tone(second, COLLECT_LEN - COLLECT_GAP, coin, attack=0.002, decay=0.11),
             COLLECT_GAP, 1.0)
    return finish_effect(out)


def make_upgrade(rng):
    out = silence(UPGRADE_LEN)
    warm = ((1.0, 1.0), (2.0, 0.30), (3.0, 0.12), (4.0, 0.05))
    last = len(UPGRADE_NOTES) - 1
    for i, name in enumerate(UPGRADE_NOTES):
        at = i * UPGRADE_STEP
        ring = 0.14 if i == last else 0.06
        mix_into(out, tone(note_hz(name), UPGRADE_LEN - at, warm, attack=0.004, decay=ring),
                 at, 0.7 + 0.1 * i)
    return finish_effect(out)


def make_break_stone(rng):
    n = samples(BREAK_LEN)
    # The crunch: noise whose brightness closes down as it decays.
    crunch = lowpass(noise(rng, BREAK_LEN), lambda i: 3500.0 * math.exp(-i / (0.09 * RATE)) + 300.0)
    crunch = envelope(crunch, decay=0.08, attack=0.002)
    out = [2.2 * v for v in crunch]
    # Gravel: short bright grains scattered over the first two thirds.
    for _ in range(BREAK_GRAINS):
        at = rng.uniform(0.0, BREAK_LEN * 0.66)
        g = envelope(highpass(noise(rng, 0.012), 1200.0), decay=0.003)
        mix_into(out, g, at, rng.uniform(0.3, 0.9) * math.exp(-at / 0.12))
    lo, hi = BREAK_THUMP_HZ
    mix_into(out, tone(lo, 0.16, attack=0.001, decay=0.05, sweep_to=hi), 0.0, 0.9)
    assert len(out) == n
    return finish_effect(out)


def make_add_diamond(rng):
    out = silence(DIAMOND_LEN)
    mix_into(out, tone(note_hz(DIAMOND_NOTE), DIAMOND_LEN, DIAMOND_PARTIALS, attack=0.002,
                       decay=0.18), 0.0, 1.0)
    # A few glints after the strike, each one quieter.
    at = 0.04
    for i in range(5):
        name = DIAMOND_SPARKLES[rng.randrange(len(DIAMOND_SPARKLES))]
        mix_into(out, tone(note_hz(name), 0.12, ((1.0, 1.0), (2.0, 0.2)), attack=0.001, decay=0.03),
                 at, 0.45 * 0.8 ** i)
        at += rng.uniform(0.045, 0.075)
    return finish_effect(out)


def make_complete(rng):
    out = silence(COMPLETE_LEN)
    brass = ((1.0, 1.0), (2.0, 0.45), (3.0, 0.25), (4.0, 0.12), (5.0, 0.06))
    for i, name in enumerate(COMPLETE_RUN):
        mix_into(out, tone(note_hz(name), COMPLETE_RUN_STEP * 1.3, brass, attack=0.006, decay=0.07),
                 i * COMPLETE_RUN_STEP, 0.8)
    at = len(COMPLETE_RUN) * COMPLETE_RUN_STEP
    for name in COMPLETE_CHORD:
        mix_into(out, tone(note_hz(name), COMPLETE_LEN - at, brass, attack=0.012, decay=0.30,
                           wobble=(5.5, 0.08)), at, 0.55)
    return finish_effect(out)


def make_death(rng):
    hi, lo = DEATH_HZ
    out = tone(hi, DEATH_LEN, ((1.0, 1.0), (2.0, 0.2), (3.0, 0.15)), attack=0.01, decay=0.35,
               sweep_to=lo, wobble=(DEATH_WOBBLE_HZ, 0.35))
    return finish_effect(out)


def make_fire(rng):
    out = envelope(lowpass(noise(rng, FIRE_LEN), lambda i: 6000.0 * math.exp(-i / (0.06 * RATE)) + 700.0),
                   decay=0.05, attack=0.001)
    snap = envelope(highpass(noise(rng, FIRE_SNAP_LEN), 2500.0), decay=0.0025)
    mix_into(out, snap, 0.0, 1.6)
    mix_into(out, tone(180.0, 0.08, attack=0.001, decay=0.02, sweep_to=80.0), 0.0, 0.5)
    return finish_effect(out)


def make_hit(rng):
    lo_from, lo_to = HIT_HZ
    out = tone(lo_from, HIT_LEN, ((1.0, 1.0), (2.0, 0.15)), attack=0.001, decay=0.055,
               sweep_to=lo_to)
    knock = envelope(lowpass(noise(rng, 0.03), 900.0), decay=0.006)
    mix_into(out, knock, 0.0, 1.2)
    return finish_effect(out)


# =============================================================================
# Music loop
# =============================================================================

def add_wrapped(buf, src, start):
    """Adds src at sample `start`, wrapping anything past the end to the front.

    The loop is treated as a circle: the tails of the last bar ring on into the
    first, so the file joins its own start without a seam.
    """
    n = len(buf)
    for i, v in enumerate(src):
        buf[(start + i) % n] += v


def pad_note(freq, seconds):
    """A soft swell: slightly detuned sines with a slow rise and a long release."""
    n = samples(seconds + BGM_PAD_RELEASE)
    hold = samples(seconds)
    att = samples(BGM_PAD_ATTACK)
    rel = samples(BGM_PAD_RELEASE)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        if i < att:
            env = math.sin(0.5 * math.pi * i / att) ** 2
        elif i < hold:
            env = 1.0
        else:
            env = math.cos(0.5 * math.pi * min(1.0, (i - hold) / rel)) ** 2
        v = (math.sin(TAU * freq * t) + 0.6 * math.sin(TAU * freq * 1.003 * t)
             + 0.25 * math.sin(TAU * freq * 2.0 * t))
        out[i] = env * v / 1.85
    return out


def bgm_bar_samples():
    beat = RATE * 60 / BGM_TEMPO
    assert beat == int(beat), "pick a tempo that gives a whole number of samples per beat"
    return int(beat), int(beat) * BGM_BEATS_PER_BAR


def parse_bar(text):
    """'E5:1 G5:2 -:1' -> [(note or None, beats), ...], checked to fill one bar."""
    notes = []
    for item in text.split():
        name, beats = item.split(":")
        notes.append((None if name == "-" else name, float(beats)))
    total = sum(b for _, b in notes)
    assert abs(total - BGM_BEATS_PER_BAR) < 1e-9, "melody bar %r has %g beats" % (text, total)
    return notes


def make_bgm(rng):
    beat, bar = bgm_bar_samples()
    assert len(BGM_CHORDS) == len(BGM_MELODY)
    n = bar * len(BGM_CHORDS)
    buf = [0.0] * n
    beat_s = beat / RATE
    bar_s = bar / RATE
    for b, ((bass, chord), melody) in enumerate(zip(BGM_CHORDS, BGM_MELODY)):
        start = b * bar
        # Pad: the chord held for the bar, overlapping the next one as it fades.
        for name in chord:
            add_wrapped(buf, [BGM_MIX["pad"] * v for v in pad_note(note_hz(name), bar_s)], start)
        # Bass: the root on beats 1 and 3.
        for k in (0, 2):
            note = tone(note_hz(bass), 2.0 * beat_s, ((1.0, 1.0), (2.0, 0.25)), attack=0.015,
                        decay=0.45)
            add_wrapped(buf, fade_edges([BGM_MIX["bass"] * v for v in note], 0.0, 40.0),
                        start + k * beat)
        # Pluck: the chord walked in eighths, an octave up, very quiet.
        tones = [note_hz(bass) * 2.0] + [note_hz(c) * 2.0 for c in chord]
        for k, idx in enumerate(BGM_ARP_PATTERN):
            note = tone(tones[idx], 0.5 * beat_s, ((1.0, 1.0), (2.0, 0.3)), attack=0.004, decay=0.09)
            add_wrapped(buf, fade_edges([BGM_MIX["arp"] * v for v in note], 0.0, 20.0),
                        start + k * beat // 2)
        # Melody: a soft, slightly breathy flute-like voice.
        at = 0.0
        for name, beats in parse_bar(melody):
            if name is not None:
                length = beats * beat_s
                note = tone(note_hz(name), length + 0.25, ((1.0, 1.0), (2.0, 0.12), (3.0, 0.05)),
                            attack=0.04, decay=0.6 + 0.3 * beats, wobble=(5.0, 0.06))
                add_wrapped(buf, fade_edges([BGM_MIX["melody"] * v for v in note], 0.0, 120.0),
                            start + int(round(at * beat)))
            at += beats
    # Start the file on a rising zero crossing close to the downbeat, so the first play
    # begins from silence; the join at the loop point stays the one the circle already had.
    # buf[k - 1] wraps to the last sample at k = 0, which is the join itself.
    search = samples(BGM_ZERO_SEARCH_MS / 1000.0)
    crossings = [k for k in range(search) if buf[k - 1] < 0.0 <= buf[k]]
    start = crossings[0] if crossings else min(range(search), key=lambda k: abs(buf[k]))
    buf = buf[start:] + buf[:start]
    return normalise(buf)


# =============================================================================
# Output
# =============================================================================

CLIPS = (
    ("Click", make_click),
    ("Collect", make_collect),
    ("Upgrade", make_upgrade),
    ("BreakStone", make_break_stone),
    ("AddDiamond", make_add_diamond),
    ("BGM", make_bgm),
    ("Complete", make_complete),
    ("Death", make_death),
    ("Fire", make_fire),
    ("Hit", make_hit),
)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path, default=DEFAULT_OUT, help="folder to write the clips to")
    args = ap.parse_args(argv)
    args.out.mkdir(parents=True, exist_ok=True)
    for index, (name, make) in enumerate(CLIPS):
        # One generator per clip: changing one effect never changes the noise of another.
        pcm = to_pcm16(make(random.Random(SEED + index)))
        path = args.out / (name + ".wav")
        write_wav(path, pcm)
        print("%-11s %7.3f s %9d bytes" % (name, len(pcm) / RATE, path.stat().st_size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
