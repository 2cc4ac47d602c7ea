"use strict";
// The page's recordings: the one of the game in this page, kept in memory as
// the game writes it (korvanth.recording(), korvanth.finalState()), and the
// recordings as the player handles them: a file to save, a link that holds a
// whole recording in its fragment (#watch=...: compressed with deflate by
// the browser's own CompressionStream, then base64url, so that it never
// reaches a server), and the bytes of a recording to watch, from such a link
// or from a picked or dropped file. Every refusal is an Error whose message
// says what is wrong in a player's words.
(function (korvanth) {
  const LINK_PREFIX = "#watch=";
  // The most a recording to watch may hold, unpacked: far above any real
  // game (a busy ten minutes is some 100 KB), far below what would hold up
  // the page. A link's recording is unpacked a piece at a time and refused
  // at the first piece past it, a file by its size before it is read.
  const MOST_BYTES = 16 * 1024 * 1024;
  // The longest address browsers open (Chromium's limit; others take more).
  const MOST_LINK = 2 * 1024 * 1024;

  const two = (n) => String(n).padStart(2, "0");
  // korvanth-YYYYMMDD-HHMMSS.replay, at the player's local time `date`.
  function fileName(date) {
    return "korvanth-" + date.getFullYear() + two(date.getMonth() + 1) + two(date.getDate()) + "-" +
      two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds()) + ".replay";
  }

  // Downloads `text` as a file named `name`.
  function save(text, name) {
    const url = URL.createObjectURL(new Blob([text], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  const canLink = () => typeof CompressionStream === "function" && typeof DecompressionStream === "function";

  function toBase64url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  // The link's code, padded with '=' to whole groups of four or not.
  function fromBase64url(padded) {
    const code = padded.length % 4 === 0 ? padded.replace(/={1,2}$/, "") : padded;
    if (!/^[A-Za-z0-9_-]*$/.test(code) || code.length % 4 === 1) {
      throw new Error("the link is damaged: it holds characters, or a length, that no link to a recording has");
    }
    const binary = atob(code.replace(/-/g, "+").replace(/_/g, "/") + "===".slice((code.length + 3) % 4));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The address of this page with `text` in its fragment, to watch it.
  async function linkFor(text) {
    if (!canLink()) throw new Error("this browser cannot make links to recordings: save the recording instead");
    const packed = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate"));
    const bytes = new Uint8Array(await new Response(packed).arrayBuffer());
    const link = location.href.split("#")[0] + LINK_PREFIX + toBase64url(bytes);
    if (link.length > MOST_LINK) {
      throw new Error("the recording is too long for a link (" + link.length + " characters, where browsers take " +
                      MOST_LINK + "): save it instead");
    }
    return link;
  }

  // Whether the address's fragment holds a recording.
  const isLink = (hash) => hash.startsWith(LINK_PREFIX);

  // `bytes` as a stream of 1 KiB pieces, each given only when the one
  // before is taken: the browser unpacks all it is given at once, and a
  // kilobyte unpacks to a megabyte at most, so unpacking stops near the cap
  // (a 300 MB deflate bomb in a 400 KB link is refused after some 16 MB, not
  // unpacked whole first).
  function inPieces(bytes) {
    let at = 0;
    return new ReadableStream({
      pull(controller) {
        if (at >= bytes.length) {
          controller.close();
          return;
        }
        controller.enqueue(bytes.subarray(at, at + 1024));
        at += 1024;
      },
    }, { highWaterMark: 0 });
  }

  // The recording a link's fragment holds, as bytes.
  async function fromLink(hash) {
    if (!canLink()) throw new Error("this browser cannot open links to recordings");
    const code = hash.slice(LINK_PREFIX.length);
    if (code === "") throw new Error("the link holds no recording: it ends at #watch=");
    const packed = fromBase64url(code);
    const reader = inPieces(packed).pipeThrough(new DecompressionStream("deflate")).getReader();
    const parts = [];
    let size = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > MOST_BYTES) {
          reader.cancel().catch(() => {});
          throw new Error("the recording in the link is larger than the page can hold (" + MOST_BYTES / 1048576 +
                          " MB)");
        }
        parts.push(value);
      }
    } catch (e) {
      if (size > MOST_BYTES) throw e;
      throw new Error("the link is damaged or cut short: its recording does not unpack");
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // The bytes of a picked or dropped file.
  async function fromFile(file) {
    if (file.size > MOST_BYTES) {
      throw new Error("the file is larger than the page can hold (" + MOST_BYTES / 1048576 + " MB)");
    }
    try {
      return new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      throw new Error("the file could not be read (" + (e.message || e) + ")");
    }
  }

  // ---- The recording of the game in this page (the last one, once it
  // ended), as the game writes it: the lines so far, then the state its
  // replay ends on, or why it stopped short. A page reloaded or closed loses it.
  let recorded = null;

  // A new game's recording, kept from now on: `watched` when the game shows
  // a recording. Its take(what, text) is the module's onRecording.
  function begin(watched) {
    const record = { lines: [], final: null, stopped: null, started: new Date(), watched };
    record.text = () => record.lines.join("");
    record.take = (what, text) => {
      if (what === "line") {
        // Kept in pieces of some 64 KiB, not a string a line: a game of
        // days holds millions of lines.
        const last = record.lines.length - 1;
        if (last >= 0 && record.lines[last].length < 65536) record.lines[last] += text;
        else record.lines.push(text);
      }
      else if (what === "finished") record.final = text.replace(/\n$/, "");
      else record.stopped = text;
    };
    recorded = record;
    return record;
  }
  // A recording the program would not show is no game's.
  function forget(record) {
    if (recorded === record) recorded = null;
  }

  korvanth.recordings = { MOST_BYTES, fileName, save, canLink, linkFor, isLink, fromLink, fromFile, begin, forget };
  // The current game's recording so far (the script korvanth --record
  // writes), or null before the first game.
  korvanth.recording = () => (recorded ? recorded.text() : null);
  // The game's final state line once it ended (what korvanth --record
  // writes to FILE.final.json, without its newline), else null.
  korvanth.finalState = () => (recorded && recorded.final !== null ? recorded.final : null);
})(window.korvanth);
