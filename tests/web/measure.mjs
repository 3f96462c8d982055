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
//     node tests/web/measure.mjs [--cpu N] [--compare DIR]
//                                     (after scripts/test-web has built everything)
//
// --cpu N runs Chromium (every process of it), the native runner, the desktop start and this
// script itself on core N alone, so that nothing else on the machine comes between; without
// it they run wherever the system puts them. --compare DIR times the first frame of another
// build of the page (a folder as build/web/ is) too, its opens interleaved with this one's.
// STARHOP_WEB_DIR measures another build of the page; STARHOP_MEASURE_RACES and
// STARHOP_MEASURE_RUNS change the length of the frame runs and how many there are,
// STARHOP_MEASURE_OPENS how many times the page is opened for its first frame.

import { execFile, execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import {
  launchBrowser, nativeBin, openPage, playedBefore, query, servePage, waitFor, webDir,
} from "./support.mjs";

const run = promisify(execFile);

function option(name) {
  const at = process.argv.indexOf(name);
  if (at < 0) return undefined;
  const value = process.argv[at + 1];
  if (value === undefined) throw new Error(`${name} needs a value`);
  return value;
}
const cpu = option("--cpu");
const compareDir = option("--compare");
if (cpu !== undefined) {
  if (!/^\d+$/.test(cpu)) throw new Error(`--cpu takes a core's number, not ${cpu}`);
  // Every thread of this script: the page's server among them.
  execFileSync("taskset", ["-a", "-p", "-c", cpu, String(process.pid)], { stdio: "ignore" });
}
// A program and its arguments, on the core asked for.
const pinned = (program, args) => (cpu === undefined ? [program, args] : ["taskset", ["-c", cpu, program, ...args]]);
const where = cpu === undefined ? "" : `, on core ${cpu}`;

// A hundred races, the same on both sides: the shuffle of the later races follows a seed too.
// Long enough that the first race's start, with its first reads of every file, weighs little.
const races = Number(process.env.STARHOP_MEASURE_RACES ?? 100);
const runs = Number(process.env.STARHOP_MEASURE_RUNS ?? 7);
const opens = Number(process.env.STARHOP_MEASURE_OPENS ?? 11);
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
// Each run in a browser of its own, closed before the native run beside it: a closing page
// goes on taking the processor for a second or two (its renderer freeing what the run
// held), which on one core made the native run after it half as slow again.
async function pageRun(options) {
  const warmed = await launchBrowser(["--js-flags=--no-liftoff --no-wasm-tier-up --no-wasm-lazy-compilation"], { cpu });
  const { page } = await openPage(warmed, site.base, query({ headless: 1, "memory-store": 1, ...options }));
  await waitFor(page, () => window.starhopEnded !== null, undefined, 300000);
  const log = await page.evaluate(() => window.starhopLog.join("\n"));
  await warmed.close();
  return frameTime(log, "the page");
}

async function nativeRun(options) {
  const { stderr } = await run(...pinned(nativeBin, nativeArgs(options)), { maxBuffer: 1 << 28 });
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
const us = (n) => n.toFixed(2) + " µs";
console.log(`frame cost of ${frames} untraced headless frames (${races} races), timed inside each process, ${runs} alternating runs${where}:` +
  ` page ${us(least(pageUs))} least, ${us(median(pageUs))} median; native ${us(least(nativeUs))} least,` +
  ` ${us(median(nativeUs))} median; ${(least(pageUs) / least(nativeUs)).toFixed(2)}x least,` +
  ` ${(median(pageUs) / median(nativeUs)).toFixed(2)}x median, ${median(ratios).toFixed(2)}x median of the pairs` +
  ` (${ratios.map((ratio) => ratio.toFixed(2)).join(", ")})`);

const browser = await launchBrowser([], { cpu });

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

// The page opened for its first frame, and when each step of its start was done, from the
// marks "starhop: ..." on its performance timeline, in milliseconds from the page's opening.
async function firstFrame(base) {
  const { page, context } = await openPage(browser, base, query({ "memory-store": 1, set: playedBefore }));
  await waitFor(page, () => window.starhopTimes.firstFrameMs !== undefined);
  const opened = await page.evaluate(() => ({
    ms: window.starhopTimes.firstFrameMs,
    steps: performance.getEntriesByType("mark").filter((mark) => mark.name.startsWith("starhop: "))
      .map((mark) => [mark.name.slice("starhop: ".length), mark.startTime]),
  }));
  await context.close();
  return opened;
}

// Interleaved with the build compared, after an untimed open: the browser's own start
// is no page's.
const builds = [{ name: path.relative(process.cwd(), webDir) || webDir, base: site.base, opened: [] }];
if (compareDir !== undefined) {
  const other = await servePage({}, { dir: path.resolve(compareDir) });
  builds.push({ name: compareDir, base: other.base, opened: [], server: other.server });
}
await firstFrame(site.base);
for (let i = 0; i < opens; ++i) {
  for (const build of builds) build.opened.push(await firstFrame(build.base));
}
for (const build of builds) {
  const ms = build.opened.map((opened) => opened.ms);
  console.log(`page open to first drawn frame (${build.name}), headless Chromium, local server, new profile each,` +
    ` ${opens} opens${builds.length > 1 ? " interleaved" : ""}${where}: ${least(ms).toFixed(0)} ms least,` +
    ` ${median(ms).toFixed(0)} ms median, of ${ms.map((one) => one.toFixed(0)).join(", ")}`);
  const steps = new Map();
  for (const opened of build.opened) {
    for (const [step, at] of opened.steps) steps.set(step, [...(steps.get(step) ?? []), at]);
  }
  console.log("  each step of the start done, median ms from the opening: " +
    [...steps].map(([step, at]) => `${step} ${median(at).toFixed(0)}`).join(", "));
  build.server?.close();
}

await browser.close();
site.server.close();

// The desktop window's start on a machine without a graphics card, this one under Xvfb:
// the peak memory that /usr/bin/time reports and the first frame that the log tells of.
const desktop = { rss: [], first: [] };
let renderer = "";
for (let i = 0; i < 5; ++i) {
  const { stderr } = await run(...pinned("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/time", "-v",
    nativeBin, "--memory-store", "--frames", "1"]));
  const rss = /Maximum resident set size \(kbytes\): (\d+)/.exec(stderr);
  const first = /the first frame is shown ([\d.]+) s/.exec(stderr);
  if (!rss || !first) throw new Error(`the window's start printed no peak memory or first frame:\n${stderr}`);
  desktop.rss.push(Number(rss[1]) / 1024);
  desktop.first.push(Number(first[1]));
  renderer = /window: drawing with ([^\n]+)/.exec(stderr)?.[1] ?? renderer;
}
const mibs = (n) => n.toFixed(1) + " MiB";
console.log(`desktop start under Xvfb, ${renderer || "renderer not logged"}, 5 runs${where}:` +
  ` peak memory ${mibs(least(desktop.rss))} least, ${mibs(median(desktop.rss))} median;` +
  ` first frame ${least(desktop.first).toFixed(2)} s least, ${median(desktop.first).toFixed(2)} s median`);
