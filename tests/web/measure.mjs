// The browser build's figures, printed, never asserted (speed is no test):
//   - the frame cost of a headless race in the page against the native runner, in one run;
//   - what a phone downloads before the first frame, compressed as a web server would;
//   - page open to the first drawn frame in headless Chromium, from a local server.
//
//     node tests/web/measure.mjs      (after scripts/test-web has built everything)

import { readFileSync } from "node:fs";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import {
  launchBrowser, nativeMs, openPage, playedBefore, query, servePage, waitFor, webDir,
} from "./support.mjs";

const race = { seed: 3, autoplay: 1, races: 3, set: playedBefore };
const oneFrame = { seed: 3, autoplay: 1, frames: 1, set: playedBefore };

function nativeArgs(options) {
  const args = ["--headless", "--memory-store"];
  for (const [key, value] of Object.entries(options)) {
    for (const one of Array.isArray(value) ? value : [value]) {
      args.push("--" + key);
      if (key !== "autoplay") args.push(String(one));
    }
  }
  return args;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The least of several runs: what the code costs when nothing else takes the processor.
function least(values) {
  return Math.min(...values);
}

const site = await servePage();
const browser = await launchBrowser();

async function pageRun(options) {
  const { page, context } = await openPage(browser, site.base, query({ headless: 1, "memory-store": 1, trace: 1, ...options }));
  await waitFor(page, () => window.starhopEnded !== null, undefined, 120000);
  const result = await page.evaluate(() => ({
    ms: window.starhopTimes.headlessMs, frames: window.starhopTrace.at(-1)?.frame ?? 0,
  }));
  await context.close();
  return result;
}

// The run's own cost less that of a run of one frame: session, scenes and start-up aside.
const pageFull = [];
const pageOne = [];
const nativeFull = [];
const nativeOne = [];
let raceFrames = 0;
for (let i = 0; i < 7; ++i) {
  const full = await pageRun(race);
  raceFrames = full.frames;
  pageFull.push(full.ms);
  pageOne.push((await pageRun(oneFrame)).ms);
  nativeFull.push(await nativeMs([...nativeArgs(race), "--trace", "/dev/null"]));
  nativeOne.push(await nativeMs([...nativeArgs(oneFrame), "--trace", "/dev/null"]));
}
const pageFrame = (least(pageFull) - least(pageOne)) / raceFrames;
const nativeFrame = (least(nativeFull) - least(nativeOne)) / raceFrames;
console.log(`frame cost of a headless race (${raceFrames} frames, traced, least of 7 runs each, alternating):` +
  ` page ${(pageFrame * 1000).toFixed(1)} µs, native ${(nativeFrame * 1000).toFixed(1)} µs,` +
  ` ${(pageFrame / nativeFrame).toFixed(2)}x`);

// What the page asks for before its first frame; the CJK font only for its languages.
let gzip = 0;
let brotli = 0;
let raw = 0;
const files = ["index.html", "starhop-page.js", "starhop.js", "starhop.wasm", "starhop.data"];
for (const name of files) {
  const bytes = readFileSync(path.join(webDir, name));
  raw += bytes.length;
  gzip += gzipSync(bytes, { level: 9 }).length;
  brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`  ${name}: ${(bytes.length / 1024).toFixed(0)} KiB`);
}
const mib = (n) => (n / (1 << 20)).toFixed(2) + " MiB";
console.log(`before the first frame: ${mib(raw)} as built, ${mib(gzip)} gzip, ${mib(brotli)} brotli` +
  ` (the CJK font, fetched only for Chinese, Japanese and Korean:` +
  ` ${mib(gzipSync(readFileSync(path.join(webDir, "fonts/cjk.ttf")), { level: 9 }).length)} gzip)`);

const opened = [];
for (let i = 0; i < 5; ++i) {
  const { page, context } = await openPage(browser, site.base, query({ "memory-store": 1, set: playedBefore }));
  await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
  opened.push(await page.evaluate(() => window.starhopTimes.firstFrameMs));
  await context.close();
}
console.log(`page open to first drawn frame, headless Chromium, local server, new profile each:` +
  ` median ${median(opened).toFixed(0)} ms of ${opened.map((ms) => ms.toFixed(0)).join(", ")}`);

await browser.close();
site.server.close();
