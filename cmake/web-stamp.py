#!/usr/bin/python3
"""Stamps the folder of the page with its build, for the loading screen and for offline play.

A build is named by the content of its files: the first 16 hex digits of the SHA-256 over
every file's path and SHA-256. index.html gets the name, the sizes that the loading bar
counts and the files that the page fetches after the first frame (those under assets/);
service-worker.js gets the name and every file's SHA-256, so that it keeps one build whole
in a cache named after it. Both are stamped in place on the line that holds their stamp, so
a folder can be stamped again after a file changed.

    web-stamp.py DIR

Files under fonts/ are fetched only by the languages that need them, and cached once fetched.
"""

import hashlib
import json
import re
import sys
from pathlib import Path

PAGE_STAMP = re.compile(r'(<script id="starhop-build" type="application/json">)(.*?)(</script>)')
WORKER_STAMP = re.compile(r"^(const build = )(.*?)(;)$", re.MULTILINE)
# What the loading bar counts: the program and the assets; the CJK font when it is fetched.
COUNTED = ["starhop.wasm", "starhop.data", "fonts/cjk.ttf"]


def refuse(message):
    sys.exit(f"web-stamp: {message}")


def stamped(pattern, text, stamp, where):
    if not pattern.search(text):
        refuse(f"{where} has no line for its stamp")
    return pattern.sub(lambda m: m.group(1) + stamp + m.group(3), text, count=1)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def main():
    if len(sys.argv) != 2:
        refuse("usage: web-stamp.py DIR")
    folder = Path(sys.argv[1])
    page, worker = folder / "index.html", folder / "service-worker.js"
    for file in (page, worker):
        if not file.is_file():
            refuse(f"{file} is missing")

    page_text = page.read_text(encoding="utf-8")
    worker_text = worker.read_text(encoding="utf-8")
    # The stamps themselves stay out of the name.
    unstamped = {
        "index.html": stamped(PAGE_STAMP, page_text, "{}", page).encode(),
        "service-worker.js": stamped(WORKER_STAMP, worker_text, "{}", worker).encode(),
    }
    files = sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file())
    contents = {name: unstamped.get(name) or (folder / name).read_bytes() for name in files}
    listing = "".join(f"{name} {sha256(contents[name])}\n" for name in files)
    build = sha256(listing.encode())[:16]

    later = [name for name in files if name.startswith("assets/")]
    sizes = {name: len(contents[name]) for name in COUNTED if name in contents}
    page_stamp = json.dumps({"build": build, "sizes": sizes, "later": later}, separators=(",", ":"))
    page_text = stamped(PAGE_STAMP, page_text, page_stamp, page)

    kept = {name: sha256(contents[name]) for name in files if name != "service-worker.js"}
    kept["index.html"] = sha256(page_text.encode())
    on_demand = [name for name in kept if name.startswith("fonts/")]
    worker_stamp = json.dumps({"name": build, "files": kept, "onDemand": on_demand},
                              separators=(",", ":"))
    worker_text = stamped(WORKER_STAMP, worker_text, worker_stamp, worker)

    for file, text in ((page, page_text), (worker, worker_text)):
        if file.read_text(encoding="utf-8") != text:
            file.write_text(text, encoding="utf-8")
    print(f"web-stamp: build {build}, {len(kept)} files")


if __name__ == "__main__":
    main()
