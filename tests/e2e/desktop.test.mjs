// The game's real window under a private Xvfb, played with synthetic mouse clicks and key
// presses only: a new player's first start step by step, then 20 races in a row.
//
//     node --test tests/e2e/desktop.test.mjs     (after scripts/build and starhop-ui-map)

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { DesktopGame, screen } from "./desktop.mjs";
import { Journey } from "./journey.mjs";
import { Player } from "./player.mjs";
import { loadUiMap } from "./ui_map.mjs";

describe("the desktop window, by mouse and keys", () => {
  let game;
  let player;

  before(async () => {
    const map = await loadUiMap(screen.width, screen.height);
    game = await DesktopGame.start(["--seed", "7"]);
    player = new Player(game, map);
  });

  after(async () => {
    await game?.stop();
  });

  test("a first start: privacy, the lesson, the interstitial, the connecting window, pause, last chance, restart", async () => {
    await new Journey(player).firstStart();
  });

  test("20 races in a row, never stuck", async () => {
    const played = await player.playRaces(20);
    console.log(`desktop: ${JSON.stringify(played)}`);
    // Wins come in some races, not in every run of 20; the first start has won one already.
    assert.ok(played.deaths > 0, `no race ended in a death: ${JSON.stringify(played)}`);
  });
});
