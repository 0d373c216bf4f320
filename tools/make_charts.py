#!/usr/bin/env python3
"""Writes the beat charts assets/JustPoint/Music_N.txt from the rendered MIDI of each piece.

Every target is a melody note onset (MIDI channel 1 carries the melody in every score). Targets
are picked greedily: the first melody onset at least `gap` seconds after the previous target,
where the gap shrinks and the target budget grows with the piece's difficulty, so harder pieces
have more and denser targets. All targets fall inside the first play-through of the recording.

The MIDI files are those the build renders from assets/scores (build/test/midi after scripts/test).
After a score changes, write its chart anew and commit it with the score:

    tools/make_charts.py build/test/midi assets/JustPoint

`--check` writes nothing: it makes every chart in memory and compares it with the one in the output
folder, naming each that differs (the test charts_match_scores runs it on every build):

    tools/make_charts.py --check build/test/midi assets/JustPoint

Usage: make_charts.py [--check] <midi folder> <chart folder>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi_info  # noqa: E402

# Difficulty per piece, rising along the order in which pieces unlock.
DIFFICULTY = {0: 1, 9: 1, 1: 2, 7: 2, 5: 2, 2: 2, 6: 3, 3: 3, 8: 4, 11: 4, 13: 4, 10: 5, 12: 5, 4: 5}
# Shortest time between two targets (seconds) and most targets, by difficulty.
MIN_GAP = {1: 2.4, 2: 2.0, 3: 1.7, 4: 1.45, 5: 1.25}
MAX_TARGETS = {1: 18, 2: 26, 3: 30, 4: 34, 5: 38}
FIRST_TARGET = 2.0   # leave the player a moment before the first ice cream arrives
END_MARGIN = 1.0     # the last target well before the recording loops


def melody_onsets(path):
    notes, end, bar = midi_info.read(path)
    onsets = sorted({round(n[0], 4) for n in notes if n[2] == 0})
    length = round(end / bar) * bar
    return onsets, length


def first_at_or_after(onsets, t):
    return next((o for o in onsets if o >= t - 1e-6), None)


def pick(onsets, length, difficulty, piece):
    usable = length - END_MARGIN - FIRST_TARGET
    gap = max(MIN_GAP[difficulty], usable / MAX_TARGETS[difficulty])
    targets = []
    t = FIRST_TARGET
    while True:
        o = first_at_or_after(onsets, t)
        if o is None or o > length - END_MARGIN:
            break
        if piece == 0:
            o = tutorial_adjust(onsets, targets, o)
        targets.append(o)
        # The tutorial's first points come at the shortest easy spacing (see tutorial_adjust).
        t = o + (MIN_GAP[difficulty] if piece == 0 and len(targets) < 4 else gap)
    return targets


def tutorial_adjust(onsets, targets, o):
    # Piece 0 also drives the tutorial's demonstration: point 1 must still be on its way when
    # the first 4 s of play end, and point 4 (not point 3) must be the first to arrive after the
    # following 6 s of play. See tests/audio/ChartTest.cpp for the reasoning.
    if len(targets) == 1:
        return first_at_or_after(onsets, max(o, 5.75))
    if len(targets) == 4:
        return first_at_or_after(onsets, max(o, targets[1] + 6.5))
    return o


class MidiError(Exception):
    pass


def chart_text(midi_dir, piece, difficulty):
    path = os.path.join(midi_dir, f"Music_{piece}.mid")
    try:
        onsets, length = melody_onsets(path)
    except Exception as e:  # a missing or damaged file: whatever the reader trips on
        raise MidiError(f"cannot read {path}: {e}") from e
    targets = pick(onsets, length, difficulty, piece)
    if piece == 0:
        j = targets
        assert j[0] <= 3.0 and j[1] >= 5.75 and j[3] <= j[1] + 5.5 and j[4] >= j[1] + 6.5, j
    gaps = [b - a for a, b in zip(targets, targets[1:])]
    summary = (f"Music_{piece}: difficulty {difficulty}, {len(targets)} targets in {length:.1f}s, "
               f"min gap {min(gaps):.2f}s, last {targets[-1]:.2f}s, {len(targets) / length * 60:.1f}/min")
    return ",".join(f"{t:.3f}" for t in targets) + "\n", summary


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 2:
        print("usage: make_charts.py [--check] <midi folder> <chart folder>", file=sys.stderr)
        return 2
    midi_dir, out_dir = args
    differ = []
    for piece, difficulty in sorted(DIFFICULTY.items()):
        try:
            text, summary = chart_text(midi_dir, piece, difficulty)
        except MidiError as e:
            print(f"make_charts: {e}", file=sys.stderr)
            return 2
        path = os.path.join(out_dir, f"Music_{piece}.txt")
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    committed = f.read()
            except OSError:
                committed = None
            if committed != text:
                differ.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(summary)
    if differ:
        for path in differ:
            print(f"{path} is not the chart its score makes now")
        print(f"write them anew: tools/make_charts.py {midi_dir} {out_dir}")
        return 1
    if check:
        print(f"make_charts: the {len(DIFFICULTY)} charts in {out_dir} are those their scores make")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
