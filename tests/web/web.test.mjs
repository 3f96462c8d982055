// The game's browser build in Debian's headless Chromium, as a player and as QA use it:
// it loads and draws without a console error, its headless runner traces the same game
// as the native runner, progress survives a reload, a hidden page stands still, a touch
// hops, and the cross-promotion answer fails in the browser as it does on the desktop.
//
// Run by scripts/test-web, after the browser build (scripts/web --build-only) and the native
// runner and promo-server (build/bin/).

import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  busyShare, launchBrowser, nativeTrace, openPage, phone, playedBefore, query, root, screenshot,
  servePage, shotsDir, startPromo, waitFor,
} from "./support.mjs";

const raceScript = JSON.stringify([
  { at: 0.5, press: "GameController.StartGame" },
  ...Array.from({ length: 16 }, (_, i) => ({ at: 3 + i * 0.7, tap: true })),
]);

let browser;
let site;

before(async () => {
  // The same script for both runners: a file for the native one, served to the page.
  await mkdir(shotsDir, { recursive: true });
  await writeFile(path.join(shotsDir, "race.json"), raceScript);
  site = await servePage({ "race.json": raceScript });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

// The trace as both runners must agree on it: every line and field, frames and the clock's
// "t" included (the headless runner's clock is virtual, frame by frame). Developer-log texts
// name where the assets lie, the checkout's folder natively and /assets in the page: that
// part is read as /assets.
function comparable(lines) {
  return lines.map((line) =>
    line.ev === "log" ? { ...line, text: line.text.split(path.join(root, "assets")).join("/assets") } : line);
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (JSON.stringify(a[i]) !== JSON.stringify(b[i])) return { index: i, native: a[i], page: b[i] };
  }
  return null;
}

async function headlessPage(options, context) {
  const opened = await openPage(browser, site.base, query({ headless: 1, trace: 1, ...options }), { context });
  await waitFor(opened.page, () => window.starhopEnded !== null, undefined, 60000);
  const result = await opened.page.evaluate(() => ({
    code: window.starhopEnded, trace: window.starhopTrace, times: window.starhopTimes,
  }));
  return { ...opened, ...result };
}

describe("the page", () => {
  test("loads and draws the start screen without a console error", async () => {
    const { page, errors, context } = await openPage(
      browser, site.base, query({ "memory-store": 1, set: playedBefore }));
    await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
    await waitFor(page, () => window.starhop.clock() > 1);
    const { png } = await screenshot(page, "start.png");
    const shown = await busyShare(page, png);
    assert.ok(shown.busy > 0.2 && shown.colours > 50, `the start screen looks blank: ${JSON.stringify(shown)}`);
    assert.deepEqual(errors, []);
    assert.equal(await page.evaluate(() => window.starhopCrash), undefined);
    await context.close();
  });

  test("a touch presses the start button and, on the race, hops the player; the race is drawn", async () => {
    const { page, context } = await openPage(browser, site.base, query({
      "memory-store": 1, set: playedBefore, trace: 1,
    }));
    await waitFor(page, () => window.starhop.clock() > 1);
    const traced = (predicate) => page.evaluate(
      (source) => window.starhopTrace.filter(new Function("line", "return " + source)).length, predicate);
    // The start button sits at the middle of the start screen.
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    await waitFor(page, () => window.starhopTrace.some((line) => line.ev === "connect"));
    assert.equal(await traced('line.ev === "hop" && line.racer === "Player"'), 0,
      "the player hopped before any touch on the race");
    // The countdown may still hold the race; touch until it has begun.
    for (let i = 0; i < 40 && (await traced('line.ev === "hop" && line.racer === "Player"')) === 0; ++i) {
      await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    assert.ok((await traced('line.ev === "hop" && line.racer === "Player"')) > 0, "no touch made the player hop");
    await new Promise((resolve) => setTimeout(resolve, 300));
    const { png } = await screenshot(page, "race.png");
    const shown = await busyShare(page, png);
    assert.ok(shown.busy > 0.2 && shown.colours > 50, `the race looks blank: ${JSON.stringify(shown)}`);
    await context.close();
  });

  test("stands still, music included, while hidden or blurred, and goes on where it stood", async () => {
    const { page, context } = await openPage(browser, site.base, query({ "memory-store": 1, set: playedBefore }));
    await waitFor(page, () => window.starhop.clock() > 0.5);
    const setShown = (how) => page.evaluate((how) => {
      if (how === "hidden" || how === "visible") {
        Object.defineProperty(document, "visibilityState", { value: how, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      } else {
        window.dispatchEvent(new Event(how));
      }
    }, how);
    for (const [away, back] of [["hidden", "visible"], ["blur", "focus"]]) {
      await setShown(away);
      assert.equal(await page.evaluate(() => window.starhop.standing()), true, away);
      const stoodAt = await page.evaluate(() => window.starhop.clock());
      await new Promise((resolve) => setTimeout(resolve, 700));
      assert.equal(await page.evaluate(() => window.starhop.clock()), stoodAt, `the clock ran while ${away}`);
      const audio = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
      assert.notEqual(audio, "running", `the sound played on while ${away}`);
      await setShown(back);
      await waitFor(page, (at) => window.starhop.clock() > at + 0.2, stoodAt, 5000);
      // Resumed where it stood: no leap over the time away.
      assert.ok((await page.evaluate(() => window.starhop.clock())) < stoodAt + 0.6, `leapt after ${away}`);
    }
    await context.close();
  });

  test("a quit shows that the game has ended, and play again starts it anew", async () => {
    const { page, errors, context } = await openPage(browser, site.base, query({
      "memory-store": 1, set: playedBefore, script: JSON.stringify([{ at: 0.5, quit: true }]),
    }));
    await waitFor(page, () => document.getElementById("ended").classList.contains("shown"));
    assert.equal(await page.evaluate(() => window.starhopEnded), 0);
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the device language comes from the browser's list; only CJK languages fetch their font", async () => {
    const cases = [
      { tags: ["ru-RU", "en-US"], language: "Russian", font: false },
      { tags: ["de"], language: "German", font: false },
      { tags: ["xx-XX", "pt-BR"], language: "Portuguese", font: false },
      { tags: ["zh-Hant-TW"], language: "ChineseTraditional", font: true },
      { tags: ["zh-CN"], language: "ChineseSimplified", font: true },
      { tags: ["ja-JP"], language: "Japanese", font: true },
    ];
    for (const c of cases) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 300, height: 500 });
      await page.evaluateOnNewDocument((tags) => {
        Object.defineProperty(navigator, "languages", { get: () => tags });
      }, c.tags);
      const fonts = [];
      page.on("response", (answer) => {
        if (new URL(answer.url()).pathname === "/fonts/cjk.ttf") fonts.push(answer.status());
      });
      await page.goto(site.base + "index.html" + query({ "memory-store": 1, set: playedBefore }));
      await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
      const language = await page.evaluate(() => Module.ccall("starhop_device_language", "string", [], []));
      assert.equal(language, c.language, c.tags.join(","));
      assert.deepEqual(fonts, c.font ? [200] : [], c.tags.join(","));
      await context.close();
    }
  });

  test("a fatal error of the module shows a message and leaves a report that the next start names", async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(browser, site.base, query({ set: playedBefore }), { context });
    await waitFor(page, () => window.starhop.clock() > 0.5);
    // As the crash reporter's startReporting arms the page; no scene object of the race
    // starts crash reporting yet, on the desktop neither.
    await page.evaluate(() => Module.starhopArmCrashReports("starhop.crash."));
    // Memory wiped under the running game: its next step dies.
    await page.evaluate(() => Module.HEAPU8.fill(0));
    await waitFor(page, () => document.getElementById("crashed").classList.contains("shown"), undefined, 10000);
    const reports = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("starhop.crash.")));
    assert.equal(reports.length, 1, JSON.stringify(reports));
    assert.match(reports[0], /^starhop\.crash\.crash-\d{8}T\d{6}Z-\d+\.txt$/);
    const text = await page.evaluate((key) => localStorage.getItem(key), reports[0]);
    assert.match(text, /^starhop crash report\nsignal: abort \(.+\)\ntime: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\nbacktrace:\n/);

    await page.goto(site.base + "index.html");
    await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
    const log = await page.evaluate(() => window.starhopLog);
    assert.ok(log.some((line) => line.endsWith("crash reporting: report from an earlier run: " + reports[0])),
      JSON.stringify(log));
    await context.close();
  });

  test("a reload keeps the coins and the tutorial flag", async () => {
    const context = await browser.createBrowserContext();
    const race = { seed: 3, autoplay: 1, races: 1 };
    const first = await headlessPage({ ...race, set: playedBefore }, context);
    assert.equal(first.code, 0);
    const earned = first.trace.filter((line) => line.ev === "coins").at(-1)?.balance;
    assert.ok(earned > 0, "the first race earned no coins");

    const again = await headlessPage(race, context);
    assert.equal(again.code, 0);
    assert.ok(!again.trace.some((line) => line.ev === "tutorial"), "the lesson came back after a reload");
    assert.ok(!again.trace.some((line) => line.ev === "window" && /Privacy/.test(line.type)),
      "the privacy window came back after a reload");
    const balances = again.trace.filter((line) => line.ev === "coins").map((line) => line.balance);
    assert.ok(balances.length > 0 && balances[0] > earned, `coins after the reload: ${balances}`);
    const stored = await again.page.evaluate(() => ({
      coins: localStorage.getItem(Object.keys(localStorage).find((k) => /coin/i.test(k)) ?? ""),
      lesson: localStorage.getItem("starhop.settings.saveKey"),
    }));
    assert.equal(stored.lesson, "1");
    assert.equal(Number(stored.coins), balances.at(-1));
    await context.close();
  });

  test("a stored value that is no integer reads as its default, with a developer-log line", async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(browser, site.base, "", { context });
    await page.evaluate(() => localStorage.setItem("starhop.settings.saveKey", "one"));
    const run = await headlessPage({ frames: 2, set: ["PrivacyAgree_SaveKey=1"] }, context);
    // Said while the store opens, before the engine's trace listens: on stderr only.
    const log = await run.page.evaluate(() => window.starhopLog);
    assert.ok(log.some((line) => line.endsWith(
      'settings store: local storage entry "starhop.settings.saveKey" holds no 32-bit integer; it reads as its default')),
      JSON.stringify(log));
    assert.ok(run.trace.some((line) => line.ev === "tutorial"), "the lesson's flag did not read as unset");
    await context.close();
  });
});

describe("the page's headless runner", () => {
  const cases = [
    { name: "an autoplayed race", options: { seed: 3, autoplay: 1, races: 1, set: playedBefore } },
    { name: "a scripted race", options: { seed: 7, frames: 900, set: playedBefore }, script: "race.json" },
  ];
  for (const c of cases) {
    test(`${c.name} traces the same as the native runner`, async () => {
      const args = ["--headless", "--memory-store"];
      for (const [key, value] of Object.entries(c.options)) {
        for (const one of Array.isArray(value) ? value : [value]) {
          args.push("--" + key, ...(key === "autoplay" ? [] : [String(one)]));
        }
      }
      if (c.script) args.push("--script", path.join(shotsDir, c.script));
      const native = comparable(await nativeTrace(args));
      const page = await headlessPage({
        "memory-store": 1, ...c.options, ...(c.script ? { script: "extra/" + c.script } : {}),
      });
      assert.equal(page.code, 0);
      const inPage = comparable(page.trace);
      assert.ok(native.some((line) => line.ev === "hop"), "the race made no hop");
      assert.equal(firstDifference(native, inPage), null);
      await page.context.close();
    });
  }
});

// A race shared in the page and raced in the window's runner: the computer racers hop and
// die on the frames they did in the page, and the friend's ghost hops and finishes as the
// page's player did.
describe("a race code", () => {
  function racersSinceStart(trace) {
    const begun = trace.find((line) => line.ev === "connect").frame;
    return trace
      .filter((line) => (line.ev === "hop" || line.ev === "death") && line.racer !== "Player")
      .map((line) => [line.racer, line.ev, line.to ?? -1, line.frame - begun]);
  }

  test("made in the page is replayed natively: every computer racer's hop and the ghost's finish", async () => {
    const friend = { seed: 3, "shuffle-seed": 4, autoplay: 1, races: 1, set: [...playedBefore, "saveKey_winkatka=6"] };
    const args = ["--headless", "--memory-store", "--seed", "3", "--shuffle-seed", "4", "--autoplay", "--races", "1"];
    for (const one of friend.set) args.push("--set", one);
    const finish = (await nativeTrace(args)).find((line) => line.ev === "finish" && line.racer === "Player");
    const share = JSON.stringify([{ at: finish.t + 0.005, press: "Challenge.Share" }]);
    const page = await headlessPage({ "memory-store": 1, ...friend, script: share });
    assert.equal(page.code, 0);
    const made = page.trace.find((line) => line.ev === "race_code");
    assert.ok(made, "the page made no race code");
    await page.context.close();

    await writeFile(path.join(shotsDir, "start.json"), JSON.stringify([{ at: 0.5, press: "GameController.StartGame" }]));
    const raced = await nativeTrace([
      "--headless", "--memory-store", "--set", "saveKey=1", "--set", "PrivacyAgree_SaveKey=1", "--seed", "77",
      "--seconds", "20", "--script", path.join(shotsDir, "start.json"), "--race", made.code,
    ]);
    assert.deepEqual(racersSinceStart(raced), racersSinceStart(page.trace));
    const pageBegun = page.trace.find((line) => line.ev === "connect").frame;
    const pageFinish = page.trace.find((line) => line.ev === "finish" && line.racer === "Player");
    const ghostFinish = raced.find((line) => line.ev === "ghost" && line.what === "finish");
    assert.ok(ghostFinish, "the ghost never finished");
    assert.ok(Math.abs(ghostFinish.seconds - (pageFinish.frame - pageBegun) / 60) < 0.001,
      `the ghost finished at ${ghostFinish.seconds} s, the page's player ${(pageFinish.frame - pageBegun) / 60} s`);
  });
});

describe("the cross-promotion answer in the browser", () => {
  // As the desktop's tests of tools/promo-server: what the developer log says, and whether
  // the offer's picture was fetched.
  const cases = [
    { name: "an offer", args: [], logged: null },
    { name: "not JSON", args: ["--answer", "not-json"], logged: "cross-promotion: the offer is not JSON; nothing is shown" },
    { name: "the wrong shape", args: ["--answer", "wrong-shape"], logged: 'WWW Error: not an http or https address: ""' },
    { name: "missing keys", args: ["--answer", "missing-keys"], logged: 'WWW Error: not an http or https address: ""' },
    { name: "a huge answer", args: ["--answer", "huge"], logged: "WWW Error: the answer is larger than 1 MiB" },
    { name: "a slow answer", args: ["--answer", "slow", "--slow-seconds", "0.3"], logged: null },
    { name: "a server error", args: ["--answer", "server-error"], logged: "WWW Error: the server answered HTTP 500" },
    { name: "a picture that is none", args: ["--picture-answer", "not-image"], logged: "WWW Error: not a PNG or JPEG picture" },
    { name: "a corrupt picture", args: ["--picture-answer", "corrupt"], logged: "WWW Error: a damaged PNG picture" },
    { name: "an enormous picture", args: ["--picture-answer", "enormous"], logged: "WWW Error: the picture is 20000x20000 pixels" },
    { name: "a missing picture", args: ["--picture-answer", "missing"], logged: "WWW Error: the server answered HTTP 404" },
    { name: "a refused connection", args: [], refused: true, logged: "WWW Error: Failed to connect to 127.0.0.1" },
  ];
  for (const c of cases) {
    test(`${c.name}: the game plays on as on the desktop`, async () => {
      const promo = await startPromo(c.args);
      if (c.refused) promo.stop();
      try {
        const { page, context } = await openPage(browser, site.base, query({
          "memory-store": 1, set: playedBefore, trace: 1, "promo-url": promo.base,
        }));
        const fetched = [];
        page.on("response", (answer) => {
          if (answer.url().startsWith(promo.base)) fetched.push(`${new URL(answer.url()).pathname} ${answer.status()}`);
        });
        const wwwLines = () => page.evaluate(() => window.starhopTrace
          .filter((line) => line.ev === "log" && /^(WWW Error|cross-promotion: the offer)/.test(line.text))
          .map((line) => line.text));
        if (c.logged) {
          await waitFor(page, () => window.starhopTrace.some((line) =>
            line.ev === "log" && /^(WWW Error|cross-promotion: the offer)/.test(line.text)));
          const lines = await wwwLines();
          assert.equal(lines.length, 1, JSON.stringify(lines));
          assert.ok(lines[0].startsWith(c.logged), lines[0]);
        } else {
          for (let i = 0; i < 100 && !fetched.includes("/picture.png 200"); ++i) {
            await new Promise((resolve) => setTimeout(resolve, 50));
          }
          assert.ok(fetched.includes("/picture.png 200"), JSON.stringify(fetched));
          await new Promise((resolve) => setTimeout(resolve, 300));
          assert.deepEqual(await wwwLines(), []);
        }
        // Still playing.
        const at = await page.evaluate(() => window.starhop.clock());
        await waitFor(page, (t) => window.starhop.clock() > t + 0.1, at, 5000);
        assert.equal(await page.evaluate(() => window.starhopCrash), undefined);
        await context.close();
      } finally {
        promo.stop();
      }
    });
  }
});
