// The game's page in headless Chromium as a phone shows it (390×844 points at three pixels a
// point, touch only, a phone's user agent), as the end-to-end player's driver: it touches
// where a person would (the DevTools protocol's touch events), presses the keys of a
// keyboard for the tap and back keys, takes screenshots and reads the page's trace.

import { mkdirSync, rmSync } from "node:fs";
import { appendFile, writeFile } from "node:fs/promises";
import path from "node:path";

import { launchBrowser, query, root, servePage } from "../web/support.mjs";
import { sleep } from "./player.mjs";

// Each page of a run keeps its screenshots and its trace (for whoever reads a failure) under
// its name.
const shotsOf = (name) => path.join(root, "build/e2e", name);
const traceOf = (name) => path.join(root, "build/e2e", `${name}-trace.jsonl`);
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const userAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/120.0.0.0 Mobile Safari/537.36";

export class BrowserGame {
  // The page on a fresh browser profile (so a first start), with more of the runner's
  // options in the query (e.g. { seed: 7 }).
  static async start(options = {}, name = "browser") {
    const game = new BrowserGame();
    await game.open(options, name);
    return game;
  }

  async open(options, name) {
    this.shotsDir = shotsOf(name);
    this.tracePath = traceOf(name);
    rmSync(this.shotsDir, { recursive: true, force: true });
    rmSync(this.tracePath, { force: true });
    mkdirSync(this.shotsDir, { recursive: true });
    this.site = await servePage();
    this.browser = await launchBrowser();
    const context = await this.browser.createBrowserContext();
    this.page = await context.newPage();
    this.errors = [];
    this.page.on("console", (message) => {
      if (message.type() === "error") this.errors.push(message.text());
    });
    this.page.on("pageerror", (error) => this.errors.push(String(error)));
    await this.page.setUserAgent(userAgent);
    await this.page.setViewport(phone);
    await this.page.goto(this.site.base + "index.html" + query({ trace: 1, lang: "English", ...options }));
    await this.page.waitForFunction(() => window.starhopTimes.firstFrameMs !== undefined,
      { timeout: 60000, polling: 100 });
    this.offset = 0;
    // The canvas's own pixels, which the game lays its interface out on, and where they
    // stand on the page in points.
    this.canvas = await this.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, left: box.left, top: box.top, cssWidth: box.width,
        cssHeight: box.height };
    });
  }

  get screen() {
    return { width: this.canvas.width, height: this.canvas.height };
  }

  async click({ x, y }) {
    const c = this.canvas;
    await this.page.touchscreen.tap(c.left + (x * c.cssWidth) / c.width, c.top + (y * c.cssHeight) / c.height);
  }

  // Two taps at the point, `gapMs` apart, as a quick finger taps twice: the touches go to
  // the page as they are made, without waiting for it to take the first, which it does
  // only between its frames.
  async doubleClick({ x, y }, gapMs) {
    const c = this.canvas;
    const point = { x: c.left + (x * c.cssWidth) / c.width, y: c.top + (y * c.cssHeight) / c.height };
    this.cdp ??= await this.page.createCDPSession();
    const tap = () => [
      this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] }),
      this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }),
    ];
    const first = tap();
    await sleep(gapMs);
    await Promise.all([...first, ...tap()]);
  }

  async key(name) {
    await this.page.keyboard.press({ space: "Space", escape: "Escape" }[name]);
  }

  async readTrace() {
    const lines = await this.page.evaluate((from) => window.starhopTrace.slice(from), this.offset);
    this.offset += lines.length;
    if (lines.length) await appendFile(this.tracePath, lines.map((line) => JSON.stringify(line) + "\n").join(""));
    return lines;
  }

  // The screenshot as the page shows it, and its pixels at one a point (`scale` of the
  // screen's), read back by the page itself: node has no PNG decoder of its own.
  async shot(name) {
    const file = path.join(this.shotsDir, `${name}.png`);
    const png = await this.page.screenshot({ type: "png" });
    await writeFile(file, png);
    this.lastShot = file;
    const { width, height, rgb } = await this.page.evaluate(async (data, size) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = size.width;
      canvas.height = size.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0, size.width, size.height);
      const pixels = context.getImageData(0, 0, size.width, size.height).data;
      let text = "";
      for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
      return { width: size.width, height: size.height, rgb: btoa(text) };
    }, Buffer.from(png).toString("base64"), { width: Math.round(this.canvas.cssWidth), height: Math.round(this.canvas.cssHeight) });
    return { width, height, rgb: Buffer.from(rgb, "base64"), scale: width / this.canvas.width, file };
  }

  describe() {
    return `browser: last screenshot ${this.lastShot ?? "none"}; trace ${this.tracePath}; ` +
      `console errors: ${JSON.stringify(this.errors)}`;
  }

  async stop() {
    await this.browser?.close();
    this.site?.server.close();
  }
}
