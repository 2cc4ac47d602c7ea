#!/usr/bin/env python3
"""Checks that every #include runs downward, folder to folder: a file may
include from its own folder and from the folders its folder's targets link,
directly or through them, and nothing else (nothing up, nothing sideways).
Only a folder whose own targets link SDL includes SDL's headers.

The graph is CMake's own: the build writes every target with its folder and
its direct links to layer-graph.txt (cmake/LayerGraph.cmake), so the links in
the CMake files are the one statement of the layers.

    check-layers.py GRAPH ROOT               check the tree at ROOT
    check-layers.py --self-test GRAPH ROOT   the same, after showing that a
                                             tree with wrong includes is caught

One line per wrong include, "file:line: ...", and status 1 when there is any.
"""
import pathlib
import re
import sys
import tempfile

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL_TARGETS = {"SDL2::SDL2", "SDL2::SDL2-static", "SDL2::SDL2main"}


def read_graph(text):
    """folder -> (folders it links, whether it links SDL), from the graph file."""
    owner = {}  # target -> folder
    links = {}  # folder -> target names linked
    for line in text.splitlines():
        if not line.strip():
            continue
        folder, target, linked = (line.split("\t") + ["", ""])[:3]
        owner[target] = folder
        links.setdefault(folder, set()).update(t for t in linked.split(";") if t and not t.startswith("::@"))
    graph = {}
    for folder, targets in links.items():
        below = {owner[t] for t in targets if t in owner and owner[t] != folder}
        graph[folder] = (below, bool(targets & SDL_TARGETS))
    return graph


def closure(graph, folder):
    seen, stack = set(), list(graph[folder][0])
    while stack:
        f = stack.pop()
        if f not in seen:
            seen.add(f)
            stack.extend(graph.get(f, (set(), False))[0])
    return seen


def folder_of(path, folders):
    """The deepest folder of the graph that holds `path`, or None."""
    best = None
    for f in folders:
        if (path.startswith(f + "/") or f == "") and (best is None or len(f) > len(best)):
            best = f
    return best


def check(root, graph):
    root = pathlib.Path(root)
    faults = []
    below = {f: closure(graph, f) for f in graph}
    for f in graph:
        if f in below[f]:
            faults.append(f"{f}: its links run in a circle back to it")
    folders = [f for f in graph if f]
    for file in sorted(root.rglob("*")):
        rel = file.relative_to(root).as_posix()
        if file.suffix not in SOURCE_SUFFIXES or rel.startswith("build") or "/." in "/" + rel:
            continue
        own = folder_of(rel, folders)
        if own is None:
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if target.startswith("SDL") and not graph[own][1]:
                    faults.append(f"{rel}:{number}: {own} includes {target}, but only a folder that links SDL "
                                  f"(the window's) includes SDL")
                continue
            theirs = folder_of(target, folders)
            if theirs is None or theirs == own or theirs in below[own]:
                continue
            lower = ", ".join(sorted(below[own])) or "nothing"
            way = "up" if own in below.get(theirs, set()) else "sideways"
            faults.append(f"{rel}:{number}: {own} includes {target} from {theirs}, {way}: "
                          f"{own} may include only from {lower}")
    return faults


def self_test():
    """A tree with wrong includes (up, sideways, a core file reaching for the
    window, SDL outside the window) must be caught, and only those."""
    graph = read_graph("\n".join([
        "runtime/forms\tforms\t",
        "runtime/drawing\tdrawing\tforms",
        "runtime/window\twindow\tdrawing;forms;SDL2::SDL2",
        "backdrop\tbackdrop\tforms",
        "battle_state\tstate\tbackdrop",
        "combat\tcombat\tstate",
        "intro\tintro\tbackdrop",
        "battle\tbattle\tcombat;intro",
        "game\tkorvanth\tbattle;window",
    ]))
    with tempfile.TemporaryDirectory() as tmp:
        t = pathlib.Path(tmp)
        for rel, text in {
            "runtime/forms/form.h": "#include <vector>\n",
            "runtime/forms/app.cpp": '#include "runtime/window/window_backend.h"\n',  # a core file up to the window
            "runtime/drawing/compose.cpp": '#include "runtime/forms/form.h"\n#include <SDL.h>\n',  # SDL outside
            "runtime/window/window_backend.h": '#include "runtime/drawing/compose.h"\n#include <SDL.h>\n',
            "backdrop/starfield.h": '#include "runtime/forms/form.h"\n',
            "backdrop/hyperspace.h": '#include "battle/frm_battle.h"\n',  # up
            "battle_state/battle_state.h": '#include "backdrop/starfield.h"\n',
            "combat/player_guns.h": '#include "battle_state/battle_state.h"\n',
            "intro/frm_intro.h": '#include "combat/player_guns.h"\n',  # sideways
            "battle/frm_battle.h": '#include "combat/player_guns.h"\n#include "intro/frm_intro.h"\n',
            "game/main.cpp": '#include "battle/frm_battle.h"\n#include "runtime/window/window_backend.h"\n',
        }.items():
            (t / rel).parent.mkdir(parents=True, exist_ok=True)
            (t / rel).write_text(text)
        faults = check(t, graph)
        wanted = ["backdrop/hyperspace.h:1:", "intro/frm_intro.h:1:", "runtime/drawing/compose.cpp:2:",
                  "runtime/forms/app.cpp:1:"]
        found = sorted(w for w in wanted if any(f.startswith(w) for f in faults))
        if found != sorted(wanted) or len(faults) != len(wanted):
            print("check-layers: the self-test's wrong includes were not all caught, or more were:", faults)
            return False
        circle = read_graph("a\ta\tb\nb\tb\ta\n")
        if not any("circle" in f for f in check(t, circle)):
            print("check-layers: the self-test's circle of links was not caught")
            return False
    return True


def main(argv):
    args = argv[1:]
    testing = args[:1] == ["--self-test"]
    if testing:
        args = args[1:]
    if len(args) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if testing and not self_test():
        return 1
    graph = read_graph(pathlib.Path(args[0]).read_text())
    faults = check(args[1], graph)
    for f in faults:
        print(f)
    if faults:
        return 1
    print(f"check-layers: every include runs downward ({len(graph)} folders)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
