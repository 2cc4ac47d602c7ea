"use strict";
// The loader: the game's program (korvanth.js, then korvanth.wasm, fetched
// once) and every way it fails. A page that never hangs: whatever keeps the
// game from starting or stops it once it runs ends on one message, in a
// player's words, with a button that reloads the page. The first failure is
// the one told; the rest follow from it. Last of the page's scripts: it
// freezes window.korvanth.
(function (korvanth) {
  const $ = (id) => document.getElementById(id);

  // Tells one failure ("its program file ... did not load").
  function fails(what) {
    if (korvanth.is("failed")) return;  // told already
    const started = korvanth.is("running") || korvanth.is("ended");
    if (!korvanth.go("fail")) return;
    $("reason").textContent = (started ? "The game stopped: " : "Korvanth could not start: ") + what;
    korvanth.screens.show("failed");
    $("reload").focus();
    if (started) korvanth.game.gone();
  }
  $("reload").addEventListener("click", () => location.reload());
  // A trap or a throw in the game's own code reaches the page as an error no
  // one caught; errors of anything else on the page are not the game's.
  // Before the game's script has run (one that is no script at all throws
  // as it loads) its loader tells what went wrong.
  const theGames = (error, file) => typeof createKorvanth === "function" &&
    ((typeof WebAssembly === "object" && error instanceof WebAssembly.RuntimeError) ||
    /korvanth\.js|wasm:/.test(String(file || "") + String((error && error.stack) || "")));
  const detail = (error) => (error && error.message !== undefined ? error.name + ": " + error.message : String(error));
  window.addEventListener("error", (e) => {
    if (theGames(e.error, e.filename)) fails("it ran into an error (" + (e.error ? detail(e.error) : e.message) + ").");
  });
  window.addEventListener("unhandledrejection", (e) => {
    if (theGames(e.reason)) fails("it ran into an error (" + detail(e.reason) + ").");
  });

  // Why bytes that came as korvanth.wasm cannot be the game's program, or
  // null when they can. A host that answers a missing file with its own page
  // sends a web page in its place; a broken transfer, a part of it.
  function notTheProgram(bytes) {
    const head = new Uint8Array(bytes, 0, Math.min(bytes.byteLength, 512));
    const text = String.fromCharCode(...head).trimStart();
    if (text.startsWith("<")) return "the site sent a web page in place of its program file (korvanth.wasm).";
    if (!text.startsWith("\0asm")) return "its program file (korvanth.wasm) is not a WebAssembly program.";
    if (!WebAssembly.validate(bytes)) {
      return "its program file (korvanth.wasm) is incomplete or damaged (" + bytes.byteLength + " bytes came).";
    }
    return null;
  }

  async function programLoaded() {
    if (typeof createKorvanth !== "function") {
      fails("its program file (korvanth.js) is not the game's: the site sent something else in its place.");
      return;
    }
    let wasm;
    try {
      const response = await fetch("korvanth.wasm");
      if (!response.ok) {
        fails("its program file (korvanth.wasm) did not load: the site answered " + response.status +
              (response.statusText ? " " + response.statusText : "") + ".");
        return;
      }
      wasm = await response.arrayBuffer();
    } catch (e) {
      fails("its program file (korvanth.wasm) did not load (" + e.message + "). The site may be out of reach, " +
            "or something in the browser blocked it.");
      return;
    }
    const wrong = notTheProgram(wasm);
    if (wrong) {
      fails(wrong);
      return;
    }
    korvanth.game.program = wasm;
    if (!korvanth.go("loaded")) return;
    $("play").textContent = "Play";
    (korvanth.watching.linked() ? $("watch") : $("play")).focus();
  }

  korvanth.loader = { fails };
  Object.freeze(korvanth);

  const canvas = $("canvas");
  if (typeof WebAssembly !== "object" || !canvas.getContext || !canvas.getContext("2d")) {
    korvanth.go("fail");
    korvanth.screens.show("unsupported");
    return;
  }
  const script = document.createElement("script");
  script.src = "korvanth.js";
  script.onload = programLoaded;
  script.onerror = () => fails("its program file (korvanth.js) did not load. The site may be out of reach, or " +
                               "something in the browser blocked it.");
  document.body.append(script);
})(window.korvanth);
