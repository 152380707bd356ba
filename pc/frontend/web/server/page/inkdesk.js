// The panel's screen in the browser: frames of palette indexes from the server drawn on the
// canvas, the keyboard and mouse sent back while this page drives, the tones played with Web
// Audio, and a new connection by itself when the old one is lost. Messages: protocol.h.
"use strict";
(() => {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const stage = document.getElementById("stage");
  const roleMark = document.getElementById("role");
  const askingText = document.getElementById("asking");
  const driveButton = document.getElementById("drive");
  const releaseButton = document.getElementById("release");
  const lostBox = document.getElementById("lost");
  const lostText = document.getElementById("lost-text");

  // What tests and the benchmark read: bytes and frames received, when each frame was drawn
  // and each key was pressed (performance.now()), the tones, the state.
  const stats = {
    bytes: 0, frames: 0, largest: 0, frameTimes: [], keyTimes: [], tones: [],
    connects: 0, state: "", bye: "", tokenRefused: false,
  };
  window.inkdesk = stats;
  const keep = (list, value) => {
    list.push(value);
    if (list.length > 2000) list.splice(0, list.length - 2000);
  };

  // --- The picture ---

  const KEY_FRAME = 1;
  const TILE = 16;
  let width = 0, height = 0;
  let image = null, rgba = null;
  const palette = new Uint32Array(256);
  let frames = Promise.resolve();

  function fit() {
    if (!width) return;
    const scale = Math.min(stage.clientWidth / width, stage.clientHeight / height) || 1;
    canvas.style.width = Math.max(1, Math.floor(width * scale - 6)) + "px";
    canvas.style.height = Math.max(1, Math.floor(height * scale - 6)) + "px";
  }
  window.addEventListener("resize", fit);

  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function frame(packet) {
    if (packet.length < 8 || packet[0] !== 0x46) return;
    const flags = packet[1], w = packet[2] | packet[3] << 8, h = packet[4] | packet[5] << 8;
    const bits = packet[6];
    if (packet[7] !== TILE) return;
    const raw = await inflate(packet.subarray(8));
    let at = 0;
    const key = (flags & KEY_FRAME) !== 0;
    if (key) {
      const n = raw[0] | raw[1] << 8;
      at = 2;
      for (let i = 0; i < n; ++i, at += 3)
        palette[i] = 0xff000000 | raw[at + 2] << 16 | raw[at + 1] << 8 | raw[at];
      if (w !== width || h !== height) {
        width = w, height = h;
        canvas.width = w, canvas.height = h;
        fit();
      }
      image = context.createImageData(w, h);
      rgba = new Uint32Array(image.data.buffer);
    } else if (w !== width || h !== height || !image) {
      return;
    }
    const across = Math.ceil(w / TILE), down = Math.ceil(h / TILE);
    const map = key ? null : raw.subarray(at, at + Math.ceil(across * down / 8));
    if (map) at += map.length;
    let x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (let t = 0; t < across * down; ++t) {
      if (map && !(map[t >> 3] >> (t & 7) & 1)) continue;
      const tx = (t % across) * TILE, ty = Math.floor(t / across) * TILE;
      const tw = Math.min(TILE, w - tx), th = Math.min(TILE, h - ty);
      for (let y = ty; y < ty + th; ++y) {
        let out = y * w + tx;
        if (bits === 8) {
          for (let x = 0; x < tw; ++x) rgba[out++] = palette[raw[at++]];
        } else {
          for (let x = 0; x < tw; x += 2) {
            const b = raw[at++];
            rgba[out++] = palette[b >> 4];
            if (x + 1 < tw) rgba[out++] = palette[b & 15];
          }
        }
      }
      x0 = Math.min(x0, tx), y0 = Math.min(y0, ty);
      x1 = Math.max(x1, tx + tw), y1 = Math.max(y1, ty + th);
    }
    if (x1 > x0) context.putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
    stats.frames++;
    keep(stats.frameTimes, performance.now());
  }

  // --- The connection ---

  let socket = null, role = "", asked = false, retry = 0;

  function send(text) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
  }

  function showLost(text) {
    lostText.textContent = text;
    lostBox.hidden = false;
  }

  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    socket = new WebSocket(scheme + location.host + "/ws");
    socket.binaryType = "arraybuffer";
    socket.onopen = () => {
      retry = 0;
      stats.connects++;
      stats.bye = "";
      lostBox.hidden = true;
    };
    socket.onmessage = (e) => {
      if (typeof e.data === "string") {
        stats.bytes += e.data.length;
        message(e.data);
        return;
      }
      const packet = new Uint8Array(e.data);
      stats.bytes += packet.length;
      stats.largest = Math.max(stats.largest, packet.length);
      frames = frames.then(() => frame(packet)).catch((err) => console.error(err));
    };
    socket.onclose = () => {
      socket = null;
      setRole("", false, 0, false);
      showLost(stats.bye ? stats.bye + " Waiting for it to come back." :
                           "Connection lost. Reconnecting.");
      later();
    };
  }

  // Tries again, less and less often, up to every 5 s; first asks whether the token still
  // opens the panel (a panel started again has a new one unless it keeps it in a file).
  function later() {
    const wait = Math.min(5000, 250 * 2 ** retry++);
    setTimeout(async () => {
      try {
        const r = await fetch("/session", { cache: "no-store", credentials: "same-origin" });
        stats.tokenRefused = r.status === 401;
        if (r.status === 401) {
          showLost("This page's access token no longer opens the panel: it has been started " +
                   "again with a new one. Open the address it printed.");
          later();
          return;
        }
      } catch (err) {
        later();
        return;
      }
      connect();
    }, wait);
  }

  function message(text) {
    const w = text.split(" ");
    if (w[0] === "state" && w.length === 5) {
      stats.state = text;
      setRole(w[1], w[2] === "1", Number(w[3]), w[4] === "1");
    } else if (w[0] === "tone" && w.length === 3) {
      tone(Number(w[1]), Number(w[2]));
    } else if (w[0] === "title" && w.length === 2) {
      document.title = w[1];
    } else if (w[0] === "bye") {
      stats.bye = text.slice(4);
    }
  }

  // --- Who drives ---

  function setRole(r, driven, asking, hasAsked) {
    role = r, asked = hasAsked;
    const driving = r === "driver";
    roleMark.textContent = driving ? "Driving" : r === "watcher" ? "Watching: read-only" :
                                                                    "Not connected";
    roleMark.className = "mark" + (driving ? " driving" : r === "watcher" ? " watching" : "");
    canvas.classList.toggle("readonly", !driving);
    askingText.textContent = driving && asking ? asking + (asking === 1 ? " watcher asks" :
                                                           " watchers ask") + " to drive" :
                                                 "";
    releaseButton.hidden = !driving;
    releaseButton.textContent = asking ? "Hand over" : "Give up driving";
    driveButton.hidden = r !== "watcher";
    driveButton.textContent = !driven ? "Drive" : hasAsked ? "Stop asking" : "Ask to drive";
    if (driving) canvas.focus();
  }
  driveButton.addEventListener("click", () => send(asked ? "release" : "drive"));
  releaseButton.addEventListener("click", () => send("release"));

  // --- Keyboard: the key's place (KeyboardEvent.code) and the BIOS shift flags ---

  const RIGHT_SHIFT = 1, LEFT_SHIFT = 2, CTRL = 4, ALT = 8, SCROLL = 16, NUM = 32, CAPS = 64;
  const MODIFIERS = {
    ShiftLeft: LEFT_SHIFT, ShiftRight: RIGHT_SHIFT, ControlLeft: CTRL, ControlRight: CTRL,
    AltLeft: ALT, AltRight: ALT,
  };
  const LOCKS = ["CapsLock", "NumLock", "ScrollLock"];
  let shifts = 0;  // which Shift keys are down

  function flags(e) {
    let f = 0;
    if (e.shiftKey) f |= shifts || LEFT_SHIFT;
    if (e.ctrlKey) f |= CTRL;
    if (e.altKey) f |= ALT;
    if (e.getModifierState("ScrollLock")) f |= SCROLL;
    if (e.getModifierState("NumLock")) f |= NUM;
    if (e.getModifierState("CapsLock")) f |= CAPS;
    return f;
  }

  function modifier(e, down) {
    if (e.code === "ShiftLeft" || e.code === "ShiftRight")
      shifts = down ? shifts | MODIFIERS[e.code] : shifts & ~MODIFIERS[e.code];
  }

  document.addEventListener("keydown", (e) => {
    wakeAudio();
    modifier(e, true);
    if (role !== "driver" || !/^[A-Za-z0-9]{1,24}$/.test(e.code)) return;
    e.preventDefault();
    keep(stats.keyTimes, e.timeStamp);
    if (e.code in MODIFIERS || LOCKS.includes(e.code)) send("mods " + flags(e));
    else send("key " + e.code + " " + flags(e));
  }, true);
  document.addEventListener("keyup", (e) => {
    modifier(e, false);
    if (role !== "driver") return;
    if (e.code in MODIFIERS || LOCKS.includes(e.code)) {
      e.preventDefault();
      send("mods " + flags(e));
    }
  }, true);
  window.addEventListener("blur", () => {
    shifts = 0;
    if (role === "driver") send("mods 0");
  });

  // --- Mouse: screen pixels; moves at most once a frame ---

  const BUTTONS = { 0: 0, 2: 1, 1: 2 };  // left, right, middle
  let down = 0, pending = null;

  function at(e) {
    const r = canvas.getBoundingClientRect();
    const inner = { x: r.left + canvas.clientLeft, y: r.top + canvas.clientTop };
    const x = Math.floor((e.clientX - inner.x) * width / canvas.clientWidth);
    const y = Math.floor((e.clientY - inner.y) * height / canvas.clientHeight);
    return [Math.min(Math.max(x, 0), width - 1), Math.min(Math.max(y, 0), height - 1)];
  }
  function flushMove() {
    if (pending) send("move " + pending[0] + " " + pending[1]);
    pending = null;
  }
  canvas.addEventListener("mousemove", (e) => {
    if (role !== "driver" || !width) return;
    if (!pending) requestAnimationFrame(flushMove);
    pending = at(e);
  });
  canvas.addEventListener("mousedown", (e) => {
    wakeAudio();
    if (role !== "driver" || !width || !(e.button in BUTTONS)) return;
    e.preventDefault();
    canvas.focus();
    flushMove();
    const [x, y] = at(e);
    down |= 1 << e.button;
    send("down " + BUTTONS[e.button] + " " + x + " " + y);
  });
  window.addEventListener("mouseup", (e) => {
    if (!(down & 1 << e.button)) return;
    down &= ~(1 << e.button);
    flushMove();
    const [x, y] = at(e);
    send("up " + BUTTONS[e.button] + " " + x + " " + y);
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // --- Tones: a square wave, one after another as the speaker played them ---

  let audio = null, toneEnd = 0;
  function wakeAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === "suspended") audio.resume();
  }
  function tone(hz, ms) {
    keep(stats.tones, [hz, ms]);
    if (!audio || audio.state !== "running" || !(hz > 0) || !(ms > 0)) return;
    const start = Math.max(audio.currentTime, toneEnd), end = start + ms / 1000;
    const osc = audio.createOscillator(), gain = audio.createGain();
    osc.type = "square";
    osc.frequency.value = hz;
    gain.gain.value = 0.05;
    osc.connect(gain).connect(audio.destination);
    osc.start(start);
    osc.stop(end);
    toneEnd = end;
  }

  setRole("", false, 0, false);
  connect();
})();
