"use strict";
// The game takes only its own keys: their browser actions (scrolling, the
// browser's own full screen) give way to it. Which those are the game's
// window says as it opens (its key table, handed on by the bridge: the
// module's onGameKeys), by their names in the browser's key events. Every
// other key, and a game key with Alt (but Alt+Enter) or with the command
// key, keeps its browser action (reload, zoom, find, print, back, developer
// tools, Tab) and never reaches the game, which has no use for it: it stops
// here, on its way up to the window, where the game's listeners are. The
// modifier keys reach the game, which reads Alt from them; a key's release
// goes where its press went. Once the page has failed no key reaches what is
// left of the game: Enter and Space are the reload button's.
(function (korvanth) {
  let gameKeys = new Set();
  const forTheGame = (e) => !korvanth.is("failed") && gameKeys.has(e.key) && !e.metaKey &&
    (!e.altKey || e.key === "Enter" || e.key === "Alt");
  const pressed = new Set();  // the codes of the keys down that went to the game
  document.addEventListener("keydown", (e) => {
    if (forTheGame(e)) pressed.add(e.code);
    else e.stopPropagation();
  });
  document.addEventListener("keypress", (e) => {
    if (!forTheGame(e)) e.stopPropagation();
  });
  document.addEventListener("keyup", (e) => {
    if (!pressed.delete(e.code) || korvanth.is("failed")) e.stopPropagation();
  });

  korvanth.keys = {
    // The names of the keys the game takes (KeyboardEvent.key).
    take(names) { gameKeys = new Set(names); },
    get names() { return [...gameKeys]; },
  };
})(window.korvanth);
