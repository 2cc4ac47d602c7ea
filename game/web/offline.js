// After the first visit the game opens with no network: a service worker
// keeps the page's own files (service-worker.js). Where the browser has none
// (or the page is not served from a secure origin), the page works as ever,
// needing the network.
"use strict";
if ("serviceWorker" in navigator) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js").catch(() => {});
  });
}
