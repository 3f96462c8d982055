// What the browser tests share: the page served from build/web/ on a loopback port of
// their own, Debian's Chromium driven through puppeteer-core, the native runner and the
// local cross-promotion service.

import { execFile, spawn } from "node:child_process";
import { chmodSync, createReadStream, existsSync, mkdtempSync, statSync, writeFileSync } from "node:fs";
import { mkdir } from "node:fs/promises";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// The folder to serve: build/web/, or another build of the page named by STARHOP_WEB_DIR.
export const webDir = path.resolve(process.env.STARHOP_WEB_DIR ?? path.join(root, "build/web"));
export const shotsDir = path.join(root, "build/web-tests");
export const nativeBin = path.join(root, "build/bin/starhop");
export const promoBin = path.join(root, "build/bin/promo-server");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".ttf": "font/ttf",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".ogg": "audio/ogg",
};

// A folder of the page (build/web/ unless `dir` is given) as the page's origin, served as a
// real host should: every file revalidated by its tag; extra files (scripts) under /extra/.
// serve(dir) puts another build at the same address; `sent` counts the files' bytes sent;
// hold(prefix) keeps the files whose path starts so waiting until release().
export async function servePage(extra = {}, { dir = webDir } = {}) {
  let served = dir;
  const sent = { bytes: 0, files: 0 };
  let held = null;
  const waiting = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    if (held !== null && url.pathname.startsWith(held)) {
      waiting.push(() => server.emit("request", request, response));
      return;
    }
    if (url.pathname.startsWith("/extra/")) {
      const body = extra[url.pathname.slice("/extra/".length)];
      response.writeHead(body === undefined ? 404 : 200, { "Content-Type": "application/json" });
      response.end(body ?? "");
      return;
    }
    const file = path.join(served, path.normalize(url.pathname === "/" ? "/index.html" : url.pathname));
    if (!file.startsWith(served) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const { size, mtimeMs } = statSync(file);
    const tag = `"${size}-${Math.floor(mtimeMs)}"`;
    const headers = { "Cache-Control": "no-cache", ETag: tag };
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    response.writeHead(200, { ...headers, "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
    sent.bytes += size;
    sent.files += 1;
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    server,
    base: `http://127.0.0.1:${server.address().port}/`,
    sent,
    serve: (other) => {
      served = path.resolve(other);
    },
    hold: (prefix) => {
      held = prefix;
    },
    release: () => {
      held = null;
      for (const answer of waiting.splice(0)) answer();
    },
  };
}

// The chromium on PATH, or STARHOP_CHROMIUM.
export function chromiumPath() {
  if (process.env.STARHOP_CHROMIUM) return process.env.STARHOP_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (Debian's package chromium; or set STARHOP_CHROMIUM)");
}

// Chromium, every process of it on one core (taskset's -c): a script that starts it so,
// since its processes are forked by those it starts first.
function pinnedChromium(cpu) {
  const script = path.join(mkdtempSync(path.join(tmpdir(), "starhop-chromium-")), "chromium");
  writeFileSync(script, `#!/bin/sh\nexec taskset -c ${Number(cpu)} '${chromiumPath()}' "$@"\n`);
  chmodSync(script, 0o755);
  return script;
}

// `extraArgs`: switches of Chromium's own for one browser, V8's flags for one (measure.mjs);
// `cpu`: the one core it runs on (measure.mjs --cpu).
export async function launchBrowser(extraArgs = [], { cpu } = {}) {
  const args = [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", ...extraArgs,
  ];
  // Chromium refuses to start as root with its sandbox; our users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  // The page's service worker runs as it would without DevTools: one that the protocol has
  // attached to waits for it before it starts.
  const targetFilter = (target) => target.type() !== "service_worker";
  const executablePath = cpu === undefined ? chromiumPath() : pinnedChromium(cpu);
  return puppeteer.launch({ executablePath, headless: true, args, targetFilter });
}

// A phone's portrait screen at twice its pixel density, with touch.
export const phone = { width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// A page of its own (its own local storage) that records what the console says.
export async function openPage(browser, base, query, { context } = {}) {
  const owner = context ?? (await browser.createBrowserContext());
  const page = await owner.newPage();
  await page.setViewport(phone);
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("requestfailed", (request) => {
    errors.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
  });
  await page.goto(base + "index.html" + query);
  return { page, errors, context: owner };
}

export async function waitFor(page, predicate, arg, timeout = 30000) {
  await page.waitForFunction(predicate, { timeout, polling: 50 }, arg);
}

// The query of a run with the privacy window answered and the lesson done.
export function query(options) {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(options)) {
    for (const one of Array.isArray(value) ? value : [value]) search.append(key, String(one));
  }
  return "?" + search.toString();
}

export const playedBefore = ["saveKey=1", "PrivacyAgree_SaveKey=1"];

const run = promisify(execFile);

// The native runner's trace for the same options, as parsed lines.
export async function nativeTrace(args) {
  const { stdout } = await run(nativeBin, [...args, "--trace", "-"], { maxBuffer: 1 << 28 });
  return stdout.split("\n").filter((line) => line.startsWith("{")).map((line) => JSON.parse(line));
}

// The native runner's own time for the options, in milliseconds.
export async function nativeMs(args) {
  const began = process.hrtime.bigint();
  await run(nativeBin, args, { maxBuffer: 1 << 28 });
  return Number(process.hrtime.bigint() - began) / 1e6;
}

// tools/promo-server on a free loopback port; stop() ends it.
export async function startPromo(args) {
  const child = spawn(promoBin, ["--port", "0", ...args], { stdio: ["ignore", "pipe", "inherit"] });
  const base = await new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /listening on (http:\/\/\S+)/.exec(text);
      if (found) resolve(found[1]);
    });
    child.on("exit", (code) => reject(new Error(`promo-server ended with ${code}`)));
  });
  return { base, stop: () => child.kill("SIGTERM") };
}

// Share of pixels that differ from the picture's most common colour, read by the browser
// from the PNG of a screenshot.
export async function busyShare(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    let most = 0;
    let all = 0;
    for (const count of counts.values()) {
      most = Math.max(most, count);
      all += count;
    }
    return { busy: 1 - most / all, colours: counts.size };
  }, Buffer.from(png).toString("base64"));
}

export async function screenshot(page, name) {
  await mkdir(shotsDir, { recursive: true });
  const file = path.join(shotsDir, name);
  const png = await page.screenshot({ path: file });
  return { file, png };
}
