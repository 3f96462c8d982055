// The page as a phone's app in Debian's headless Chromium: it is installable, loads with a
// bar of the bytes received, starts silent and plays the music once it comes, starts and
// plays offline after one visit, takes a new build whole at the next start, and does what a
// phone's app does (full screen on the first touch, the back gesture, vibration and a screen
// kept awake during a race).
//
// Run by scripts/test-web, after the browser build (scripts/web --build-only). The figures of
// the first visit and of an offline start are reported as the tests' diagnostics.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { appendFile, cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";

import {
  launchBrowser, nativeTrace, openPage, phone, playedBefore, query, root, servePage, startPromo, waitFor, webDir,
} from "./support.mjs";

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

const firstFrame = (page) => waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
// In the page: both pieces of music are in its file system. The sounds' folder is made by the
// first sound that comes, after the first frame.
const musicHasCome = () =>
  Module.FS.analyzePath("/assets/sounds").exists &&
  Module.FS.readdir("/assets/sounds").filter((n) => n.startsWith("music")).length === 2;

// Once the service worker of this build has kept it and serves the page.
async function keptForOffline(page) {
  await waitFor(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === "activated" && navigator.serviceWorker.controller !== null;
  });
}

async function headlessRace(page, base, options) {
  await page.goto(base + "index.html" + query({ headless: 1, trace: 1, seed: 3, autoplay: 1, races: 1, ...options }));
  await waitFor(page, () => window.starhopEnded !== null, undefined, 60000);
  return page.evaluate(() => ({ code: window.starhopEnded, trace: window.starhopTrace }));
}

// From now on window.loudest is the loudest sample that the page's sound output has played
// (its device opens in the frame after the first).
async function listenToTheSound(page) {
  await waitFor(page, () => Module.SDL2?.audio?.scriptProcessorNode !== undefined);
  return page.evaluate(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    const play = node.onaudioprocess;
    window.loudest = 0;
    node.onaudioprocess = (event) => {
      play(event);
      for (const sample of event.outputBuffer.getChannelData(0)) {
        window.loudest = Math.max(window.loudest, Math.abs(sample));
      }
    };
  });
}

const lastBalance = (trace) => trace.filter((line) => line.ev === "coins").at(-1)?.balance;

describe("the page as an app", () => {
  test("its manifest is valid and Chromium finds the page installable", async () => {
    const site = await servePage();
    try {
      // Chromium installs no app from a private window: the browser's own profile, left as found.
      const context = browser.defaultBrowserContext();
      const { page, errors } = await openPage(browser, site.base, query({ "memory-store": 1, set: playedBefore }), { context });
      await firstFrame(page);
      await keptForOffline(page);
      const cdp = await page.createCDPSession();
      const manifest = await cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, []);
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.display, "fullscreen");
      assert.equal(parsed.orientation, "portrait");
      const icons = parsed.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
      assert.deepEqual(icons, ["192x192 any", "192x192 maskable", "512x512 any", "512x512 maskable"]);
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      const type = await page.evaluate(async () => (await fetch("manifest.webmanifest")).headers.get("Content-Type"));
      assert.equal(type, "application/manifest+json");
      assert.deepEqual(errors, []);
      await page.evaluate(async () => {
        await (await navigator.serviceWorker.getRegistration()).unregister();
        for (const name of await caches.keys()) await caches.delete(name);
      });
      await page.close();
    } finally {
      site.server.close();
    }
  });

  test("the loading screen shows the bytes received; the game starts silent and plays the music once it comes", async () => {
    const site = await servePage();
    site.hold("/assets/sounds/");
    try {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      // About 3 MB a second: the program and its assets take a second or two.
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 20, downloadThroughput: 3e6, uploadThroughput: 1e6,
      });
      const shown = new Set();
      // When the page asks for the music, on its own clock.
      await page.evaluateOnNewDocument(() => {
        const fetchOf = window.fetch;
        window.musicAskedAt = [];
        window.fetch = (address, ...rest) => {
          if (String(address).includes("assets/sounds/")) window.musicAskedAt.push(performance.now());
          return fetchOf(address, ...rest);
        };
      });
      await page.goto(site.base + "index.html" + query({ "memory-store": 1, set: playedBefore }));
      while (!(await page.evaluate(() => window.starhopTimes?.firstFrameMs !== undefined))) {
        const text = await page.evaluate(() => document.getElementById("received")?.textContent);
        if (text) shown.add(text);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const musicAtFirstFrame = await page.evaluate(() =>
        window.musicAskedAt.filter((at) => at < window.starhopTimes.firstFrameMs).length);
      const bytes = [...shown].map((text) => /^([\d.]+) of ([\d.]+) MB$/.exec(text)).filter(Boolean);
      assert.ok(bytes.length >= 2, `the bar showed ${JSON.stringify([...shown])}`);
      const received = bytes.map((m) => Number(m[1]));
      assert.ok(received.some((mb) => mb > 0 && mb < Number(bytes[0][2])), JSON.stringify([...shown]));
      assert.equal(await page.evaluate(() => document.getElementById("loading").classList.contains("shown")), false);

      assert.equal(musicAtFirstFrame, 0, "the music was fetched before the first frame");
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
      });
      await listenToTheSound(page);
      await new Promise((resolve) => setTimeout(resolve, 700));
      assert.equal(await page.evaluate(() => window.loudest), 0, "a sound played before the music came");
      site.release();
      await waitFor(page, musicHasCome);
      await waitFor(page, () => window.loudest > 0.01, undefined, 5000);
      const log = await page.evaluate(() => window.starhopLog);
      assert.ok(!log.some((line) => /sound:|did not come/.test(line)), JSON.stringify(log));
      await context.close();
    } finally {
      site.server.close();
    }
  });

  test("with the music switched off the music that comes stays silent", async () => {
    const site = await servePage();
    site.hold("/assets/sounds/");
    try {
      const { page, errors, context } = await openPage(browser, site.base, query({
        "memory-store": 1, set: [...playedBefore, "AudioSettingsmusic=0"],
      }));
      await firstFrame(page);
      await listenToTheSound(page);
      site.release();
      await waitFor(page, musicHasCome);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.equal(await page.evaluate(() => window.loudest), 0);
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      site.server.close();
    }
  });

  test("after one visit it starts and plays a race with the network off, and keeps the coins", async (t) => {
    const site = await servePage();
    try {
      const { page, errors, context } = await openPage(browser, site.base, query({ set: playedBefore }));
      await firstFrame(page);
      await keptForOffline(page);
      const firstVisit = { ...site.sent };
      const online = await headlessRace(page, site.base, {});
      assert.equal(online.code, 0);
      const earned = lastBalance(online.trace);
      assert.ok(earned > 0, "the race online earned no coins");

      await page.setOfflineMode(true);
      const before = { ...site.sent };
      // The cross-promotion offer fails as a refused connection does, and the game plays on.
      const promo = await startPromo([]);
      try {
        await page.goto(site.base + "index.html" + query({ trace: 1, "promo-url": promo.base }));
        await firstFrame(page);
        await waitFor(page, () => window.starhopTrace.some((line) => line.ev === "log" && /^WWW Error/.test(line.text)));
      } finally {
        promo.stop();
      }
      const offlineFirstFrameMs = await page.evaluate(() => window.starhopTimes.firstFrameMs);
      const offer = await page.evaluate(() => window.starhopTrace.find((line) => line.ev === "log" && /^WWW Error/.test(line.text)).text);
      assert.ok(offer.startsWith("WWW Error: Failed to connect to 127.0.0.1"), offer);
      const at = await page.evaluate(() => window.starhop.clock());
      await waitFor(page, (t) => window.starhop.clock() > t + 0.5, at);
      const race = await headlessRace(page, site.base, {});
      assert.equal(race.code, 0);
      assert.ok(race.trace.some((line) => line.ev === "finish" || line.ev === "death"), "the race did not end");
      const balances = race.trace.filter((line) => line.ev === "coins").map((line) => line.balance);
      assert.ok(balances[0] >= earned, `coins offline: ${balances}, earned online: ${earned}`);
      assert.deepEqual(site.sent, before, "the offline start fetched from the server");
      assert.deepEqual(errors.filter((line) => !line.includes(promo.base) && !/ERR_INTERNET_DISCONNECTED/.test(line)), []);
      t.diagnostic(`first visit: ${firstVisit.bytes} bytes in ${firstVisit.files} files from the server`);
      t.diagnostic(`offline start: ${site.sent.bytes - before.bytes} bytes from the server, ` +
        `first frame after ${offlineFirstFrameMs.toFixed(0)} ms`);
      await context.close();
    } finally {
      site.server.close();
    }
  });

  test("after one visit a friend's link opens with the network off and builds the friend's race", async () => {
    // The friend's race, shared from the win window of the native runner.
    const friend = ["--headless", "--memory-store", "--seed", "3", "--autoplay", "--races", "1",
      "--set", "saveKey=1", "--set", "PrivacyAgree_SaveKey=1", "--set", "saveKey_winkatka=2"];
    const original = await nativeTrace(friend);
    const finish = original.find((line) => line.ev === "finish" && line.racer === "Player");
    const script = path.join(await mkdtemp(path.join(tmpdir(), "starhop-share-")), "share.json");
    await writeFile(script, JSON.stringify([{ at: finish.t + 0.005, press: "Challenge.Share" }]));
    const code = (await nativeTrace([...friend, "--script", script])).find((line) => line.ev === "race_code").code;
    const site = await servePage();
    // A browser of its own: after this offline start the shared browser was seen to lose the
    // three contexts that a later test opens side by side.
    const own = await launchBrowser();
    try {
      const { page } = await openPage(own, site.base, query({ set: playedBefore }));
      await firstFrame(page);
      await keptForOffline(page);
      await page.setOfflineMode(true);
      const before = { ...site.sent };
      await page.goto(site.base + "index.html" + query({ trace: 1 }) + "#race=" + code);
      await firstFrame(page);
      const trace = await page.evaluate(() => window.starhopTrace);
      assert.ok(trace.some((line) => line.ev === "toast" && line.text === "Your friend's race is next"),
        JSON.stringify(trace.filter((line) => line.ev === "toast")));
      const pathOf = (lines) => JSON.stringify(lines.find((line) => line.ev === "path").points);
      assert.equal(pathOf(trace), pathOf(original));
      assert.deepEqual(site.sent, before, "the link fetched from the server");
    } finally {
      await own.close();
      site.server.close();
    }
  });

  test("a new build at the same address is taken whole at the next start, and the old one's cache is deleted", async () => {
    // Build B: build A with its page script and program changed, stamped anew.
    const dirB = await mkdtemp(path.join(tmpdir(), "starhop-build-b-"));
    await cp(webDir, dirB, { recursive: true });
    await appendFile(path.join(dirB, "starhop-page.js"), '\nwindow.starhopPageOf = "B";\n');
    await appendFile(path.join(dirB, "starhop.js"), '\nwindow.starhopProgramOf = "B";\n');
    await promisify(execFile)("/usr/bin/python3", [path.join(root, "cmake/web-stamp.py"), dirB]);
    const stampOf = async (dir) => JSON.parse(
      /const build = (.*);/.exec(await readFile(path.join(dir, "service-worker.js"), "utf8"))[1]);
    const [a, b] = [await stampOf(webDir), await stampOf(dirB)];
    assert.notEqual(a.name, b.name);

    const site = await servePage();
    try {
      const { page, errors, context } = await openPage(browser, site.base, query({ "memory-store": 1, set: playedBefore }));
      await firstFrame(page);
      await keptForOffline(page);

      site.serve(dirB);
      // The next start still plays A, while B is fetched whole beside it and takes over; A
      // plays on with what it has.
      await page.goto(site.base + "index.html" + query({ "memory-store": 1, set: playedBefore }));
      await firstFrame(page);
      assert.equal(await page.evaluate(() => window.starhopBuild), a.name);
      await waitFor(page, async (name) => {
        const kept = await caches.keys();
        if (kept.length === 1 && kept[0] === "starhop-" + name) return true;
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration.waiting && !registration.installing) await registration.update();
        return false;
      }, b.name);
      const at = await page.evaluate(() => window.starhop.clock());
      await waitFor(page, (t) => window.starhop.clock() > t + 0.3, at);
      assert.equal(await page.evaluate(() => window.starhopPageOf), undefined);
      // The start after that plays B, and only B.
      await page.goto(site.base + "index.html" + query({ "memory-store": 1, set: playedBefore }));
      await waitFor(page, (name) => window.starhopBuild === name && window.starhopTimes.firstFrameMs !== undefined, b.name);
      const ran = await page.evaluate(async () => ({
        page: window.starhopPageOf, program: window.starhopProgramOf, caches: await caches.keys(),
      }));
      assert.deepEqual(ran, { page: "B", program: "B", caches: ["starhop-" + b.name] });
      // Every file kept is B's.
      const kept = await page.evaluate(async (name) => {
        const cache = await caches.open("starhop-" + name);
        const out = {};
        for (const request of await cache.keys()) {
          const bytes = await (await cache.match(request)).arrayBuffer();
          const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
          out[new URL(request.url).pathname.slice(1)] = Array.from(digest, (x) => x.toString(16).padStart(2, "0")).join("");
        }
        return out;
      }, b.name);
      const expected = Object.fromEntries(Object.entries(b.files).filter(([name]) => !b.onDemand.includes(name)));
      assert.deepEqual(kept, expected);
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      site.server.close();
      await rm(dirB, { recursive: true, force: true });
    }
  });
});

describe("the page's phone habits", () => {
  let site;
  before(async () => {
    site = await servePage();
  });
  after(() => site?.server.close());

  test("the first touch, not a click, makes the page full screen, which a browser allows only then", async () => {
    // A browser of its own: headless Chromium's window stays full screen past its page.
    const own = await launchBrowser();
    for (const how of ["click", "touch"]) {
      const { page, errors, context } = await openPage(own, site.base, query({ "memory-store": 1, set: playedBefore }));
      await waitFor(page, () => window.starhop.clock() > 0.5);
      const fullScreen = () => page.evaluate(() => document.fullscreenElement === document.documentElement);
      assert.equal(await fullScreen(), false);
      // An empty spot of the start screen.
      const [x, y] = [phone.width * 0.1, phone.height * 0.4];
      if (how === "touch") {
        await page.touchscreen.tap(x, y);
        await waitFor(page, () => document.fullscreenElement !== null, undefined, 5000);
      } else {
        await page.mouse.click(x, y);
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.equal(await fullScreen(), false);
      }
      assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running", how);
      assert.deepEqual(errors, [], how);
      await context.close();
    }
    await own.close();
  });

  test("the back gesture on the start screen is the back key: the game ends, and the page stays", async () => {
    const ends = {};
    for (const how of ["back key", "back gesture"]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto("about:blank");
      await page.goto(site.base + "index.html" + query({ "memory-store": 1, set: playedBefore, trace: 1 }));
      await waitFor(page, () => window.starhop.clock() > 0.5);
      if (how === "back key") {
        await page.keyboard.press("Escape");
      } else {
        await page.evaluate(() => history.back());
      }
      await waitFor(page, () => window.starhopEnded !== null);
      ends[how] = await page.evaluate(() => ({
        code: window.starhopEnded,
        ended: document.getElementById("ended").classList.contains("shown"),
        quits: window.starhopTrace.filter((line) => line.ev === "quit").length,
        address: location.pathname,
      }));
      await context.close();
    }
    assert.deepEqual(ends["back gesture"], ends["back key"]);
    assert.deepEqual(ends["back key"], { code: 0, ended: true, quits: 1, address: "/index.html" });
  });

  // The browser's vibration and wake lock replaced by recorders, or taken away.
  function stubbedPhone(has) {
    window.phoneCalls = [];
    const record = (call) => window.phoneCalls.push(call);
    if (has) {
      Object.defineProperty(navigator, "vibrate", { value: (ms) => { record(`vibrate ${ms}`); return true; } });
      Object.defineProperty(navigator, "wakeLock", {
        value: {
          request: async (type) => {
            record(`wake lock ${type}`);
            const lock = new EventTarget();
            lock.release = async () => {
              record("wake lock released");
              lock.dispatchEvent(new Event("release"));
            };
            return lock;
          },
        },
      });
    } else {
      Object.defineProperty(navigator, "vibrate", { value: undefined });
      Object.defineProperty(navigator, "wakeLock", { value: undefined });
    }
  }

  // The start button pressed a while after the page is seen to run, so that nothing is asked
  // for before the race.
  const race = JSON.stringify([
    { at: 1.5, press: "GameController.StartGame" },
    ...Array.from({ length: 8 }, (_, i) => ({ at: 5 + i * 0.5, tap: true })),
  ]);

  const cases = [
    { name: "with the sound on", has: true, sound: 1, buzzes: true },
    { name: "with the sound off", has: true, sound: 0, buzzes: false },
    { name: "on a browser without them", has: false, sound: 1, buzzes: false },
  ];

  async function playRace(own, c) {
    const context = await own.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(stubbedPhone, c.has);
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(site.base + "index.html" + query({
      "memory-store": 1, set: [...playedBefore, `AudioSettingssound=${c.sound}`], trace: 1, seed: 5, script: race,
    }));
    await waitFor(page, () => window.starhop.clock() > 0.3);
    const beforeRace = await page.evaluate(() => window.phoneCalls);
    await waitFor(page, () => window.starhop.clock() > 9, undefined, 40000);
    const { calls, trace } = await page.evaluate(() => ({ calls: window.phoneCalls, trace: window.starhopTrace }));
    await context.close();
    return { beforeRace, calls, trace, errors };
  }

  // The three races side by side: each takes ten seconds of the page's own clock.
  test("a race asks for vibration on the player's hops and death and for a screen kept awake, the sound switch governing vibration", async () => {
    // A browser of its own, as the full-screen test has: the shared one was seen, under load,
    // to lose its session between the back-gesture test and these three contexts.
    const own = await launchBrowser();
    let races;
    try {
      races = await Promise.all(cases.map((c) => playRace(own, c)));
    } finally {
      await own.close();
    }
    for (const [i, c] of cases.entries()) {
      const { beforeRace, calls, trace, errors } = races[i];
      assert.deepEqual(beforeRace, [], `${c.name}: asked for before the race`);
      const hops = trace.filter((line) => line.ev === "hop" && line.racer === "Player").length;
      const deaths = trace.filter((line) => line.ev === "death" && line.racer === "Player").length;
      assert.ok(hops > 0, `${c.name}: the player never hopped`);
      const expected = [];
      if (c.has) expected.push("wake lock screen");
      if (c.buzzes) {
        for (let n = 0; n < hops; ++n) expected.push("vibrate 15");
        for (let n = 0; n < deaths; ++n) expected.push("vibrate 200");
      }
      assert.deepEqual([...calls].sort(), expected.sort(), c.name);
      assert.deepEqual(errors, [], c.name);
    }
  });
});
