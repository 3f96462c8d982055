// A window that has closed takes no more presses, while its panel still fades out: a
// player who presses Resume and at once taps where the pause window's Restart button was
// drawn does not restart the race; the fading panel turns the tap away. Played in the real
// window under Xvfb with synthetic mouse clicks.
//
//     node --test tests/e2e/closing_window.test.mjs

import assert from "node:assert/strict";
import { after, test } from "node:test";

import { DesktopGame, screen } from "./desktop.mjs";
import { Player, sleep } from "./player.mjs";
import { centre, loadUiMap } from "./ui_map.mjs";

let game;

after(async () => {
  await game?.stop();
});

test("a tap right after Resume, where Restart was drawn, does not restart the race", async () => {
  const map = await loadUiMap(screen.width, screen.height);
  game = await DesktopGame.start(["--seed", "7", "--set", "saveKey=1", "--set", "PrivacyAgree_SaveKey=1"], "closing-window");
  const player = new Player(game, map);
  await player.until("the start screen", (g) => g.scene);
  await sleep(500);
  await player.pressUntil("GameController.StartGame", "the race to start", (g) => g.scene.started);
  await player.until("the racers to connect", (g) => g.scene.connected && !g.topWindow);
  await player.pressUntil("Pause.Open", "the pause window", (g) => g.topWindow === "Pause");
  await sleep(600);
  await player.pressUntil("Pause.Close", "the pause window to close", (g) => !g.topWindow, { every: 0.01 });
  const since = player.game.lines.length;
  await game.click(centre(map.button("Pause.Restart")));
  await sleep(1500);
  await player.look();
  const restarted = player.game.since(since).filter((l) => l.ev === "scene" || (l.ev === "ad" && l.what === "shown"));
  assert.deepEqual(restarted, [], "the tap after Resume pressed the closed window's Restart");
});
