"use strict";
// Watching a recording: the one a link to this page holds (#watch=...), or a
// picked or dropped .replay file. A file is read with the start screen
// locked (the page is loading), and played only if nothing else happened to
// the page meanwhile; a recording that cannot be watched is refused on the
// start screen in the replay tool's words, the page ready to play.
(function (korvanth) {
  const $ = (id) => document.getElementById(id);
  let linked = null;  // the recording this page's link holds: {bytes, what}

  // A name from elsewhere (a file's), as the page shows it: control
  // characters and the marks that turn the direction of text (which would
  // reverse the rest of the sentence) written out as \u{...}.
  function shownName(name) {
    return name.replace(/[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g,
                        (c) => "\\u{" + c.charCodeAt(0).toString(16).toUpperCase().padStart(4, "0") + "}");
  }

  // The program's message on a recording it will not show, as the replay
  // tool words it: "line N: what is wrong" for a line of it, else what is.
  function programsWords(message) {
    const line = /^korvanth: [^:]*:(\d+): (.*)$/.exec(message);
    if (line) return "line " + line[1] + ": " + line[2];
    const whole = /^korvanth: [^:]*: (.*)$/.exec(message);
    return whole ? whole[1] : message;
  }

  function forgetLink() {
    linked = null;
    $("linked").hidden = true;
    $("watch").hidden = true;
  }
  // Reads the recording this page's address holds, if any.
  async function readLink() {
    forgetLink();
    const recordings = korvanth.recordings;
    if (!recordings.isLink(location.hash)) return;
    const hash = location.hash;
    try {
      const bytes = await recordings.fromLink(hash);
      if (location.hash !== hash) return;  // another link came meanwhile
      linked = { bytes, what: "The recording in this link" };
      $("linked").hidden = false;
      $("watch").hidden = false;
      $("problem").hidden = true;
    } catch (e) {
      if (location.hash === hash) korvanth.screens.tell("The recording in this link cannot be watched: " + e.message + ".");
    }
  }
  // A new link (or Back to the page without one): read, and the start
  // screen again if a game had ended.
  function linkChanged() {
    readLink();
    korvanth.screens.backToStart();
  }
  window.addEventListener("hashchange", linkChanged);

  // A picked or dropped file, read with the start screen locked.
  async function watchFile(file) {
    if (!file || !korvanth.go("start")) return;
    const what = "The recording " + (file.name ? "\u201c" + shownName(file.name) + "\u201d" : "");
    let bytes;
    try {
      bytes = await korvanth.recordings.fromFile(file);
    } catch (e) {
      korvanth.screens.offerAgain(what + " cannot be watched: " + e.message + ".");
      return;
    }
    if (korvanth.is("loading")) korvanth.game.play({ bytes, what });
  }

  $("watch").addEventListener("click", () => {
    if (linked) korvanth.screens.play(linked);
  });
  const picker = $("file");
  $("pick").addEventListener("click", () => {
    if (korvanth.is("ready")) picker.click();
  });
  picker.addEventListener("change", () => {
    const file = picker.files[0];
    picker.value = "";
    watchFile(file);
  });
  // A file dropped on the page is watched from the start screen, and never
  // opened by the browser in the game's place.
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    if (korvanth.is("ready")) watchFile(e.dataTransfer && e.dataTransfer.files[0]);
  });

  // The program would not show the recording `watch`: it may not be offered again.
  function refused(watch, message) {
    if (watch === linked) forgetLink();  // it would only be refused again
    korvanth.screens.offerAgain(watch.what + " cannot be watched: " + programsWords(message));
  }

  readLink();
  korvanth.watching = { linked: () => linked, linkChanged, refused, shownName };
})(window.korvanth);
