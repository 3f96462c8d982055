// The rate window's Send pressed twice in quick succession, as an impatient finger does:
// the second press lands on the window while it fades out and does nothing. The settings
// window behind it stays open with the game still paused, one thank-you is shown, and the
// switch of the settings window that the fading Send button covers stays as it was. Played
// in the real window under Xvfb with synthetic mouse clicks and on the page in headless
// Chromium with DevTools touches.
//
//     node --test tests/e2e/rate_window.test.mjs     (the page after scripts/web --build-only)

import assert from "node:assert/strict";
import { after, describe, test } from "node:test";

import { BrowserGame } from "./browser.mjs";
import { DesktopGame, screen } from "./desktop.mjs";
import { Player, sleep } from "./player.mjs";
import { centre, loadUiMap } from "./ui_map.mjs";

// How long a frame has taken lately, from the frames and times of the trace's last lines.
function frameSeconds(lines) {
  const timed = lines.filter((l) => l.frame > 0);
  const [a, b] = [timed.at(-20) ?? timed[0], timed.at(-1)];
  return b.frame > a.frame ? (b.t - a.t) / (b.frame - a.frame) : 1 / 60;
}

async function pressSendTwice(game, map) {
  const player = new Player(game, map);
  await player.until("the start screen", (g) => g.scene);
  await sleep(600);
  await player.pressUntil("Settings.Open", "the settings window", (g) => g.topWindow === "Settings");
  await sleep(600);
  await player.pressUntil("Rate.Open", "the rate window", (g) => g.topWindow === "Rate");
  await sleep(600);
  // A low rating brings the comment field and the Send button in.
  const rated = player.game.lines.length;
  await player.press("Rate.OnClickStar", { object: "Star2" });
  await player.until("the rating", (g) => g.since(rated).some((l) => l.ev === "analytics" && /EV_RATED/.test(l.name)));
  await sleep(600);
  await game.shot("rate-low-rating");

  const since = player.game.lines.length;
  const send = centre(map.button("Rate.CloseWithShowedComment"));
  // The second press two frames after the first, however long the frames take here:
  // within the closing animation of a quarter of a second.
  await game.doubleClick(send, 1000 * Math.min(0.2, Math.max(0.05, 2 * frameSeconds(player.game.lines))));
  await sleep(1500);
  await player.look();
  await game.shot("rate-after-send-twice");

  const lines = player.game.since(since);
  const rateCloses = lines.filter((l) => l.ev === "window" && l.type === "Rate" && l.state === "close");
  assert.equal(rateCloses.length, 1, "the rate window closed once");
  assert.equal(player.game.topWindow, "Settings", "the settings window stays open");
  assert.deepEqual(lines.filter((l) => l.ev === "timescale"), [], "the game stays paused behind the settings window");
  assert.equal(lines.filter((l) => l.ev === "toast").length, 1, "one thank-you");
  assert.deepEqual(lines.filter((l) => l.ev === "store"), [], "no switch of the settings window was changed");
  // A page that takes both touches between the same two frames turns the second away as
  // another press of that frame; otherwise the closing window turns it away.
  const refused = lines.filter((l) => l.ev === "input");
  assert.equal(refused.length, 1, JSON.stringify(refused));
  assert.deepEqual([refused[0].kind, refused[0].object], ["press", "Send"]);
  assert.ok(["window closing", "another press this frame"].includes(refused[0].reason), refused[0].reason);
}

describe("the rate window's Send pressed twice", () => {
  let game;

  after(async () => {
    await game?.stop();
  });

  test("in the desktop window, by mouse", async () => {
    const map = await loadUiMap(screen.width, screen.height);
    game = await DesktopGame.start(["--seed", "7", "--set", "saveKey=1", "--set", "PrivacyAgree_SaveKey=1"],
      "rate-window-desktop");
    await pressSendTwice(game, map);
    await game.stop();
    game = null;
  });

  test("on the page, by touch", async () => {
    game = await BrowserGame.start({ seed: 7, set: ["saveKey=1", "PrivacyAgree_SaveKey=1"] },
      "rate-window-browser");
    await pressSendTwice(game, await loadUiMap(game.screen.width, game.screen.height));
  });
});
