"use strict";
// The page's screens around a game: the start screen (play, or watch a
// recording: watching.js) and the end screen (play again, or keep the game's
// recording as a file or a link). One shows at a time, or none while a game
// runs; the start screen takes no click while a game or a recording is
// being opened (the page's state is loading).
(function (korvanth) {
  const $ = (id) => document.getElementById(id);
  const SCREENS = ["start", "aborted", "unsupported", "failed"];

  // Shows the screen `id` alone (none with null).
  function show(id) {
    for (const other of SCREENS) $(other).hidden = other !== id;
  }

  // The start screen's buttons take a click only when the page is ready.
  function stateChanged(status) {
    const locked = status !== "ready";
    for (const id of ["play", "watch", "pick"]) $(id).disabled = locked;
    $("start").setAttribute("aria-busy", status === "loading" ? "true" : "false");
  }

  // What went wrong with a recording to watch, said on the start screen.
  function tell(problem) {
    $("problem").textContent = problem;
    $("problem").hidden = false;
  }
  // The start screen again, ready to play, saying what went wrong.
  function offerAgain(problem) {
    if (!korvanth.go("refuse")) return;
    tell(problem);
    show("start");
    $("play").focus();
  }
  // The start screen as a new link or Back leaves an ended game.
  function backToStart() {
    if (!korvanth.is("ended") || !korvanth.go("back")) return;
    show("start");
    (korvanth.watching.linked() ? $("watch") : $("play")).focus();
  }

  // Opens a game (with `watch`, a recording shown: game.js) if the page is
  // ready for one, or its end screen shows.
  function play(watch) {
    if (korvanth.go("start")) korvanth.game.play(watch);
  }

  // The game starts at a click on the start screen, or at Enter or Space on
  // its button, once its files are here; on a link's page, only its buttons
  // say which of the two. The watching controls and the calm switch are
  // their own.
  $("start").addEventListener("click", (e) => {
    if (!korvanth.is("ready") || e.target.closest("#watch-row, #watch, #calm-row")) return;
    if (korvanth.watching.linked() && !e.target.closest("#play")) return;
    play();
  });

  // ---- The end screen: play again, or keep the game's recording.
  let ended = null;  // the recording the end screen offers
  function showEnd(record) {
    ended = record;
    $("ended-how").textContent = record.watched ? "End of the recording." : "Mission aborted.";
    const note = $("recording-note");
    note.textContent = record.stopped ? "The recording stops short: " + record.stopped + "." : "";
    note.hidden = !record.stopped;
    $("copied").textContent = "";
    const share = $("share");
    share.hidden = true;
    show("aborted");
    $("again").focus();
    korvanth.recordings.linkFor(record.text()).then((href) => {
      if (ended !== record) return;
      const link = $("link");
      link.href = href;
      link.title = href.length + " characters";
      share.hidden = false;
    }, (e) => {
      if (ended !== record) return;
      note.textContent = (note.textContent ? note.textContent + " " : "") + "No link: " + e.message + ".";
      note.hidden = false;
    });
  }
  $("again").addEventListener("click", () => play());
  $("save").addEventListener("click", () => {
    if (ended) korvanth.recordings.save(ended.text(), korvanth.recordings.fileName(ended.started));
  });
  // "Watch this game" is a link to this page with the recording: where it is
  // the page's own address already (the game watched came by it) no change
  // of address tells the page, so the click does what one would.
  $("link").addEventListener("click", (e) => {
    if ($("link").href !== location.href) return;
    e.preventDefault();
    korvanth.watching.linkChanged();
  });
  $("copy").addEventListener("click", async () => {
    const href = $("link").href;
    const said = $("copied");
    try {
      await navigator.clipboard.writeText(href);
      said.textContent = "Copied.";
    } catch (e) {
      // Without the clipboard: the link selected, for the player to copy.
      const field = document.createElement("textarea");
      field.value = href;
      $("share").append(field);
      field.select();
      const copied = document.execCommand && document.execCommand("copy");
      field.remove();
      said.textContent = copied ? "Copied." : "Copy the link from its menu (right click or long press).";
    }
  });

  korvanth.screens = { show, stateChanged, tell, offerAgain, backToStart, play, showEnd };
})(window.korvanth);
