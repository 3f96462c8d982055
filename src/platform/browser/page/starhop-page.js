// The page around the game's module: it turns the address's query into the runner's
// options, loads the program with a bar of the bytes received, fetches the script and the
// CJK font when they are needed and the music after the first frame, tells the game when
// the page leaves the screen, passes on the screen's safe-area insets and the phone's
// keyboard, does what a phone's app does (a screen kept awake during a race, vibration, the
// back gesture, full screen; service-worker.js keeps the build for offline play), shows
// toasts, the end of the game and a crash, and keeps what tests read: the trace
// (window.starhopTrace), the developer log (window.starhopLog), the times of the first frame
// and of a headless run (window.starhopTimes) and the build's name (window.starhopBuild).
//
// The query: every key is the runner's option of that name, e.g.
//   ?headless=1&memory-store=1&seed=3&frames=600&script=race.json&trace=1
// "script" is a file beside the page or the script itself (a JSON array); "trace=1"
// collects the trace; "set" may repeat ("set=saveKey=1").
"use strict";

(function () {
  // The steps of the start are marked on the page's performance timeline ("starhop: ...",
  // the game's own steps among them), where tests/web/measure.mjs reads them.
  const mark = (step) => performance.mark("starhop: " + step);
  mark("page");
  const query = new URLSearchParams(location.search);
  const flags = new Set(["headless", "memory-store", "autoplay", "help", "frame-time"]);
  const canvas = document.getElementById("canvas");
  const headless = query.has("headless") && query.get("headless") !== "0";

  // The build's stamp (cmake/web-stamp.py): its name, the sizes that the loading bar counts
  // and the files that come after the first frame.
  const build = JSON.parse(document.getElementById("starhop-build").textContent);

  window.starhopTrace = [];
  window.starhopLog = [];
  window.starhopTimes = {};
  window.starhopEnded = null;
  window.starhopBuild = build.build;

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
    const race = raceInLink();
    if (race && !query.has("race")) args.push("--race", race);
    return args;
  }

  // --- race codes ---------------------------------------------------------------------
  // A friend's race comes in the link's fragment ("#race=CODE"), which never reaches the
  // server, so the service worker serves the page for it offline as for any other visit.
  function raceInLink() {
    const fragment = new URLSearchParams(location.hash.slice(1));
    return fragment.get("race");
  }
  // A link opened while the page runs (an installed app is brought to the front with it)
  // changes only the fragment: its race is offered to the running game. Such a change
  // comes as a step of the history too, which is no back gesture.
  let lastRace = raceInLink();
  function offerNewRace() {
    const race = raceInLink();
    if (!race || race === lastRace) return false;
    lastRace = race;
    if (ready && !headless) Module.ccall("starhop_offer_race", null, ["string"], [race]);
    return true;
  }
  window.addEventListener("hashchange", offerNewRace);
  // Shares a link to this page with the code in its fragment: the system's share sheet where
  // the browser has one, else the clipboard. 0: the sheet, 1: the link copied, 2: neither.
  function shareRaceCode(code) {
    const link = location.origin + location.pathname + "#race=" + code;
    window.starhopSharedLink = link;
    if (navigator.share) {
      navigator.share({ title: document.title, url: link }).catch(() => {});
      return 0;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).catch(() => {});
      return 1;
    }
    return 2;
  }

  async function scriptText() {
    const script = query.get("script");
    if (script.trim().startsWith("[")) return script;
    const answer = await fetch(script);
    if (!answer.ok) throw new Error("the script " + script + ": HTTP " + answer.status);
    return answer.text();
  }

  // --- the loading bar ----------------------------------------------------------------
  const received = {};
  const counted = new Set(["starhop.wasm", "starhop.data"]);
  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }
  function showReceived() {
    let got = 0;
    let all = 0;
    for (const name of counted) {
      const size = (build.sizes && build.sizes[name]) || 0;
      got += Math.min(received[name] || 0, size);
      all += size;
    }
    if (all === 0) return;
    document.querySelector("#progress div").style.width = (100 * got / all).toFixed(1) + "%";
    document.getElementById("received").textContent = megabytes(got) + " of " + megabytes(all) + " MB";
  }

  // The answer as it streams in, counted under `name`.
  function countedAnswer(answer, name) {
    const reader = answer.body.getReader();
    received[name] = 0;
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        received[name] += value.byteLength;
        showReceived();
        controller.enqueue(value);
      },
    });
    return new Response(body, { status: answer.status, headers: answer.headers });
  }

  // A file of this build: the service worker refuses it when it holds another.
  function ofThisBuild(name) {
    return build.build ? name + "?build=" + build.build : name;
  }

  async function fetchCounted(name) {
    counted.add(name);
    const answer = await fetch(ofThisBuild(name));
    if (!answer.ok) throw new Error(name + ": HTTP " + answer.status);
    return countedAnswer(answer, name);
  }

  // The program is fetched and compiled as its bytes come from the start, beside starhop.js,
  // which must have run before the program can be instantiated. A refusal is told there.
  const compiled = fetchCounted("starhop.wasm").then((answer) => WebAssembly.compileStreaming(answer));
  compiled.catch(() => {});

  // --- crash reports -----------------------------------------------------------------
  let crashPrefix = null;
  let crashed = false;
  let reloading = false;  // for a new build
  function two(n) {
    return String(n).padStart(2, "0");
  }
  function crash(what, stack) {
    // A page that loads again for a new build stops where it stood.
    if (crashed || reloading) return;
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

  // A touch is the game's alone: no scrolling, zooming, pull-to-refresh, text selection,
  // copied clicks or long-press menu (the styles of index.html say the same to the browser).
  // The sound starts on the first touch or key, as browsers allow: emscripten's SDL2 resumes
  // its audio then.
  for (const type of ["touchstart", "touchmove", "touchend"]) {
    canvas.addEventListener(type, (event) => event.preventDefault(), { passive: false });
  }
  document.addEventListener("gesturestart", (event) => event.preventDefault());
  document.addEventListener("contextmenu", (event) => event.preventDefault());

  // --- what a phone's app does ---------------------------------------------------------
  // Full screen on the first touch, where the browser allows it and the page is not an
  // installed app that is full screen already.
  function fullScreenOnFirstTouch() {
    window.removeEventListener("touchend", fullScreenOnFirstTouch, true);
    const app = matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
    const root = document.documentElement;
    if (app || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: "hide" }).catch(() => {
      // Refused (an embedded page, a browser without it): the game plays in the page.
    });
  }
  if (!headless) window.addEventListener("touchend", fullScreenOnFirstTouch, true);

  // The screen stays awake while the game asks for it (during a race), where the browser
  // has a wake lock; the browser lets it go while the page is hidden, so it is taken again.
  let awakeWanted = false;
  let wakeLock = null;
  async function holdAwake() {
    if (!awakeWanted || wakeLock || document.visibilityState !== "visible") return;
    if (!navigator.wakeLock) return;
    try {
      const lock = await navigator.wakeLock.request("screen");
      if (!awakeWanted) {
        lock.release();
        return;
      }
      wakeLock = lock;
      lock.addEventListener("release", () => {
        if (wakeLock === lock) wakeLock = null;
      });
    } catch (error) {
      // Refused, e.g. in battery saving: the screen sleeps as it would.
    }
  }
  function keepAwake(on) {
    awakeWanted = on;
    if (on) {
      holdAwake();
    } else if (wakeLock) {
      wakeLock.release();
      wakeLock = null;
    }
  }
  document.addEventListener("visibilitychange", holdAwake);

  function vibrate(milliseconds) {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  }

  // --- the back gesture ----------------------------------------------------------------
  // A phone's back gesture is the game's back key, as on Android: the page keeps an entry
  // of its own on top of the history, so that going back presses the key and never leaves
  // the page by surprise.
  function holdBackEntry() {
    if (!history.state || !history.state.starhop) history.pushState({ starhop: true }, "");
  }
  if (!headless) {
    window.addEventListener("popstate", () => {
      if (!offerNewRace() && ready) Module._starhop_back_key();
      holdBackEntry();
    });
  }

  // --- after the first frame ------------------------------------------------------------
  // The tab's icon.
  function linkIcon() {
    const icon = document.getElementById("tab-icon");
    icon.type = "image/png";
    icon.sizes = "192x192";
    icon.href = "icons/icon-192.png";
  }

  // The sounds and the pictures that the first frame does not need: the game starts without
  // them, plays a sound once it is here and draws a picture from the frame after it came.
  function fetchLater() {
    for (const name of build.later || []) {
      fetch(ofThisBuild(name))
        .then((answer) => {
          if (!answer.ok) throw new Error("HTTP " + answer.status);
          return answer.arrayBuffer();
        })
        .then((bytes) => {
          const path = "/" + name;
          Module.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
          Module.FS.writeFile(path, new Uint8Array(bytes));
          if (ready) Module._starhop_files_arrived();
        })
        .catch((error) => window.starhopLog.push("page: " + name + " did not come: " + error.message));
    }
  }

  // The service worker keeps this build for offline play; registered once the game runs, so
  // that its download does not slow the first start.
  function keepForOffline() {
    if (!navigator.serviceWorker || !build.build) return;
    navigator.serviceWorker.register("service-worker.js").catch((error) => {
      window.starhopLog.push("page: no offline play: " + error.message);
    });
  }

  // A new build takes over once it is kept whole: before the game has started, the page
  // loads again from it; a page that plays goes on, and the next start plays the new build.
  if (navigator.serviceWorker) {
    const controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (!controlled || ready) return;
      reloading = true;
      location.reload();
    });
  }

  // --- the notch --------------------------------------------------------------------
  // The safe-area insets of a phone with a notch, rounded corners or a home bar, in CSS
  // pixels (left, top, right, bottom), read by the game every frame.
  function readSafeArea() {
    const style = getComputedStyle(document.getElementById("safe-area"));
    const side = (name) => parseFloat(style.getPropertyValue("padding-" + name)) || 0;
    if (window.Module) Module.starhopSafeArea = [side("left"), side("top"), side("right"), side("bottom")];
  }
  window.addEventListener("resize", readSafeArea);
  window.addEventListener("orientationchange", readSafeArea);

  // --- the keyboard ---------------------------------------------------------------------
  // A phone shows its keyboard only for a focused input element, and only when it is
  // focused while a touch is going on: a touch on the game's text field focuses the page's
  // own field, whose typing goes to the game. It keeps one space, so that Backspace always
  // has something to take away; the keys stay with it, not with the game's key handling.
  const typing = document.getElementById("typing");
  const kept = " ";
  typing.value = kept;
  function onTextField(event) {
    if (!ready || !window.Module || !Module._starhop_text_field_at) return false;
    const at = event.changedTouches ? event.changedTouches[0] : event;
    const box = canvas.getBoundingClientRect();
    return Module._starhop_text_field_at(at.clientX - box.left, at.clientY - box.top) === 1;
  }
  for (const type of ["touchend", "mouseup"]) {
    canvas.addEventListener(type, (event) => {
      if (onTextField(event)) typing.focus({ preventScroll: true });
    });
  }
  // A word being composed (most phone keyboards compose) is passed on when it is done.
  function passOn() {
    if (!typing.value.startsWith(kept)) {
      Module._starhop_erase_letter();
    } else if (typing.value.length > kept.length) {
      Module.ccall("starhop_type", null, ["string"], [typing.value.slice(kept.length)]);
    }
    typing.value = kept;
  }
  typing.addEventListener("input", (event) => {
    if (!event.isComposing) passOn();
  });
  typing.addEventListener("compositionend", passOn);
  for (const type of ["keydown", "keypress", "keyup"]) {
    typing.addEventListener(type, (event) => {
      if (event.key === "Enter" && type === "keydown") typing.blur();
      if (event.key !== "Escape") event.stopPropagation();
    });
  }
  // The game takes the keyboard away (a press elsewhere, the window closing): so does the page.
  function followKeyboard() {
    if (document.activeElement === typing && ready && !Module._starhop_typing()) typing.blur();
    requestAnimationFrame(followKeyboard);
  }
  requestAnimationFrame(followKeyboard);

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
    mark("runtime ready");
    ready = true;
    readSafeArea();
    if (!headless) holdBackEntry();
    try {
      if (query.has("script")) Module.FS.writeFile("/tmp/script.json", await scriptText());
      const args = runnerArgs();
      const asked = args.indexOf("--lang");
      const language = asked >= 0 ? args[asked + 1] : Module.ccall("starhop_device_language", "string", [], []);
      const fontPath = Module.ccall("starhop_cjk_font_for", "string", ["string"], [language]);
      if (fontPath) {
        try {
          const font = new Uint8Array(await (await fetchCounted("fonts/cjk.ttf")).arrayBuffer());
          Module.FS.mkdirTree(fontPath.slice(0, fontPath.lastIndexOf("/")));
          Module.FS.writeFile(fontPath, font);
        } catch (error) {
          window.starhopLog.push("page: the CJK font did not come: " + error.message);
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
    locateFile: (name) => ofThisBuild(name),
    // The program streams in with its bytes counted; the assets' package tells its own.
    instantiateWasm: (imports, receive) => {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
          mark("program instantiated");
          receive(instance, module);
        }))
        .catch((error) => crash("the program did not load: " + error.message, error.stack));
      return {};
    },
    setStatus: (text) => {
      const bytes = /\((\d+)\/\d+\)/.exec(text);
      if (bytes) {
        received["starhop.data"] = Number(bytes[1]);
        showReceived();
      }
    },
    starhopToast: toast,
    starhopFirstFrame: () => {
      window.starhopTimes.firstFrameMs = performance.now();
      mark("first frame");
      linkIcon();
      fetchLater();
      keepForOffline();
    },
    starhopVibrate: vibrate,
    starhopKeepAwake: keepAwake,
    starhopShareRaceCode: shareRaceCode,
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

  const program = document.createElement("script");
  program.src = ofThisBuild("starhop.js");
  program.onerror = () => crash("the program did not load: starhop.js", "");
  document.body.appendChild(program);
})();
