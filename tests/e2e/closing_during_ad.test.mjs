// Closing the window while the interstitial of a restart is on screen is an orderly quit,
// as any other close: the game traces its quit, ends with 0 and has counted the session in
// its store. Played in the real window under Xvfb with synthetic mouse clicks, and closed
// as a window manager closes a window.
//
//     node --test tests/e2e/closing_during_ad.test.mjs

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import path from "node:path";
import { after, test } from "node:test";
import { promisify } from "node:util";

import { DesktopGame, screen } from "./desktop.mjs";
import { Player, sleep } from "./player.mjs";
import { loadUiMap, root } from "./ui_map.mjs";

const run = promisify(execFile);
let game;

after(async () => {
  await game?.stop();
});

async function storedInt(store, key) {
  const { stdout } = await run("/usr/bin/python3", ["-c",
    "import sqlite3, sys\n" +
    "row = sqlite3.connect(sys.argv[1]).execute('SELECT value FROM settings WHERE key = ?', (sys.argv[2],)).fetchone()\n" +
    "print(row[0] if row else 'none')", store, key]);
  return stdout.trim();
}

test("closing the window during an interstitial counts the session and traces the quit", async () => {
  const map = await loadUiMap(screen.width, screen.height);
  // The ad's close button counts down for a minute: only the window's close ends it.
  game = await DesktopGame.start(["--seed", "7", "--set", "saveKey=1", "--set", "PrivacyAgree_SaveKey=1",
    "--set", "saveKey_winkatka=1", "--set", "saveKey_session=4", "--ads", "interstitialclose=60"], "closing-during-ad");
  const player = new Player(game, map);
  await player.until("the start screen", (g) => g.scene);
  await sleep(500);
  await player.pressUntil("GameController.StartGame", "the race to start", (g) => g.scene.started);
  await player.until("the racers to connect", (g) => g.scene.connected && !g.topWindow);
  await player.pressUntil("Pause.Open", "the pause window", (g) => g.topWindow === "Pause");
  await sleep(600);
  await player.pressUntil("Pause.Restart", "the interstitial", (g) => g.scene.ad?.kind === "interstitial");
  await sleep(300);
  await game.shot("closing-during-ad");

  await run("/usr/bin/python3", [path.join(root, "tests/e2e/close_window.py"), game.window], { env: game.env });
  for (let i = 0; i < 100 && !game.exited; ++i) await sleep(50);
  assert.deepEqual(game.exited, { code: 0, signal: null }, `the game did not end by itself: ${game.describe()}`);
  await player.look();
  assert.ok(player.game.quit, `no quit traced: ${game.describe()}`);
  assert.equal(player.game.loads, 1, "the ad was never closed, so the race was never reloaded");
  assert.equal(await storedInt(path.join(game.dir, "store.db"), "saveKey_session"), "5");
});
