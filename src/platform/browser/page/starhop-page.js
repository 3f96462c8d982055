// The page around the game's module: it turns the address's query into the runner's
// options, fetches the script and the CJK font when they are needed, tells the game when
// the page leaves the screen, shows toasts, the end of the game and a crash, and keeps
// what tests read: the trace (window.starhopTrace), the developer log (window.starhopLog)
// and the times of the first frame and of a headless run (window.starhopTimes).
//
// The query: every key is the runner's option of that name, e.g.
//   ?headless=1&memory-store=1&seed=3&frames=600&script=race.json&trace=1
// "script" is a file beside the page or the script itself (a JSON array); "trace=1"
// collects the trace; "set" may repeat ("set=saveKey=1").
"use strict";

(function () {
  const query = new URLSearchParams(location.search);
  const flags = new Set(["headless", "memory-store", "autoplay", "help"]);
  const canvas = document.getElementById("canvas");
  const headless = query.has("headless") && query.get("headless") !== "0";

  window.starhopTrace = [];
  window.starhopLog = [];
  window.starhopTimes = {};
  window.starhopEnded = null;

  function show(id, shown) {
    document.getElementById(id).classList.toggle("shown", shown);
  }

  function runnerArgs() {
    const args = [];
    for (const [key, value] of query) {
      if (key === "script") continue;
      if (key === "trace") {
        if (value !== "0") args.push("--trace", "-");
      } else if (flags.has(key)) {
        if (value !== "0") args.push("--" + key);
      } else {
        args.push("--" + key, value);
      }
    }
    if (query.has("script")) args.push("--script", "/tmp/script.json");
    return args;
  }

  async function scriptText() {
    const script = query.get("script");
    if (script.trim().startsWith("[")) return script;
    const answer = await fetch(script);
    if (!answer.ok) throw new Error("the script " + script + ": HTTP " + answer.status);
    return answer.text();
  }

  // --- crash reports -----------------------------------------------------------------
  let crashPrefix = null;
  let crashed = false;
  function two(n) {
    return String(n).padStart(2, "0");
  }
  function crash(what, stack) {
    if (crashed) return;
    crashed = true;
    window.starhopCrash = { what: String(what), stack: stack || "" };
    console.error("starhop: the game stopped: " + String(what) + "\n" + (stack || ""));
    const now = new Date();
    const stamp = now.getUTCFullYear() + two(now.getUTCMonth() + 1) + two(now.getUTCDate()) +
      "T" + two(now.getUTCHours()) + two(now.getUTCMinutes()) + two(now.getUTCSeconds()) + "Z";
    if (crashPrefix !== null) {
      const name = crashPrefix + "crash-" + stamp + "-" + (Math.floor(performance.timeOrigin) % 100000) + ".txt";
      const text = "starhop crash report\nsignal: abort (" + String(what) + ")\ntime: " +
        now.toISOString().slice(0, 19) + "Z\nbacktrace:\n" + (stack || "") + "\n";
      try {
        localStorage.setItem(name, text);
      } catch (e) {
        // Nothing more can be kept; the message below still tells the player.
      }
    }
    show("loading", false);
    show("crashed", true);
  }
  window.addEventListener("error", (event) => {
    crash(event.message, event.error && event.error.stack);
  });
  window.addEventListener("unhandledrejection", (event) => {
    const reason = event.reason || {};
    crash(reason.message || String(reason), reason.stack);
  });

  // --- the page leaving the screen ---------------------------------------------------
  let focused = true;
  let ready = false;  // the module's functions answer only once it has started
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function tellShown() {
    const shown = document.visibilityState === "visible" && focused;
    if (ready) Module._starhop_page_shown(shown ? 1 : 0);
    const audio = audioContext();
    if (audio) {
      if (shown && audio.state === "suspended") audio.resume();
      if (!shown && audio.state === "running") audio.suspend();
    }
  }
  document.addEventListener("visibilitychange", tellShown);
  window.addEventListener("pagehide", () => { focused = false; tellShown(); });
  window.addEventListener("pageshow", () => { focused = true; tellShown(); });
  window.addEventListener("blur", () => { focused = false; tellShown(); });
  window.addEventListener("focus", () => { focused = true; tellShown(); });

  // A touch is the game's alone: no scrolling, zooming, text selection or copied clicks.
  for (const type of ["touchstart", "touchmove", "touchend"]) {
    canvas.addEventListener(type, (event) => event.preventDefault(), { passive: false });
  }
  document.addEventListener("gesturestart", (event) => event.preventDefault());

  // --- the back gesture ----------------------------------------------------------------
  // A phone's back gesture is the game's back key, as on Android: the page keeps an entry
  // of its own on top of the history, so that going back presses the key and never leaves
  // the page by surprise.
  function holdBackEntry() {
    if (!history.state || !history.state.starhop) history.pushState({ starhop: true }, "");
  }
  if (!headless) {
    window.addEventListener("popstate", () => {
      if (ready) Module._starhop_back_key();
      holdBackEntry();
    });
  }

  // --- toasts and the end --------------------------------------------------------------
  let toastTimer = 0;
  function toast(text) {
    const box = document.getElementById("toast");
    box.textContent = text;
    box.classList.add("shown");
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => box.classList.remove("shown"), 2500);
  }
  document.getElementById("again").addEventListener("click", () => location.reload());
  document.getElementById("restart").addEventListener("click", () => location.reload());

  function collect(line) {
    if (!query.has("trace") || query.get("trace") === "0" || !line.startsWith("{")) {
      console.log(line);
      return;
    }
    try {
      window.starhopTrace.push(JSON.parse(line));
    } catch (e) {
      console.log(line);
    }
  }

  async function start() {
    ready = true;
    if (!headless) holdBackEntry();
    try {
      if (query.has("script")) Module.FS.writeFile("/tmp/script.json", await scriptText());
      const args = runnerArgs();
      const asked = args.indexOf("--lang");
      const language = asked >= 0 ? args[asked + 1] : Module.ccall("starhop_device_language", "string", [], []);
      const fontPath = Module.ccall("starhop_cjk_font_for", "string", ["string"], [language]);
      if (fontPath) {
        const answer = await fetch("fonts/cjk.ttf");
        if (answer.ok) {
          Module.FS.mkdirTree(fontPath.slice(0, fontPath.lastIndexOf("/")));
          Module.FS.writeFile(fontPath, new Uint8Array(await answer.arrayBuffer()));
        } else {
          window.starhopLog.push("page: the CJK font did not come: HTTP " + answer.status);
        }
      }
      show("loading", false);
      const began = performance.now();
      const code = Module.callMain(args);
      if (headless) {
        window.starhopTimes.headlessMs = performance.now() - began;
        window.starhopEnded = code;
      } else if (code !== 0) {
        window.starhopEnded = code;
        document.querySelector("#ended div").textContent = "The game could not start.";
        show("ended", true);
      }
    } catch (error) {
      if (error && error.name === "ExitStatus") {
        window.starhopEnded = error.status;
        return;
      }
      crash(error && error.message, error && error.stack);
    }
  }

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    print: collect,
    // The developer log; a headless run keeps it to itself, as its trace is what it is for.
    printErr: (line) => {
      window.starhopLog.push(line);
      if (!headless) console.info(line);
    },
    onRuntimeInitialized: start,
    onAbort: (what) => crash(what, new Error(String(what)).stack),
    starhopToast: toast,
    starhopFirstFrame: () => {
      window.starhopTimes.firstFrameMs = performance.now();
    },
    starhopEnded: (code) => {
      window.starhopEnded = code;
      show("ended", true);
    },
    starhopArmCrashReports: (prefix) => {
      crashPrefix = prefix;
    },
  };

  window.starhop = {
    clock: () => (ready ? Module._starhop_clock() : -1),
    standing: () => ready && Module._starhop_standing() === 1,
  };
})();
