"use strict";
// The page's one object, window.korvanth: its API for tools (recording(),
// finalState(): recordings.js), what its tests read (status, frames, clock,
// place, history), and the page's parts, which call one another through it
// (recordings, screen, keys, touch, screens, watching, game, loader; each
// file adds its own). loader.js, the last, freezes it.
//
// Here: the page's state, a small machine with named ways between its
// states. loading (the program's files, or a game or a recording being
// opened: the start screen takes no click meanwhile), ready (the start
// screen, taking one), running (a game or a recording shown), ended (the end
// screen) and failed (the message that reloads the page). A way from a state
// it does not start at is never taken: it is noted as refused in history.
window.korvanth = (function () {
  const WAYS = {
    loaded: [["loading"], "ready"],              // the program's files came whole
    start: [["ready", "ended"], "loading"],      // a game, or a recording to watch, is opened
    refuse: [["loading"], "ready"],              // the recording cannot be watched: the start screen says why
    run: [["loading"], "running"],               // the game runs
    end: [["loading", "running"], "ended"],      // it ended well (in its very first frame too)
    back: [["ended"], "ready"],                  // a new link, or Back: the start screen again
    fail: [["loading", "ready", "running", "ended"], "failed"],  // the page cannot go on
  };
  let status = "loading";
  let frames = 0;  // frames the games shown here presented
  let clock = 0;   // the game's clock at the last of them, in ms
  let place = null;  // where the game stands now (the bridge's onPlaced)
  const history = [];  // "from -way-> to", or "refused: way from state"

  const page = {
    // Takes the way named `way` from the state now: true when it was taken.
    go(way) {
      const [from, to] = WAYS[way];
      if (!from.includes(status)) {
        history.push("refused: " + way + " from " + status);
        return false;
      }
      history.push(status + " -" + way + "-> " + to);
      status = to;
      if (page.screens) page.screens.stateChanged(status);
      return true;
    },
    is: (state) => status === state,
    get status() { return status; },
    get frames() { return frames; },
    get clock() { return clock; },
    get place() { return place; },
    // Every way taken or refused since the page opened, oldest first.
    get history() { return history.slice(); },
    // A frame shown, at `ms` on the game's clock (the bridge's onFrame).
    framed(ms) {
      frames++;
      clock = ms;
    },
    placed(where) { place = where; },
  };
  return page;
})();
