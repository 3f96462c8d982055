// The browser build's figures and the desktop start's, printed, never asserted (speed is
// no test):
//   - the frame cost of a long untraced headless run in the page against the native runner,
//     each timing its own frames inside its own process (the runner's --frame-time);
//   - what a phone downloads before the first frame (what the page fetched before it, as
//     the browser recorded), compressed as a web server would;
//   - page open to the first drawn frame in headless Chromium, from a local server;
//   - the desktop window's start under Xvfb, a machine without a graphics card: its peak
//     memory and the time to its first frame (the developer log's line), and the renderer.
//
//     node tests/web/measure.mjs      (after scripts/test-web has built everything)
//
// STARHOP_WEB_DIR measures another build of the page; STARHOP_MEASURE_RACES and
// STARHOP_MEASURE_RUNS change the length of the frame runs and how many there are.

import { execFile } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import {
  launchBrowser, nativeBin, openPage, playedBefore, query, servePage, waitFor, webDir,
} from "./support.mjs";

const run = promisify(execFile);

// A hundred races, the same on both sides: the shuffle of the later races follows a seed too.
// Long enough that the first race's start, with its first reads of every file, weighs little.
const races = Number(process.env.STARHOP_MEASURE_RACES ?? 100);
const runs = Number(process.env.STARHOP_MEASURE_RUNS ?? 7);
const race = { seed: 3, "shuffle-seed": 3, autoplay: 1, races, "frame-time": 1, set: playedBefore };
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
// Warmed: Chromium first runs WebAssembly through its quick baseline compiler and swaps in
// the optimised code function by function as it gets hot, which takes longer than a short
// run lasts. Compiled optimised before main, the page runs the code that a player's
// page runs after its first seconds, as the native runner runs its compiled code.
const warmed = await launchBrowser(["--js-flags=--no-liftoff --no-wasm-tier-up --no-wasm-lazy-compilation"]);

async function pageRun(options) {
  const { page, context } = await openPage(warmed, site.base, query({ headless: 1, "memory-store": 1, ...options }));
  await waitFor(page, () => window.starhopEnded !== null, undefined, 300000);
  const log = await page.evaluate(() => window.starhopLog.join("\n"));
  await context.close();
  return frameTime(log, "the page");
}

async function nativeRun(options) {
  const { stderr } = await run(nativeBin, nativeArgs(options), { maxBuffer: 1 << 28 });
  return frameTime(stderr, "the native runner");
}

// Alternating, and each page run set against the native run beside it: the machine's load
// comes and goes over seconds, and a pair shares it.
const pageUs = [];
const nativeUs = [];
const ratios = [];
let frames = 0;
for (let i = 0; i < runs; ++i) {
  const inPage = await pageRun(race);
  const native = await nativeRun(race);
  if (inPage.frames !== native.frames) throw new Error(`the page ran ${inPage.frames} frames, the runner ${native.frames}`);
  frames = native.frames;
  pageUs.push(inPage.us);
  nativeUs.push(native.us);
  ratios.push(inPage.us / native.us);
}
await warmed.close();
const us = (n) => n.toFixed(2) + " µs";
console.log(`frame cost of ${frames} untraced headless frames (${races} races), timed inside each process, ${runs} alternating runs:` +
  ` page ${us(least(pageUs))} least, ${us(median(pageUs))} median; native ${us(least(nativeUs))} least,` +
  ` ${us(median(nativeUs))} median; ${(least(pageUs) / least(nativeUs)).toFixed(2)}x least,` +
  ` ${(median(pageUs) / median(nativeUs)).toFixed(2)}x median, ${median(ratios).toFixed(2)}x median of the pairs`);

const browser = await launchBrowser();

// What the page asked for before its first frame, as the browser's own record of its
// fetches tells (the page's icon among them), each file compressed as a web server would;
// the CJK font is fetched only for its languages.
async function fetchedBeforeFirstFrame() {
  const { page, context } = await openPage(browser, site.base, query({ "memory-store": 1, set: playedBefore }));
  await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
  const names = await page.evaluate(() => {
    const before = performance.getEntriesByType("resource").filter(
      (entry) => entry.startTime < window.starhopTimes.firstFrameMs);
    return [location.href, ...before.map((entry) => entry.name)].map((url) => new URL(url).pathname.slice(1) || "index.html");
  });
  await context.close();
  return [...new Set(names)];
}

let gzip = 0;
let brotli = 0;
let raw = 0;
const files = await fetchedBeforeFirstFrame();
for (const name of files) {
  if (!existsSync(path.join(webDir, name))) {
    console.log(`  ${name}: not in the build (the server answered 404)`);
    continue;
  }
  const bytes = readFileSync(path.join(webDir, name));
  raw += bytes.length;
  gzip += gzipSync(bytes, { level: 9 }).length;
  brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`  ${name}: ${(bytes.length / 1024).toFixed(0)} KiB, ${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KiB gzip`);
}
const mib = (n) => (n / (1 << 20)).toFixed(2) + " MiB";
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log(`before the first frame, ${files.length} files: ${mib(raw)} as built, ${mib(gzip)} (${mb(gzip)}) gzip,` +
  ` ${mib(brotli)} brotli (the CJK font, fetched only for Chinese, Japanese and Korean:` +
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

// The desktop window's start on a machine without a graphics card, this one under Xvfb:
// the peak memory that /usr/bin/time reports and the first frame that the log tells of.
const desktop = { rss: [], first: [] };
let renderer = "";
for (let i = 0; i < 5; ++i) {
  const { stderr } = await run("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/time", "-v",
    nativeBin, "--memory-store", "--frames", "1"]);
  const rss = /Maximum resident set size \(kbytes\): (\d+)/.exec(stderr);
  const first = /the first frame is shown ([\d.]+) s/.exec(stderr);
  if (!rss || !first) throw new Error(`the window's start printed no peak memory or first frame:\n${stderr}`);
  desktop.rss.push(Number(rss[1]) / 1024);
  desktop.first.push(Number(first[1]));
  renderer = /window: drawing with ([^\n]+)/.exec(stderr)?.[1] ?? renderer;
}
const mibs = (n) => n.toFixed(1) + " MiB";
console.log(`desktop start under Xvfb, ${renderer || "renderer not logged"}, 5 runs:` +
  ` peak memory ${mibs(least(desktop.rss))} least, ${mibs(median(desktop.rss))} median;` +
  ` first frame ${least(desktop.first).toFixed(2)} s least, ${median(desktop.first).toFixed(2)} s median`);
