// The end-to-end player: it knows where the game is only from the trace (scene loads,
// windows opening and closing, ads shown and closed, deaths and finishes) and answers as a
// person would, by clicking or touching where the buttons are drawn and by pressing keys.
// A driver gives it the screen: the desktop window under Xvfb (desktop.test.mjs) or the
// page in headless Chromium (browser.test.mjs).
//
// A driver has:
//   click(point)    a pointer (a mouse click, a touch) at a point of the screen, in pixels
//   key(name)       "space" (the tap key) or "escape" (the back key), pressed and released
//   readTrace()     the trace lines that came since the last call, parsed
//   shot(name)      a picture of the screen: { width, height, rgb (3 bytes a pixel),
//                   scale (its pixels per screen pixel), file }, kept in build/e2e/
//   describe()      what to add to a failure: where its screenshots and trace are

import { centre } from "./ui_map.mjs";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const now = () => performance.now() / 1000;

// What the trace says about the game at this moment.
export class GameState {
  constructor() {
    this.lines = [];
    this.loads = 0;
    this.racesEnded = 0;
    this.quit = false;
    this.scene = null;
  }

  feed(line) {
    this.lines.push(line);
    const s = this.scene;
    switch (line.ev) {
      case "scene":
        if (s && s.started) ++this.racesEnded;
        ++this.loads;
        this.scene = {
          windows: [], ad: null, tutorial: false, step: -1, started: false, connected: false,
          hops: 0, deaths: 0, finished: false, continued: false, at: line,
        };
        break;
      case "window":
        if (line.state === "open") s.windows.push(line.type);
        else s.windows = s.windows.filter((type) => type !== line.type);
        if (line.type === "ConnectingWindow") s.started = true;
        if (line.type === "LastChance" && line.state === "close" && !s.finished) s.continued = true;
        break;
      case "ad":
        if (line.kind === "banner") break;
        if (line.what === "shown") s.ad = { kind: line.kind, service: line.service };
        if (line.what === "closed") s.ad = null;
        break;
      case "tutorial":
        s.tutorial = true;
        s.step = line.step;
        if (line.step >= 1) s.started = true;
        break;
      case "analytics":
        if (/^EV_START/.test(line.name)) s.started = true;
        break;
      case "connect":
        s.connected = true;
        break;
      case "hop":
        if (line.racer === "Player") ++s.hops;
        break;
      case "death":
        if (line.racer === "Player") ++s.deaths;
        break;
      case "finish":
        if (line.racer === "Player") s.finished = true;
        break;
      case "quit":
        this.quit = true;
        break;
    }
  }

  get topWindow() {
    return this.scene?.windows.at(-1) ?? null;
  }

  // Whether the race runs: started, connected outside the lesson, no window or ad up.
  get racing() {
    const s = this.scene;
    return Boolean(s && s.started && !s.ad && s.windows.length === 0 && !s.finished &&
      (s.tutorial ? s.step >= 1 : s.connected));
  }

  since(index) {
    return this.lines.slice(index);
  }
}

// Share of pixels whose colour differs clearly between two pictures of the same size,
// within a rectangle of the screen when one is given. A picture may have fewer pixels than
// the screen: `scale` of them a screen pixel.
export function differingShare(a, b, rect) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  const scale = a.scale ?? 1;
  const [x0, y0, w, h] = rect ? rect.map((v) => Math.round(v * scale)) : [0, 0, a.width, a.height];
  let differ = 0;
  let all = 0;
  for (let y = Math.max(0, y0); y < Math.min(a.height, y0 + h); y += 2) {
    for (let x = Math.max(0, x0); x < Math.min(a.width, x0 + w); x += 2) {
      const i = (y * a.width + x) * 3;
      const d = Math.abs(a.rgb[i] - b.rgb[i]) + Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) +
        Math.abs(a.rgb[i + 2] - b.rgb[i + 2]);
      if (d > 48) ++differ;
      ++all;
    }
  }
  return all ? differ / all : 0;
}

export class Player {
  // `map` is the UiMap for the driver's screen size.
  constructor(driver, map, { stuckSeconds = 20 } = {}) {
    this.driver = driver;
    this.map = map;
    this.game = new GameState();
    this.stuckSeconds = stuckSeconds;
    this.lastNews = now();
  }

  // Reads what the game has traced since the last look.
  async look() {
    const lines = await this.driver.readTrace();
    for (const line of lines) {
      this.game.feed(line);
      if (line.ev !== "log") this.lastNews = now();
      if (line.ev === "window" || line.ev === "scene" || (line.ev === "ad" && line.kind !== "banner"))
        this.screenChanged = now();
    }
    return lines;
  }

  // Whether a person would tap the race now: it runs, and what covered it went a moment ago.
  get mayTap() {
    return this.game.racing && now() - (this.screenChanged ?? 0) >= 0.3;
  }

  async press(handler, options) {
    await this.driver.click(centre(this.map.button(handler, options)));
  }

  async tick(field) {
    await this.driver.click(centre(this.map.toggle(field)));
  }

  async closeAd() {
    await this.driver.click(centre(this.map.adClose));
  }

  async tapRace() {
    await this.driver.click(this.map.racePoint);
  }

  failure(what) {
    const tail = this.game.lines.filter((line) => line.ev !== "log").slice(-25).map((line) => JSON.stringify(line)).join("\n");
    return new Error(`${what}\n${this.driver.describe()}\nthe trace's last lines:\n${tail}`);
  }

  // Looks at the trace until the condition on the game holds; between looks, `meanwhile`
  // may act (tap again, press again), as an impatient person does.
  async until(what, condition, { seconds = 15, meanwhile, every = 0.1 } = {}) {
    const began = now();
    for (;;) {
      await this.look();
      if (condition(this.game)) return;
      if (this.game.quit) throw this.failure(`the game quit while waiting for ${what}`);
      if (now() - began > seconds) throw this.failure(`waited ${seconds} s for ${what}`);
      if (meanwhile) await meanwhile(this.game, now() - began);
      await sleep(every * 1000);
    }
  }

  // Presses a button and waits for what it must do; presses again now and then if nothing
  // happens, as a person would when a button seems not to answer.
  async pressUntil(handler, what, condition, options = {}) {
    let pressedAt = -Infinity;
    await this.until(what, condition, {
      ...options,
      meanwhile: async (_, elapsed) => {
        if (elapsed - pressedAt >= (options.again ?? 1.5)) {
          pressedAt = elapsed;
          await this.press(handler, options);
        }
      },
    });
  }

  // Plays races one after the other until `count` have ended, answering every window and
  // ad on the way. The rhythm of taps, quick in most races and steady in some, makes the
  // racer die in most races and win some; every few deaths the last chance is taken with a
  // video. A game whose trace says nothing new for stuckSeconds, or a race that lasts past
  // raceSeconds, is stuck.
  async playRaces(count, { rhythms = [0.15, 0.15, 0.6], raceSeconds = 60, continueEvery = 10 } = {}) {
    const played = { races: 0, wins: 0, deaths: 0, continues: 0, interstitials: 0 };
    const target = this.game.racesEnded + count;
    let scene = null;
    let rhythm = rhythms[0];
    let raceBegan = 0;
    let lastAct = -Infinity;
    let lastTap = -Infinity;
    let deathsAnswered = 0;
    let ad = null;
    let ticked = false;
    while (this.game.racesEnded < target) {
      await this.look();
      const game = this.game;
      const s = game.scene;
      const t = now();
      if (game.quit) throw this.failure("the game quit in the middle of the races");
      if (t - this.lastNews > this.stuckSeconds)
        throw this.failure(`stuck: the trace said nothing new for ${this.stuckSeconds} s`);
      if (s !== scene) {
        if (scene?.finished) ++played.wins;
        scene = s;
        rhythm = rhythms[game.loads % rhythms.length];
        raceBegan = t;
        deathsAnswered = 0;
        ad = null;
        ticked = false;
      }
      if (t - raceBegan > raceSeconds) throw this.failure(`stuck: a race lasted more than ${raceSeconds} s`);
      // A person answers what came up once it has settled, and tries again if nothing
      // happened.
      const changed = this.screenChanged ?? 0;
      const patient = t - changed >= 0.3 && (t - lastAct >= 1.5 || changed > lastAct);
      if (s.ad) {
        if (s.ad !== ad) {
          ad = s.ad;
          if (ad.kind === "interstitial") ++played.interstitials;
        }
        // A video runs to its end; an interstitial is closed by its button or, every other
        // time, by the back key.
        if (s.ad.kind === "interstitial" && patient) {
          lastAct = t;
          if (played.interstitials % 2) await this.closeAd();
          else await this.driver.key("escape");
        }
      } else if (game.topWindow) {
        const top = game.topWindow;
        if (top === "LastChance" && s.deaths > deathsAnswered) {
          deathsAnswered = s.deaths;
          ++played.deaths;
          if (!s.continued && played.deaths % continueEvery === 1) {
            ++played.continues;
            lastAct = t + 2;  // the video is asked for; its card comes in a moment
            await this.press("LastChance.Continue");
          }
        } else if (patient) {
          lastAct = t;
          if (top === "PrivacyPolicy") {
            if (!ticked) await this.tick("PrivacyPolicy.AgreeTggl");
            ticked = true;
            await sleep(300);
            await this.press("PrivacyPolicy.Agree", { object: "Agree" });
          } else if (top === "Win") {
            await this.press("Win.Continue");
          } else if (top === "LastChance") {
            await this.press("LastChance.Restart");
          } else if (top === "Pause") {
            await this.press("Pause.Close");
          } else if (top !== "ConnectingWindow") {
            throw this.failure(`a window that the player never opens is up: ${top}`);
          }
        }
      } else if (!s.started) {
        if (patient) {
          lastAct = t;
          await this.press("GameController.StartGame");
        }
      } else if (this.mayTap && t - lastTap >= rhythm) {
        lastTap = t;
        await this.tapRace();
      }
      await sleep(40);
    }
    if (scene?.finished && scene !== this.game.scene) ++played.wins;
    played.races = count;
    return played;
  }
}
