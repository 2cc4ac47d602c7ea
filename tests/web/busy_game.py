"""A busy player's game, written as the page records one, for as many
minutes as asked: an arrow held every second or so (repeating after half a
second, thirty times a second, as a browser repeats a held key), Space
tapped a few times a second or held in bursts, hyperspace switched on and
off every few seconds, a pause now and then; ended by "Abort Mission". A
fixed-seed generator of its own makes it the same on every machine.

    busy_game.py MINUTES > game.replay
"""
import sys

UP, LEFT, RIGHT, DOWN, SPACE, ENTER, ESCAPE = 38, 37, 39, 40, 32, 13, 27
REPEAT_DELAY, REPEAT_EVERY = 500, 33


class Lcg:
    """64-bit linear congruential generator (Knuth's MMIX constants)."""

    def __init__(self, seed):
        self.state = seed

    def between(self, lo, hi):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return lo + (self.state >> 33) % (hi - lo + 1)


def held(key, at, ms):
    """A key held for `ms`: its press, then its repeats."""
    times = [at] + list(range(at + REPEAT_DELAY, at + ms, REPEAT_EVERY))
    return [(t, f"key {key}") for t in times]


def busy_game(minutes, seed=20261213):
    rnd = Lcg(seed)
    end = minutes * 60_000
    inputs = [(1900, "click frmIntro")]
    t = 2500
    while t < end - 3000:
        span = rnd.between(700, 1600)
        arrow = (LEFT, UP, RIGHT, DOWN)[rnd.between(0, 3)]
        inputs += held(arrow, t, rnd.between(150, span - 100))
        fire = t + rnd.between(0, 200)
        if rnd.between(0, 2) == 0:
            inputs += held(SPACE, fire, rnd.between(600, span - 200))
        else:
            while fire < t + span - 150:
                inputs.append((fire, f"key {SPACE}"))
                fire += rnd.between(180, 450)
        choice = rnd.between(0, 9)
        if choice < 3:
            inputs.append((t + span - 80, f"key {ENTER}"))
            inputs.append((t + span - 80 + rnd.between(150, 900), f"key {ENTER}"))
        elif choice == 9 and rnd.between(0, 3) == 0:
            inputs.append((t + span - 50, f"key {ESCAPE}"))
            inputs.append((t + span - 50 + rnd.between(800, 3000), f"key {ESCAPE}"))
            span += 3000
        t += span
    inputs += [(end - 1500, f"key {ESCAPE}"), (end, "click cmdExit")]
    lines, now = ["display 960 540"], 0
    for at, line in sorted(inputs, key=lambda i: i[0]):
        if at > now:
            lines.append(f"wait {at - now}")
            now = at
        lines.append(line)
    lines.append("dump")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(busy_game(int(sys.argv[1])))
