const build = {};
// The line above is the build's stamp (cmake/web-stamp.py): its name, made of its content,
// and the SHA-256 of each of its files.
//
// The page's service worker keeps one build whole in a cache of its own, so that the game
// starts and plays without a network after one visit. Installing fetches every file of the
// build but the fonts, which only some languages fetch and which are kept once they have
// been; a file whose content is not the build's (the server already holds a newer build) is
// never kept or served, and a request that names another build (the page names its own,
// "?build=NAME") is refused, so a page never gets another build's files. A new build takes
// over as soon as it is kept whole and deletes the caches of the builds before it: a page
// that has not started the game then loads again from it (starhop-page.js), one that plays
// goes on with what it has, and the next start plays the new build. Everything else, the
// cross-promotion service for one, goes to the network as it would without the worker.
"use strict";

const cacheName = "starhop-" + build.name;
const scope = new URL(self.registration.scope);

function sha256Hex(bytes) {
  return crypto.subtle.digest("SHA-256", bytes).then((digest) =>
    Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join(""));
}

// The answer when its content is the build's file, else null.
async function ofThisBuild(name, answer) {
  if (!answer || !answer.ok) return null;
  const bytes = await answer.clone().arrayBuffer();
  return (await sha256Hex(bytes)) === build.files[name] ? answer : null;
}

// What the page fetches itself, naming its build: the program, its assets and the fonts.
const namedByPage = /^(starhop\.(js|wasm|data)|assets\/|fonts\/)/;

// The HTTP cache first, as a revalidated copy costs nothing (under the address that the
// page asks for, so that the page's own download is the one revalidated); the server itself
// when that copy is of another build.
async function fetchOfThisBuild(name) {
  const address = new URL(name, scope);
  if (namedByPage.test(name)) address.searchParams.set("build", build.name);
  for (const mode of ["no-cache", "reload"]) {
    const answer = await ofThisBuild(name, await fetch(address, { cache: mode }));
    if (answer) return answer;
  }
  return null;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const wanted = Object.keys(build.files).filter((name) => !build.onDemand.includes(name));
    await Promise.all(wanted.map(async (name) => {
      if (await ofThisBuild(name, await cache.match(name))) return;
      const answer = await fetchOfThisBuild(name);
      if (!answer) throw new Error("starhop: " + name + " is not of build " + build.name);
      await cache.put(name, answer);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("starhop-") && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function answer(name) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(name);
  if (kept) return kept;
  const fetched = await fetchOfThisBuild(name);
  if (!fetched) {
    return new Response("", { status: 503, statusText: "not of build " + build.name });
  }
  await cache.put(name, fetched.clone());
  return fetched;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && (name === "" || name === "index.html")) name = "index.html";
  if (!(name in build.files)) return;
  const asked = url.searchParams.get("build");
  if (asked !== null && asked !== build.name) {
    event.respondWith(new Response("", { status: 503, statusText: "of build " + build.name }));
    return;
  }
  event.respondWith(answer(name));
});
