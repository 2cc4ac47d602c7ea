#!/usr/bin/env python3
"""Checks that every #include runs downward: from a file's own library to
itself or to a library below it, never up or sideways; and that only the
window backend includes SDL.

    check-layers.py ROOT               check the tree at ROOT
    check-layers.py --self-test ROOT   the same, after showing that a tree
                                       with a wrong include is caught

One line per wrong include, "file:line: ...", and status 1 when there is any.
"""
import fnmatch
import pathlib
import re
import sys
import tempfile

# The libraries from the bottom up: the files of each (the first library
# whose pattern matches a file owns it) and the libraries it may include.
LOWER_GAME = ["runtime", "assets", "backdrop", "battle state", "combat", "intro", "battle"]
LIBRARIES = [
    ("runtime", ["runtime/*"], []),
    ("assets", ["assets/*"], ["runtime"]),
    ("backdrop", ["backdrop/*"], ["runtime"]),
    # The battle's variables and layout, which the mechanisms read and write.
    ("battle state",
     ["battle/battle_state.*", "battle/battle_layout.cpp", "battle/battle_pictures.cpp", "battle/battle_dump.cpp"],
     ["backdrop", "assets", "runtime"]),
    ("combat", ["combat/*"], ["battle state", "backdrop", "runtime"]),
    ("intro", ["intro/*"], ["backdrop", "runtime"]),
    # The battle form's events, on top of the mechanisms and the intro.
    ("battle", ["battle/*"], ["combat", "intro", "battle state", "backdrop", "assets", "runtime"]),
    ("tools", ["tools/*"], LOWER_GAME),
    ("app", ["app/*"], LOWER_GAME + ["tools"]),
    ("tests", ["tests/*"], LOWER_GAME + ["tools", "app", "tests"]),
    ("bench", ["bench/*"], LOWER_GAME + ["tools", "bench"]),
]
# Who may include SDL's headers: the window backend and the programs that
# measure or test it.
SDL_USERS = ["runtime/sdl_*", "runtime/keymap.*", "runtime/gamepad_*", "bench/*", "tests/window/*", "tests/gamepad/*"]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library_of(path):
    for name, patterns, _ in LIBRARIES:
        if any(fnmatch.fnmatch(path, p) for p in patterns):
            return name
    return None


def check(root):
    root = pathlib.Path(root)
    allowed = {name: set(lower) | {name} for name, _, lower in LIBRARIES}
    faults = []
    for file in sorted(root.rglob("*")):
        rel = file.relative_to(root).as_posix()
        if file.suffix not in SOURCE_SUFFIXES or rel.startswith("build") or "/." in "/" + rel:
            continue
        own = library_of(rel)
        if own is None:
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if target.startswith("SDL") and not any(fnmatch.fnmatch(rel, p) for p in SDL_USERS):
                    faults.append(f"{rel}:{number}: only the window backend includes SDL ({target})")
                continue
            theirs = library_of(target)
            if theirs is not None and theirs not in allowed[own]:
                faults.append(f"{rel}:{number}: {own} includes {target}, which is {theirs}: "
                              f"{own} may include only {', '.join(sorted(allowed[own]))}")
    return faults


def self_test():
    """A tree with one include up and one sideways must be caught."""
    with tempfile.TemporaryDirectory() as tmp:
        t = pathlib.Path(tmp)
        for rel, text in {
            "battle/battle_state.h": '#include "backdrop/starfield.h"\n',
            "battle/frm_battle.h": '#include "battle/battle_state.h"\n#include "combat/player_guns.h"\n',
            "backdrop/starfield.h": '#include "runtime/form.h"\n',
            "backdrop/hyperspace.h": '#include "battle/frm_battle.h"\n',  # up
            "combat/player_guns.h": '#include "battle/battle_state.h"\n',
            "intro/frm_intro.h": '#include "combat/player_guns.h"\n',  # sideways
            "runtime/form.h": "#include <vector>\n",
        }.items():
            (t / rel).parent.mkdir(parents=True, exist_ok=True)
            (t / rel).write_text(text)
        faults = check(t)
        wanted = ["backdrop/hyperspace.h:1:", "intro/frm_intro.h:1:"]
        found = [w for w in wanted if any(f.startswith(w) for f in faults)]
        if found != wanted or len(faults) != len(wanted):
            print("check-layers: the self-test's wrong includes were not all caught, or more were:", faults)
            return False
    return True


def main(argv):
    args = argv[1:]
    testing = args[:1] == ["--self-test"]
    if testing:
        args = args[1:]
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if testing and not self_test():
        return 1
    faults = check(args[0])
    for f in faults:
        print(f)
    if faults:
        return 1
    print("check-layers: every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
