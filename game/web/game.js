"use strict";
// A game in the page: the program made anew from the bytes the loader
// fetched, on a fresh canvas, and what its bridge tells the page handed to
// the page's parts by plain calls. Only one game at a time: play() is
// called with the page loading (the way "start" taken), and after every wait
// goes on only while the page still is (a game that ended in its very first
// frame, or failed, has moved it on).
(function (korvanth) {
  const RECORDING_FILE = "/recording.replay";  // a recording to watch, in the program's own files
  let wasm = null;  // the program's bytes (the loader's): a new game starts from the same bytes
  let module = null;  // the running game's module
  // Calm colours (the game's --calm), on from the start for a player whose
  // system asks for reduced motion.
  const calm = document.getElementById("calm");
  if (window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches) calm.checked = true;

  // A game, or with `watch` ({bytes, what}) a recording shown at real speed.
  async function play(watch) {
    korvanth.screens.show(null);
    document.getElementById("problem").hidden = true;
    const record = korvanth.recordings.begin(!!watch);
    // A fresh canvas for every game.
    const old = document.getElementById("canvas");
    const fresh = old.cloneNode(false);
    fresh.removeAttribute("style");
    old.replaceWith(fresh);
    let lastError = "";  // the game's last message, which names what went wrong
    let made = false;
    let endTold = false;
    let refused = null;  // the program's words when it would not show the recording
    const options = {
      canvas: fresh,
      wasmBinary: wasm,
      arguments: (calm.checked ? ["--calm"] : []).concat(watch ? ["--play", RECORDING_FILE] : []),
      preRun: watch ? [(m) => m.FS.writeFile(RECORDING_FILE, watch.bytes)] : [],
      onRecording: record.take,
      print: (text) => console.log(text),
      printErr: (text) => {
        lastError = text;
        console.warn(text);
      },
      // Until the program is made, a failure is the browser's refusal to run
      // it (a policy of the site's, no memory for it); then, the game's own.
      onRuntimeInitialized: () => { made = true; },
      onAbort: (what) => korvanth.loader.fails(made ? "it ran into an error (" + (what || "abort") + ")."
                                                    : "the browser would not run its program (" + what + ")."),
      // A throw out of the game's first steps, before anything waits for it;
      // or the program ending before its game did (a recording to watch
      // refused, in the program's words).
      quit: (status, thrown) => {
        if (!thrown || thrown.name !== "ExitStatus") {
          korvanth.loader.fails("it ran into an error (" + thrown + ").");
        } else if (status !== 0 && !endTold) {
          if (watch) refused = lastError || "status " + status;
          else korvanth.loader.fails("it ended with an error (" + (lastError || "status " + status) + ").");
        }
        throw thrown;
      },
      onFrame: korvanth.framed,
      onPlaced: (place) => {
        korvanth.placed(place);
        korvanth.touch.placed(place);
      },
      onShown: korvanth.touch.shown,
      onGameKeys: korvanth.keys.take,
      toggleFullScreen: korvanth.screen.toggle,
      onGameEnded: (status) => {
        endTold = true;
        if (status !== 0) {
          korvanth.loader.fails("it ended with an error (" + (lastError || "status " + status) + ").");
          return;
        }
        gone();
        if (korvanth.go("end")) korvanth.screens.showEnd(record);
      },
    };
    let game;
    try {
      game = await createKorvanth(options);
    } catch (e) {
      korvanth.loader.fails("the browser would not run its program (" + (e.message || e) + ").");
      return;
    }
    if (!korvanth.is("loading")) return;  // ended at once, or failed
    if (refused !== null) {
      korvanth.recordings.forget(record);
      korvanth.watching.refused(watch, refused);
      return;
    }
    korvanth.go("run");
    module = game;
    korvanth.touch.started(game);
    fresh.focus();
  }

  // The game is gone (ended or stopped): the touch controls let go.
  function gone() {
    module = null;
    korvanth.touch.ended();
  }

  korvanth.game = {
    play,
    gone,
    // The program's bytes, once the loader has them.
    set program(bytes) { wasm = bytes; },
    get module() { return module; },
  };
})(window.korvanth);
