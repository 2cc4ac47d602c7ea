"use strict";
// Full screen and the screen kept awake: the one place the page asks the
// browser for either. The game's own key for full screen (Alt+Enter, F11)
// reaches toggle() through the bridge (the module's toggleFullScreen); the
// touch controls' first tap of a game asks for both; the game's end lets the
// screen sleep again. A key press or a touch's end just before is the user's
// gesture the browser wants for full screen.
(function (korvanth) {
  let wakeLock = null, keepAwake = false;

  // Full screen on, or off when the page is in it: false when the browser
  // refused at once.
  function toggle() {
    try {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      } else {
        document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
      }
      return true;
    } catch (e) {
      return false;  // refused at once
    }
  }
  // Full screen, unless it is already or the browser has none.
  function enter() {
    const page = document.documentElement;
    if (document.fullscreenElement || !document.fullscreenEnabled || !page.requestFullscreen) return;
    page.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
  }

  async function lock() {
    if (!keepAwake || wakeLock || document.hidden || !("wakeLock" in navigator)) return;
    try {
      const got = await navigator.wakeLock.request("screen");
      if (!keepAwake) {
        got.release();
        return;
      }
      wakeLock = got;
      got.addEventListener("release", () => { if (wakeLock === got) wakeLock = null; });
    } catch (err) {
      // Refused (a battery saver, a policy): the screen dims as it would.
    }
  }
  // The screen stays awake while a game runs (asked again whenever the page
  // shows again: the browser lets go of the lock while it is hidden).
  function stayAwake() {
    keepAwake = true;
    lock();
  }
  function letSleep() {
    keepAwake = false;
    if (wakeLock) {
      const got = wakeLock;
      wakeLock = null;
      got.release().catch(() => {});
    }
  }
  document.addEventListener("visibilitychange", () => { if (!document.hidden) lock(); });

  korvanth.screen = { toggle, enter, stayAwake, letSleep };
})(window.korvanth);
