// The stand-in's game: an intro of coloured blocks and dots, and a battle
// with a hull-grey block for the ship, shots, the four status bars,
// hyperspace dots and a red pause button, each in the colour the screen
// probe looks for. Every key press, repeats included, steps the ship 200
// twips as the game does.
"use strict";
(() => {
  const canvas = document.getElementById("canvas");
  const g = canvas.getContext("2d", { alpha: false });
  // The game's logical display: a whole-number scale keeping it 540 tall.
  const scale = Math.max(1, Math.floor((innerHeight * devicePixelRatio) / 540));
  const W = (canvas.width = Math.floor((innerWidth * devicePixelRatio) / scale));
  const H = (canvas.height = Math.floor((innerHeight * devicePixelRatio) / scale));
  const TWIPS = 15, STEP = 200;
  const keyCodes = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, " ": 32, Enter: 13, Escape: 27 };

  let scene = "intro", paused = false, hyper = "none", tick = 0, seed = 12345;
  const ship = { x: 313 * TWIPS, y: 341 * TWIPS };
  let shots = [];
  const button = { x: W / 2 - 60, y: H / 2 - 12, w: 120, h: 24 };

  const rnd = (n) => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 8) % n;
  const colour = (r, gr, b) => `rgb(${r},${gr},${b})`;
  const box = (c, x, y, w, h) => { g.fillStyle = c; g.fillRect(x, y, w, h); };
  const palette = ["#f00", "#0f0", "#00f", "#ff0", "#0ff", "#f0f"];

  function dots(n, pick) {
    for (let i = 0; i < n; i++) box(pick(i), rnd(W), rnd(H), 1, 1);
  }

  function drawIntro() {
    for (let i = 0; i < 5; i++) box(colour(120 + ((tick * 7) % 120), 200, 255), 300 + i * 75, 20, 40, 50);
    dots(600, (i) => palette[i % palette.length]);
  }

  function drawBattle() {
    if (hyper === "on") dots(1000, (i) => palette[i % palette.length]);
    else if (hyper === "white") dots(1000, () => "#fff");
    else dots(150, () => "#fff");
    box("#ff0", 10, H - 105, 40, 4);  // the panel's caption
    [["#00f", 104], ["#ff0", 157], ["#0f0", 157], ["#800080", 156]].forEach(([c, w], i) => box(c, 10, H - 95 + 20 * i, w, 8));
    box(colour(148, 158, 176), Math.round(ship.x / TWIPS), Math.round(ship.y / TWIPS), 17, 22);
    for (const s of shots) {
      box("#f00", s.x, s.y, 5, 5);
      box("#f00", s.x + 20, s.y, 5, 5);
    }
    if (paused) {
      box("#f00", button.x, button.y, button.w, button.h);
      for (let i = 0; i < 8; i++) box("#000", button.x + 12 + i * 12, button.y + 7, 6, 10);  // the caption's letters
    }
  }

  function frame() {
    if (scene === "aborted") return;
    box("#000", 0, 0, W, H);
    if (scene === "intro") drawIntro();
    else drawBattle();
    shots = shots.map((s) => ({ x: s.x, y: s.y - 6 })).filter((s) => s.y > -5);
    tick++;
    window.korvanthFrames++;
    requestAnimationFrame(frame);
  }

  function onKey(e) {
    const code = keyCodes[e.key];
    if (code === undefined) return;
    e.preventDefault();  // the page never scrolls under the game
    if (scene !== "battle") return;
    const x = Math.round(ship.x / TWIPS), y = Math.round(ship.y / TWIPS);
    if (code === 37 && !paused) ship.x -= STEP;
    if (code === 39 && !paused) ship.x += STEP;
    if (code === 38 && !paused) ship.y -= STEP;
    if (code === 40 && !paused) ship.y += STEP;
    if (code === 32 && !paused) shots.push({ x: x - 4, y: y - 8 });
    if (code === 13 && !paused && hyper !== "on") hyper = "on";
    else if (code === 13 && hyper === "on") hyper = "white";
    if (code === 27) paused = !paused;
  }

  function onClick(e) {
    const lx = Math.floor((e.offsetX * W) / canvas.clientWidth), ly = Math.floor((e.offsetY * H) / canvas.clientHeight);
    if (scene === "intro") {
      scene = "battle";
      document.getElementById("help").hidden = true;
    } else if (paused && lx >= button.x && lx < button.x + button.w && ly >= button.y && ly < button.y + button.h) {
      scene = "aborted";
      window.korvanthStatus = "aborted";
      document.getElementById("aborted").hidden = false;
    }
  }

  WebAssembly.instantiateStreaming(fetch("korvanth.wasm")).then(() => {
    document.addEventListener("keydown", onKey);
    canvas.addEventListener("click", onClick);
    document.getElementById("again").addEventListener("click", () => location.reload());
    window.korvanthStatus = "running";
    requestAnimationFrame(frame);
  });
})();
