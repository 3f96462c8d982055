// The game's page in headless Chromium at a phone's screen, played with touches (and the
// keyboard's tap and back keys) only: a new player's first start step by step, then 20
// races in a row.
//
//     node --test tests/e2e/browser.test.mjs     (after scripts/test-web has built the page)

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { BrowserGame } from "./browser.mjs";
import { Journey } from "./journey.mjs";
import { Player } from "./player.mjs";
import { loadUiMap } from "./ui_map.mjs";

describe("the page on a phone, by touch", () => {
  let game;
  let player;

  before(async () => {
    game = await BrowserGame.start({ seed: 7 });
    player = new Player(game, await loadUiMap(game.screen.width, game.screen.height));
  });

  after(async () => {
    await game?.stop();
  });

  test("a first start: privacy, the lesson, the interstitial, the connecting window, pause, last chance, restart", async () => {
    await new Journey(player).firstStart();
  });

  test("20 races in a row, never stuck", async () => {
    const played = await player.playRaces(20);
    console.log(`browser: ${JSON.stringify(played)}`);
    // Wins come in some races, not in every run of 20; the first start has won one already.
    assert.ok(played.deaths > 0, `no race ended in a death: ${JSON.stringify(played)}`);
  });
});
