#!/usr/bin/env python3
"""The page's payload as a browser fetches it at the first visit, each file gzipped as
scripts/serve-web.mjs serves it. Run after every page build; prints the total against the
600 KiB the page should stay under. Usage: bench/web-payload.py PAGE_FOLDER"""
import gzip, os, sys

# What the first visit fetches: the page, its module and content, the sound maker, the fonts.
FILES = ['index.html', 'owie-clinic.js', 'owie-clinic.wasm', 'owie-clinic.data', 'synth-worker.js',
         'owie-synth.js', 'owie-synth.wasm', 'Quicksand-Regular.ttf', 'Quicksand-Bold.ttf',
         'manifest.webmanifest', 'icon.svg', 'sw.js']
GOAL = 600 * 1024

folder = sys.argv[1]
sizes = {}
for name in FILES:
    path = os.path.join(folder, name)
    if os.path.exists(path):
        with open(path, 'rb') as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
total = sum(sizes.values())
parts = ', '.join(f'{name} {size / 1024:.0f}' for name, size in
                  sorted(sizes.items(), key=lambda item: -item[1]))
print(f'page payload, gzipped: {total / 1024:.0f} KiB ({parts}); '
      f'{"within" if total <= GOAL else "over"} the {GOAL // 1024} KiB goal')
