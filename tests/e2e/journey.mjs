// A new player's first start, step by step, as a person plays it: the privacy window
// (tick the box, Agree), the lesson race won, Continue, the interstitial closed by its
// button, the second race with the connecting window, a pause in which the tap key does
// nothing, a death, the last chance taken with a video watched to its end, the race going
// on, Restart from the pause window and the interstitial closed by the back key. Every step
// is checked in the trace and on the screen: a screenshot changes where it must, and does
// not where nothing may happen.

import assert from "node:assert/strict";

import { differingShare, sleep } from "./player.mjs";

// Seconds a window's opening animation lasts, with room: screenshots wait for it.
const settle = 600;

export class Journey {
  constructor(player) {
    this.player = player;
    this.driver = player.driver;
    this.map = player.map;
    this.shots = 0;
  }

  get game() {
    return this.player.game;
  }

  async shot(name) {
    ++this.shots;
    return this.driver.shot(`${String(this.shots).padStart(2, "0")}-${name}`);
  }

  // At least `share` of the pixels (of `rect`, or the whole screen) changed from a to b.
  changed(a, b, what, share, rect) {
    const got = differingShare(a, b, rect);
    assert.ok(got >= share, `${what}: only ${(got * 100).toFixed(1)}% of the pixels changed ` +
      `(${a.file} → ${b.file}); at least ${share * 100}% must`);
  }

  unchanged(a, b, what, share = 0.01) {
    const got = differingShare(a, b);
    assert.ok(got <= share, `${what}: ${(got * 100).toFixed(1)}% of the pixels changed (${a.file} → ${b.file})`);
  }

  mark() {
    return this.game.lines.length;
  }

  traced(since, predicate) {
    return this.game.since(since).filter(predicate);
  }

  // Taps the race at a steady rhythm until the player's racer finishes or dies.
  async raceToAnEnd(rhythm) {
    let tapped = -Infinity;
    await this.player.until("the race to end in a finish or a death",
      (g) => g.scene.finished || g.scene.deaths > 0 || g.topWindow === "LastChance" || g.topWindow === "Win", {
        seconds: 60,
        every: 0.05,
        meanwhile: async (g, elapsed) => {
          if (this.player.mayTap && elapsed - tapped >= rhythm) {
            tapped = elapsed;
            await this.player.tapRace();
          }
        },
      });
    await this.player.until("the window of the race's end", (g) => g.topWindow === "Win" || g.topWindow === "LastChance");
    return this.game.topWindow === "Win" ? "finish" : "death";
  }

  // Leaves a race that ended the other way than the step wanted, through the interstitial,
  // and starts the next one.
  async leaveAndStartAgain(ended) {
    const loads = this.game.loads;
    if (ended === "finish") await this.player.pressUntil("Win.Continue", "the interstitial", (g) => g.scene.ad || g.loads > loads);
    else await this.player.pressUntil("LastChance.Restart", "the interstitial", (g) => g.scene.ad || g.loads > loads);
    if (this.game.loads === loads) await this.closeCardByButton("the card after an unwanted end");
    await this.startRace();
  }

  async closeCardByButton(what) {
    const loads = this.game.loads;
    let clickedAt = -Infinity;
    await this.player.until(`${what} to close by its close button`, (g) => g.loads > loads, {
      seconds: 20,
      meanwhile: async (g, elapsed) => {
        if (g.scene.ad && elapsed - clickedAt >= 1) {
          clickedAt = elapsed;
          await this.player.closeAd();
        }
      },
    });
  }

  async startRace() {
    await sleep(300);
    await this.player.pressUntil("GameController.StartGame", "the race to start", (g) => g.scene.started);
  }

  async firstStart() {
    const { player, map } = this;

    // The privacy window opens by itself on the first start.
    await player.until("the privacy window", (g) => g.topWindow === "PrivacyPolicy");
    await sleep(settle);
    const privacy = await this.shot("privacy-window");
    await player.tick("PrivacyPolicy.AgreeTggl");
    await sleep(400);
    const ticked = await this.shot("privacy-ticked");
    this.changed(privacy, ticked, "ticking the check box", 0.05, map.toggle("PrivacyPolicy.AgreeTggl"));
    let since = this.mark();
    await player.pressUntil("PrivacyPolicy.Agree", "the privacy window to close", (g) => !g.topWindow,
      { object: "Agree" });
    assert.ok(this.traced(since, (l) => l.ev === "store" && l.key === "PrivacyAgree_SaveKey" && l.value === 1).length,
      "Agree did not store the acceptance");
    await sleep(settle);
    const start = await this.shot("start-screen");
    this.changed(ticked, start, "the privacy window closing", 0.2);

    // The lesson: taps before the hint do nothing; the first tap after it hops.
    let ended;
    for (let attempt = 0; ; ++attempt) {
      await this.startRace();
      assert.ok(this.game.scene.tutorial, "the first race is not the lesson");
      await player.until("the lesson's hint", (g) => g.scene.step >= 1, { seconds: 10 });
      await sleep(300);
      if (attempt === 0) this.changed(start, await this.shot("lesson-hint"), "the lesson's hint", 0.01);
      ended = await this.raceToAnEnd(0.5);
      if (ended === "finish") break;
      assert.ok(attempt < 2, "the lesson was lost three times in a row at a steady rhythm");
      await this.leaveAndStartAgain(ended);
    }
    await sleep(settle);
    const win = await this.shot("win-window");

    // Continue shows the interstitial as a card; its close button ends it and the race
    // scene comes again.
    since = this.mark();
    await player.pressUntil("Win.Continue", "the interstitial", (g) => g.scene.ad?.kind === "interstitial");
    await sleep(settle);
    const card = await this.shot("interstitial-card");
    this.changed(win, card, "the interstitial's card over the win window", 0.3);
    await this.closeCardByButton("the interstitial");
    assert.ok(this.traced(since, (l) => l.ev === "ad" && l.kind === "interstitial" && l.what === "closed").length);
    await sleep(settle);
    const second = await this.shot("second-start-screen");
    this.changed(card, second, "the card leaving for the start screen", 0.3);
    assert.ok(!this.game.scene.tutorial, "the lesson came again after it was won");

    // The second race begins after the connecting window.
    for (let attempt = 0; ; ++attempt) {
      await this.startRace();
      await player.until("the connecting window", (g) => g.scene.windows.includes("ConnectingWindow") || g.scene.connected);
      await sleep(300);
      if (attempt === 0) this.changed(second, await this.shot("connecting-window"), "the connecting window", 0.02);
      await player.until("the racers to connect", (g) => g.scene.connected && !g.topWindow, { seconds: 10 });

      // Pause: the tap key does not reach the race behind the window; resume lets it go on.
      if (attempt === 0) await this.pauseAndPressSpace();

      ended = await this.raceToAnEnd(0.3);
      if (ended === "death") break;
      assert.ok(attempt < 4, "the racer never died in five races of quick taps");
      await this.leaveAndStartAgain(ended);
    }

    // The last chance, taken with a video that runs to its end.
    await sleep(settle);
    const lastChance = await this.shot("last-chance");
    since = this.mark();
    await player.pressUntil("LastChance.Continue", "the rewarded video", (g) => g.scene.ad?.kind === "rewarded",
      { seconds: 3, again: 0.5 });
    await sleep(settle);
    const video = await this.shot("rewarded-video");
    this.changed(lastChance, video, "the rewarded video's card over the last chance", 0.3);
    await player.until("the video to run to its end", (g) => !g.scene.ad, { seconds: 15 });
    assert.ok(this.traced(since, (l) => l.ev === "ad" && l.kind === "rewarded" && l.what === "rewarded").length,
      "the video ended without its reward");
    await player.until("the last chance to close", (g) => !g.scene.windows.includes("LastChance"), { seconds: 5 });
    since = this.game.lines.findLastIndex((l) => l.ev === "window" && l.type === "LastChance");
    await sleep(settle);
    const goesOn = await this.shot("race-goes-on");
    this.changed(video, goesOn, "the race coming back after the video", 0.3);
    // The racer is back where it exploded and flies on to its point, maybe the finish; no
    // tap is needed, and none is made, for a second death would end the race at once.
    await player.until("the race to go on after the video", (g) =>
      g.since(since).some((l) => l.ev === "arrive" || l.ev === "hop"), { seconds: 10 });
    assert.equal(this.game.scene.deaths, 1, "the racer died again without a tap after the video");
    if (this.game.scene.finished || this.game.topWindow === "Win") {
      await player.until("the win window", (g) => g.topWindow === "Win");
      await this.leaveAndStartAgain("finish");
      await player.until("the racers to connect", (g) => g.scene.connected && !g.topWindow, { seconds: 10 });
    }

    // Restart from the pause window: the interstitial, closed by the back key, and the start
    // screen (not a quit: the back key is the ad's alone while it is up).
    await player.pressUntil("Pause.Open", "the pause window", (g) => g.topWindow === "Pause");
    await sleep(settle);
    const loads = this.game.loads;
    await this.shot("before-restart");
    await player.pressUntil("Pause.Restart", "the interstitial after Restart",
      (g) => g.scene.ad?.kind === "interstitial" || g.loads > loads);
    assert.equal(this.game.loads, loads, "Restart reloaded the race without the interstitial");
    await sleep(settle);
    const restartCard = await this.shot("restart-card");
    let pressedAt = -Infinity;
    await player.until("the back key to close the interstitial", (g) => g.loads > loads, {
      seconds: 10,
      meanwhile: async (g, elapsed) => {
        if (g.scene.ad && elapsed - pressedAt >= 1) {
          pressedAt = elapsed;
          await this.driver.key("escape");
        }
      },
    });
    await sleep(1500);
    await player.look();
    assert.ok(!this.game.quit, "the back key that closed the ad also quit the game");
    assert.equal(this.game.loads, loads + 1, "the back key did more than close the ad");
    const end = await this.shot("start-screen-after-back");
    this.changed(restartCard, end, "the card leaving for the start screen", 0.3);
  }

  async pauseAndPressSpace() {
    const { player } = this;
    const before = await this.shot("race-before-pause");
    await player.pressUntil("Pause.Open", "the pause window", (g) => g.topWindow === "Pause");
    await sleep(settle);
    const paused = await this.shot("pause-window");
    this.changed(before, paused, "the pause window", 0.1);
    const since = this.mark();
    await this.driver.key("space");
    await sleep(800);
    await player.look();
    const spaced = await this.shot("pause-window-after-space");
    this.unchanged(paused, spaced, "Space behind the pause window");
    await player.pressUntil("Pause.Close", "the pause window to close", (g) => !g.topWindow);
    await sleep(1000);
    await player.look();
    const hopped = this.traced(since, (l) => l.ev === "hop" && l.racer === "Player");
    assert.deepEqual(hopped, [], "Space behind the pause window reached the race");
    const lines = this.game.since(since);
    const closed = lines.findIndex((l) => l.ev === "window" && l.type === "Pause" && l.state === "close");
    const scale = lines.slice(closed).find((l) => l.ev === "timescale");
    assert.equal(scale?.value, 1, "time did not run again when the pause window closed");
  }
}
