// The game's real window under a private Xvfb, driven by synthetic input of the X server
// (xdotool's XTest), as the end-to-end player's driver: it clicks and presses keys where
// a person would, takes screenshots of the screen (ImageMagick's import) and follows the
// game's trace file as the game writes it.

import { execFile, spawn } from "node:child_process";
import { closeSync, mkdirSync, openSync, readFileSync, readSync, rmSync } from "node:fs";
import path from "node:path";
import { promisify } from "node:util";

import { sleep } from "./player.mjs";
import { root } from "./ui_map.mjs";

const run = promisify(execFile);
export const gameBin = path.join(root, "build/bin/starhop");
// Screenshots go to build/e2e/NAME/, and the game's folder (its store, trace and stderr,
// left for whoever reads a failure) is build/e2e/NAME-run/, NAME being the run's own, so
// that two tests side by side keep apart.
const shotsOf = (name) => path.join(root, "build/e2e", name);
const runDirOf = (name) => path.join(root, "build/e2e", `${name}-run`);
// Debian's ImageMagick, by path: a `convert` earlier on PATH may be another program.
const convertBin = "/usr/bin/convert";
const importBin = "/usr/bin/import";

export const screen = { width: 540, height: 960 };

// An X server of our own on a free display number, the size of the game's window, so
// that the window fills it and screenshots of the screen are screenshots of the game.
async function startXvfb() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${screen.width}x${screen.height}x24`,
    "-nolisten", "tcp", "-noreset"], { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let errors = "";
  server.stderr.on("data", (chunk) => { errors += chunk; });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(":" + text.trim());
    });
    server.on("exit", (code) => reject(new Error(`Xvfb ended with ${code}: ${errors}`)));
  });
  return { server, display };
}

export class DesktopGame {
  // The game in its window on a fresh store in a folder of its own; `args` are more of
  // the game's options (e.g. --seed), `name` the folders' (default "desktop").
  static async start(args = [], name = "desktop") {
    const game = new DesktopGame();
    await game.open(args, name);
    return game;
  }

  async open(args, name) {
    this.shotsDir = shotsOf(name);
    rmSync(this.shotsDir, { recursive: true, force: true });
    rmSync(runDirOf(name), { recursive: true, force: true });
    mkdirSync(this.shotsDir, { recursive: true });
    mkdirSync(runDirOf(name), { recursive: true });
    this.dir = runDirOf(name);
    this.tracePath = path.join(this.dir, "trace.jsonl");
    this.x = await startXvfb();
    this.env = { ...process.env, DISPLAY: this.x.display, SDL_AUDIODRIVER: "dummy" };
    delete this.env.WAYLAND_DISPLAY;
    this.stderrPath = path.join(this.dir, "game.stderr");
    const err = openSync(this.stderrPath, "w");
    this.child = spawn(gameBin, ["--store", path.join(this.dir, "store.db"), "--trace", this.tracePath,
      "--lang", "English", "--size", `${screen.width}x${screen.height}`, ...args],
    { cwd: this.dir, env: this.env, stdio: ["ignore", err, err] });
    closeSync(err);
    this.exited = null;
    this.child.on("exit", (code, signal) => { this.exited = { code, signal }; });
    this.offset = 0;
    this.partial = "";
    this.window = await this.findWindow();
    // Without a window manager the focus follows the pointer; keys go to the window.
    await this.xdotool("windowfocus", "--sync", this.window);
    const { stdout } = await this.xdotool("getwindowgeometry", "--shell", this.window);
    const at = Object.fromEntries(stdout.trim().split("\n").map((line) => line.split("=")));
    this.origin = { x: Number(at.X), y: Number(at.Y) };
    if (Number(at.WIDTH) !== screen.width || Number(at.HEIGHT) !== screen.height)
      throw new Error(`the window is ${at.WIDTH}x${at.HEIGHT}, not ${screen.width}x${screen.height}`);
  }

  async findWindow() {
    for (let i = 0; i < 100; ++i) {
      if (this.exited) throw new Error(`the game ended at its start: ${this.stderr()}`);
      try {
        const { stdout } = await this.xdotool("search", "--onlyvisible", "--name", "^Starhop$");
        const id = stdout.trim().split("\n")[0];
        if (id) return id;
      } catch {
        // Not mapped yet.
      }
      await sleep(100);
    }
    throw new Error(`the game's window did not appear: ${this.stderr()}`);
  }

  xdotool(...args) {
    return run("xdotool", args.map(String), { env: this.env });
  }

  stderr() {
    try {
      return readFileSync(this.stderrPath, "utf8").split("\n").slice(-15).join("\n");
    } catch {
      return "";
    }
  }

  async click({ x, y }) {
    // No --sync: it waits for a move and hangs when the pointer is there already. The
    // server takes XTest's events in order, so the button goes down where it was moved.
    await this.xdotool("mousemove", Math.round(this.origin.x + x), Math.round(this.origin.y + y),
      "click", "--delay", "1", "1");
  }

  // Two clicks at the point, `gapMs` apart, as a quick double click.
  async doubleClick({ x, y }, gapMs) {
    await this.xdotool("mousemove", Math.round(this.origin.x + x), Math.round(this.origin.y + y),
      "click", "--repeat", "2", "--delay", Math.round(gapMs), "1");
  }

  async key(name) {
    await this.xdotool("key", { space: "space", escape: "Escape" }[name]);
  }

  async readTrace() {
    let fd;
    try {
      fd = openSync(this.tracePath, "r");
    } catch {
      return [];  // the window opens before the game writes its trace
    }
    const chunk = Buffer.alloc(1 << 16);
    let text = this.partial;
    for (;;) {
      const n = readSync(fd, chunk, 0, chunk.length, this.offset);
      if (n <= 0) break;
      this.offset += n;
      text += chunk.toString("utf8", 0, n);
    }
    closeSync(fd);
    const lines = text.split("\n");
    this.partial = lines.pop();
    return lines.filter((line) => line.startsWith("{")).map((line) => JSON.parse(line));
  }

  async shot(name) {
    const { stdout } = await run(importBin, ["-display", this.x.display, "-window", "root", "-depth", "8", "rgb:-"],
      { env: this.env, encoding: "buffer", maxBuffer: 1 << 24 });
    const file = path.join(this.shotsDir, `${name}.png`);
    await new Promise((resolve, reject) => {
      const convert = spawn(convertBin, ["-size", `${screen.width}x${screen.height}`, "-depth", "8", "rgb:-", file],
        { stdio: ["pipe", "ignore", "inherit"] });
      convert.on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`convert ended with ${code}`))));
      convert.stdin.end(stdout);
    });
    this.lastShot = file;
    return { width: screen.width, height: screen.height, rgb: stdout, file };
  }

  describe() {
    return `desktop: last screenshot ${this.lastShot ?? "none"}; trace ${this.tracePath}; ` +
      `the game ${this.exited ? `ended (${JSON.stringify(this.exited)})` : "runs"}; its stderr:\n${this.stderr()}`;
  }

  async stop() {
    if (this.child && !this.exited) {
      this.child.kill("SIGTERM");
      for (let i = 0; i < 50 && !this.exited; ++i) await sleep(50);
      if (!this.exited) this.child.kill("SIGKILL");
    }
    this.x?.server.kill("SIGTERM");
  }
}
