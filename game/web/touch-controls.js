// Touch controls for the game in the page: a stick for the left thumb, Fire
// and Hyperspace for the right, Pause away from both. They appear once a
// touch screen is in use (the main pointer is coarse, or a finger touched
// the page) and reach the game as a gamepad of its own does (the module's
// touchControl, runtime/window/page_bridge.js): a held direction or Fire
// repeats as a held gamepad button, only the control pressed last repeating.
// A tap on the game itself is a click (on "Abort Mission" while paused);
// while paused the controls offer a large "Abort Mission" of their own, which
// clicks the game's as a gamepad's Back button does; during the intro a tap
// anywhere ends it, as a click anywhere does. The first tap of a game also
// asks for full screen and for the screen to stay awake, where the browser
// allows them (full-screen.js). The page tells them of a game by plain calls
// (korvanth.touch: started, ended, placed, shown).
"use strict";
(function (korvanth) {
  // The gamepad button each control is, by the name the game's window
  // gives it (the module's touchControls); "click" is a click in the
  // middle of the game, which the window makes of it.
  const PAD_BUTTON = { up: "up", down: "down", left: "left", right: "right", fire: "south", hyperspace: "west",
    pause: "start", back: "back", click: "click" };
  const INTRO = "frmIntro";  // the form a click anywhere ends
  const STICK_RADIUS = 60;  // CSS px: the ring the knob moves in
  const DEAD_ZONE = 12;     // CSS px from where the thumb landed before a direction counts
  const SLIP = 16;          // CSS px a finger may stray past a button's edge and still hold it
  const MARGIN = 12;
  // Logical pixels kept between a control laid over the game and the game's
  // fixed parts (the formation, the ship's start, the status panel), which
  // the game names with its place (place.clear).
  const AROUND = 6;

  let game = null;  // the running game's module
  let placed = null;  // where the game stands (the bridge's onPlaced)
  let shown = { form: "", back: false };  // the form shown (the bridge's onShown)
  let touchUsed = window.matchMedia("(pointer: coarse)").matches;
  let firstTap = true;  // the next tap is a game's first
  const held = new Set();  // controls held down now
  let root, stickZone, stickBase, stickKnob, buttons = {};
  let stickFinger = null, stickOrigin = null;
  const fireFingers = new Map();  // a finger on Fire -> whether it is on the button now

  function send(control, down) {
    if (game && game.touchControl) game.touchControl(PAD_BUTTON[control], down);
  }
  function press(control) {
    if (held.has(control)) return;
    held.add(control);
    send(control, true);
  }
  function release(control) {
    if (held.delete(control)) send(control, false);
  }
  function releaseAll() {
    for (const control of [...held]) release(control);
    stickFinger = null;
    stickOrigin = null;
    fireFingers.clear();
    showPressed();
  }

  // Keeps a touch on a control from scrolling, zooming or becoming a click;
  // the browser sends some touches uncancellable (nothing to keep them from).
  function hold(e) {
    if (e.cancelable) e.preventDefault();
  }

  // ---- What the page shows ---------------------------------------------

  function build() {
    root = document.createElement("div");
    root.id = "touch-controls";
    stickZone = document.createElement("div");
    stickZone.id = "touch-stick";
    stickZone.className = "touch-zone";
    stickBase = document.createElement("div");
    stickBase.className = "touch-stick-base";
    stickKnob = document.createElement("div");
    stickKnob.className = "touch-stick-knob";
    stickBase.append(stickKnob);
    root.append(stickZone, stickBase);
    for (const [name, label] of [["fire", "FIRE"], ["hyperspace", "HYPER"], ["pause", ""]]) {
      const b = document.createElement("div");
      b.id = "touch-" + name;
      b.className = "touch-button " + name;
      b.textContent = label;
      b.setAttribute("aria-label", name);
      buttons[name] = b;
      root.append(b);
    }
    const abort = document.createElement("div");
    abort.id = "touch-abort";
    abort.className = "touch-abort";
    abort.textContent = "Abort Mission";
    abort.hidden = true;
    buttons.abort = abort;
    root.append(abort);
    root.hidden = true;
    document.body.append(root);
    abort.addEventListener("touchstart", (e) => {
      hold(e);
      if (!shown.back) return;
      send("back", true);
      send("back", false);
      flash(abort);
    }, { passive: false });
    abort.addEventListener("touchend", hold, { passive: false });

    stickZone.addEventListener("touchstart", stickStart, { passive: false });
    stickZone.addEventListener("touchmove", stickMove, { passive: false });
    stickZone.addEventListener("touchend", stickEnd, { passive: false });
    const fire = buttons.fire;
    fire.addEventListener("touchstart", fireStart, { passive: false });
    fire.addEventListener("touchmove", fireMove, { passive: false });
    fire.addEventListener("touchend", fireEnd, { passive: false });
    for (const name of ["hyperspace", "pause"]) {
      // A tap is one key: held, these would switch on and off.
      buttons[name].addEventListener("touchstart", (e) => {
        hold(e);
        if (e.targetTouches.length === e.changedTouches.length) {
          send(name, true);
          send(name, false);
        }
        flash(buttons[name]);
      }, { passive: false });
      buttons[name].addEventListener("touchend", hold, { passive: false });
    }
  }

  function flash(element) {
    element.classList.add("pressed");
    setTimeout(() => element.classList.remove("pressed"), 150);
  }

  function showPressed() {
    if (!root) return;
    buttons.fire.classList.toggle("pressed", held.has("fire"));
    stickBase.classList.toggle("active", stickFinger !== null);
    if (stickFinger === null) {
      const rest = stickRest();
      placeAt(stickBase, rest.x, rest.y);
      stickKnob.style.transform = "";
    }
  }

  function showing() {
    return touchUsed && game !== null;
  }

  function update() {
    if (!root) return;
    root.hidden = !showing();
    document.documentElement.classList.toggle("touch", touchUsed);
    layOut();
  }

  // ---- Where the controls go --------------------------------------------

  function insets() {
    let probe = document.getElementById("touch-insets");
    if (!probe) {
      probe = document.createElement("div");
      probe.id = "touch-insets";
      document.body.append(probe);
    }
    const s = getComputedStyle(probe);
    return { top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
             bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0 };
  }

  function placeAt(element, x, y) {
    element.style.left = x + "px";
    element.style.top = y + "px";
  }
  function placeBox(element, r) {
    element.style.left = r.x + "px";
    element.style.top = r.y + "px";
    element.style.width = Math.max(0, r.w) + "px";
    element.style.height = Math.max(0, r.h) + "px";
  }
  function placeButton(name, x, y) {
    const b = buttons[name];
    const size = b.offsetWidth || parseFloat(getComputedStyle(b).width) || 48;
    placeAt(b, x - size / 2, y - size / 2);
  }

  let zone = null;  // the stick's zone, CSS px
  function stickRest() {
    if (!zone) return { x: 0, y: 0 };
    return clampToZone(zone.x + zone.w / 2, zone.y + zone.h - STICK_RADIUS - MARGIN - 24);
  }
  function clampToZone(x, y) {
    const r = STICK_RADIUS + 2;
    const cx = zone.w >= 2 * r ? Math.min(Math.max(x, zone.x + r), zone.x + zone.w - r) : zone.x + zone.w / 2;
    const cy = zone.h >= 2 * r ? Math.min(Math.max(y, zone.y + r), zone.y + zone.h - r) : zone.y + zone.h / 2;
    return { x: cx, y: cy };
  }

  // Under the game on a portrait page, beside it on a landscape one; where
  // the game fills the page, over it but off the battle's fixed parts.
  function layOut() {
    if (!root || root.hidden || !placed) return;
    const s = insets();
    const a = { l: s.left, t: s.top, r: innerWidth - s.right, b: innerHeight - s.bottom };
    const c = placed;
    const below = a.b - (c.y + c.h), leftRoom = c.x - a.l, rightRoom = a.r - (c.x + c.w);
    const fireR = 42, hyperR = 30, pauseR = 24;  // the buttons' radii
    let fire, pause, hyperBeside = true;
    if (below >= 150) {
      const top = c.y + c.h;
      pause = { x: (a.l + a.r) / 2, y: top + MARGIN + pauseR };
      zone = { x: a.l, y: top + 2 * (MARGIN + pauseR), w: (a.r - a.l) * 0.55, h: a.b - top - 2 * (MARGIN + pauseR) };
      fire = { x: a.r - MARGIN - fireR - 8, y: a.b - MARGIN - fireR - 16 };
    } else if (leftRoom >= 2 * STICK_RADIUS - 8 && rightRoom >= 2 * fireR + MARGIN) {
      zone = { x: a.l, y: a.t + 2 * (MARGIN + pauseR), w: leftRoom, h: a.b - a.t - 2 * (MARGIN + pauseR) };
      pause = { x: a.r - MARGIN - pauseR, y: a.t + MARGIN + pauseR };
      fire = { x: a.r - Math.min(rightRoom / 2, MARGIN + fireR + 8), y: a.b - MARGIN - fireR - 16 };
      hyperBeside = rightRoom >= 2 * (fireR + hyperR) + 3 * MARGIN;
    } else {
      const sx = c.w / c.width, sy = c.h / c.height;
      const part = (name) => (c.clear && c.clear[name]) || { x: 0, y: 0, w: 0, h: 0 };
      const bottom = (name) => part(name).y + part(name).h + AROUND;
      const right = (name) => part(name).x + part(name).w + AROUND;
      const band = Math.min(a.b - 2 * fireR, c.y + bottom("ship") * sy);
      const left = c.x + right("panel") * sx;
      zone = { x: left, y: band, w: c.x + c.w / 2 - left, h: a.b - band };
      const edge = Math.min(a.r, c.x + c.w);
      fire = { x: edge - MARGIN - fireR, y: a.b - MARGIN - fireR };
      const clearRight = edge - (c.x + right("formation") * sx);
      pause = { x: edge - MARGIN - pauseR,
                y: clearRight >= 2 * (pauseR + MARGIN) ? Math.max(a.t, c.y) + MARGIN + pauseR
                                                       : c.y + bottom("formation") * sy + MARGIN + pauseR };
    }
    // Hyperspace up and to the left of Fire, or above it in a narrow column.
    const hyper = hyperBeside ? { x: fire.x - fireR - MARGIN - hyperR, y: fire.y - fireR - hyperR / 2 }
                              : { x: fire.x, y: fire.y - fireR - MARGIN - hyperR };
    placeBox(stickZone, zone);
    placeButton("fire", fire.x, fire.y);
    placeButton("hyperspace", hyper.x, hyper.y);
    placeButton("pause", pause.x, pause.y);
    // "Abort Mission", while paused: in the middle of the game, low enough
    // to leave its own pause frame in view.
    buttons.abort.hidden = !shown.back;
    const abortW = Math.min(240, c.w - 2 * MARGIN);
    placeAt(buttons.abort, c.x + (c.w - abortW) / 2, Math.min(a.b - 56 - MARGIN, c.y + c.h * 0.7));
    buttons.abort.style.width = abortW + "px";
    if (stickFinger === null) showPressed();
  }

  // ---- The stick --------------------------------------------------------

  function directionsFor(dx, dy) {
    const d = Math.hypot(dx, dy);
    const out = [];
    if (d < DEAD_ZONE) return out;
    // Eight ways: a diagonal within 22.5 degrees of its middle.
    const lean = d * Math.sin(Math.PI / 8);
    if (Math.abs(dx) > lean) out.push(dx < 0 ? "left" : "right");
    if (Math.abs(dy) > lean) out.push(dy < 0 ? "up" : "down");
    return out;
  }

  function steer(x, y) {
    const dx = x - stickOrigin.x, dy = y - stickOrigin.y;
    const wanted = directionsFor(dx, dy);
    for (const d of ["up", "down", "left", "right"]) if (!wanted.includes(d)) release(d);
    for (const d of wanted) press(d);
    const d = Math.hypot(dx, dy), k = d > STICK_RADIUS ? STICK_RADIUS / d : 1;
    stickKnob.style.transform = `translate(${dx * k}px, ${dy * k}px)`;
  }

  function stickStart(e) {
    hold(e);
    if (stickFinger !== null) return;
    const t = e.changedTouches[0];
    stickFinger = t.identifier;
    // The stick stands where the thumb landed, its ring kept in the zone.
    stickOrigin = clampToZone(t.clientX, t.clientY);
    placeAt(stickBase, stickOrigin.x, stickOrigin.y);
    showPressed();
    steer(t.clientX, t.clientY);
  }
  function stickMove(e) {
    hold(e);
    for (const t of e.changedTouches) if (t.identifier === stickFinger) steer(t.clientX, t.clientY);
  }
  function stickEnd(e) {
    hold(e);
    for (const t of e.changedTouches) {
      if (t.identifier !== stickFinger) continue;
      for (const d of ["up", "down", "left", "right"]) release(d);
      stickFinger = null;
      stickOrigin = null;
      showPressed();
    }
  }

  // ---- Fire: held while a finger is on it -------------------------------

  function onButton(element, t) {
    const r = element.getBoundingClientRect();
    return t.clientX >= r.left - SLIP && t.clientX <= r.right + SLIP && t.clientY >= r.top - SLIP &&
           t.clientY <= r.bottom + SLIP;
  }
  function fireHeld() {
    if ([...fireFingers.values()].some((on) => on)) press("fire");
    else release("fire");
    showPressed();
  }
  function fireStart(e) {
    hold(e);
    for (const t of e.changedTouches) fireFingers.set(t.identifier, true);
    fireHeld();
  }
  function fireMove(e) {
    hold(e);
    for (const t of e.changedTouches)
      if (fireFingers.has(t.identifier)) fireFingers.set(t.identifier, onButton(buttons.fire, t));
    fireHeld();
  }
  function fireEnd(e) {
    hold(e);
    for (const t of e.changedTouches) fireFingers.delete(t.identifier);
    fireHeld();
  }

  // The start screen's help on the controls, for fingers instead of keys:
  // the words for touch screens the build wrote beside those for keys, from
  // the controls' one description.
  function tellTouchHelp() {
    const help = document.getElementById("controls-help");
    if (help && help.dataset.touch) help.textContent = help.dataset.touch;
  }

  // ---- The page's events ------------------------------------------------

  window.addEventListener("touchstart", (e) => {
    if (!touchUsed) {
      touchUsed = true;
      tellTouchHelp();
      update();
    }
    // The intro ends at a tap anywhere; one on the game is a click already.
    if (game && shown.form === INTRO && !(game.canvas && game.canvas.contains(e.target)))
      send("click", true);
  }, { capture: true, passive: true });
  // A touch's end is a gesture the browser lets ask for full screen and a wake lock.
  window.addEventListener("touchend", () => {
    if (!firstTap || !game) return;
    firstTap = false;
    korvanth.screen.enter();
    korvanth.screen.stayAwake();
  }, { capture: true, passive: true });
  // The browser took the touches (a system gesture, an alert): nothing stays held.
  window.addEventListener("touchcancel", releaseAll, { capture: true });
  window.addEventListener("blur", releaseAll);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) releaseAll();
  });
  window.addEventListener("resize", () => requestAnimationFrame(layOut));
  korvanth.touch = {
    // A game runs in `module`.
    started(module) {
      game = module;
      firstTap = true;
      update();
    },
    // It ended (or stopped): nothing stays held, the screen may sleep.
    ended() {
      releaseAll();
      game = null;
      shown = { form: "", back: false };
      korvanth.screen.letSleep();
      update();
    },
    // The game now stands at `where` (the bridge's onPlaced).
    placed(where) {
      placed = where;
      layOut();
    },
    // The form shown now (the bridge's onShown).
    shown(now) {
      shown = now;
      layOut();
    },
  };
  build();
  if (touchUsed) tellTouchHelp();
  update();
})(window.korvanth);
