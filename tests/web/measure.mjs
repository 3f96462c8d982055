// The browser build's figures, printed, never asserted (speed is no test):
//   - the frame cost of a long untraced headless run in the page against the native runner,
//     each timing its own frames inside its own process (the runner's --frame-time);
//   - what a phone downloads before the first frame, compressed as a web server would;
//   - page open to the first drawn frame in headless Chromium, from a local server.
//
//     node tests/web/measure.mjs      (after scripts/test-web has built everything)

import { execFile } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import {
  launchBrowser, nativeBin, openPage, playedBefore, query, servePage, waitFor, webDir,
} from "./support.mjs";

// Twenty races, the same on both sides: the shuffle of the later races follows a seed too.
const race = { seed: 3, "shuffle-seed": 3, autoplay: 1, races: 20, "frame-time": 1, set: playedBefore };
const flags = new Set(["autoplay", "frame-time"]);

function nativeArgs(options) {
  const args = ["--headless", "--memory-store"];
  for (const [key, value] of Object.entries(options)) {
    for (const one of Array.isArray(value) ? value : [value]) {
      args.push("--" + key);
      if (!flags.has(key)) args.push(String(one));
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

// "starhop: 12906 frames took 51.234 ms, 3.970 us a frame", as --frame-time prints it.
function frameTime(text, where) {
  const found = /(\d+) frames took ([\d.]+) ms/.exec(text);
  if (!found) throw new Error(`${where} printed no frame time:\n${text}`);
  return { frames: Number(found[1]), us: (Number(found[2]) * 1000) / Number(found[1]) };
}

const site = await servePage();
const browser = await launchBrowser();

async function pageRun(options) {
  const { page, context } = await openPage(browser, site.base, query({ headless: 1, "memory-store": 1, ...options }));
  await waitFor(page, () => window.starhopEnded !== null, undefined, 300000);
  const log = await page.evaluate(() => window.starhopLog.join("\n"));
  await context.close();
  return frameTime(log, "the page");
}

async function nativeRun(options) {
  const { stderr } = await promisify(execFile)(nativeBin, nativeArgs(options), { maxBuffer: 1 << 28 });
  return frameTime(stderr, "the native runner");
}

const pageUs = [];
const nativeUs = [];
let frames = 0;
for (let i = 0; i < 7; ++i) {
  const inPage = await pageRun(race);
  const native = await nativeRun(race);
  if (inPage.frames !== native.frames) throw new Error(`the page ran ${inPage.frames} frames, the runner ${native.frames}`);
  frames = native.frames;
  pageUs.push(inPage.us);
  nativeUs.push(native.us);
}
const us = (n) => n.toFixed(2) + " µs";
console.log(`frame cost of ${frames} untraced headless frames (20 races), timed inside each process, 7 alternating runs:` +
  ` page ${us(least(pageUs))} least, ${us(median(pageUs))} median; native ${us(least(nativeUs))} least,` +
  ` ${us(median(nativeUs))} median; ${(least(pageUs) / least(nativeUs)).toFixed(2)}x least,` +
  ` ${(median(pageUs) / median(nativeUs)).toFixed(2)}x median`);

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
