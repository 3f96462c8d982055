// Racing a friend as two people do, with real input only: a race shared from the window by
// mouse is opened in the page by its link and raced by touch beside the friend's ghost; the
// page shares its race as a link, whose code the window takes in the settings' field, typed
// with the keyboard, and races. Screenshots in build/e2e/challenge-*.
//
//     node --test tests/e2e/challenge.test.mjs

import assert from "node:assert/strict";
import { after, test } from "node:test";

import { BrowserGame } from "./browser.mjs";
import { DesktopGame, screen } from "./desktop.mjs";
import { Player, sleep } from "./player.mjs";
import { loadUiMap } from "./ui_map.mjs";

const played = ["--set", "saveKey=1", "--set", "PrivacyAgree_SaveKey=1"];
const games = new Set();

after(async () => {
  for (const game of games) await game.stop();
});

async function stop(game) {
  games.delete(game);
  await game.stop();
}

const toasts = (player) => player.game.lines.filter((line) => line.ev === "toast").map((line) => line.text);

// Starts the race and taps quickly until a window ends it, a death mostly.
async function raceToItsEnd(player) {
  await player.pressUntil("GameController.StartGame", "the race", (g) => g.racing, { seconds: 20 });
  let tapped = 0;
  await player.until("a window that ends the race", (g) => ["Win", "LastChance"].includes(g.topWindow), {
    seconds: 60,
    meanwhile: async (_, elapsed) => {
      if (player.mayTap && elapsed - tapped >= 0.4) {
        tapped = elapsed;
        await player.tapRace();
      }
    },
  });
  await sleep(1000);
}

async function share(player, driver, shot) {
  await player.pressUntil("Challenge.Share", "a race code", (g) => g.lines.some((line) => line.ev === "race_code"));
  await sleep(500);
  await driver.shot(shot);
  return player.game.lines.findLast((line) => line.ev === "race_code").code;
}

async function seeTheGhost(player, driver, shot) {
  await player.pressUntil("GameController.StartGame", "the race", (g) => g.racing, { seconds: 20 });
  await player.until("the ghost's first hop", (g) => g.lines.some((line) => line.ev === "ghost" && line.what === "hop"),
    { seconds: 20 });
  await sleep(600);
  await driver.shot(shot);
}

test("a race shared by mouse in the window is raced by touch in the page, and back", async () => {
  const map = await loadUiMap(screen.width, screen.height);
  const window = await DesktopGame.start(["--seed", "5", ...played], "challenge-window");
  games.add(window);
  const friend = new Player(window, map);
  await raceToItsEnd(friend);
  const code = await share(friend, window, "shared");
  assert.ok(toasts(friend).includes("Race code copied: send it to a friend"), JSON.stringify(toasts(friend)));
  await stop(window);

  const page = await BrowserGame.start({ seed: 11, set: ["saveKey=1", "PrivacyAgree_SaveKey=1"] }, "challenge-page");
  games.add(page);
  const player = new Player(page, await loadUiMap(page.screen.width, page.screen.height));
  await player.until("the start screen", (g) => g.scene);
  // The friend's link, opened while the page runs.
  await page.page.evaluate((race) => { location.hash = "#race=" + race; }, code);
  await player.until("the friend's race", (g) => g.loads >= 2);
  assert.ok(toasts(player).includes("Your friend's race is next"), JSON.stringify(toasts(player)));
  await seeTheGhost(player, page, "ghost");
  await raceToItsEnd(player);
  await share(player, page, "shared");
  const link = new URL(await page.page.evaluate(() => window.starhopSharedLink));
  assert.ok(link.hash.startsWith("#race="), link.href);
  await stop(page);

  const again = await DesktopGame.start(["--seed", "9", ...played], "challenge-window-again");
  games.add(again);
  const back = new Player(again, map);
  await back.until("the start screen", (g) => g.scene);
  await sleep(500);
  await back.pressUntil("Settings.Open", "the settings", (g) => g.topWindow === "Settings");
  await sleep(600);
  await back.pressUntil("Window.Open", "the field for a race code", (g) => g.topWindow === "Window",
    { object: "FriendsRace" });
  await sleep(600);
  // The field stands at the window's centre, 40 reference units (20 window points) above it.
  await again.click({ x: screen.width / 2, y: screen.height / 2 - 20 });
  // The keyboard is the field's from the frame after the press: a person looks before typing.
  await sleep(800);
  await again.xdotool("type", "--delay", "2", link.hash.slice("#race=".length));
  await sleep(300);
  await again.shot("typed");
  await back.pressUntil("Challenge.RaceTypedCode", "the friend's race", (g) => g.loads >= 2);
  await seeTheGhost(back, again, "ghost");
});
