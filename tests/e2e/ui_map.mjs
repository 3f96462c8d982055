// Where the race scene draws what a player presses, read from build/bin/starhop-ui-map
// (tests/e2e/ui_map.cpp) for one screen size: the end-to-end players click there.

import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const uiMapBin = path.join(root, "build/bin/starhop-ui-map");

// The toggles that the players tick, by the field that holds them.
const toggleFields = ["PrivacyPolicy.AgreeTggl", "PrivacyPolicy.PersonalizedAdsTggl"];

export async function loadUiMap(width, height) {
  const { stdout } = await promisify(execFile)(uiMapBin, [String(width), String(height), ...toggleFields]);
  return new UiMap(JSON.parse(stdout));
}

export function centre([x, y, w, h]) {
  return { x: x + w / 2, y: y + h / 2 };
}

function inside([x, y, w, h], point) {
  return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h;
}

export class UiMap {
  constructor(data) {
    this.data = data;
    this.width = data.width;
    this.height = data.height;
  }

  // The rectangle of the button bound to the handler ("Win.Continue"), the first in scene
  // order; with `object`, the one of the object of that name (the privacy window's Agree
  // button, not its close button, which agrees too).
  button(handler, { object } = {}) {
    const found = this.data.buttons.find((b) => (object === undefined || b.object === object) &&
      b.bindings.some((binding) => binding.handler === handler));
    if (!found) throw new Error(`the race scene has no button bound to ${handler}`);
    return found.rect;
  }

  toggle(field) {
    const found = this.data.toggles.find((t) => t.fields.includes(field));
    if (!found) throw new Error(`the race scene has no toggle held in ${field}`);
    return found.rect;
  }

  get adClose() {
    return this.data.adClose;
  }

  get adCard() {
    return this.data.adCard;
  }

  // Where a finger taps the race: on the tap area, clear of every button of the scene, so
  // that a tap made as a window goes away (its panel still takes pointers while it fades
  // out) presses nothing, and above the banner at the bottom.
  get racePoint() {
    const taken = [...this.data.buttons, ...this.data.toggles].map((b) => b.rect);
    for (let fy = 0.55; fy <= 0.9; fy += 0.025) {
      for (const fx of [0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9]) {
        const point = { x: this.width * fx, y: this.height * fy };
        if (inside(this.data.tapArea, point) && !taken.some((rect) => inside(rect, point))) return point;
      }
    }
    throw new Error("no clear place to tap the race");
  }
}
