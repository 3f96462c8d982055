// Whether two builds of the page draw the same frames, pixel for pixel: the page runs on a
// clock of its own, every animation frame 1/60 s after the one before, so that a seeded run
// draws the same frames whatever the machine's speed; the canvas's pixels are read inside
// the frames listed and compared, for a few seeded runs (the start screen, a first start
// with the privacy window, Russian texts with coins, a race with a hop, a purchase in the
// shop). Exit 1 when a frame differs.
//
//     node tests/web/same-frames.mjs BEFORE_DIR [AFTER_DIR]   (AFTER_DIR: build/web/)

import path from "node:path";

import { launchBrowser, phone, playedBefore, query, servePage, waitFor, webDir } from "./support.mjs";

const [before, after = webDir] = process.argv.slice(2);
if (!before) {
  console.error("usage: node tests/web/same-frames.mjs BEFORE_DIR [AFTER_DIR]");
  process.exit(2);
}

const frames = [1, 2, 30, 90, 200];
const runs = {
  "start screen": { "memory-store": 1, set: playedBefore, seed: 3 },
  "first start": { "memory-store": 1, seed: 5 },
  "Russian, 600 coins": { "memory-store": 1, set: [...playedBefore, "CoinCountSaveKey=600"], seed: 7, lang: "Russian" },
  "a race and a hop": {
    "memory-store": 1, set: playedBefore, seed: 3,
    script: JSON.stringify([{ at: 0.5, press: "GameController.StartGame" }, { at: 2.5, tap: true }]),
  },
  "a purchase": {
    "memory-store": 1, set: [...playedBefore, "CoinCountSaveKey=600"], seed: 4,
    script: JSON.stringify([{ at: 0.3, press: "Window.Open" }, { at: 0.6, press: "SkinItem.BuyOrChoose", index: 1 }]),
  },
};

// The page's clock, and a digest of the canvas read in the game's own frames: emscripten's
// main loop, among the page's other animation frames.
function ownClock(frames) {
  let now = 0;
  performance.now = () => now;
  const animationFrame = window.requestAnimationFrame.bind(window);
  let drawn = 0;
  window.frameDigests = {};
  window.requestAnimationFrame = (callback) => animationFrame(() => {
    now += 1000 / 60;
    callback(now);
    const game = callback.name === "Browser_mainLoop_runner" && window.starhopTimes?.firstFrameMs !== undefined;
    if (!game || !frames.includes(++drawn)) return;
    const gl = Module.ctx;
    const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
    gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let digest = 0;
    for (const byte of pixels) digest = (Math.imul(digest, 31) + byte) | 0;
    window.frameDigests[drawn] = digest;
  });
}

async function digests(browser, dir) {
  const site = await servePage({}, { dir: path.resolve(dir) });
  const out = {};
  try {
    for (const [name, options] of Object.entries(runs)) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(phone);
      await page.evaluateOnNewDocument(ownClock, frames);
      await page.goto(site.base + "index.html" + query(options));
      await waitFor(page, (last) => window.frameDigests?.[last] !== undefined, frames.at(-1), 60000);
      out[name] = await page.evaluate(() => window.frameDigests);
      await context.close();
    }
  } finally {
    site.server.close();
  }
  return out;
}

const browser = await launchBrowser();
const [a, b] = [await digests(browser, before), await digests(browser, after)];
await browser.close();
let differ = 0;
for (const name of Object.keys(runs)) {
  const changed = frames.filter((frame) => a[name][frame] !== b[name][frame]);
  differ += changed.length;
  console.log(`${name}: ${changed.length === 0 ? "the same" : `frames ${changed.join(", ")} differ`} (frames ${frames.join(", ")})`);
}
process.exit(differ === 0 ? 0 : 1);
